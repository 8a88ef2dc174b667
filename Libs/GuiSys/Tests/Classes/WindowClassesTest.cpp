// A program of its own that names no window class: the classes must still be there for
// scripts, because building GUIs links them all.
#include "GuiSys/GuiImpl.hpp"
#include "GuiSys/Tests/GuiTestEnv.hpp"
#include "GuiSys/Window.hpp"

#include <gtest/gtest.h>

using namespace zn::GuiSys;

TEST(WindowClasses, ScriptsCreateEveryClassByName)
{
    Testing::GuiTestEnvT Env;

    const char* const Classes[] = { "WindowT", "ChoiceT", "ListBoxT", "EditWindowT", "ModelWindowT" };
    for (const char* Class : Classes)
    {
        GuiImplT Gui("root = gui:new('" + std::string(Class) + "', 'root') gui:SetRootWindow(root)", true);

        ASSERT_TRUE(Gui.GetRootWindow()) << Class;
        EXPECT_STREQ(Gui.GetRootWindow()->GetType()->ClassName, Class);
    }
    EXPECT_EQ(Env.GetOutput(), "");
}
