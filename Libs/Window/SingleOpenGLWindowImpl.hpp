#ifndef ZN_WINDOW_SINGLE_OPENGL_WINDOW_IMPL_HPP
#define ZN_WINDOW_SINGLE_OPENGL_WINDOW_IMPL_HPP

#include "KeyboardQueue.hpp"
#include "MouseQueue.hpp"
#include "SingleOpenGLWindow.hpp"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#include <string>
#include <vector>

// The window on SDL2: owns the SDL video session, the window and its OpenGL context while open,
// and the event queues always (Close leaves their contents alone). The relative mouse mode
// stands for the exclusive buffered mouse. Touches SDL only between Open and Close.
class SingleOpenGLWindowImplT : public SingleOpenGLWindowT
{
public:
    ~SingleOpenGLWindowImplT() override;

    const char* Open(const std::string& Title_, unsigned Width_, unsigned Height_, char BPP_, bool FullScreen_) override;
    bool HandleWindowMessages() override;
    void PostQuitMessage() override;
    unsigned RegisterFont(int Height_, const char* FaceName) override;
    void SwapBuffers() override;
    const uint32_t* GetFrameBuffer(unsigned& Width_, unsigned& Height_) override;
    void Close() override;
    bool GetNextKeyboardEvent(KeyboardEventT& KE) override;
    int GetNextMouseEvent(MouseEventT& ME) override;

    const std::string& GetTitle() const override { return Title; }
    unsigned GetWidth() const override { return Width; }
    unsigned GetHeight() const override { return Height; }
    char GetBPP() const override { return BPP; }
    bool GetFullScreen() const override { return FullScreen; }
    bool GetIsMinimized() const override { return IsMinimized; }
    const bool* GetKeyboardState() const override { return Keyboard.GetState(); }
    uint8_t GetMouseButtonsState() const override { return Mouse.GetButtonsState(); }
    bool SetVSync(bool Enable) override;

private:
    static constexpr unsigned ASKED_DEPTH_BITS = 32;

    const char* Fail(const char* Text);    // closes what was opened, returns Text
    const char* CreateWindowAndContext();
    const char* CheckPixelFormat();
    void Resize();
    void HandleEvent(const SDL_Event& Event);
    void HandleKeyDown(const SDL_KeyboardEvent& Key);
    bool TakeQuit();   // whether a quit was posted, which is then forgotten
    void TakeFocus();

    std::string Title;
    unsigned Width = 0;
    unsigned Height = 0;
    char BPP = 0;
    bool FullScreen = false;
    bool IsMinimized = false;

    KeyboardQueueT Keyboard;
    MouseQueueT Mouse;

    bool VideoStarted = false;
    bool CursorHidden = false;
    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
    bool MouseStarted = false;
    bool SwapButtons = false;   // the X server applies the user's button mapping before SDL sees it
    bool IsOpen = false;
    bool QuitPosted = false;

    std::string ErrorText;      // the text Open returned last, when it had to be formatted
    std::vector<uint32_t> FrameBuffer;
};

#endif
