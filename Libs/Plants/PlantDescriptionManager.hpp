#ifndef ZN_PLANTS_PLANT_DESCRIPTION_MANAGER_HPP
#define ZN_PLANTS_PLANT_DESCRIPTION_MANAGER_HPP

#include "PlantDescription.hpp"

#include <map>
#include <memory>
#include <string>

// Parses each plant description file once and hands out the shared result. It owns every
// description it parsed until it is destroyed, so trees grown from them must go first. Names are
// cached exactly as asked for: two spellings of one path are two descriptions.
class PlantDescriptionManagerT
{
public:
    explicit PlantDescriptionManagerT(const std::string& BaseDir);

    // The description of BaseDir + "/" + FileName; never NULL, as a missing or broken file
    // still gives a description with defaults.
    const PlantDescriptionT* GetPlantDescription(const std::string& FileName);

private:
    std::string                                               BaseDir;
    std::map<std::string, std::unique_ptr<PlantDescriptionT>> PlantDescriptions;
};

#endif
