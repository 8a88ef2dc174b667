// Speed of registering a material script of 2000 materials, beside reading the same file word
// by word into a map of material names to their words.
#include "Core/Bench/RatioReporter.hpp"
#include "Core/Testing/TempDir.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
    // Set once in main() before the benchmarks run and read by both of them, so the two work on
    // the very same file.
    std::string ScriptName;

    void WriteScript()
    {
        // For i = 7 the block is named Textures/Walls/Wall7 and gets surfaceType metal; even
        // numbers get stone.
        std::ofstream Out(ScriptName, std::ios::binary);
        for (int i = 0; i < 2000; i++)
            Out << "// material " << i << "\nTextures/Walls/Wall" << i << "\n{\n"
                << "    diffusemap  Textures/Walls/Wall" << i << "_diff.png, minFilter linear\n"
                << "    normalmap   Textures/Walls/Wall" << i << "_norm.png\n"
                << "    specularmap Textures/Walls/Wall" << i << "_spec.png\n"
                << "    lightmap    $lightmap\n"
                << "    AmbientShader A_Diff_Light_Norm  LightShader L_Diff_Spec\n"
                << "    clip players, projectiles\n"
                << "    surfaceType " << (i % 2 ? "metal" : "stone") << "\n"
                << "    meta_editorImage Textures/Walls/Wall" << i << "_editor.jpg\n"
                << "}\n\n";
    }

    void Register(benchmark::State& State)
    {
        for (auto _ : State)
        {
            // Each round needs a new manager, since a manager reads a file name only once and a
            // reused one would have nothing left to parse. Building and destroying it is part of
            // the measured time.
            MaterialManagerImplT Materials;
            benchmark::DoNotOptimize(Materials.RegisterMaterialScript(ScriptName, "").Size());
        }
    }

    // Words separated by white space; a word followed by "{" names a block, whose words up to
    // its "}" are kept under that name.
    void ReadWords(benchmark::State& State)
    {
        for (auto _ : State)
        {
            std::ifstream In(ScriptName, std::ios::binary);
            std::map<std::string, std::vector<std::string>> Blocks;
            std::string Word, Name;
            std::vector<std::string>* Block = nullptr;
            while (In >> Word)
            {
                // The rest of the line is read away too, otherwise the words after "//" would be
                // taken for a name. What getline() leaves in Word is replaced by the next
                // extraction.
                if (Word.compare(0, 2, "//") == 0) { std::getline(In, Word); continue; }
                // A std::map does not move its elements, so the pointer stays good while the block
                // is filled.
                if (Word == "{") { Block = &Blocks[Name]; continue; }
                if (Word == "}") { Block = nullptr; continue; }
                if (Block) Block->push_back(Word); else Name = Word;
            }
            benchmark::DoNotOptimize(Blocks.size());
        }
    }
}

BENCHMARK(Register)->Name("Register2000Materials/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadWords)->Name("Register2000Materials/reference")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const zn::TempDirT Temp("zn_matsys_bench");
    // Both benchmarks open this path, so it must be set and the file written before RunAll()
    // starts them.
    ScriptName = Temp / "Walls.zmat";
    WriteScript();
    return zn::Bench::RunAll(argc, argv);
}
