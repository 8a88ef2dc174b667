#ifndef ZN_MODELS_TESTS_MD5_FILES_HPP
#define ZN_MODELS_TESTS_MD5_FILES_HPP

#include "ModelFiles.hpp"

#include "Models/ModelMd5.hpp"

#include <memory>
#include <string>

namespace Md5Text
{
    // s with the first From replaced by To; a test failure when s holds no From.
    inline std::string Replace(std::string s, const std::string& From, const std::string& To)
    {
        const std::size_t Pos = s.find(From);
        EXPECT_NE(Pos, std::string::npos) << From;
        return Pos == std::string::npos ? s : s.replace(Pos, From.size(), To);
    }

    // One root joint at the origin, unrotated.
    inline const std::string Header =
        "MD5Version 10\ncommandline \"made by the test\"\nnumJoints 1\nnumMeshes 1\n"
        "joints {\n  \"root\" -1 ( 0 0 0 ) ( 0 0 0 )\n}\n";

    // A mesh block of the root joint: every vertex i has its own weight i at Positions[i].
    inline std::string Mesh(const std::string& Shader, const std::string& UVs, const std::string& Positions,
                            const std::string& Tris)
    {
        // UVs: "u v;u v;...", Positions: "x y z;...", Tris: "a b c;..."
        auto Split = [](const std::string& s) {
            std::vector<std::string> Parts;
            std::size_t Start = 0;
            for (std::size_t End; (End = s.find(';', Start)) != std::string::npos; Start = End + 1) Parts.push_back(s.substr(Start, End - Start));
            Parts.push_back(s.substr(Start));
            return Parts;
        };
        const auto U = Split(UVs), P = Split(Positions), T = Split(Tris);

        std::string Text = "mesh {\n  shader \"" + Shader + "\"\n  numverts " + std::to_string(U.size()) + "\n";
        for (std::size_t i = 0; i < U.size(); i++) Text += "  vert " + std::to_string(i) + " ( " + U[i] + " ) " + std::to_string(i) + " 1\n";
        Text += "  numtris " + std::to_string(T.size()) + "\n";
        for (std::size_t i = 0; i < T.size(); i++) Text += "  tri " + std::to_string(i) + " " + T[i] + "\n";
        Text += "  numweights " + std::to_string(P.size()) + "\n";
        for (std::size_t i = 0; i < P.size(); i++) Text += "  weight " + std::to_string(i) + " 0 1 ( " + P[i] + " )\n";
        return Text + "}\n";
    }

    // Two triangles sharing the edge from vertex 0 to 2: a square of 10 by 10 in the xy plane.
    inline const std::string Square = Header + Mesh("Models/Crate", "0 0;1 0;1 1;0 1", "0 0 0;10 0 0;10 10 0;0 10 0", "0 1 2;0 2 3");

    // An animation of the root joint that moves it along x: 0, 10, 20 in its three frames.
    inline const std::string SlideX =
        "MD5Version 10\ncommandline \"\"\nnumFrames 3\nnumJoints 1\nframeRate 24\nnumAnimatedComponents 1\n"
        "hierarchy {\n  \"root\" -1 1 0\n}\n"
        "bounds {\n  ( 0 0 0 ) ( 1 1 1 )\n  ( 0 0 0 ) ( 2 2 2 )\n  ( 0 0 0 ) ( 3 3 3 )\n}\n"
        "baseframe {\n  ( 0 0 0 ) ( 0 0 0 )\n}\n"
        "frame 0 {\n 0\n}\nframe 1 {\n 10\n}\nframe 2 {\n 20\n}\n";
}

// The md5 models' materials in the model test environment.
class Md5Test : public ModelEnvTest
{
protected:
    Md5Test()
    {
        AddMaterials("Models.zmat",
                     "Models/Crate { diffusemap Crate.png }\n"
                     "Models/Ghost { diffusemap Ghost.png noShadows }\n"
                     "Models/Baked { diffusemap Baked.png lightmap $lightmap }\n"
                     "meta/model_replacement { diffusemap Replace.png }\n");
    }

    std::unique_ptr<ModelMd5T> Load(const std::string& FileName) { return LoadAs<ModelMd5T>(FileName); }

    std::unique_ptr<ModelMd5T> LoadMesh(const std::string& MeshText) { return Load(Write("Mesh.md5mesh", MeshText)); }

    // A list of the mesh and the given animations, each written to its own file.
    std::unique_ptr<ModelMd5T> LoadWithAnims(const std::string& MeshText, const std::vector<std::string>& Anims)
    {
        std::string List = "Mesh.md5mesh\n";
        Write("Mesh.md5mesh", MeshText);
        for (std::size_t i = 0; i < Anims.size(); i++)
        {
            const std::string AnimName = "Anim" + std::to_string(i) + ".md5anim";
            Write(AnimName, Anims[i]);
            List += AnimName + "\n";
        }
        return Load(Write("Model.md5", List));
    }
};

#endif
