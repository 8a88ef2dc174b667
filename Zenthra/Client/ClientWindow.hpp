#ifndef ZN_CLIENT_CLIENT_WINDOW_HPP
#define ZN_CLIENT_CLIENT_WINDOW_HPP

#include "GuiSys/Window.hpp"

namespace zn
{
    class ClientT;

    // The client's 3D view inside the GUI system: a window over the whole virtual screen that
    // hands rendering, keys, mouse and the clock to the client and draws nothing of its own.
    // Scripts create it by its class name "ClientWindowT". It does not own the client, which
    // start-up sets before the first frame and which must outlive the window's use.
    class ClientWindowT : public GuiSys::WindowT
    {
    public:
        explicit ClientWindowT(const CreateParamsT& Params);

        void Render() const override;
        bool OnInputEvent(const MouseEventT& ME, float PosX, float PosY) override;
        bool OnInputEvent(const KeyboardEventT& KE) override;
        bool OnClockTickEvent(float t) override;
        const TypeSys::TypeInfoT* GetType() const override;

        void SetClient(ClientT* Client_) { Client = Client_; }

        static const TypeSys::TypeInfoT TypeInfo;
        static void* CreateInstance(const TypeSys::CreateParamsT& Params);   // returns a WindowT*

    private:
        ClientT* Client        = nullptr;
        float    LastFrameTime = 0.0f;   // of the last clock tick
    };
}

#endif
