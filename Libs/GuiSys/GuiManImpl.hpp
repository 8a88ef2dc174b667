#ifndef ZN_GUISYS_GUIMANIMPL_HPP
#define ZN_GUISYS_GUIMANIMPL_HPP

#include "GuiSys/GuiImpl.hpp"
#include "GuiSys/GuiMan.hpp"

#include "Core/Templates/Array.hpp"

#include <functional>

namespace zn::GuiSys
{
    // Builds a new GUI from its script file; NULL when the script cannot build one (it set no
    // root window, GuiImplT::InitErrorT). The caller owns the result.
    using LoadGuiFuncT = GuiI* (*)(const std::string& GuiScriptName);

    // The GUI manager of an engine run. It owns the GUIs of its stack (index 0 at the bottom),
    // the fonts of its cache and its registration of "Gui/Default"; its destructor deletes the
    // GUIs, then the fonts, then frees the material. Single-threaded, driven by the main loop.
    class GuiManImplT : public GuiManI
    {
    public:
        // Registers the material "Gui/Default" with the global renderer. GUIs are built from
        // script files by LoadGuiFunc.
        explicit GuiManImplT(LoadGuiFuncT LoadGuiFunc = GuiImplT::LoadFromFile);
        ~GuiManImplT() override;

        GuiManImplT(const GuiManImplT&) = delete;
        GuiManImplT& operator=(const GuiManImplT&) = delete;

        void  AddGui(GuiI* Gui) override;
        GuiI* LoadGui(const std::string& GuiScriptName) override;
        void  DeleteGui(GuiI* Gui) override;
        GuiI* FindGui(const std::string& GuiScriptName, bool LoadIfMissing) override;
        void  RaiseGui(GuiI* Gui) override;
        GuiI* GetInputGui() const override;
        void  ReloadGuiScripts() override;
        void  RenderGuis() override;
        void  HandleMouseEvent(const MouseEventT& ME) override;
        void  HandleKeyboardEvent(const KeyboardEventT& KE) override;
        void  AdvanceGuiTime(float t) override;
        GlyphFontT* GetFontByName(const std::string& FontName) override;
        MatSys::RenderMaterialT* GetDefaultMaterial() override { return DefaultRM; }

        // Told just before a GUI of the stack is deleted, by DeleteGui (Replacement NULL) or by
        // ReloadGuiScripts (Replacement the GUI built anew from the same script, already in its
        // place), so that whoever keeps pointers into the old GUI can drop or move them. The
        // destructor tells nothing.
        using GuiDeletedFuncT = std::function<void(GuiI* Old, GuiI* Replacement)>;
        void SetOnGuiDeleted(GuiDeletedFuncT Func) { OnGuiDeleted = std::move(Func); }

    private:
        long FindIndex(const GuiI* Gui) const;   // -1 when the GUI is not in the stack

        const LoadGuiFuncT       LoadGuiFunc;
        ArrayT<GuiI*>            Guis;    // the stack, bottom first
        ArrayT<GlyphFontT*>      Fonts;   // in loading order
        MatSys::RenderMaterialT* DefaultRM = nullptr;
        bool                     SuppressNextChar = false;   // the key press before was handled
        GuiDeletedFuncT          OnGuiDeleted;
    };
}

#endif
