#ifndef ZN_MODELS_TESTS_MODEL_FILES_HPP
#define ZN_MODELS_TESTS_MODEL_FILES_HPP

#include "Core/Testing/TempDir.hpp"
#include "Console/Console.hpp"
#include "Console/ConsoleStringBuffer.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"
#include "Models/Model.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// A fresh directory for the model files that a test writes itself.
class ModelFilesTest : public testing::Test
{
protected:
    // Writes Text to RelName below the directory and returns the full name.
    std::string Write(const std::string& RelName, const std::string& Text)
    {
        const std::filesystem::path Path = Temp.Path() / RelName;
        std::filesystem::create_directories(Path.parent_path());
        std::ofstream(Path, std::ios::binary) << Text;
        return Path.string();
    }

    std::string Name(const std::string& RelName) const { return Temp / RelName; }

    zn::TempDirT Temp{"zn_models"};
};

// The position of a draw vertex.
inline Vector3T<double> Origin(const MatSys::MeshT::VertexT& V) { return Vector3T<double>(V.Origin[0], V.Origin[1], V.Origin[2]); }

inline void ExpectNear(const Vector3T<double>& A, const Vector3T<double>& B, const std::string& What, double Tolerance = 1e-4)
{
    EXPECT_NEAR(A.x, B.x, Tolerance) << What;
    EXPECT_NEAR(A.y, B.y, Tolerance) << What;
    EXPECT_NEAR(A.z, B.z, Tolerance) << What;
}

// Model files in a fresh directory, the materials the models use, a recording renderer, and a
// console that keeps the warnings; all globals are put back afterwards.
class ModelEnvTest : public ModelFilesTest
{
protected:
    ModelEnvTest()
    {
        PrevMaterialManager = MaterialManager;
        PrevRenderer        = MatSys::Renderer;
        PrevConsole         = zn::Console;
        MaterialManager     = &Materials;
        MatSys::Renderer    = &Renderer;
        zn::Console         = &Console;
    }

    ~ModelEnvTest() override
    {
        zn::Console      = PrevConsole;
        MatSys::Renderer = PrevRenderer;
        MaterialManager  = PrevMaterialManager;
    }

    // Registers the materials of a script written to RelName.
    void AddMaterials(const std::string& RelName, const std::string& Script)
    {
        Materials.RegisterMaterialScript(Write(RelName, Script), Temp.Path().string() + "/");
    }

    // The model, or NULL (with what it printed in Printed) when it fails to load.
    template<class ModelClassT> std::unique_ptr<ModelClassT> LoadAs(const std::string& FileName)
    {
        testing::internal::CaptureStdout();
        std::unique_ptr<ModelClassT> Model;
        try
        {
            Model = std::make_unique<ModelClassT>(FileName);
        }
        catch (const ModelT::LoadError&)
        {
        }
        Printed = testing::internal::GetCapturedStdout();
        return Model;
    }

    MaterialManagerImplT         Materials;
    MatSys::RecordingRendererT   Renderer;
    zn::ConsoleStringBufferT     Console;
    std::string                  Printed;

private:
    MaterialManagerI*   PrevMaterialManager;
    MatSys::RendererI*  PrevRenderer;
    zn::ConsoleI*       PrevConsole;
};

#endif
