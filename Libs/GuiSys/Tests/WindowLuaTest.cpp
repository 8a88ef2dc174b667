/*
 * Exercises windows through their Lua interface: fields read and written by name, timed changes,
 * argument checks, the tree of parents and children, and who keeps a window alive. The fixture's
 * tests make windows with TestGuiT::New, which puts each into a script global, run Lua snippets on
 * them and then look at the C++ members, at values given back or at the error message. Lifetimes
 * are watched through a static counter that a window class of the file's own raises in its
 * destructor; the collector is run by hand, so that a deletion falls at a known point.
 */
#include "GuiSys/Tests/TestGui.hpp"
#include "GuiSys/WindowPtr.hpp"

#include <gtest/gtest.h>

using namespace zn::GuiSys;
using namespace zn::GuiSys::Testing;

namespace
{
    // A window class of its own, derived from WindowT, that counts how many of it were deleted
    // and has one method that only its own tables may call.
    class CountedWindowT : public WindowT
    {
    public:
        explicit CountedWindowT(const CreateParamsT& Params) : WindowT(Params) {}
        ~CountedWindowT() override { Deleted++; }

        const zn::TypeSys::TypeInfoT* GetType() const override { return &TypeInfo; }

        static void* Create(const zn::TypeSys::CreateParamsT& Params)
        {
            // TestGuiT::New casts the void pointer back to WindowT*, so it must be made from a
            // WindowT* and not from the derived class.
            return static_cast<WindowT*>(new CountedWindowT(static_cast<const CreateParamsT&>(Params)));
        }

        static int Own(lua_State* L)
        {
            WindowLua::CheckArg(L, 1, TypeInfo);
            lua_pushstring(L, "counted");
            return 1;
        }

        static inline int                    Deleted = 0;
        static const luaL_Reg                Methods[];
        static const zn::TypeSys::TypeInfoT  TypeInfo;
    };

    const luaL_Reg CountedWindowT::Methods[] = { { "own", CountedWindowT::Own }, { nullptr, nullptr } };
    // The base class is given by name; after the registry's Init() the Base pointer leads to
    // WindowT's type info.
    const zn::TypeSys::TypeInfoT CountedWindowT::TypeInfo(GetWindowTIM(), "CountedWindowT", "WindowT", CountedWindowT::Create,
                                                          CountedWindowT::Methods);

    class WindowLuaTest : public testing::Test
    {
    protected:
        // The counter outlives a test, and closing the Lua state at the end of the test before
        // also counts the windows deleted there.
        WindowLuaTest() { CountedWindowT::Deleted = 0; }

        GuiTestEnvT Env;
        TestGuiManT GuiMan{Env.Renderer};
        // Last, so that it goes first: closing the state deletes windows, which may still need the
        // font and the materials of the objects above.
        TestGuiT    Gui;
    };
}

TEST(WindowTypes, WindowTIsTheRootOfTheRegistry)
{
    GetWindowTIM().Init();

    EXPECT_EQ(GetWindowTIM().FindTypeInfoByName("WindowT"), &WindowT::TypeInfo);
    EXPECT_EQ(WindowT::TypeInfo.BaseClassName, nullptr);
    EXPECT_EQ(CountedWindowT::TypeInfo.Base, &WindowT::TypeInfo);
    EXPECT_STREQ(WindowT::TypeInfo.MethodsList[0].name, "set");
}

TEST_F(WindowLuaTest, GetReturnsTheValuesOfTheFieldsType)
{
    WindowT* W = Gui.New("w");
    W->Rect[0] = 1; W->Rect[1] = 2; W->Rect[2] = 3; W->Rect[3] = 4;
    W->Text = "hello";
    W->TextAlignVer = 2;

    // select('#', ...) counts what get returns and select(n, ...) gives the values from the nth
    // on, of which Eval keeps the first. So select(2, w:get('size')) is Rect[3], 4, as size is the
    // second half of the rectangle.
    const struct { const char* Expression; const char* Result; } Cases[] = {
        { "select('#', w:get('pos'))",   "2" },
        { "select(2, w:get('pos'))",     "2" },
        { "select(2, w:get('size'))",    "4" },
        { "select('#', w:get('rect'))",  "4" },
        { "w:get('size.y')",             "4" },
        { "select(4, w:get('backColor'))", "0.5" },
        { "w:get('textColor.b')",        "1" },
        { "w:get('show')",               "true" },
        { "w:get('text')",               "hello" },
        { "w:get('textAlignVer')",       "2" },
        { "w:get('time')",               "0" },
    };
    for (const auto& c : Cases) EXPECT_EQ(Gui.Eval(c.Expression), c.Result) << c.Expression;

    const std::size_t NrOfFields = W->MemberVars.size();
    // The colon call passes w itself unseen, so Lua counts the field name as argument 1.
    // backMaterial and font can be set but not read back, and are reported like a name that does
    // not exist.
    for (const char* Name : { "backMaterial", "font", "nofield" })
        EXPECT_NE(Gui.Run(std::string("w:get('") + Name + "')").find(std::string("bad argument #1 to 'get' (unknown field '") + Name + "')"),
                  std::string::npos) << Name;
    EXPECT_EQ(W->MemberVars.size(), NrOfFields);   // a failed lookup adds nothing
}

TEST_F(WindowLuaTest, SetStoresTheValuesOfTheFieldsType)
{
    WindowT* W = Gui.New("w");

    // Later calls write over parts of the earlier ones: rect gives 1, 2, 3, 4, pos turns the first
    // two into 5, 6 and size.x the third into 7, so only the 4 is left of the first call.
    ASSERT_EQ(Gui.Run("w:set('rect', 1, 2, 3, 4); w:set('pos', 5, 6); w:set('size.x', 7); w:set('borderColor.g', 0.25);"
                      "w:set('textAlignHor', 2); w:set('text', 'abc'); w:set('rotAngle', 45)"), "");
    EXPECT_EQ(W->Rect[0], 5.0f);
    EXPECT_EQ(W->Rect[1], 6.0f);
    EXPECT_EQ(W->Rect[2], 7.0f);
    EXPECT_EQ(W->Rect[3], 4.0f);
    EXPECT_EQ(W->BorderColor[1], 0.25f);
    EXPECT_EQ(W->TextAlignHor, 2);
    EXPECT_EQ(W->Text, "abc");
    EXPECT_EQ(W->RotAngle, 45.0f);

    ASSERT_EQ(Gui.Run("w:set('text', nil)"), "");
    EXPECT_EQ(W->Text, "");

    // "show": a number means non-zero, anything else its truth value (a string is true).
    const struct { const char* Value; bool Shown; } Shows[] = {
        { "0", false }, { "1", true }, { "'false'", true }, { "false", false }, { "nil", false }, { "-2", true },
    };
    for (const auto& c : Shows)
    {
        ASSERT_EQ(Gui.Run(std::string("w:set('show', ") + c.Value + ")"), "") << c.Value;
        EXPECT_EQ(W->ShowWindow, c.Shown) << c.Value;
    }

    EXPECT_NE(Gui.Run("w:set('nofield', 1)").find("bad argument #1 to 'set' (unknown field 'nofield')"), std::string::npos);
    EXPECT_NE(Gui.Run("w:set('pos', 1)").find("bad argument #3 to 'set'"), std::string::npos);
    EXPECT_NE(Gui.Run("w:set('font')").find("bad argument #2 to 'set'"), std::string::npos);
}

TEST_F(WindowLuaTest, SetFontAndBackMaterial)
{
    WindowT* W = Gui.New("w");

    ASSERT_EQ(Gui.Run("w:set('font', 'Fonts/Other')"), "");
    EXPECT_EQ(GuiMan.FontNames.back(), "Fonts/Other");
    EXPECT_NE(W->Font, nullptr);

    // Counted after the default material and the font exist, so that the differences below come
    // from the window's own material alone.
    const std::size_t LiveBefore = Env.Renderer.GetLiveMaterialCount();

    ASSERT_EQ(Gui.Run("w:set('backMaterial', 'Test/Page')"), "");
    EXPECT_EQ(W->BackRenderMatName, "Test/Page");
    ASSERT_NE(W->BackRenderMat, nullptr);
    EXPECT_EQ(MatSys::RecordingRendererT::GetMaterial(W->BackRenderMat), Env.MatMan.GetMaterial("Test/Page"));
    EXPECT_EQ(Env.Renderer.GetLiveMaterialCount(), LiveBefore + 1);

    ASSERT_EQ(Gui.Run("w:set('backMaterial', 'Test/Page')"), "");   // the same name registers nothing
    EXPECT_EQ(Env.Renderer.GetLiveMaterialCount(), LiveBefore + 1);

    ASSERT_EQ(Gui.Run("w:set('backMaterial', '')"), "");
    EXPECT_EQ(W->BackRenderMat, nullptr);
    EXPECT_EQ(Env.Renderer.GetLiveMaterialCount(), LiveBefore);
}

TEST_F(WindowLuaTest, InterpolationsOfAFieldRunOneAfterTheOther)
{
    WindowT* W = Gui.New("w");

    ASSERT_EQ(Gui.Run("w:interpolate('pos.x', 0, 10, 1000); w:interpolate('pos.x', 10, 20, 1000);"
                      "w:interpolate('pos.x', 20, 30, 1000); w:interpolate('size.y', 0, 100, 2000)"), "");

    // Durations are in milliseconds, ticks in seconds. The second tick ends the first
    // interpolation of pos.x at 10 and gives the next one its whole 0.5 s: 10 + 10 * 0.5 = 15. The
    // fourth does the same, 20 + 10 * 0.25 = 22.5, and the last overshoots and stops at 30. size.y
    // runs beside them: after 1.25 s of its 2 s it is at 62.5.
    const struct { float t, PosX, SizeY; } Steps[] = {
        { 0.5f, 5.0f, 25.0f },
        { 0.5f, 15.0f, 50.0f },   // the first ends; the second runs 0.5 s in the same tick
        { 0.25f, 17.5f, 62.5f },
        { 0.25f, 22.5f, 75.0f },
        { 1.0f, 30.0f, 100.0f },
    };
    for (const auto& s : Steps)
    {
        EXPECT_TRUE(W->OnClockTickEvent(s.t));
        EXPECT_FLOAT_EQ(W->Rect[0], s.PosX);
        EXPECT_FLOAT_EQ(W->Rect[3], s.SizeY);
    }
    EXPECT_EQ(W->PendingInterp.Size(), 0u);
    EXPECT_FLOAT_EQ(W->Time, 2.5f);

    // Time 0 sets the end value at the next tick.
    ASSERT_EQ(Gui.Run("w:interpolate('textScale', 1, 3, 0)"), "");
    W->OnClockTickEvent(0.0f);
    EXPECT_EQ(W->TextScale, 3.0f);

    EXPECT_NE(Gui.Run("w:interpolate('text', 0, 1, 100)").find("Cannot interpolate over field 'text', it is not of type 'float'."),
              std::string::npos);
    EXPECT_NE(Gui.Run("w:interpolate('pos', 0, 1, 100)").find("not of type 'float'"), std::string::npos);
    EXPECT_NE(Gui.Run("w:interpolate('nofield', 0, 1, 100)").find("unknown field 'nofield'"), std::string::npos);
    EXPECT_EQ(W->PendingInterp.Size(), 0u);
}

TEST_F(WindowLuaTest, AtMostElevenInterpolationsOfAFieldWait)
{
    WindowT* W = Gui.New("w");

    ASSERT_EQ(Gui.Run("w:interpolate('pos.y', 0, 1, 100); for i = 1, 12 do w:interpolate('pos.x', i, i, 100) end"), "");
    ASSERT_EQ(W->PendingInterp.Size(), 12u);   // eleven of pos.x and the one of pos.y
    // Thirteen were asked for. The twelfth of pos.x pushed out its first, with start value 1; the
    // entry of pos.y, though older, stays in front, as the limit holds for each field by itself.
    EXPECT_EQ(W->PendingInterp[0].Value, &W->Rect[1]);
    EXPECT_EQ(W->PendingInterp[1].StartValue, 2.0f);    // the oldest of pos.x went
    EXPECT_EQ(W->PendingInterp[11].StartValue, 12.0f);
}

TEST_F(WindowLuaTest, NamesAndToString)
{
    Gui.New("w");
    Gui.New("c", "CountedWindowT");

    ASSERT_EQ(Gui.Run("w:SetName('Main')"), "");
    EXPECT_EQ(Gui.Eval("w:GetName()"), "Main");
    EXPECT_EQ(Gui.Eval("w"), "A gui window with name \"Main\".");
    EXPECT_EQ(Gui.Eval("c"), "A gui window with name \"c\".");   // derived classes inherit the metamethods
    EXPECT_EQ(Gui.Eval("c:GetName()"), "c");
    EXPECT_EQ(Gui.Eval("c:own()"), "counted");
}

TEST_F(WindowLuaTest, WindowArgumentsAreChecked)
{
    Gui.New("w");
    Gui.New("c", "CountedWindowT");

    // A dot call hands over the first argument as written, so a window method can be given
    // anything. The third case puts a foreign userdata under the right key, and the last makes a
    // metatable its own metatable: the type check has to come to an end there and refuse the
    // window.
    const struct { const char* Code; const char* Error; } Cases[] = {
        { "w.GetName(5)",               "bad argument #1 to 'GetName' (Expected a table that represents a window.)" },
        { "w.GetName({})",              "bad argument #1 to 'GetName' (WindowT expected, got table)" },
        { "w.GetName({ __userdata_zn = io.stdout })", "WindowT expected" },
        { "c.own(w)",                   "bad argument #1 to 'own' (CountedWindowT expected, got table)" },
        { "w:AddChild(7)",              "bad argument #1 to 'AddChild' (Expected a table that represents a window.)" },
        { "getmetatable(w).__gc(io.stdout)", "NULL userdata in __gc handler." },
        { "w:__gc()",                   "NULL userdata in __gc handler." },
        { "local mt = getmetatable(w); setmetatable(mt, mt); c.own(w)", "CountedWindowT expected" },
    };
    // The Run in the message is evaluated only when the check fails, so a snippet that passes runs
    // once.
    for (const auto& c : Cases) EXPECT_NE(Gui.Run(c.Code).find(c.Error), std::string::npos) << c.Code << ": " << Gui.Run(c.Code);

    // A window deleted through its userdata leaves its table with a NULL pointer.
    ASSERT_EQ(Gui.Run("getmetatable(c).__gc(c.__userdata_zn)"), "");
    EXPECT_EQ(CountedWindowT::Deleted, 1);
    EXPECT_NE(Gui.Run("c:GetName()").find("NULL userdata in window table."), std::string::npos);

    // Freeing it again, as the collector will, does nothing: an error there would reach engine
    // code outside of a protected call.
    EXPECT_EQ(Gui.Run("getmetatable(c).__gc(c.__userdata_zn)"), "");
    EXPECT_EQ(CountedWindowT::Deleted, 1);
}

TEST_F(WindowLuaTest, WindowsThatTheEngineHoldsAreFreedByItsLastReference)
{
    const struct { const char* Case; const char* Code; } Cases[] = {
        { "freed by the script",          "getmetatable(c).__gc(c.__userdata_zn)" },
        { "userdata taken from its table", "c.__userdata_zn = nil; c = nil" },
    };

    for (const auto& c : Cases)
    {
        CountedWindowT::Deleted = 0;
        auto Held = std::make_unique<WindowPtrT>(Gui.New("c", "CountedWindowT"));
        WindowPtrT Copy = *Held;

        ASSERT_EQ(Gui.Run(c.Code), "") << c.Case;
        // The first collection runs the __gc handlers; the memory of such objects is freed in a
        // later one, hence the second.
        Gui.CollectGarbage();
        Gui.CollectGarbage();
        EXPECT_EQ(CountedWindowT::Deleted, 0) << c.Case;
        EXPECT_EQ((*Held)->Name, "c") << c.Case;

        Held.reset();
        EXPECT_EQ(CountedWindowT::Deleted, 0) << c.Case;
        // The script side let go before, so the last reference deletes the window at once, without
        // a collection.
        Copy = WindowPtrT();
        EXPECT_EQ(CountedWindowT::Deleted, 1) << c.Case;
    }
}

TEST_F(WindowLuaTest, AddAndRemoveChildren)
{
    WindowT* P = Gui.New("p");
    WindowT* A = Gui.New("a");
    WindowT* B = Gui.New("b");

    ASSERT_EQ(Gui.Run("p:AddChild(a); p:AddChild(b)"), "");
    ASSERT_EQ(P->Children.Size(), 2u);
    EXPECT_EQ(P->Children[0], A);
    EXPECT_EQ(P->Children[1], B);
    EXPECT_EQ(A->Parent, P);
    EXPECT_EQ(Gui.Eval("a.__parent_zn == p"), "true");

    // p has no parent, so a:AddChild(p) is refused only because a lies below p.
    const struct { const char* Code; const char* Error; } Cases[] = {
        { "p:AddChild(a)", "bad argument #1 to 'AddChild' (child window already has a parent, use RemoveChild() first)" },
        { "a:AddChild(p)", "bad argument #1 to 'AddChild' (a window cannot become a child of itself or of its descendants)" },
        { "p:AddChild(p)", "a window cannot become a child of itself" },
        { "a:RemoveChild(b)", "bad argument #1 to 'RemoveChild' (window is the child of another parent)" },
        { "a:RemoveChild(p)", "window is the child of another parent" },   // p has no parent
    };
    for (const auto& c : Cases) EXPECT_NE(Gui.Run(c.Code).find(c.Error), std::string::npos) << c.Code << ": " << Gui.Run(c.Code);

    ASSERT_EQ(Gui.Run("p:RemoveChild(a)"), "");
    ASSERT_EQ(P->Children.Size(), 1u);
    EXPECT_EQ(P->Children[0], B);
    EXPECT_EQ(A->Parent, nullptr);
    EXPECT_EQ(Gui.Eval("a.__parent_zn"), "nil");

    ASSERT_EQ(Gui.Run("b:AddChild(a)"), "");   // free again
    EXPECT_EQ(A->Parent, B);

    // A parent that lost its child without being told: the child still names it.
    P->Children.Clear();
    // b passes the check of its parent, which is still p; the search in the emptied list is what
    // fails.
    EXPECT_NE(Gui.Run("p:RemoveChild(b)").find("window not found among the children of its parent"), std::string::npos);
}

TEST_F(WindowLuaTest, ParentsKeepTheirChildrenAlive)
{
    Gui.New("p");
    Gui.New("c", "CountedWindowT");

    // With the global gone, p's table of children is what still refers to the window's table.
    ASSERT_EQ(Gui.Run("p:AddChild(c); c = nil"), "");
    Gui.CollectGarbage();
    EXPECT_EQ(CountedWindowT::Deleted, 0);

    ASSERT_EQ(Gui.Run("for _, child in pairs(p.__children_zn) do p:RemoveChild(child) end"), "");
    Gui.CollectGarbage();
    EXPECT_EQ(CountedWindowT::Deleted, 1);   // a derived class is collected too
}

TEST_F(WindowLuaTest, WindowPtrKeepsTheWindowAlive)
{
    WindowT* const W = Gui.New("c", "CountedWindowT");
    {
        WindowPtrT Ptr(W);
        // The script's own hold is not counted: the number is that of the WindowPtrT objects
        // alone.
        EXPECT_EQ(W->RefCount, 1);
        {
            const WindowPtrT Copy(Ptr);
            WindowPtrT       Assigned;
            Assigned = Ptr;
            EXPECT_EQ(W->RefCount, 3);
            EXPECT_TRUE(Assigned == W);
        }
        EXPECT_EQ(W->RefCount, 1);

        ASSERT_EQ(Gui.Run("c = nil"), "");
        Gui.CollectGarbage();
        EXPECT_EQ(CountedWindowT::Deleted, 0);
        EXPECT_EQ(Ptr->Name, "c");

        Ptr = WindowPtrT();
        // W can still be read here, since dropping the last reference leaves this window to the
        // collector. It is deleted at once only when its userdata has been freed before.
        EXPECT_EQ(W->RefCount, 0);
        Gui.CollectGarbage();
        EXPECT_EQ(CountedWindowT::Deleted, 1);
    }
}

TEST_F(WindowLuaTest, CallLuaMethodGoesThroughTheGui)
{
    WindowT* W = Gui.New("w");

    ASSERT_EQ(Gui.Run("function w:OnInit() self:set('text', 'inited') end"), "");
    EXPECT_TRUE(W->CallLuaMethod("OnInit"));
    EXPECT_EQ(W->Text, "inited");
    // TestGuiT records a call before it looks for the method, so OnFrame shows up in Calls
    // although the window has none.
    EXPECT_FALSE(W->CallLuaMethod("OnFrame", "i>b"));
    EXPECT_EQ(Gui.Calls, (std::vector<std::string>{ "w:OnInit()", "w:OnFrame(i>b)" }));
}
