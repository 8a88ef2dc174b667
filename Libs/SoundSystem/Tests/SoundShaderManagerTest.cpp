/*
 * Feeds scripts to the sound shader manager and checks both the shaders that come of them and the
 * messages printed. The fixture writes scripts to a temporary directory; Register reads one,
 * returns the names of the newly registered shaders and keeps the printed text in Out. A manager
 * remembers its shaders and the files it has read, so later steps of a test build on the earlier
 * ones, and a step that needs a fresh start takes another manager.
 */
#include "SoundSystem/SoundShader.hpp"
#include "SoundSystem/SoundShaderManagerImpl.hpp"

#define ZN_REPLACE_OPERATOR_NEW
#include "Core/Testing/AllocationLimit.hpp"
#include "Core/Testing/TempDir.hpp"
#include "FileSys/FileManImpl.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
    namespace fs = std::filesystem;

    // A fresh directory of script files for each test, and what the manager printed.
    class SoundShaderManagerTest : public testing::Test
    {
    protected:
        std::string Write(const std::string& RelName, const std::string& Text) const { return Temp.Write(RelName, Text); }

        static std::string Names(const ArrayT<SoundShaderT*>& Shaders)
        {
            std::string s;
            // Keeps the order in which the manager returns the shaders, so comparing the names
            // checks that order as well.
            for (unsigned long i = 0; i < Shaders.Size(); i++) s += (i ? " " : "") + Shaders[i]->Name;
            return s;
        }

        // Registers one script and keeps what was printed in Out.
        std::string Register(const std::string& File, const std::string& ModDir = "")
        {
            // gtest allows one capture of stdout at a time, so Register must not be called while a
            // test is capturing on its own.
            testing::internal::CaptureStdout();
            const std::string Result = Names(Manager.RegisterSoundShaderScript(File, ModDir));
            Out = testing::internal::GetCapturedStdout();
            return Result;
        }

        // Temp has to stay ahead of Dir, whose initializer asks it for the path: members are
        // initialised in the order of their declaration.
        zn::TempDirT            Temp{"zn_sndshd"};
        fs::path                Dir = Temp.Path();
        std::string             Out;
        SoundShaderManagerImplT Manager;
    };
}

TEST_F(SoundShaderManagerTest, ReadsEveryKeyword)
{
    const std::string File = std::string(ZN_TEST_DATA_DIR) + "/AllKeywords.zaud";
    // The mod directory ends up in front of the audio file name as it stands, so it has to bring
    // its own slash. A shader without an audio file keeps an empty name rather than the bare
    // directory.
    EXPECT_EQ(Register(File, "Games/Test/"), "Weapons/Shot Ambient/Wind Music/Theme Voices/Hello Empty/Block");
    EXPECT_EQ(Out, "");

    const SoundShaderT Defaults;
    const struct
    {
        const char* Name;
        const char* AudioFile;
        float       InnerVolume, OuterVolume, InnerCone, OuterCone, MinDistance;
        int         Priority, LoadType;
    }
    Cases[] = {
        { "Weapons/Shot", "Games/Test/Sounds/Weapons/shot.wav", 0.8f, 0.25f, 90.0f, 180.5f, 1500.0f, 7, SoundShaderT::STATIC },
        { "Ambient/Wind", "Games/Test/Sounds/wind.ogg",         0.5f, 0.0f, 360.0f, 360.0f, 0.0f, -3, SoundShaderT::STREAM },
        { "Music/Theme",  "",                                   0.5f, 0.0f, 360.0f, 360.0f, 12.0f, 4, SoundShaderT::COMPRESSED },   // leading numbers
        { "Voices/Hello", "",                                   0.0f, 0.0f, 360.0f, 360.0f, 0.0f, 0, SoundShaderT::AUTOMATIC },    // words are exact; no number is 0
        { "Empty/Block",  "",                                   0.5f, 0.0f, 360.0f, 360.0f, 0.0f, 0, SoundShaderT::AUTOMATIC },
    };
    for (const auto& C : Cases)
    {
        const SoundShaderT* s = Manager.GetSoundShader(C.Name);
        ASSERT_NE(s, nullptr) << C.Name;
        EXPECT_EQ(s->Name, C.Name);
        EXPECT_EQ(s->AudioFile, C.AudioFile) << C.Name;
        // The numbers are compared exactly: the parser has to arrive at the same float as the
        // literal, for 0.8f too.
        EXPECT_EQ(s->InnerVolume, C.InnerVolume) << C.Name;
        EXPECT_EQ(s->OuterVolume, C.OuterVolume) << C.Name;
        EXPECT_EQ(s->InnerConeAngle, C.InnerCone) << C.Name;
        EXPECT_EQ(s->OuterConeAngle, C.OuterCone) << C.Name;
        EXPECT_EQ(s->MinDistance, C.MinDistance) << C.Name;
        EXPECT_EQ(s->MaxDistance, 1e9f) << C.Name;   // no keyword sets it
        EXPECT_EQ(s->Priority, C.Priority) << C.Name;
        EXPECT_EQ(s->LoadType, C.LoadType) << C.Name;
        // The reserved fields are compared with a shader made by the default constructor, as
        // reading a script must leave them alone.
        EXPECT_EQ(s->ReservedInt1, Defaults.ReservedInt1);
        EXPECT_EQ(s->ReservedFloat3, Defaults.ReservedFloat3);
    }

    // A file is read once per manager.
    EXPECT_EQ(Register(File, "Games/Test/"), "");
    EXPECT_EQ(Out, "");
}

TEST_F(SoundShaderManagerTest, ScriptsThatRunOutOfMemoryAreErrors)
{
    std::string Script;
    for (int i = 0; i < 2000; i++) Script += "shader" + std::to_string(i) + " { Priority 1 }\n";
    const std::string File = Write("big.zaud", Script);

    std::string Registered;
    {
        // The script has 50890 bytes, so the limit is 25445, less than its text alone takes. The
        // block ends the limit before the checks below, which allocate memory themselves.
        const zn::AllocationLimitT Limit(Script.size() / 2);
        EXPECT_NO_THROW(Registered = Register(File));
    }
    EXPECT_EQ(Registered, "");
    EXPECT_EQ(Out, "Error parsing '" + File + "': it needs more memory than there is\n");
    // Not even the first shader is kept when memory runs out, whereas a syntax error keeps the
    // shaders before it, as the next test shows.
    EXPECT_EQ(Manager.GetSoundShader("shader0"), nullptr);
}

TEST_F(SoundShaderManagerTest, DuplicatesAndBrokenShadersKeepWhatCameFirst)
{
    // The cases share one manager, so shader names must not repeat between them. The byte reported
    // is the one after the offending token: in the second script "Priority" fills bytes 15 to 22,
    // which gives 23, and in the third "Volume" fills 15 to 20, which gives 21.
    const struct { const char* Script; const char* Registered; const char* Message; } Cases[] = {
        { "one { Priority 1 } two { } one { Priority 2 }", "one two",
          "sound shader 'one' duplicate definition (ignored).\n" },
        { "three { } four Priority 1 }",                   "three",     "at input byte 23\n" },   // no "{"
        { "five { } six { Volume 1 } seven { }",           "five",      "at input byte 21\n" },   // unknown keyword
        { "eight { } nine { Priority",                     "eight",     "at input byte " },       // end inside a block
        { "ten { MinDistance 1 } eleven",                  "ten",       "at input byte " },       // a name as the last token
        { "twelve { AudioFile { }",                      "twelve",    "" },                     // any token is a value
    };
    for (const auto& C : Cases)
    {
        // Each case needs a file name of its own, because the manager would not read the same file
        // again. The names that it registers serve for that, as in "one two.zaud".
        const std::string File = Write(std::string(C.Registered) + ".zaud", C.Script);
        EXPECT_EQ(Register(File), C.Registered) << C.Script;
        EXPECT_NE(Out.find(C.Message), std::string::npos) << C.Script << "\n" << Out;

        const bool Broken = std::string(C.Message).find("input byte") != std::string::npos;
        // rfind with position 0 can match nowhere but at the start, so this asks whether Out
        // begins with the parse error. A duplicate is reported without one, and the rest of its
        // script is still read.
        EXPECT_EQ(Out.rfind("Error parsing '" + File + "' at input byte ", 0) == 0, Broken) << Out;
    }

    EXPECT_EQ(Manager.GetSoundShader("one")->Priority, 1);
    EXPECT_EQ(Manager.GetSoundShader("twelve")->AudioFile, "{");
}

TEST_F(SoundShaderManagerTest, RegistersScriptsBelowADirectory)
{
    Write("Weapons/b.zaud", "b { }");
    Write("Weapons/a.zaud", "a { }");
    Write("c.zaud", "c { }");
    Write("d.zaud.bak", "d { }");         // ".zaud" followed by more characters
    Write("e.ZAUD", "e { }");             // the extension is case-sensitive
    Write("CVS/f.zaud", "f { }");         // version control folders are skipped, in any case
    Write("cvs/g.zaud", "g { }");
    Write("Deep/Er/h.zaud", "h { }");
    fs::create_directories(Dir / "dir.zaud");   // a directory is never read as a script

    testing::internal::CaptureStdout();
    // Subdirectories come before the files next to them, and each level is sorted by name:
    // Deep/Er/h, Weapons/a, Weapons/b, then c. That b was written before a makes no difference.
    EXPECT_EQ(Names(Manager.RegisterSoundShaderScriptsInDir(Dir.string(), "")), "h a b c");
    // The second pass finds the same files, but they have been read already: no names come back
    // and no duplicates are reported.
    EXPECT_EQ(Names(Manager.RegisterSoundShaderScriptsInDir(Dir.string(), "")), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // A new manager, since the first one would skip c.zaud as already read. Without recursion just
    // the files directly in the directory count.
    SoundShaderManagerImplT Flat;
    EXPECT_EQ(Names(Flat.RegisterSoundShaderScriptsInDir(Dir.string(), "", false)), "c");
    EXPECT_EQ(Flat.RegisterSoundShaderScriptsInDir("", "").Size(), 0u);
    EXPECT_EQ(Flat.RegisterSoundShaderScriptsInDir((Dir / "missing").string(), "").Size(), 0u);
}

TEST_F(SoundShaderManagerTest, AudioFilesMakeShadersOfTheirOwn)
{
    // These four bytes are no playable sound, but they are enough here: the shader is made because
    // the file exists, not by decoding it.
    Write("Sounds/beep.wav", "RIFF");
    Write("s.zaud", "Sounds/beep.wav { Priority 5 }");

    // Without a file manager (outside an engine run) no file exists.
    ASSERT_EQ(zn::FileSys::FileManager, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Manager.GetSoundShader("Sounds/beep.wav"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error auto creating sound shader: File 'Sounds/beep.wav' not existent\n");

    zn::FileSys::FileManImplT FileMan;
    zn::FileSys::FileManager = &FileMan;
    FileMan.Mount(zn::FileSys::FILESYS_LOCAL_DIR, Dir.string() + "/", "", "");

    testing::internal::CaptureStdout();
    // The failed lookup above has not been remembered: now that the file can be found, the same
    // name gets its shader.
    const SoundShaderT* Auto = Manager.GetSoundShader("Sounds/beep.wav");
    EXPECT_EQ(Manager.GetSoundShader("Sounds/missing.wav"), nullptr);
    EXPECT_EQ(Manager.GetSoundShader("Sounds"), nullptr);   // a directory is no audio file
    // An empty name yields null without a message, so the output expected below has two lines for
    // three failed lookups.
    EXPECT_EQ(Manager.GetSoundShader(""), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error auto creating sound shader: File 'Sounds/missing.wav' not existent\n"
              "Error auto creating sound shader: File 'Sounds' not existent\n");
    // Reset ahead of the ASSERT below, which returns from the test when it fails and would leave
    // the global pointer aimed at the destroyed FileMan.
    zn::FileSys::FileManager = nullptr;

    ASSERT_NE(Auto, nullptr);
    EXPECT_EQ(Auto->Name, "Sounds/beep.wav");
    EXPECT_EQ(Auto->AudioFile, "Sounds/beep.wav");
    EXPECT_EQ(Auto->LoadType, SoundShaderT::AUTOMATIC);
    EXPECT_EQ(Auto->InnerVolume, 0.5f);
    EXPECT_EQ(Manager.GetSoundShader("Sounds/beep.wav"), Auto);   // kept, without the file manager too

    // A script defining the same name later is a duplicate of the automatic shader.
    EXPECT_EQ(Register((Dir / "s.zaud").string()), "");
    EXPECT_NE(Out.find("duplicate definition (ignored)"), std::string::npos);
}
