// The real launcher dialog on GTK: shown on the display (Xvfb in the tests) and ended by the test
// itself, never by waiting for a person.
#include "LauncherRunDir.hpp"

#include "Main/DialogVars.hpp"
#include "Main/MainDialogProc.hpp"
#include "Main/MainDialogTemplate.hpp"
#include "Main/Dialog/GtkDialog.hpp"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace
{
    using namespace MainDlg;
    using zn::Dialog::DialogI;
    using zn::Dialog::NotifyT;

    // The launcher's behaviour, plus what a person would do once the dialog is up: choose
    // "Client only", type a name, pick the 16 bpp depth and press OK. A time-out ends the
    // dialog with -99 should the buttons never answer.
    class ScriptedUserT : public zn::Dialog::ProcI
    {
    public:
        void OnInit(DialogI& Dialog) override
        {
            Inner.OnInit(Dialog);
            g_idle_add(ActAsUser, &Dialog);
            TimeOutID = g_timeout_add_seconds(20, GiveUp, &Dialog);
        }

        void OnCommand(DialogI& Dialog, int ID, NotifyT Notify) override
        {
            Commands++;
            Inner.OnCommand(Dialog, ID, Notify);
        }

        ~ScriptedUserT() override
        {
            if (TimeOutID) g_source_remove(TimeOutID);
        }

        int Commands = 0;

    private:
        static gboolean ActAsUser(gpointer Data)
        {
            DialogI& Dialog = *static_cast<DialogI*>(Data);
            Dialog.PressButton(ClientOnly);
            Dialog.SetItemText(PlayerName, "Typed on GTK");
            Dialog.ComboSetSelection(ColorDepth, 0);
            Dialog.PressButton(OK);
            return G_SOURCE_REMOVE;
        }

        static gboolean GiveUp(gpointer Data)
        {
            static_cast<DialogI*>(Data)->EndDialog(-99);
            return G_SOURCE_REMOVE;
        }

        MainDialogProcT Inner;
        guint           TimeOutID = 0;
    };

    using MainDialogGtkTest = zn::Testing::LauncherRunDirTest;
}

TEST_F(MainDialogGtkTest, ShowsAndEndsThroughItsButtons)
{
    if (!zn::Dialog::InitGtk()) GTEST_SKIP() << "no display";

    ScriptedUserT User;
    EXPECT_EQ(zn::Dialog::RunGtkDialog(GetMainDialogTemplate(), User), 1);

    EXPECT_EQ(User.Commands, 2);   // the radio button and OK; the changes by the program send none
    EXPECT_EQ(dlg_RunMode.GetValueInt(), 1);
    EXPECT_EQ(dlg_fmPlayerName.GetValueString(), "Typed on GTK");
    EXPECT_EQ(dlg_clDisplayBPP.GetValueInt(), 0);
    EXPECT_EQ(dlg_svGameName.GetValueString(), "Fraymark");
    EXPECT_EQ(dlg_svWorldName.GetValueString(), "Showpiece");
}

TEST_F(MainDialogGtkTest, StartThatEndsIsNeverShown)
{
    if (!zn::Dialog::InitGtk()) GTEST_SKIP() << "no display";

    std::filesystem::remove_all("Games/Fraymark/Models");
    MainDialogProcT Proc;
    EXPECT_EQ(zn::Dialog::RunGtkDialog(GetMainDialogTemplate(), Proc), -2);
}

// The message box that stands in where SDL cannot draw one: shown with its text, and it has the
// keyboard without a window manager, so that Return (pressed here as a person would, through the
// X server) closes it.
TEST(MessageBoxGtk, ShowsTheTextAndReturnClosesIt)
{
    if (!zn::Dialog::InitGtk()) GTEST_SKIP() << "no display";

    struct SeenT { std::string Title, Text; int Presses = 0; bool GaveUp = false; } Seen;
    const auto PressReturn = [](gpointer Data) -> gboolean
    {
        GList* const Windows = gtk_window_list_toplevels();
        for (GList* w = Windows; w; w = w->next)
            if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            {
                SeenT& S = *static_cast<SeenT*>(Data);
                S.Title = gtk_window_get_title(GTK_WINDOW(w->data));
                gchar* Text = nullptr;
                g_object_get(w->data, "text", &Text, nullptr);
                S.Text = Text ? Text : "";
                g_free(Text);

                if (++S.Presses > 100)   // five seconds: the key never reached it
                {
                    S.GaveUp = true;
                    gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
                    continue;
                }
                Display* const X      = gdk_x11_display_get_xdisplay(gdk_display_get_default());
                const KeyCode  Return = XKeysymToKeycode(X, XK_Return);
                XTestFakeMotionEvent(X, -1, 0, 0, CurrentTime);   // the pointer gives no focus: away from the box
                XTestFakeKeyEvent(X, Return, True, CurrentTime);
                XTestFakeKeyEvent(X, Return, False, CurrentTime);
                XFlush(X);
            }
        g_list_free(Windows);
        return G_SOURCE_CONTINUE;   // until the box is up and has gone
    };
    const guint Source = g_timeout_add(50, PressReturn, &Seen);

    EXPECT_TRUE(zn::Dialog::ShowGtkMessageBox("Zenth-Engine", "Sorry, I cannot find worlds for the game you selected!", false));
    g_source_remove(Source);
    EXPECT_FALSE(Seen.GaveUp);
    EXPECT_EQ(Seen.Title, "Zenth-Engine");
    EXPECT_EQ(Seen.Text, "Sorry, I cannot find worlds for the game you selected!");
}
