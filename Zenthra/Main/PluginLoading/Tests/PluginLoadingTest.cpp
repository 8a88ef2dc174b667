/*
 * Checks how renderer and sound system plug-ins are found, rated, loaded and replaced after a
 * failure, by running the loaders on temporary directories full of links to small test modules. A
 * test builds its directories with MakeDir, passes a Module pointer for the loader to fill, and
 * compares the captured standard output, the returned interface and the module handle. The fixture
 * swaps the global console and file manager for its own, so what a plug-in prints lands in Output
 * while the loader's progress goes to standard output. Modules that load are freed before the
 * handle is used again.
 */
#include "Main/PluginLoading/LoadRendererDLL.hpp"
#include "Main/PluginLoading/LoadSoundSysDLL.hpp"

#include "Console/ConsoleStringBuffer.hpp"
#include "Core/Platform/Module.hpp"
#include "Core/Testing/TempDir.hpp"
#include "FileSys/FileManImpl.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "SoundSystem/SoundSys.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

namespace
{
    namespace fs = std::filesystem;

    // A scan directory entry: the file name and the test module it links to, "" for a file that
    // is no module, "/" for a directory, or a path of its own (a real module).
    using EntriesT = std::vector<std::pair<std::string, std::string>>;

    // ZN_TEST_MODULE_DIR is a string literal from the build and has to be an absolute path:
    // MakeDir makes links to the result from inside a temporary directory, and a relative target
    // would be resolved from there.
    std::string TestModule(const std::string& Name)
    {
        return std::string(ZN_TEST_MODULE_DIR) + "/" + Name + ".so";
    }

    // Scan directories made of links to the test modules. The plug-ins get a file manager and
    // print into a console of the test's own, so that a test sees what reached them.
    class PluginLoadingTest : public testing::Test
    {
    protected:
        PluginLoadingTest()
        {
            // The members are built before this body runs, so both globals can point at them. Only
            // the console is saved for later; the file manager pointer is simply cleared by the
            // destructor.
            PrevConsole                = zn::Console;
            zn::Console                = &Output;
            zn::FileSys::FileManager   = &FileMan;
        }

        // Runs before the members are destroyed, so the globals let go of Output and FileMan while
        // both still exist.
        ~PluginLoadingTest() override
        {
            zn::FileSys::FileManager = nullptr;
            zn::Console              = PrevConsole;
        }

        // Fills one directory below Temp and returns its path. A second call with the same name
        // adds to the same directory, and create_symlink throws when the link is already there, so
        // each call within a test needs a name of its own.
        std::string MakeDir(const std::string& Name, const EntriesT& Entries)
        {
            const fs::path Dir = Temp.Path() / Name;
            fs::create_directories(Dir);

            for (const auto& [File, Target] : Entries)
            {
                // An exact "/" has to be tested before the leading slash, or the entry would
                // become a link to the root directory. An entry { "RendererA.so", "TestRendererA"
                // } reaches the last branch and links RendererA.so to the test module
                // TestRendererA.so.
                if (Target.empty())           std::ofstream(Dir / File) << "not a module";
                else if (Target == "/")       fs::create_directories(Dir / File);
                else if (Target[0] == '/')    fs::create_symlink(Target, Dir / File);
                else                          fs::create_symlink(TestModule(Target), Dir / File);
            }
            return Dir.string();
        }

        // What F printed on standard output.
        static std::string Stdout(const std::function<void()>& F)
        {
            // Google Test allows one capture of standard output at a time, so F must not call
            // Stdout itself.
            testing::internal::CaptureStdout();
            F();
            return testing::internal::GetCapturedStdout();
        }

        // Works on its own copy of s, so calls can be nested to fill in several placeholders.
        static std::string Replace(std::string s, const std::string& What, const std::string& With)
        {
            // The search goes on behind the inserted text, so a replacement that contains What is
            // not replaced again: "$1/a $1/b" with "/x" for "$1" gives "/x/a /x/b". What must not
            // be empty, as an empty text is found at every position and the loop would not end.
            for (std::size_t p = 0; (p = s.find(What, p)) != std::string::npos; p += With.size()) s.replace(p, What.size(), With);
            return s;
        }

        zn::TempDirT              Temp{"zn_plugins"};
        zn::ConsoleStringBufferT  Output;
        zn::ConsoleI*             PrevConsole = nullptr;
        zn::FileSys::FileManImplT FileMan;
    };
}

// Tests GetDLLs alone. A name counts when it starts with the prefix, ends in exactly ".so" and is
// no directory; the content plays no part, as the files here hold only plain text.
TEST_F(PluginLoadingTest, CandidatesArePrefixedSharedObjects)
{
    const std::string Dir = MakeDir("Scan", {
        { "RendererA.so", "" }, { "Renderer.so", "" }, { "RendererB.SO", "" }, { "rendererC.so", "" },
        { "RendererD.so.1", "" }, { "XRenderer.so", "" }, { "SoundSysX.so", "" }, { "CVS", "/" },
        { "RendererDir.so", "/" } });

    // For "Renderer" two of the nine entries pass: RendererB.SO and RendererD.so.1 end
    // differently, rendererC.so and XRenderer.so start differently, and RendererDir.so is a
    // directory. The result is in name order, where '.' sorts before 'A'. A missing directory or
    // an empty name adds nothing and is no error.
    const struct { std::string Dir; const char* Prefix; std::string Expected; } Cases[] = {
        { Dir,                  "Renderer", Dir + "/Renderer.so " + Dir + "/RendererA.so " },
        { Dir,                  "SoundSys", Dir + "/SoundSysX.so " },
        { Dir,                  "Sound",    Dir + "/SoundSysX.so " },
        { Dir + "/missing",     "Renderer", "" },
        { "",                   "Renderer", "" },
        { MakeDir("Empty", {}), "Renderer", "" },
    };
    for (const auto& C : Cases)
    {
        ArrayT<std::string> DLLs;
        DLLs.PushBack("kept");   // candidates are appended
        zn::GetDLLs(C.Dir, C.Prefix, DLLs);

        std::string Found;
        // Starts at 1 to pass over "kept". Each path is followed by a space, which is why the
        // expected strings end in one.
        for (unsigned long i = 1; i < DLLs.Size(); i++) Found += DLLs[i] + " ";
        EXPECT_EQ(DLLs[0], "kept");
        EXPECT_EQ(Found, C.Expected) << C.Dir << " " << C.Prefix;
    }
}

// The paths are relative and so depend on the working directory of the process, with Libs expected
// beside it. Only the text is compared here.
TEST_F(PluginLoadingTest, EngineDirectories)
{
    EXPECT_EQ(zn::GetRendererScanDirs().First, ".");
    EXPECT_EQ(zn::GetRendererScanDirs().Second, "../Libs/build/linux/gcc/release/MaterialSystem");
    EXPECT_EQ(zn::GetSoundSysScanDirs().First, ".");
    EXPECT_EQ(zn::GetSoundSysScanDirs().Second, "../Libs/build/linux/gcc/release/SoundSystem");
    // Both void modules are expected in the second scan directory of their kind, so a change to
    // that directory has to be made in these paths as well.
    EXPECT_EQ(zn::GetNullRendererPath(), "../Libs/build/linux/gcc/release/MaterialSystem/RendererVoid.so");
    EXPECT_EQ(zn::GetSilentSoundSysPath(), "../Libs/build/linux/gcc/release/SoundSystem/SoundSysVoid.so");
}

// Shows the rules of the automatic choice. The second directory is scanned only when the first has
// no candidate file at all, and a later renderer wins only with a strictly higher preference. In
// "every rating", 9 is excluded, 20 becomes the first choice, 30 replaces it and the last 20 is
// not higher, so Renderer3.so is loaded again and returned.
TEST_F(PluginLoadingTest, BestRendererByPreference)
{
    // In Output, "$1" and "$2" stand for the first and second directory of the case, and null
    // leaves the text unchecked. A null Chosen means that neither a renderer nor a module may come
    // back.
    const struct { const char* Case; EntriesT First, Second; const char* Chosen; const char* Output; } Cases[] = {
        { "ties keep the first by name", { { "RendererA.so", "TestRendererA" }, { "RendererB.so", "TestRendererB" } }, {},
          "TestRendererA", nullptr },
        { "ties keep the first by name, swapped", { { "RendererA.so", "TestRendererB" }, { "RendererB.so", "TestRendererA" } }, {},
          "TestRendererB", nullptr },
        { "every rating",
          { { "Renderer1.so", "TestRendererLow" }, { "Renderer2.so", "TestRendererA" }, { "Renderer3.so", "TestRendererHigh" },
            { "Renderer4.so", "TestRendererB" } }, {},
          "TestRendererHigh",
          "\nScanning cwd for all available renderers...\n"
          "$1/Renderer1.so ... SUCCESS - but excluded from auto-selection (Pref# 9).\n"
          "$1/Renderer2.so ... SUCCESS - first supported renderer (Pref# 20).\n"
          "$1/Renderer3.so ... SUCCESS - higher preference renderer (Pref# 30).\n"
          "$1/Renderer4.so ... SUCCESS - but no higher preference (Pref# 20).\n"
          "Reloading previously auto-selected renderer $1/Renderer3.so ... \n" },
        { "every failure",
          { { "Renderer1.so", "TestRendererUnsupported" }, { "Renderer2.so", "TestRendererNull" },
            { "Renderer3.so", "TestRendererNoFactory" }, { "Renderer4.so", "" }, { "Renderer5.so", "TestRendererNoTexMan" } }, {},
          "TestRendererNoTexMan",
          "\nScanning cwd for all available renderers...\n"
          "$1/Renderer1.so ... FAILED - renderer says it's not supported.\n"
          "$1/Renderer2.so ... FAILED - could not get the renderer.\n"
          "$1/Renderer3.so ... FAILED - could not get the address of the GetRenderer() function.\n"
          "$1/Renderer4.so ... FAILED - could not load the library at $1/Renderer4.so.\n"
          "$1/Renderer5.so ... SUCCESS - first supported renderer (Pref# 40).\n"
          "Reloading previously auto-selected renderer $1/Renderer5.so ... \n" },
        { "below the threshold only", { { "RendererLow.so", "TestRendererLow" } }, { { "RendererA.so", "TestRendererA" } },
          nullptr,
          "\nScanning cwd for all available renderers...\n"
          "$1/RendererLow.so ... SUCCESS - but excluded from auto-selection (Pref# 9).\n"
          "No renderer qualified.\n" },
        { "a failing candidate keeps the second directory out", { { "RendererX.so", "" } }, { { "RendererA.so", "TestRendererA" } },
          nullptr,
          "\nScanning cwd for all available renderers...\n"
          "$1/RendererX.so ... FAILED - could not load the library at $1/RendererX.so.\n"
          "No renderer qualified.\n" },
        { "no candidate in the first directory", { { "Other.so", "TestRendererA" }, { "RendererB.SO", "TestRendererB" } },
          { { "RendererA.so", "TestRendererA" } },
          "TestRendererA",
          "\nScanning cwd for all available renderers...\n"
          "Scanning $2 for all available renderers...\n"
          "$2/RendererA.so ... SUCCESS - first supported renderer (Pref# 20).\n"
          "Reloading previously auto-selected renderer $2/RendererA.so ... \n" },
        { "nothing anywhere", {}, {}, nullptr, nullptr },
    };
    // Numbers the directories, First0 and Second0 for the first case, so that no case finds the
    // links of an earlier one.
    int n = 0;
    for (const auto& C : Cases)
    {
        const std::string First  = MakeDir("First" + std::to_string(n), C.First);
        const std::string Second = MakeDir("Second" + std::to_string(n), C.Second);
        n++;

        zn::ModuleT*       Module   = nullptr;
        MatSys::RendererI* Renderer = nullptr;
        const std::string  Out = Stdout([&] { Renderer = zn::GetBestRenderer(Module, { First, Second }); });

        // The directory names are known only at run time, so the placeholders are filled in here.
        // Comparing the whole text also checks the order in which the candidates are tried.
        if (C.Output) { EXPECT_EQ(Out, Replace(Replace(C.Output, "$1", First), "$2", Second)) << C.Case; }
        if (!C.Chosen)
        {
            EXPECT_EQ(Renderer, nullptr) << C.Case;
            // The handle has to be null as well, because nothing is freed on this path.
            EXPECT_EQ(Module, nullptr) << C.Case;
            continue;
        }
        // Fatal, since the lines below use the pointer. Out goes into the message because it says
        // why each candidate was turned down.
        ASSERT_NE(Renderer, nullptr) << C.Case << "\n" << Out;
        ASSERT_NE(Module, nullptr) << C.Case;
        // The description identifies the module behind the link, which the file name cannot do: in
        // the swapped case RendererA.so leads to TestRendererB. The std::string makes this a
        // comparison of characters, not of pointers.
        EXPECT_EQ(std::string(Renderer->GetDescription()), C.Chosen) << C.Case;
        // The renderer comes out of this module, so its pointer must not be used from here on.
        zn::FreeModule(Module);
    }
}

TEST_F(PluginLoadingTest, EachCandidateGetsTheConsoleAndTheFileManager)
{
    // The first module rates 9 and is excluded, yet it must be bound as well, since a renderer is
    // bound before its preference is known. The second one rates 20 and wins.
    const std::string Dir = MakeDir("Scan", { { "Renderer1.so", "TestRendererLow" }, { "Renderer2.so", "TestRendererA" } });

    zn::ModuleT* Module = nullptr;
    // A fatal assertion needs a function that returns nothing, which this lambda is. When it fails
    // it leaves only the lambda, and the lines after the call still run.
    Stdout([&] { ASSERT_NE(zn::GetBestRenderer(Module, { Dir, "" }), nullptr); });
    zn::FreeModule(Module);

    // Rated once each, then the winner bound again for use.
    EXPECT_EQ(Output.GetBuffer(), "TestRendererLow bound with files\nTestRendererA bound with files\nTestRendererA bound with files\n");
}

// A renderer asked for by name is loaded whatever its preference is, and a failure gives null and
// one message instead of another renderer.
TEST_F(PluginLoadingTest, NamedRendererLoadsWithoutScanOrFallBack)
{
    const std::string MatSysDir = std::string(ZN_LIBS_MODULE_DIR) + "/MaterialSystem";

    // Chosen is the expected description. It is null for the cases that fail, but also for
    // RendererVoid.so, which loads without having its description checked. HasTexMan counts only
    // when the renderer loads.
    const struct { std::string Name; const char* Chosen; bool HasTexMan; std::string Output; } Cases[] = {
        { TestModule("TestRendererLow"),           "TestRendererLow", true, "" },   // below the threshold
        { ZN_TEST_MODULE_DIR "/TestRendererLow",   "TestRendererLow", true, "" },   // ".so" is added
        { MatSysDir + "/RendererVoid.so",           nullptr,          true, "" },
        { TestModule("TestRendererNoTexMan"),      "TestRendererNoTexMan", false,
          "FAILED - could not get the address of the GetTextureMapManager() function.\n" },
        { TestModule("TestRendererMissing"),       nullptr,          false,
          "FAILED - could not load the library at " + TestModule("TestRendererMissing") + ".\n" },
        { TestModule("TestRendererUnsupported"),   nullptr,          false, "FAILED - renderer says it's not supported.\n" },
    };
    // Holds a renderer that would qualify, so a scan by mistake would show in the output and, in
    // the failing cases, also in the result.
    const std::string ScanDir = MakeDir("Scan", { { "RendererA.so", "TestRendererA" } });   // never looked at

    for (const auto& C : Cases)
    {
        // Tells the two meanings of a null Chosen apart, so that RendererVoid.so is expected to
        // load.
        const bool Loads = C.Chosen || C.Name.find("RendererVoid") != std::string::npos;

        zn::ModuleT*       Module   = nullptr;
        MatSys::RendererI* Renderer = nullptr;
        const std::string  Out = Stdout([&] {
            Renderer = zn::ChooseRenderer(C.Name, Module, { ScanDir, "" });
            // Called inside the capture, as its failure line is part of the expected output, and
            // only with a renderer, as it needs the module that was loaded for it.
            if (Renderer) { EXPECT_EQ(zn::LoadTextureMapManager(Module) != nullptr, C.HasTexMan) << C.Name; }
        });

        EXPECT_EQ(Out, C.Output) << C.Name;   // no scan, and no automatic choice after a failure
        EXPECT_EQ(Renderer != nullptr, Loads) << C.Name;
        EXPECT_EQ(Module != nullptr, Loads) << C.Name;
        if (!Renderer) continue;

        if (C.Chosen) { EXPECT_EQ(std::string(Renderer->GetDescription()), C.Chosen); }
        EXPECT_TRUE(Renderer->Initialize());   // still loaded after a missing texture map manager
        // Release is code of the module, so it has to run before the module is freed.
        Renderer->Release();
        zn::FreeModule(Module);
    }
}

// A bare name, as the help suggests it, is found in the scan directories too: the working
// directory first, then the second one.
TEST_F(PluginLoadingTest, BareNamesAreLookedUpInTheScanDirectories)
{
    // RendererBoth.so exists in both directories with different modules behind it, which lets the
    // test see that the first directory wins.
    const std::string First  = MakeDir("First", { { "RendererBoth.so", "TestRendererLow" } });
    const std::string Second = MakeDir("Second", { { "RendererBoth.so", "TestRendererA" }, { "RendererOnly.so", "TestRendererA" },
                                                   { "SoundSysOnly.so", std::string(ZN_LIBS_MODULE_DIR) + "/SoundSystem/SoundSysVoid.so" } });

    // The result keeps the name as it was given: "RendererOnly" is found through the file
    // RendererOnly.so, but no ".so" is added to the path. A name found nowhere comes back
    // unchanged, so the later failure message shows the bare name.
    const struct { const char* Name; std::string Path; } Cases[] = {
        { "RendererOnly",    Second + "/RendererOnly" },
        { "RendererOnly.so", Second + "/RendererOnly.so" },
        { "RendererBoth",    First + "/RendererBoth" },
        { "RendererNone",    "RendererNone" },
        { "Second/RendererOnly", "Second/RendererOnly" },   // a path is taken as it is
    };
    for (const auto& C : Cases) EXPECT_EQ(zn::FindNamedPlugin(C.Name, { First, Second }), C.Path) << C.Name;

    zn::ModuleT* Module = nullptr;
    MatSys::RendererI* Renderer = nullptr;
    // RendererOnly.so is in the second directory only. The empty output shows that it was looked
    // up by name and not found by a rating scan.
    EXPECT_EQ(Stdout([&] { Renderer = zn::ChooseRenderer("RendererOnly", Module, { First, Second }); }), "");
    ASSERT_NE(Renderer, nullptr);
    EXPECT_EQ(std::string(Renderer->GetDescription()), "TestRendererA");
    zn::FreeModule(Module);

    EXPECT_EQ(Stdout([&] { Renderer = zn::ChooseRenderer("RendererNone", Module, { First, Second }); }),
              "FAILED - could not load the library at RendererNone.\n");
    // Until the call above, Renderer still pointed into the module freed before it, so the failure
    // has to overwrite it with null.
    EXPECT_EQ(Renderer, nullptr);

    SoundSysI* Sound = nullptr;
    // The same lookup serves sound systems, as SoundSysOnly.so is in the second directory only.
    EXPECT_EQ(Stdout([&] { Sound = zn::ChooseSoundSys("SoundSysOnly", Module, { First, Second }); }), "");
    ASSERT_NE(Sound, nullptr);
    zn::FreeModule(Module);
}

// An empty name makes ChooseSoundSys scan and choose by preference, while a path loads just that
// module. The silent system rates 1, which keeps it out of the automatic choice but not from being
// named.
TEST_F(PluginLoadingTest, BestSoundSystemSkipsTheSilentOne)
{
    const std::string Silent = std::string(ZN_LIBS_MODULE_DIR) + "/SoundSystem/SoundSysVoid.so";
    // RendererA.so is missing from the expected text below, because the scan for sound systems
    // takes only names with their own prefix.
    const std::string Dir = MakeDir("Scan", {
        { "SoundSysA.so", "TestSoundSysUnsupported" }, { "SoundSysB.so", "TestSoundSysNull" },
        { "SoundSysC.so", "TestSoundSysNoFactory" }, { "SoundSysD.so", "TestSoundSysGood" }, { "SoundSysVoid.so", Silent },
        { "RendererA.so", "TestRendererA" } });

    zn::ModuleT* Module   = nullptr;
    SoundSysI*   SoundSys = nullptr;
    EXPECT_EQ(Stdout([&] { SoundSys = zn::ChooseSoundSys("", Module, { Dir, "" }); }),
              Replace("\nScanning cwd for all available sound systems...\n"
                      "$/SoundSysA.so ... FAILED - SoundSys says it's not supported.\n"
                      "$/SoundSysB.so ... FAILED - could not get the SoundSys.\n"
                      "$/SoundSysC.so ... FAILED - could not get the address of the GetSoundSys() function.\n"
                      "$/SoundSysD.so ... SUCCESS - first supported sound system (Pref# 100).\n"
                      "$/SoundSysVoid.so ... SUCCESS - but excluded from auto-selection (Pref# 1).\n"
                      "Reloading previously auto-selected sound system $/SoundSysD.so ... \n", "$", Dir));
    ASSERT_NE(SoundSys, nullptr);
    // The preference number tells the systems apart: 100 for the good one, 1 for the silent one.
    EXPECT_EQ(SoundSys->GetPreferenceNr(), 100);
    zn::FreeModule(Module);

    // Alone, the silent one qualifies for nothing; by name it loads.
    const std::string OnlySilent = MakeDir("Silent", { { "SoundSysVoid.so", Silent } });
    EXPECT_EQ(Stdout([&] { SoundSys = zn::ChooseSoundSys("", Module, { OnlySilent, "" }); }),
              "\nScanning cwd for all available sound systems...\n" + OnlySilent +
              "/SoundSysVoid.so ... SUCCESS - but excluded from auto-selection (Pref# 1).\nNo sound system qualified.\n");
    // The variable held the system of the first scan until now, so null shows that the call reset
    // it.
    EXPECT_EQ(SoundSys, nullptr);
    EXPECT_EQ(Module, nullptr);

    // Dir contains a system rated 100, so getting 1 back shows that the name decides and not the
    // rating.
    EXPECT_EQ(Stdout([&] { SoundSys = zn::ChooseSoundSys(Silent, Module, { Dir, "" }); }), "");
    ASSERT_NE(SoundSys, nullptr);
    EXPECT_EQ(SoundSys->GetPreferenceNr(), 1);
    zn::FreeModule(Module);
}

// InitializeSoundSys takes a loaded system with its module. When Initialize fails, it replaces
// both by the silent system at the given path, and when that does not load either, the result is
// null with no module.
TEST_F(PluginLoadingTest, FailedInitializationFallsBackToTheSilentSoundSystem)
{
    const std::string Silent = std::string(ZN_LIBS_MODULE_DIR) + "/SoundSystem/SoundSysVoid.so";
    const std::string Warning = "WARNING: Sound system failed to initialize!\n"
                                "I'm sorry, but this is probably due to sound driver problems with your computer.\n"
                                "We'll proceed anyway, with sound effects disabled.\n";

    // InUse is the preference number of the system expected at the end: 100 for the chosen one, 1
    // for the silent one, and -1 for none.
    const struct { const char* Chosen; std::string SilentPath; int InUse; std::string Console; } Cases[] = {
        { "TestSoundSysGood",  Silent,                        100, "TestSoundSysGood initialised\n" },
        { "TestSoundSysFails", Silent,                        1,   "TestSoundSysFails initialised\n" + Warning },
        { "TestSoundSysFails", TestModule("SoundSysMissing"), -1,  "TestSoundSysFails initialised\n" + Warning },
    };
    for (const auto& C : Cases)
    {
        zn::ModuleT* Module = nullptr;
        SoundSysI*   InUse  = nullptr;
        // The inner call fills Module and the outer one uses it. That relies on both taking it by
        // reference, since C++ does not fix the order in which arguments are evaluated and a copy
        // could be made before the load.
        Stdout([&] { InUse = zn::InitializeSoundSys(zn::LoadSoundSysDLL(TestModule(C.Chosen), Module), Module, C.SilentPath); });

        // The silent system adds no text of its own, so the second and third case expect the same
        // output although they end differently.
        EXPECT_EQ(Output.GetBuffer(), std::string(C.Chosen) + " bound with files\n" + C.Console) << C.Chosen;
        EXPECT_EQ(InUse ? InUse->GetPreferenceNr() : -1, C.InUse) << C.Chosen;
        EXPECT_EQ(Module != nullptr, InUse != nullptr) << C.Chosen;
        if (InUse) InUse->Release();
        zn::FreeModule(Module);
        // Assigned in place, so zn::Console still points at it. Without the fresh buffer, the next
        // case would also compare the text of this one.
        Output = zn::ConsoleStringBufferT();
    }

    zn::ModuleT* Module = nullptr;
    // Without a sound system there is nothing to initialise, and null is passed on, so the result
    // of a failed load can be handed over unchecked.
    EXPECT_EQ(zn::InitializeSoundSys(nullptr, Module), nullptr);
}
