#include "PlantDescriptionManager.hpp"

#include "Core/TextParser/TextParser.hpp"

#include <algorithm>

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

    TextParserT Parser(Path.c_str(), "", true, '\0');
    std::unique_ptr<PlantDescriptionT>& Entry = PlantDescriptions[FileName];
    Entry = std::make_unique<PlantDescriptionT>(Parser, FileName);
    return Entry.get();
}
