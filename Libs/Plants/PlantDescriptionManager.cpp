#include "PlantDescriptionManager.hpp"

#include "Core/TextParser/TextParser.hpp"
#include "Core/Util/OutOfMemory.hpp"

#include <algorithm>
#include <cstdio>

PlantDescriptionManagerT::PlantDescriptionManagerT(const std::string& BaseDir_)
    : BaseDir(BaseDir_)
{
}

const PlantDescriptionT* PlantDescriptionManagerT::GetPlantDescription(const std::string& FileName)
{
    const auto Cached = PlantDescriptions.find(FileName);
    if (Cached != PlantDescriptions.end()) return Cached->second.get();

    // Names from world files may use Windows separators.
    std::string Path = BaseDir + "/" + FileName;
    std::replace(Path.begin(), Path.end(), '\\', '/');

    // A file too large to be read into memory counts as a missing one: the defaults stand in.
    std::unique_ptr<PlantDescriptionT> Descr = zn::CatchOutOfMemory([&]
    {
        TextParserT Parser(Path.c_str(), "", true, '\0');
        return std::make_unique<PlantDescriptionT>(Parser, FileName);
    },
    [&]
    {
        std::printf("Plant description '%s' needs more memory than there is.\n", FileName.c_str());
        TextParserT Empty("", "", false, '\0');
        return std::make_unique<PlantDescriptionT>(Empty, FileName);
    });

    std::unique_ptr<PlantDescriptionT>& Entry = PlantDescriptions[FileName];
    Entry = std::move(Descr);
    return Entry.get();
}
