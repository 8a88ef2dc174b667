/*
 * Checks when a message box may be graphical and what happens when it may not: the text goes to
 * standard error, and a fatal error also posts a quit message. The tests steer that choice through
 * environment variables, held by a scope guard that puts the old values back. Pending quit
 * messages are state shared by the process, so the second test empties them before it starts.
 */
#include "Main/MessageBox.hpp"
#include "Main/QuitMessage.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
    // Sets or removes an environment variable for one scope and restores it after.
    class EnvVarT
    {
    public:
        EnvVarT(const char* Name_, const char* Value) : Name(Name_)
        {
            // Copied into a string, because the setenv or unsetenv below may invalidate the
            // pointer that getenv returned.
            if (const char* Old = std::getenv(Name)) Previous = Old;
            if (Value) setenv(Name, Value, 1);
            else unsetenv(Name);
        }
        ~EnvVarT()
        {
            if (Previous) setenv(Name, Previous->c_str(), 1);
            else unsetenv(Name);
        }

    private:
        // Not copied: the text must outlive the guard, as string literals do.
        const char*                Name;
        std::optional<std::string> Previous;
    };
}

TEST(MessageBox, GraphicalOnlyWithADisplayAndWithoutTheOptOut)
{
    struct CaseT { const char* NoDialogs; const char* Display; const char* Wayland; bool Graphical; };
    const CaseT Cases[] =
    {
        { nullptr, nullptr, nullptr, false },
        { nullptr, ":0",    nullptr, true },
        { nullptr, nullptr, "wl-0",  true },
        { nullptr, "",      nullptr, false },
        { "1",     ":0",    "wl-0",  false },
        { "",      ":0",    nullptr, true },   // set but empty counts as not set
    };
    for (const CaseT& c : Cases)
    {
        SCOPED_TRACE(testing::Message() << (c.NoDialogs ? c.NoDialogs : "-") << " " << (c.Display ? c.Display : "-"));
        const EnvVarT NoDialogs("ZENTHRA_NO_DIALOGS", c.NoDialogs);
        const EnvVarT Display("DISPLAY", c.Display);
        const EnvVarT Wayland("WAYLAND_DISPLAY", c.Wayland);
        EXPECT_EQ(CanShowGraphicalMessageBox(), c.Graphical);
    }
}

TEST(MessageBox, FatalErrorWritesToStandardErrorAndPostsQuit1)
{
    const EnvVarT NoDialogs("ZENTHRA_NO_DIALOGS", "1");
    // A message left by an earlier test would otherwise be taken below in place of the one posted
    // here.
    while (TakeQuitMessage()) {}

    testing::internal::CaptureStderr();
    ShowFatalError("Something broke.");
    ShowMessageBox("Caption", "Ends its own line.\n", MessageBoxKindT::Information);
    // The first text lacks a line end and gets one; the second brings its own and gets no other.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Zenth-Engine:\nSomething broke.\nCaption:\nEnds its own line.\n");

    int Code = 0;
    EXPECT_TRUE(TakeQuitMessage(&Code));
    EXPECT_EQ(Code, 1);
    // Two boxes, one quit message: the information box posted none.
    EXPECT_FALSE(TakeQuitMessage());
}
