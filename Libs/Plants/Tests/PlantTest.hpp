#ifndef ZN_PLANTS_TESTS_PLANT_TEST_HPP
#define ZN_PLANTS_TESTS_PLANT_TEST_HPP

#include "Plants/PlantDescription.hpp"

#include "Core/Testing/ScopedOverride.hpp"
#include "Core/Testing/TempDir.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"

#include <gtest/gtest.h>

#include <memory>

// Description files in a fresh directory, with a material manager that knows the default bark
// and two plant materials, and the recording renderer installed for the length of a test.
class PlantTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Materials.RegisterMaterialScript(Temp.Write("Plants.zmat", "Plants/Trees/AhornBark { }\nPlants/Birch/Bark { }\nPlants/Birch/Leaf { }\n"), "");
    }

    // Parses Text as the file Name, returning what was printed on standard output.
    std::string Parse(const std::string& Text, std::unique_ptr<PlantDescriptionT>& Descr, const std::string& Name = "Test.zpl")
    {
        TextParserT Parser(Temp.Write(Name, Text).c_str(), "", true, '\0');
        testing::internal::CaptureStdout();
        Descr = std::make_unique<PlantDescriptionT>(Parser, Name);
        return testing::internal::GetCapturedStdout();
    }

    std::unique_ptr<PlantDescriptionT> Describe(const std::string& Text)
    {
        std::unique_ptr<PlantDescriptionT> Descr;
        Parse(Text, Descr);
        return Descr;
    }

    MaterialT* Material(const char* Name) { return Materials.GetMaterial(Name); }

    zn::TempDirT               Temp{"zn_plants"};
    MaterialManagerImplT       Materials;
    MatSys::RecordingRendererT Renderer;

    zn::ScopedOverrideT<MaterialManagerI*>  InstallMaterials{MaterialManager, &Materials};
    zn::ScopedOverrideT<MatSys::RendererI*> InstallRenderer{MatSys::Renderer, &Renderer};
};

#endif
