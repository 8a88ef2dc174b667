/*
 * Collects sound shaders from scripts in one map by name and answers lookups from it. A directory
 * scan passes each script to RegisterSoundShaderScript, which skips file names already seen and
 * has ReadScript parse the others definition by definition. Callers receive bare pointers, while
 * the map's entries are deleted only in the destructor. GetSoundShader can add to the same map, so
 * a lookup may change the manager.
 */
#include "SoundShaderManagerImpl.hpp"
#include "SoundShader.hpp"
#include "SoundShaderScript.hpp"

#include "Core/Platform/FileTreeWalk.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "Core/Util/OutOfMemory.hpp"
#include "FileSys/FileMan.hpp"

#include <cstdio>
#include <memory>

namespace
{
    void Append(ArrayT<SoundShaderT*>& To, const ArrayT<SoundShaderT*>& From)
    {
        for (unsigned long i = 0; i < From.Size(); i++) To.PushBack(From[i]);
    }

    // Whether the engine's file manager can open Name; there is none outside an engine run.
    bool FileExists(const std::string& Name)
    {
        zn::FileSys::FileManI* FileMan = zn::FileSys::FileManager;
        if (!FileMan) return false;

        zn::FileSys::InFileI* File = FileMan->OpenInput(Name);
        if (!File) return false;

        FileMan->CloseFile(File);
        return true;
    }
}

SoundShaderManagerImplT::~SoundShaderManagerImplT()
{
    for (auto& NameAndShader : SoundShaders) delete NameAndShader.second;
    SoundShaders.clear();
}

ArrayT<SoundShaderT*> SoundShaderManagerImplT::RegisterSoundShaderScript(const std::string& FileName, const std::string& ModDir)
{
    ArrayT<SoundShaderT*> NewShaders;

    // Names are compared as text, so two spellings of one path count as two files.
    for (unsigned long i = 0; i < ScriptFileNames.Size(); i++)
        if (ScriptFileNames[i] == FileName) return NewShaders;

    // Recorded before reading, so a script that fails is not tried again either.
    ScriptFileNames.PushBack(FileName);

    // A script that needs more memory than there is ends like a broken one: what it defined
    // before stays registered.
    zn::CatchOutOfMemory([&] { ReadScript(FileName, ModDir, NewShaders); },
                         [&] { std::printf("Error parsing '%s': it needs more memory than there is\n", FileName.c_str()); });
    return NewShaders;
}

void SoundShaderManagerImplT::ReadScript(const std::string& FileName, const std::string& ModDir, ArrayT<SoundShaderT*>& NewShaders)
{
    TextParserT TP(FileName.c_str(), SoundShaderScript::Delimiters, true, 0);

    try
    {
        while (!TP.IsAtEOF())
        {
            const std::string Name = TP.GetNextToken();
            std::unique_ptr<SoundShaderT> Shader = SoundShaderScript::ParseSoundShader(Name, TP, ModDir);

            // The whole block has been parsed by now, so skipping a duplicate leaves the parser at
            // the next name.
            if (SoundShaders.count(Name) > 0)
            {
                std::printf("File '%s' sound shader '%s' duplicate definition (ignored).\n", FileName.c_str(), Name.c_str());
                continue;
            }

            SoundShaderT* Registered = Shader.get();
            SoundShaders[Name] = Registered;
            // Released only after the insertion: if the map cannot grow, Shader still frees the
            // object.
            Shader.release();
            NewShaders.PushBack(Registered);
        }
    }
    catch (const TextParserT::ParseError&)
    {
        // The first error ends the script, and definitions after it are not read. TP lives outside
        // the try block so that its position can be reported here.
        std::printf("Error parsing '%s' at input byte %ld\n", FileName.c_str(), TP.GetReadPosByte());
    }
}

ArrayT<SoundShaderT*> SoundShaderManagerImplT::RegisterSoundShaderScriptsInDir(const std::string& DirName,
                                                                               const std::string& ModDir, bool Recurse)
{
    ArrayT<SoundShaderT*> NewShaders;

    zn::ForEachFileInDir(DirName, ".zaud", Recurse, [&](const std::string& Path, const std::string&)
    {
        Append(NewShaders, RegisterSoundShaderScript(Path, ModDir));
    });

    return NewShaders;
}

const SoundShaderT* SoundShaderManagerImplT::GetSoundShader(const std::string& Name)
{
    if (Name.empty()) return nullptr;

    const auto It = SoundShaders.find(Name);
    if (It != SoundShaders.end()) return It->second;

    if (!FileExists(Name))
    {
        // The failure is not remembered, so a later call looks for the file again.
        std::printf("Error auto creating sound shader: File '%s' not existent\n", Name.c_str());
        return nullptr;
    }

    // Any audio file can be played by its path, without a script.
    auto Shader = std::make_unique<SoundShaderT>(Name);
    Shader->AudioFile = Name;

    SoundShaderT* Created = Shader.get();
    // Later lookups return this same shader, and a script that defines the name afterwards is
    // treated as a duplicate and ignored.
    SoundShaders[Name] = Created;
    Shader.release();
    return Created;
}
