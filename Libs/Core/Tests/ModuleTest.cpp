/*
 * Loads a real shared library built for the tests and checks symbol names, load paths, error
 * reports and the lifetime of the module's globals. The two table tests need no module. The others
 * follow the order a caller must keep: load, look up symbols, call them, then free. The last error
 * text is read after each step that can fail.
 */
#include "Core/Platform/Module.hpp"
#include "Core/Platform/Tests/ModuleCounter.hpp"

#include <gtest/gtest.h>

namespace
{
    const std::string CountingModulePath = std::string(ZN_TEST_MODULE_DIR) + "/ZnCountingModule.so";
}

TEST(Module, PlainNamesOfDecoratedSymbols)
{
    // A name is stripped only if it has the whole form: a leading underscore, at least one
    // character, then @ and nothing but digits. Anything else comes back unchanged, underscore
    // included.
    const struct { const char* Name; const char* Plain; } Cases[] = {
        { "_GetGame@40",             "GetGame" },
        { "_GetRenderer@8",          "GetRenderer" },
        { "_GetTextureMapManager@0", "GetTextureMapManager" },
        { "GetGame",                 "GetGame" },   // already plain
        { "_GetGame",                "_GetGame" },  // no decoration
        { "_GetGame@",               "_GetGame@" }, // no byte count
        { "_GetGame@4x",             "_GetGame@4x" },
        { "_@4",                     "_@4" },       // no name
        { "",                        "" },
    };
    for (const auto& c : Cases) EXPECT_EQ(zn::GetPlainSymbolName(c.Name), c.Plain) << c.Name;
}

TEST(Module, LoadPaths)
{
    // Backslashes become slashes and a missing .so is added; the dot in the directory x.y does not
    // count as an extension. A bare name gets ./ in front, because dlopen would otherwise look for
    // a name without a slash in the system's library directories.
    const struct { const char* Path; const char* Opened; } Cases[] = {
        { "RendererVoid",            "./RendererVoid.so" },
        { "RendererVoid.so",         "./RendererVoid.so" },
        { "Dir/RendererVoid",        "Dir/RendererVoid.so" },
        { "../Libs\\x.y/Game",       "../Libs/x.y/Game.so" },
        { "/abs/Game.so",            "/abs/Game.so" },
    };
    for (const auto& c : Cases) EXPECT_EQ(zn::GetModuleLoadPath(c.Path), c.Opened) << c.Path;
}

TEST(Module, FailuresAreReported)
{
    EXPECT_EQ(zn::LoadModule(std::string(ZN_TEST_MODULE_DIR) + "/Missing.so"), nullptr);
    EXPECT_NE(zn::GetLastModuleError().find("Missing.so"), std::string::npos) << zn::GetLastModuleError();

    EXPECT_EQ(zn::LoadModule(ZN_TEST_MODULE_DIR), nullptr);   // a directory is no module
    EXPECT_FALSE(zn::GetLastModuleError().empty());

    zn::ModuleT* Module = zn::LoadModule(CountingModulePath);
    ASSERT_NE(Module, nullptr) << zn::GetLastModuleError();
    // A successful load clears the text left by the failed one before it.
    EXPECT_TRUE(zn::GetLastModuleError().empty());

    // The lookup fails under the plain name GetGame too, since the counting module has no such
    // function.
    EXPECT_EQ(zn::GetModuleSymbol(Module, "_GetGame@40"), nullptr);
    EXPECT_FALSE(zn::GetLastModuleError().empty());
    EXPECT_EQ(zn::GetModuleSymbol(Module, "ZnNotExported"), nullptr);   // only listed entry points
    EXPECT_EQ(zn::GetModuleSymbol(nullptr, "ZnCountCalls"), nullptr);

    zn::FreeModule(Module);
    // Freeing null is allowed and does nothing, so callers can free without checking.
    zn::FreeModule(nullptr);
}

TEST(Module, GlobalsAreTheModulesOwn)
{
    using CountCallsT  = int (*)();
    using WatchUnloadT = void (*)(int*);

    // If the module shared this counter, its first call below would return 3 instead of 1.
    CountCall();
    CountCall();   // the program's own counter is now at 2

    // The module keeps this address until it is unloaded, so the variable has to outlive the loop
    // body.
    int Unloads = 0;
    // The second round shows that freeing really unloaded the module: a library still in memory
    // would go on counting from 3.
    for (int Round = 0; Round < 2; Round++)
    {
        zn::ModuleT* Module = zn::LoadModule(CountingModulePath);
        ASSERT_NE(Module, nullptr) << zn::GetLastModuleError();

        // The decorated name finds the function exported as ZnCountCalls.
        const auto CountCalls  = zn::GetModuleFunction<CountCallsT>(Module, "_ZnCountCalls@0");
        const auto WatchUnload = zn::GetModuleFunction<WatchUnloadT>(Module, "ZnWatchUnload");
        ASSERT_NE(CountCalls, nullptr);
        ASSERT_NE(WatchUnload, nullptr);

        // A fresh module counts from 1, whatever the program and an earlier load counted.
        EXPECT_EQ(CountCalls(), 1);
        EXPECT_EQ(CountCalls(), 2);
        WatchUnload(&Unloads);

        zn::FreeModule(Module);
        EXPECT_EQ(Unloads, Round + 1);   // its globals were destroyed on unload
    }
    // Four calls inside the module have left the program's count at 2, so this one makes 3.
    EXPECT_EQ(CountCall(), 3);
}
