/*
 * Makes a dummy under a ".zmdl" name without opening any file; COLLADA endings also construct and
 * drop an empty DAE object.
 */
#include "Models/ModelZnMdl.hpp"

#include "Core/TextParser/EndsWith.hpp"

#include <dae.h>

#include <cstdio>

ModelZnMdlT::ModelZnMdlT(const std::string& FileName)
    : ModelDummyT(GetZnMdlName(FileName))
{
    if (EndsWith(FileName, "dae") || EndsWith(FileName, "collada"))
    {
        // No database and no input/output plug-in: nothing is opened or read.
        const DAE Dae(nullptr, nullptr);
    }
}

std::string ModelZnMdlT::GetZnMdlName(const std::string& FileName)
{
    // Without a dot rfind gives npos and the whole name is kept: "a/b" becomes "a/b.zmdl".
    return FileName.substr(0, FileName.rfind('.')) + ".zmdl";
}

void ModelZnMdlT::Print() const
{
    std::printf("\nThis is zmdl model. FileName: \"%s\"\n", GetFileName().c_str());
}
