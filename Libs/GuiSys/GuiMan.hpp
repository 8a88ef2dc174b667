#ifndef ZN_GUISYS_GUIMAN_HPP
#define ZN_GUISYS_GUIMAN_HPP

#include <string>

struct KeyboardEventT;
struct MouseEventT;
namespace MatSys { class RenderMaterialT; }

namespace zn::GuiSys
{
    class GlyphFontT;
    class GuiI;

    // The GUI manager: owns every GUI in one stack (bottom drawn first), routes input to the
    // topmost GUI that takes it, distributes the clock, and caches the glyph fonts by name. The
    // game module is built against this interface, so the slot order is fixed.
    class GuiManI
    {
    public:
        virtual void  AddGui(GuiI* Gui) = 0;                                        // takes ownership
        virtual GuiI* LoadGui(const std::string& GuiScriptName) = 0;                // NULL on failure
        virtual void  DeleteGui(GuiI* Gui) = 0;                                     // ignores a GUI it does not hold
        virtual GuiI* FindGui(const std::string& GuiScriptName, bool LoadIfMissing) = 0;
        virtual void  RaiseGui(GuiI* Gui) = 0;
        virtual GuiI* GetInputGui() const = 0;                                      // NULL when no GUI takes input
        virtual void  ReloadGuiScripts() = 0;
        virtual void  RenderGuis() = 0;
        virtual void  HandleMouseEvent(const MouseEventT& ME) = 0;
        virtual void  HandleKeyboardEvent(const KeyboardEventT& KE) = 0;
        virtual void  AdvanceGuiTime(float t) = 0;                                  // seconds

        // The cached font of that name, loaded on first use; a font that cannot be loaded gives
        // the first cached font, or NULL when there is none.
        virtual GlyphFontT* GetFontByName(const std::string& FontName) = 0;

        // The material "Gui/Default" as the renderer registered it, NULL without a renderer.
        virtual MatSys::RenderMaterialT* GetDefaultMaterial() = 0;

        virtual ~GuiManI() = default;
    };

    // The GUI manager of the engine run, NULL outside of it.
    extern GuiManI* GuiManager;
}

#endif
