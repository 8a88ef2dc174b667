#ifndef ZN_GUISYS_TESTS_GUI_TEST_ENV_HPP
#define ZN_GUISYS_TESTS_GUI_TEST_ENV_HPP

#include "Console/ConsoleStringBuffer.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <string>

namespace zn::GuiSys::Testing
{
    // Installs a recording renderer, a material manager of its own and a console that collects
    // the output as the global ones for the lifetime of the object, then puts the old ones back.
    // Objects that draw or register materials must go before it.
    class GuiTestEnvT
    {
    public:
        GuiTestEnvT()
            : OldRenderer(MatSys::Renderer), OldMatMan(::MaterialManager), OldConsole(zn::Console)
        {
            MatSys::Renderer  = &Renderer;
            ::MaterialManager = &MatMan;
            zn::Console       = &Output;
        }

        ~GuiTestEnvT()
        {
            MatSys::Renderer  = OldRenderer;
            ::MaterialManager = OldMatMan;
            zn::Console       = OldConsole;
        }

        GuiTestEnvT(const GuiTestEnvT&) = delete;
        GuiTestEnvT& operator=(const GuiTestEnvT&) = delete;

        const std::string& GetOutput() const { return Output.GetBuffer(); }

        MatSys::RecordingRendererT Renderer;
        MaterialManagerImplT       MatMan;
        ConsoleStringBufferT       Output;

    private:
        MatSys::RendererI* const OldRenderer;
        MaterialManagerI* const  OldMatMan;
        ConsoleI* const          OldConsole;
    };
}

#endif
