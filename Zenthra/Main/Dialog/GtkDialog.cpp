/*
 * Shows a dialog template as a GTK window and carries events between its widgets and the dialog's
 * procedure. The constructor builds one control for each item; Run lets the procedure fill them
 * in, then handles GTK events until EndDialog has been called. User actions arrive in the signal
 * handlers, which pass them through Command to the procedure, while the procedure's own changes
 * are made under the Updating count and are not reported back. Combo box contents live in
 * ComboListT, and the widget is only a copy of that list. A message box and the shared GTK
 * start-up are here too.
 */
#include "Main/Dialog/GtkDialog.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace
{
    using namespace zn::Dialog;

    // Dialog units in pixels, for the small font that the templates were laid out for.
    constexpr double UnitX = 1.75;
    constexpr double UnitY = 1.75;
    constexpr int    ComboHeight = 12;   // a template gives a combo box's dropped height

    // Rounds to the nearest pixel for the non-negative sizes and positions of a template: 50 units
    // are 87.5 pixels and become 88.
    int PixelsX(int Units) { return int(Units * UnitX + 0.5); }
    int PixelsY(int Units) { return int(Units * UnitY + 0.5); }

    const char* const Style =
        "* { font-size: 8pt; }\n"
        "button, entry, combobox button { min-height: 0; padding-top: 0; padding-bottom: 0; }\n"
        "button { padding-left: 2px; padding-right: 2px; }\n";   // labels fit the narrow buttons

    class GtkDialogT;

    // One item with its widget. Signal handlers receive its address as their data, so it must stay
    // in place for as long as the widget exists.
    struct ControlT
    {
        GtkDialogT* Owner;
        ItemT       Item;
        GtkWidget*  Widget;
        ComboListT  Combo;
    };

    // A template's dialog as GTK widgets. Changes that the procedure makes are done under
    // Updating, so that GTK's signals for them do not come back as commands.
    class GtkDialogT : public DialogI
    {
    public:
        GtkDialogT(const TemplateT& Template, ProcI& Proc_);
        // Destroying the window destroys the widgets in it. This runs before the members are
        // destroyed, so the controls that the handlers point to are still there.
        ~GtkDialogT() override { gtk_widget_destroy(Window); }

        GtkDialogT(const GtkDialogT&) = delete;
        GtkDialogT& operator=(const GtkDialogT&) = delete;

        int Run();

        void        SetItemText(int ID, const std::string& Text) override;
        std::string GetItemText(int ID) const override;
        void        CheckRadioButton(int FirstID, int LastID, int CheckID) override;
        bool        IsButtonChecked(int ID) const override;
        void        EnableItem(int ID, bool Enable) override;
        bool        IsItemEnabled(int ID) const override;
        void        SetFocus(int ID) override;
        int         ComboAddString(int ID, const std::string& Text) override;
        void        ComboReset(int ID) override;
        int         ComboCount(int ID) const override;
        int         ComboFindExact(int ID, const std::string& Text) const override;
        std::string ComboGetString(int ID, int Index) const override;
        void        ComboSetSelection(int ID, int Index) override;
        int         ComboGetSelection(int ID) const override;
        void        PressButton(int ID) override;
        // Only leaves a mark: the window stays until the running handler has returned to the loop
        // in Run. A second call before that replaces the code.
        void        EndDialog(int Code_) override { Ended = true; Code = Code_; }

        void Command(int ID, NotifyT Notify)
        {
            // The single gate to the procedure for user actions. Once the dialog has ended, events
            // that are still queued no longer reach it.
            if (Updating == 0 && !Ended) Proc.OnCommand(*this, ID, Notify);
        }

        // The user chose an entry of the combo box.
        void Chosen(ControlT& Control)
        {
            // This test has to come before the selection is read back: while SyncCombo refills the
            // widget, GTK reports that nothing is active, and that would wipe the selection in the
            // list.
            if (Updating != 0) return;
            // The widget's index can be used directly, since SyncCombo keeps its entries in the
            // order of the list.
            Control.Combo.Select(gtk_combo_box_get_active(GTK_COMBO_BOX(Control.Widget)));
            Command(Control.Item.ID, NotifyT::SelectionEnd);
        }

    private:
        ControlT*       Find(int ID);
        // The cast is harmless, as the other overload only looks the item up and changes nothing.
        const ControlT* Find(int ID) const { return const_cast<GtkDialogT*>(this)->Find(ID); }
        GtkWidget*      MakeWidget(ControlT& Control, GSList*& RadioGroup);
        void            SyncCombo(ControlT& Control);

        // Held by reference, so the procedure must outlive the dialog.
        ProcI&                  Proc;
        GtkWidget*              Window;
        // A map, because its nodes do not move when more are added; the signal handlers keep
        // pointers to these values.
        std::map<int, ControlT> Controls;
        // A count rather than a flag, so that an inner guard that ends does not lift an outer one.
        int                     Updating = 0;
        bool                    Ended    = false;
        int                     Code     = 0;
    };

    struct UpdatingT   // marks changes made by the procedure
    {
        explicit UpdatingT(int& Count_) : Count(Count_) { Count++; }
        ~UpdatingT() { Count--; }
        int& Count;
    };

    void OnButtonClicked(GtkButton* Button, gpointer Data)
    {
        ControlT* const Control = static_cast<ControlT*>(Data);
        // Choosing a radio button makes GTK emit "clicked" for the one that loses the check as
        // well. Only the button that is now active is reported, so one choice gives one command.
        if (Control->Item.Kind == ItemKindT::RadioButton && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(Button))) return;
        Control->Owner->Command(Control->Item.ID, NotifyT::Clicked);
    }

    void OnComboChanged(GtkComboBox*, gpointer Data)
    {
        ControlT* const Control = static_cast<ControlT*>(Data);
        Control->Owner->Chosen(*Control);
    }

    // Number entries take digits only.
    void OnInsertText(GtkEditable* Editable, const gchar* Text, gint Length, gint*, gpointer)
    {
        // GTK passes a negative length for text that ends with a null character.
        const std::string Inserted(Text, Length < 0 ? std::char_traits<char>::length(Text) : std::size_t(Length));
        // The insertion is accepted or refused as a whole: pasting "12a" adds nothing, not "12".
        if (!std::all_of(Inserted.begin(), Inserted.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            g_signal_stop_emission_by_name(Editable, "insert-text");
    }

    // The close box and the Escape key stand for the Cancel button.
    gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer Data)
    {
        static_cast<GtkDialogT*>(Data)->Command(2, NotifyT::Clicked);
        // TRUE keeps GTK from destroying the window itself; whether the dialog closes is up to the
        // procedure, and the destructor still needs the window.
        return TRUE;
    }

    gboolean OnKeyPress(GtkWidget*, GdkEventKey* Event, gpointer Data)
    {
        // FALSE hands other keys on, so typing, Tab and Enter work as usual.
        if (Event->keyval != GDK_KEY_Escape) return FALSE;
        static_cast<GtkDialogT*>(Data)->Command(2, NotifyT::Clicked);
        return TRUE;
    }

    // Without a window manager (as on Xvfb) nothing gives a new window the keyboard, so it
    // takes it itself once it is on the screen.
    gboolean TakeFocusWhenMapped(GtkWidget* Widget, GdkEvent*, gpointer)
    {
        // Has to wait for the map event, because X refuses the keyboard focus to a window that is
        // not yet viewable.
        gdk_window_focus(gtk_widget_get_window(Widget), GDK_CURRENT_TIME);
        return FALSE;
    }

    GtkDialogT::GtkDialogT(const TemplateT& Template, ProcI& Proc_)
        : Proc(Proc_), Window(gtk_window_new(GTK_WINDOW_TOPLEVEL))
    {
        gtk_window_set_title(GTK_WINDOW(Window), Template.Caption.c_str());
        gtk_window_set_modal(GTK_WINDOW(Window), TRUE);
        gtk_window_set_resizable(GTK_WINDOW(Window), FALSE);
        gtk_window_set_default_size(GTK_WINDOW(Window), PixelsX(Template.Width), PixelsY(Template.Height));
        gtk_window_move(GTK_WINDOW(Window), PixelsX(Template.X), PixelsY(Template.Y));
        g_signal_connect(Window, "delete-event", G_CALLBACK(OnDelete), this);
        g_signal_connect(Window, "key-press-event", G_CALLBACK(OnKeyPress), this);
        g_signal_connect(Window, "map-event", G_CALLBACK(TakeFocusWhenMapped), nullptr);

        GtkCssProvider* const Css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(Css, Style, -1, nullptr);
        gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(Window), GTK_STYLE_PROVIDER(Css), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        // The screen holds its own reference to the provider, so the style stays in force after
        // this one is given up.
        g_object_unref(Css);

        GtkWidget* const Fixed = gtk_fixed_new();
        gtk_widget_set_size_request(Fixed, PixelsX(Template.Width), PixelsY(Template.Height));
        gtk_container_add(GTK_CONTAINER(Window), Fixed);

        // Carried from item to item by MakeWidget, which is why the items must be created in
        // template order.
        GSList* RadioGroup = nullptr;
        for (const ItemT& Item : Template.Items)
        {
            // The control goes into the map before its widget is made, because MakeWidget connects
            // signals with the control's final address. Item numbers must be unique within a
            // template, since emplace keeps an entry that is already there.
            ControlT& Control = Controls.emplace(Item.ID, ControlT{this, Item, nullptr, ComboListT(Item.Sorted)}).first->second;
            Control.Widget    = MakeWidget(Control, RadioGroup);

            // Items that reach beyond the dialog are cut at its edge, as the window system would.
            const int Width  = std::min(Item.Width, Template.Width - Item.X);
            const int Height = Item.Kind == ItemKindT::ComboBox ? ComboHeight : Item.Height;
            // For example, an item at X 200 with width 100 in a dialog 250 units wide is cut to 50
            // units, or 88 pixels.
            gtk_widget_set_size_request(Control.Widget, PixelsX(Width), PixelsY(Height));
            gtk_fixed_put(GTK_FIXED(Fixed), Control.Widget, PixelsX(Item.X), PixelsY(Item.Y));

            if (Item.Default)
            {
                // GTK accepts a widget as the window's default only after it has been allowed to
                // be one.
                gtk_widget_set_can_default(Control.Widget, TRUE);
                gtk_window_set_default(GTK_WINDOW(Window), Control.Widget);
            }
        }
    }

    // Creates the widget for the control's kind and connects its signals; size and place are left
    // to the constructor. RadioGroup is both read and updated.
    GtkWidget* GtkDialogT::MakeWidget(ControlT& Control, GSList*& RadioGroup)
    {
        const ItemT& Item = Control.Item;
        GtkWidget*   Widget;

        // Any other kind of item ends the current group: two radio buttons, a label and two more
        // radio buttons make two independent pairs.
        if (Item.Kind != ItemKindT::RadioButton) RadioGroup = nullptr;
        switch (Item.Kind)
        {
            case ItemKindT::StaticText:
                Widget = gtk_label_new(Item.Text.c_str());
                gtk_label_set_line_wrap(GTK_LABEL(Widget), TRUE);
                gtk_label_set_xalign(GTK_LABEL(Widget), Item.Centred ? 0.5f : 0.0f);
                gtk_label_set_yalign(GTK_LABEL(Widget), 0.0f);
                // The alignment above places the text as a block; justification is needed as well
                // to centre the lines of a wrapped text against each other.
                if (Item.Centred) gtk_label_set_justify(GTK_LABEL(Widget), GTK_JUSTIFY_CENTER);
                return Widget;

            case ItemKindT::GroupBox:
                return gtk_frame_new(Item.Text.c_str());

            case ItemKindT::RadioButton:
                Widget     = gtk_radio_button_new_with_label(RadioGroup, Item.Text.c_str());
                // Fetched again after each button, because GTK puts the new member at the head of
                // the list and the old pointer no longer names the whole group.
                RadioGroup = gtk_radio_button_get_group(GTK_RADIO_BUTTON(Widget));
                g_signal_connect(Widget, "clicked", G_CALLBACK(OnButtonClicked), &Control);
                return Widget;

            case ItemKindT::Edit:
                Widget = gtk_entry_new();
                // Enter in the entry presses the dialog's default button.
                gtk_entry_set_activates_default(GTK_ENTRY(Widget), TRUE);
                // An entry otherwise asks for a width of its own, which would override a narrower
                // one from the template.
                gtk_entry_set_width_chars(GTK_ENTRY(Widget), 1);
                if (Item.NumbersOnly) g_signal_connect(Widget, "insert-text", G_CALLBACK(OnInsertText), nullptr);
                return Widget;

            case ItemKindT::PushButton:
                Widget = gtk_button_new_with_label(Item.Text.c_str());
                g_signal_connect(Widget, "clicked", G_CALLBACK(OnButtonClicked), &Control);
                return Widget;

            case ItemKindT::ComboBox:
                // Starts empty; entries come only through ComboAddString, so that list and widget
                // agree.
                Widget = gtk_combo_box_text_new();
                g_signal_connect(Widget, "changed", G_CALLBACK(OnComboChanged), &Control);
                return Widget;
        }
        // Reached only for a value that is not one of the enumerators; the caller still gets a
        // widget to place.
        return gtk_label_new("");
    }

    ControlT* GtkDialogT::Find(int ID)
    {
        const auto It = Controls.find(ID);
        // Callers must test for null, which is how unknown item numbers come to be ignored.
        return It == Controls.end() ? nullptr : &It->second;
    }

    int GtkDialogT::Run()
    {
        // Runs before the window is shown, so the user never sees half-filled items. If the
        // procedure ends the dialog here, no window appears at all.
        Proc.OnInit(*this);
        if (Ended) return Code;

        gtk_widget_show_all(Window);
        // Each iteration of the loop below waits for an event and runs its handlers to the end, so
        // Ended is looked at only between commands, never in the middle of one.
        gtk_window_present(GTK_WINDOW(Window));
        while (!Ended) gtk_main_iteration();

        // Hiding only queues work for GTK. The pending events are handled as well, so that the
        // window is gone from the screen before the caller goes on, perhaps with something that
        // runs no event loop.
        gtk_widget_hide(Window);
        while (gtk_events_pending()) gtk_main_iteration();
        return Code;
    }

    void GtkDialogT::SetItemText(int ID, const std::string& Text)
    {
        ControlT* const  Control = Find(ID);
        const UpdatingT  Guard(Updating);
        if (!Control) return;

        switch (Control->Item.Kind)
        {
            case ItemKindT::StaticText:  gtk_label_set_text(GTK_LABEL(Control->Widget), Text.c_str()); break;
            case ItemKindT::GroupBox:    gtk_frame_set_label(GTK_FRAME(Control->Widget), Text.c_str()); break;
            case ItemKindT::Edit:        gtk_entry_set_text(GTK_ENTRY(Control->Widget), Text.c_str()); break;
            case ItemKindT::RadioButton:
            case ItemKindT::PushButton:  gtk_button_set_label(GTK_BUTTON(Control->Widget), Text.c_str()); break;
            // A combo box shows its selected entry, so its text is changed through
            // ComboSetSelection instead.
            case ItemKindT::ComboBox:    break;
        }
    }

    std::string GtkDialogT::GetItemText(int ID) const
    {
        const ControlT* const Control = Find(ID);
        if (!Control) return "";

        switch (Control->Item.Kind)
        {
            case ItemKindT::StaticText:  return gtk_label_get_text(GTK_LABEL(Control->Widget));
            case ItemKindT::GroupBox:
            {
                const char* const Label = gtk_frame_get_label(GTK_FRAME(Control->Widget));
                // GTK returns null for a frame without a label, and a std::string must not be made
                // from null.
                return Label ? Label : "";
            }
            case ItemKindT::Edit:        return gtk_entry_get_text(GTK_ENTRY(Control->Widget));
            case ItemKindT::RadioButton:
            case ItemKindT::PushButton:  return gtk_button_get_label(GTK_BUTTON(Control->Widget));
            // With nothing selected the index is -1, for which the list gives an empty text.
            case ItemKindT::ComboBox:    return Control->Combo.Get(Control->Combo.GetSelection());
        }
        return "";
    }

    void GtkDialogT::CheckRadioButton(int FirstID, int LastID, int CheckID)
    {
        const UpdatingT Guard(Updating);
        // GTK does not let the active button of a group be switched off directly; activating
        // CheckID is what releases it. With 10 active and 11 to be checked in 10 to 12, the step
        // for 10 changes nothing, the one for 11 swaps the two, and 12 is already off.
        for (int ID = FirstID; ID <= LastID; ID++)
            if (ControlT* const Control = Find(ID); Control && Control->Item.Kind == ItemKindT::RadioButton)
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(Control->Widget), ID == CheckID);
    }

    bool GtkDialogT::IsButtonChecked(int ID) const
    {
        const ControlT* const Control = Find(ID);
        // The kind is tested first, as the cast is valid only for toggle buttons.
        return Control && Control->Item.Kind == ItemKindT::RadioButton && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(Control->Widget));
    }

    void GtkDialogT::EnableItem(int ID, bool Enable)
    {
        if (ControlT* const Control = Find(ID)) gtk_widget_set_sensitive(Control->Widget, Enable);
    }

    bool GtkDialogT::IsItemEnabled(int ID) const
    {
        const ControlT* const Control = Find(ID);
        // Reads the widget's own setting, as made by EnableItem, and not whether its parents are
        // enabled too.
        return Control && gtk_widget_get_sensitive(Control->Widget);
    }

    void GtkDialogT::SetFocus(int ID)
    {
        if (ControlT* const Control = Find(ID)) gtk_widget_grab_focus(Control->Widget);
    }

    // Shows the entries and the selection of the control's list in its widget.
    void GtkDialogT::SyncCombo(ControlT& Control)
    {
        // The widget is emptied and refilled as a whole, since a sorted list may put a new entry
        // anywhere. The guard covers all three steps, each of which can emit "changed".
        const UpdatingT     Guard(Updating);
        GtkComboBoxText* const Combo = GTK_COMBO_BOX_TEXT(Control.Widget);

        gtk_combo_box_text_remove_all(Combo);
        for (int i = 0; i < Control.Combo.Count(); i++) gtk_combo_box_text_append_text(Combo, Control.Combo.Get(i).c_str());
        // The index comes from the list, which has already moved it for the insertion; -1 leaves
        // the box without a selection.
        gtk_combo_box_set_active(GTK_COMBO_BOX(Combo), Control.Combo.GetSelection());
    }

    int GtkDialogT::ComboAddString(int ID, const std::string& Text)
    {
        ControlT* const Control = Find(ID);
        // The kind matters here because SyncCombo treats the widget as a combo box.
        if (!Control || Control->Item.Kind != ItemKindT::ComboBox) return -1;

        const int Index = Control->Combo.Add(Text);
        SyncCombo(*Control);
        return Index;
    }

    void GtkDialogT::ComboReset(int ID)
    {
        ControlT* const Control = Find(ID);
        if (!Control || Control->Item.Kind != ItemKindT::ComboBox) return;

        Control->Combo.Reset();
        SyncCombo(*Control);
    }

    int GtkDialogT::ComboCount(int ID) const
    {
        const ControlT* const Control = Find(ID);
        // No test of the kind is needed for reading: the list of any other item is simply empty.
        return Control ? Control->Combo.Count() : 0;
    }

    int GtkDialogT::ComboFindExact(int ID, const std::string& Text) const
    {
        const ControlT* const Control = Find(ID);
        return Control ? Control->Combo.FindExact(Text) : -1;
    }

    std::string GtkDialogT::ComboGetString(int ID, int Index) const
    {
        const ControlT* const Control = Find(ID);
        return Control ? Control->Combo.Get(Index) : "";
    }

    void GtkDialogT::ComboSetSelection(int ID, int Index)
    {
        ControlT* const Control = Find(ID);
        if (!Control || Control->Item.Kind != ItemKindT::ComboBox) return;

        Control->Combo.Select(Index);
        // Select has turned an index outside the list into -1, so the widget is given the
        // corrected value. The entries are unchanged and need no refill.
        const UpdatingT Guard(Updating);
        gtk_combo_box_set_active(GTK_COMBO_BOX(Control->Widget), Control->Combo.GetSelection());
    }

    int GtkDialogT::ComboGetSelection(int ID) const
    {
        const ControlT* const Control = Find(ID);
        return Control ? Control->Combo.GetSelection() : -1;
    }

    void GtkDialogT::PressButton(int ID)
    {
        ControlT* const Control = Find(ID);
        const bool      Button  = Control && (Control->Item.Kind == ItemKindT::PushButton || Control->Item.Kind == ItemKindT::RadioButton);
        // No Updating guard here, as the signal is meant to come back as a command. GTK emits it
        // at once, so the procedure has handled the press before this call returns, even when it
        // made the call from within another command.
        if (Button && gtk_widget_get_sensitive(Control->Widget)) gtk_button_clicked(GTK_BUTTON(Control->Widget));
    }
}

namespace zn::Dialog
{
    // The static is initialised on the first call only, and later calls repeat its result, a
    // failure included. The locale has to be disabled before GTK starts. Without a display,
    // gtk_init_check returns false where gtk_init would end the process.
    bool InitGtk()
    {
        // GTK would switch the whole process to the user's locale, and with it how the engine
        // reads and writes numbers (scripts, config_p.lua).
        static const bool Started = (gtk_disable_setlocale(), gtk_init_check(nullptr, nullptr));
        return Started;
    }

    int RunGtkDialog(const TemplateT& Template, ProcI& Proc)
    {
        // Without GTK the procedure is never called, not even for its start.
        if (!InitGtk()) return -1;

        GtkDialogT Dialog(Template, Proc);
        return Dialog.Run();
    }

    bool ShowGtkMessageBox(const std::string& Caption, const std::string& Text, bool IsError)
    {
        // False tells the caller that nothing was shown.
        if (!InitGtk()) return false;

        // The text is passed as an argument to "%s", so a percent sign in it is shown and not read
        // as a format.
        GtkWidget* const Box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, IsError ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO,
                                                      GTK_BUTTONS_OK, "%s", Text.c_str());
        gtk_window_set_title(GTK_WINDOW(Box), Caption.c_str());
        gtk_window_set_position(GTK_WINDOW(Box), GTK_WIN_POS_CENTER);
        g_signal_connect(Box, "map-event", G_CALLBACK(TakeFocusWhenMapped), nullptr);
        // Blocks in an event loop of its own until the user answers or closes the box; it does not
        // destroy the box, so that is done next.
        gtk_dialog_run(GTK_DIALOG(Box));
        gtk_widget_destroy(Box);
        while (gtk_events_pending()) gtk_main_iteration();
        return true;
    }
}
