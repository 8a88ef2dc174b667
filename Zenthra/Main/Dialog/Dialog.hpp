#ifndef ZN_MAIN_DIALOG_DIALOG_HPP
#define ZN_MAIN_DIALOG_DIALOG_HPP

#include <string>
#include <vector>

// A small modal dialog layer, shaped like the dialog functions of the platform the engine was
// first written for: a dialog is made from a template of numbered items, a procedure is told of
// its start and of every command, and reads and changes the items through DialogI until it ends
// the dialog with a code. The window system behind it is chosen at run time (GTK in the engine,
// a recording fake in tests), so the procedures are tested without a display.
namespace zn::Dialog
{
    enum class ItemKindT
    {
        StaticText,    // a label; Centred centres it
        GroupBox,      // a frame with a caption around other items
        RadioButton,   // radio buttons that follow each other form one group
        Edit,          // a one-line text entry; NumbersOnly accepts digits only
        PushButton,    // Default makes it the default button
        ComboBox,      // a drop-down list to choose from; Sorted keeps its entries sorted
    };

    // One item, placed in dialog units (a quarter of the average character width, an eighth of
    // the character height).
    struct ItemT
    {
        int         ID;
        ItemKindT   Kind;
        std::string Text;
        int         X, Y, Width, Height;
        bool        Centred     = false;
        bool        NumbersOnly = false;
        bool        Default     = false;
        bool        Sorted      = false;
    };

    struct TemplateT
    {
        std::string        Caption;
        int                X, Y, Width, Height;
        std::vector<ItemT> Items;
    };

    // What an item reports to the procedure with a command.
    enum class NotifyT
    {
        Clicked,        // a button was pressed (the close box and Escape press the Cancel item 2)
        SelectionEnd,   // the user chose an entry of a combo box
    };

    // The items of a dialog that is shown. Item numbers that the template does not name are
    // ignored (reads give empty texts and no selection). Changing items never sends commands.
    class DialogI
    {
    public:
        virtual ~DialogI() = default;

        virtual void        SetItemText(int ID, const std::string& Text) = 0;
        virtual std::string GetItemText(int ID) const = 0;

        // The item's text as an unsigned number: false when it is not one (empty, other
        // characters than digits and surrounding blanks, or beyond 32 bits).
        bool GetItemUnsigned(int ID, unsigned& Value) const;
        void SetItemUnsigned(int ID, unsigned Value) { SetItemText(ID, std::to_string(Value)); }

        virtual void CheckRadioButton(int FirstID, int LastID, int CheckID) = 0;   // unchecks the others
        virtual bool IsButtonChecked(int ID) const = 0;

        virtual void EnableItem(int ID, bool Enable) = 0;
        virtual bool IsItemEnabled(int ID) const = 0;
        virtual void SetFocus(int ID) = 0;

        // Combo boxes: entries are numbered from 0; -1 stands for none.
        virtual int         ComboAddString(int ID, const std::string& Text) = 0;   // returns the new entry's number
        virtual void        ComboReset(int ID) = 0;
        virtual int         ComboCount(int ID) const = 0;
        virtual int         ComboFindExact(int ID, const std::string& Text) const = 0;   // case-insensitive, as the original lists
        virtual std::string ComboGetString(int ID, int Index) const = 0;
        virtual void        ComboSetSelection(int ID, int Index) = 0;   // -1 clears it
        virtual int         ComboGetSelection(int ID) const = 0;

        // Presses a button as the user would, with the same command (radio buttons get checked);
        // a disabled button does nothing.
        virtual void PressButton(int ID) = 0;

        // Ends the dialog when the current command returns; the dialog's run returns Code.
        virtual void EndDialog(int Code) = 0;
    };

    // The dialog's behaviour: the layer calls it at the start and with each command.
    class ProcI
    {
    public:
        virtual ~ProcI() = default;

        virtual void OnInit(DialogI& Dialog) = 0;
        virtual void OnCommand(DialogI& Dialog, int ID, NotifyT Notify) = 0;
    };

    // The entries of one combo box, kept by every implementation of DialogI alike: sorted boxes
    // insert in case-insensitive order (equal texts after those already there), others append.
    class ComboListT
    {
    public:
        explicit ComboListT(bool Sorted_ = false) : Sorted(Sorted_) {}

        int  Add(const std::string& Text);
        void Reset() { Entries.clear(); Selection = -1; }
        int  FindExact(const std::string& Text) const;
        void Select(int Index) { Selection = Index >= 0 && Index < Count() ? Index : -1; }

        int                Count() const { return int(Entries.size()); }
        int                GetSelection() const { return Selection; }
        const std::string& Get(int Index) const;   // empty for a number outside the list

    private:
        bool                     Sorted;
        std::vector<std::string> Entries;
        int                      Selection = -1;
    };
}

#endif
