/*
 * Keeps the stack of GUIs and passes drawing, input and time on to them. Drawing walks the stack
 * upwards, while input searches it from the top and goes to a single GUI, so adding or raising a
 * GUI can also change who gets the input. The clock reaches inactive GUIs too. Fonts are deleted
 * only in the destructor, so pointers from GetFontByName stay valid until then.
 */
#include "GuiSys/GuiManImpl.hpp"

#include "GuiSys/GlyphFont.hpp"
#include "GuiSys/Gui.hpp"

#include "Console/Console.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "Window/KeyboardEvent.hpp"

#include <memory>

using namespace zn::GuiSys;

GuiManImplT::GuiManImplT(LoadGuiFuncT LoadGuiFunc_)
    : LoadGuiFunc(LoadGuiFunc_)
{
    // Both globals must be set by now: the registration is not tried again later, and DefaultRM
    // would stay null.
    if (MatSys::Renderer && MaterialManager)
        DefaultRM = MatSys::Renderer->RegisterMaterial(MaterialManager->GetMaterial("Gui/Default"));
}

GuiManImplT::~GuiManImplT()
{
    for (unsigned long i = 0; i < Guis.Size(); i++) delete Guis[i];
    Guis.Clear();

    for (unsigned long i = 0; i < Fonts.Size(); i++) delete Fonts[i];
    Fonts.Clear();

    if (MatSys::Renderer) MatSys::Renderer->FreeMaterial(DefaultRM);
}

long GuiManImplT::FindIndex(const GuiI* Gui) const
{
    for (unsigned long i = 0; i < Guis.Size(); i++)
        if (Guis[i] == Gui) return long(i);

    return -1;
}

void GuiManImplT::AddGui(GuiI* Gui)
{
    Guis.PushBack(Gui);
}

GuiI* GuiManImplT::LoadGui(const std::string& GuiScriptName)
{
    GuiI* const Gui = LoadGuiFunc ? LoadGuiFunc(GuiScriptName) : nullptr;

    if (Gui == nullptr)
    {
        Console->Print("GUI \"" + GuiScriptName + "\" not registered due to GuiImplT::InitErrorT exception.\n");
        return nullptr;
    }

    Guis.PushBack(Gui);
    return Gui;
}

void GuiManImplT::DeleteGui(GuiI* Gui)
{
    const long Index = FindIndex(Gui);
    if (Index < 0) return;

    // Taken out first, so a callback that asks the manager no longer finds this GUI; deleted last,
    // so the callback still gets a live object.
    Guis.RemoveAtAndKeepOrder(Index);
    if (OnGuiDeleted) OnGuiDeleted(Gui, nullptr);
    delete Gui;
}

GuiI* GuiManImplT::FindGui(const std::string& GuiScriptName, bool LoadIfMissing)
{
    // When a script was loaded twice, the GUI lowest in the stack is returned.
    for (unsigned long i = 0; i < Guis.Size(); i++)
        if (Guis[i]->GetScriptName() == GuiScriptName) return Guis[i];

    return LoadIfMissing ? LoadGui(GuiScriptName) : nullptr;
}

void GuiManImplT::RaiseGui(GuiI* Gui)
{
    const long Index = FindIndex(Gui);
    if (Guis.Size() < 2 || Index < 0 || Index == long(Guis.Size()) - 1) return;

    // Raising A in the stack A, B, C gives B, C, A: the others keep their order.
    Guis.RemoveAtAndKeepOrder(Index);
    Guis.PushBack(Gui);
}

GuiI* GuiManImplT::GetInputGui() const
{
    for (unsigned long i = Guis.Size(); i-- > 0;)
        if (Guis[i]->GetIsActive() && Guis[i]->GetIsInteractive()) return Guis[i];

    return nullptr;
}

void GuiManImplT::ReloadGuiScripts()
{
    for (unsigned long i = 0; i < Guis.Size(); i++)
    {
        const std::string Name = Guis[i]->GetScriptName();
        if (Name.empty()) continue;   // made from code: there is no file to read again

        // Built before the old GUI is touched, so a script that fails to load leaves the running
        // one in its slot.
        GuiI* const NewGui = LoadGuiFunc ? LoadGuiFunc(Name) : nullptr;
        if (NewGui == nullptr)
        {
            Console->Print("GUI \"" + Name + "\" not reloaded due to GuiImplT::InitErrorT exception.\n");
            continue;
        }

        GuiI* const OldGui = Guis[i];
        Guis[i] = NewGui;
        if (OnGuiDeleted) OnGuiDeleted(OldGui, NewGui);
        delete OldGui;
    }
}

void GuiManImplT::RenderGuis()
{
    MatSys::RendererI* const Renderer = MatSys::Renderer;
    if (Guis.Size() == 0) return;

    // GUIs below the topmost active full-cover GUI are hidden behind it.
    unsigned long Start = 0;
    // The unsigned index stops at 1, as Start is 0 already. With four GUIs of which 1 and 2 are
    // active and cover the screen, Start becomes 2, and 0 and 1 are not drawn.
    for (unsigned long i = Guis.Size() - 1; i >= 1; i--)
        if (Guis[i]->GetIsActive() && Guis[i]->GetIsFullCover()) { Start = i; break; }

    using R = MatSys::RendererI;
    for (unsigned long i = Start; i < Guis.Size(); i++)
    {
        if (!Guis[i]->GetIsActive()) continue;

        if (Renderer)
        {
            // Each GUI draws in a space of 640 by 480 units. The pops below restore the caller's
            // matrices, so nothing a GUI sets in them reaches the next one.
            Renderer->PushMatrix(R::Projection);
            Renderer->PushMatrix(R::ModelToWorld);
            Renderer->PushMatrix(R::WorldToView);
            Renderer->SetMatrix(R::Projection, MatrixT::GetProjOrthoMatrix(0.0f, 640.0f, 480.0f, 0.0f, 0.0f, 1.0f));
            Renderer->SetMatrix(R::ModelToWorld, MatrixT());
            Renderer->SetMatrix(R::WorldToView, MatrixT());
        }

        Guis[i]->Render();

        if (Renderer)
        {
            Renderer->PopMatrix(R::Projection);
            Renderer->PopMatrix(R::ModelToWorld);
            Renderer->PopMatrix(R::WorldToView);
        }
    }
}

void GuiManImplT::HandleMouseEvent(const MouseEventT& ME)
{
    if (GuiI* const Gui = GetInputGui()) Gui->ProcessDeviceEvent(ME);
}

void GuiManImplT::HandleKeyboardEvent(const KeyboardEventT& KE)
{
    GuiI* const Gui = GetInputGui();
    if (Gui == nullptr) return;

    // The character that a handled key press produces must not reach the GUI a second time.
    switch (KE.Type)
    {
        case KeyboardEventT::KEY_DOWN:
            // A handled press of "a" sets the flag; the CHARACTER event that follows is dropped
            // and clears it.
            if (Gui->ProcessDeviceEvent(KE)) SuppressNextChar = true;
            break;

        case KeyboardEventT::CHARACTER:
            if (!SuppressNextChar) Gui->ProcessDeviceEvent(KE);
            SuppressNextChar = false;
            break;

        case KeyboardEventT::KEY_UP:
            Gui->ProcessDeviceEvent(KE);
            // A handled key without a character, such as an arrow key, would otherwise leave the
            // flag set and swallow the next character typed.
            SuppressNextChar = false;
            break;

        default:
            break;
    }
}

void GuiManImplT::AdvanceGuiTime(float t)
{
    // Size() is read again in each round, so a GUI appended during a tick still gets this one.
    for (unsigned long i = 0; i < Guis.Size(); i++) Guis[i]->DistributeClockTickEvents(t);
}

GlyphFontT* GuiManImplT::GetFontByName(const std::string& FontName)
{
    for (unsigned long i = 0; i < Fonts.Size(); i++)
        if (Fonts[i]->GetName() == FontName) return Fonts[i];

    try
    {
        // The unique_ptr frees the font if PushBack throws; it lets go only once the array holds
        // the pointer.
        auto Font = std::make_unique<GlyphFontT>(FontName);
        Fonts.PushBack(Font.get());
        return Font.release();
    }
    catch (const TextParserT::ParseError&)
    {
        Console->Warning("Failed to load font \"" + FontName + "\".\n");
        // The failed name is not cached, so the next request for it tries to load and warns again.
        return Fonts.Size() > 0 ? Fonts[0] : nullptr;
    }
}
