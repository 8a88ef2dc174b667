#ifndef ZN_MAIN_TESTS_FAKE_DIALOG_HPP
#define ZN_MAIN_TESTS_FAKE_DIALOG_HPP

#include "Main/Dialog/Dialog.hpp"

#include <algorithm>
#include <map>
#include <vector>
#include <string>

// A dialog without a window system, for tests: it keeps each item's text, check mark, enabling
// and combo entries, runs the procedure's start, and lets the test act as the user (type into
// items, choose combo entries, press buttons). Run returns the end code, or NotEnded.
class FakeDialogT : public zn::Dialog::DialogI
{
public:
    static constexpr int NotEnded = -1000;

    FakeDialogT(const zn::Dialog::TemplateT& Template, zn::Dialog::ProcI& Proc_) : Proc(Proc_)
    {
        for (const zn::Dialog::ItemT& Item : Template.Items)
        {
            Items.emplace(Item.ID, StateT{Item, Item.Text, false, true, zn::Dialog::ComboListT(Item.Sorted)});
            Order.push_back(Item.ID);
        }
    }

    int Run()
    {
        Proc.OnInit(*this);
        return Code;
    }

    // The user's actions. They end in the same commands as in a real dialog.
    void Type(int ID, const std::string& Text) { SetItemText(ID, Text); }

    void Choose(int ID, int Index)
    {
        Get(ID).Combo.Select(Index);
        Command(ID, zn::Dialog::NotifyT::SelectionEnd);
    }

    int  Code  = NotEnded;
    int  Focus = 0;

    // DialogI
    void        SetItemText(int ID, const std::string& Text) override { if (Has(ID)) Get(ID).Text = Text; }
    std::string GetItemText(int ID) const override
    {
        if (!Has(ID)) return "";
        const StateT& Item = Get(ID);
        return Item.Item.Kind == zn::Dialog::ItemKindT::ComboBox ? Item.Combo.Get(Item.Combo.GetSelection()) : Item.Text;
    }
    void CheckRadioButton(int FirstID, int LastID, int CheckID) override
    {
        for (int ID = FirstID; ID <= LastID; ID++)
            if (Has(ID)) Get(ID).Checked = ID == CheckID;
    }
    bool        IsButtonChecked(int ID) const override { return Has(ID) && Get(ID).Checked; }
    void        EnableItem(int ID, bool Enable) override { if (Has(ID)) Get(ID).Enabled = Enable; }
    bool        IsItemEnabled(int ID) const override { return Has(ID) && Get(ID).Enabled; }
    void        SetFocus(int ID) override { Focus = ID; }
    int         ComboAddString(int ID, const std::string& Text) override { return Has(ID) ? Get(ID).Combo.Add(Text) : -1; }
    void        ComboReset(int ID) override { if (Has(ID)) Get(ID).Combo.Reset(); }
    int         ComboCount(int ID) const override { return Has(ID) ? Get(ID).Combo.Count() : 0; }
    int         ComboFindExact(int ID, const std::string& Text) const override { return Has(ID) ? Get(ID).Combo.FindExact(Text) : -1; }
    std::string ComboGetString(int ID, int Index) const override { return Has(ID) ? Get(ID).Combo.Get(Index) : ""; }
    void        ComboSetSelection(int ID, int Index) override { if (Has(ID)) Get(ID).Combo.Select(Index); }
    int         ComboGetSelection(int ID) const override { return Has(ID) ? Get(ID).Combo.GetSelection() : -1; }
    void        EndDialog(int Code_) override { Code = Code_; }

    void PressButton(int ID) override
    {
        if (!Has(ID) || !Get(ID).Enabled) return;
        if (IsRadio(ID)) CheckInGroup(ID);
        Command(ID, zn::Dialog::NotifyT::Clicked);
    }

    // All entries of a combo box, in order.
    std::vector<std::string> Entries(int ID) const
    {
        std::vector<std::string> List;
        for (int i = 0; i < ComboCount(ID); i++) List.push_back(ComboGetString(ID, i));
        return List;
    }

private:
    struct StateT
    {
        zn::Dialog::ItemT     Item;
        std::string           Text;
        bool                  Checked;
        bool                  Enabled;
        zn::Dialog::ComboListT Combo;
    };

    bool          Has(int ID) const { return Items.count(ID) != 0; }
    bool          IsRadio(int ID) const { return Get(ID).Item.Kind == zn::Dialog::ItemKindT::RadioButton; }
    StateT&       Get(int ID) { return Items.at(ID); }
    const StateT& Get(int ID) const { return Items.at(ID); }

    void Command(int ID, zn::Dialog::NotifyT Notify)
    {
        if (Code == NotEnded) Proc.OnCommand(*this, ID, Notify);
    }

    // Checks ID and unchecks the radio buttons next to it in the template.
    void CheckInGroup(int ID)
    {
        const std::size_t At = std::size_t(std::find(Order.begin(), Order.end(), ID) - Order.begin());
        for (std::size_t i = At; i < Order.size() && IsRadio(Order[i]); i++) Get(Order[i]).Checked = false;
        for (std::size_t i = At; i-- > 0 && IsRadio(Order[i]);) Get(Order[i]).Checked = false;
        Get(ID).Checked = true;
    }

    zn::Dialog::ProcI&    Proc;
    std::map<int, StateT> Items;
    std::vector<int>      Order;   // the item numbers in template order
};

#endif
