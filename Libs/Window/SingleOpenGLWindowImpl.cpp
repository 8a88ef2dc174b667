#include "SingleOpenGLWindowImpl.hpp"

#include "FontGlyphs.hpp"
#include "KeyCharacters.hpp"
#include "MessageBox.hpp"
#include "MouseEvents.hpp"
#include "PixelFormat.hpp"
#include "ScanCodes.hpp"
#include "View.hpp"

#include "Console/Console.hpp"

#include <SDL2/SDL.h>
#include <GL/gl.h>

#include <algorithm>

namespace
{
    SingleOpenGLWindowImplT SingleOpenGLWindowImpl;

    // Padded to one width, as the messages show them.
    const char* GlErrorText(GLenum Error)
    {
        switch (Error)
        {
            case GL_INVALID_ENUM:      return "GL_INVALID_ENUM     ";
            case GL_INVALID_VALUE:     return "GL_INVALID_VALUE    ";
            case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
            case GL_STACK_OVERFLOW:    return "GL_STACK_OVERFLOW   ";
            case GL_STACK_UNDERFLOW:   return "GL_STACK_UNDERFLOW  ";
            case GL_OUT_OF_MEMORY:     return "GL_OUT_OF_MEMORY    ";
            default:                   return "GL_UNKNOWN!!!       ";
        }
    }

    void RequestPixelFormat(char BPP, unsigned DepthBits)
    {
        const int ColourBits = BPP >= 24 ? 8 : 5;
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, ColourBits);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, ColourBits);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, ColourBits);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, int(DepthBits));
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    }
}

SingleOpenGLWindowT* SingleOpenGLWindow = &SingleOpenGLWindowImpl;


SingleOpenGLWindowImplT::~SingleOpenGLWindowImplT()
{
    // A window still open at exit would leave the display in its full-screen mode.
    if (IsOpen) Close();
}

const char* SingleOpenGLWindowImplT::Open(const std::string& Title_, unsigned Width_, unsigned Height_, char BPP_, bool FullScreen_)
{
    if (IsOpen) return "OpenGLWindow is already open.";

    Title = Title_;
    Width = Width_;
    Height = Height_;
    BPP = BPP_;
    FullScreen = FullScreen_;
    IsMinimized = false;
    Keyboard.ClearState();

    // The close request of the window posts the quit (HandleEvent); SDL must not post one of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The buffered mouse reports every click while the window has the focus, also the first.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!VideoStarted)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return "Unable to register the window class.";

        // Without a display SDL falls back to drivers that draw into memory: nobody would see the
        // window, and their pixel formats would be blamed on the video card.
        const char* Driver = SDL_GetCurrentVideoDriver();
        if (!Driver || SDL_strcmp(Driver, "offscreen") == 0 || SDL_strcmp(Driver, "dummy") == 0)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return NO_DISPLAY_ERROR;
        }
        VideoStarted = true;
    }

    SDL_DisplayMode Mode{};
    if (FullScreen)
    {
        const SDL_DisplayMode Wanted{ SDL_PIXELFORMAT_UNKNOWN, int(Width), int(Height), 0, nullptr };
        if (!SDL_GetClosestDisplayMode(0, &Wanted, &Mode) || Mode.w != int(Width) || Mode.h != int(Height))
            return Fail("Unable to change display settings.");
    }

    if (const char* Error = CreateWindowAndContext()) return Fail(Error);

    if (FullScreen)
    {
        if (SDL_SetWindowDisplayMode(Window, &Mode) != 0) return Fail("Unable to change display settings.");
        SDL_ShowCursor(SDL_DISABLE);
        CursorHidden = true;
    }

    if (const char* Error = CheckPixelFormat()) return Fail(Error);

    SDL_ShowWindow(Window);
    TakeFocus();

    Mouse.Clear();
    if (const int Result = SDL_SetRelativeMouseMode(SDL_TRUE); Result != 0)
    {
        Fail(nullptr);
        ErrorText = FormatString("Unable to initialize DirectInput!\nhResult=%u", unsigned(Result));
        return ErrorText.c_str();
    }
    MouseStarted = true;

    Resize();
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    for (int Buffer = 0; Buffer < 2; Buffer++)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(Window);
    }

    IsOpen = true;
    return nullptr;
}

bool SingleOpenGLWindowImplT::SetVSync(bool Enable)
{
    if (!Context) return false;
    if (Enable && SDL_GL_SetSwapInterval(1) == 0) return true;
    SDL_GL_SetSwapInterval(0);   // refused or not wanted: swaps do not wait
    return false;
}

const char* SingleOpenGLWindowImplT::Fail(const char* Text)
{
    Close();
    return Text;
}

const char* SingleOpenGLWindowImplT::CreateWindowAndContext()
{
    const Uint32 Flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | (FullScreen ? SDL_WINDOW_FULLSCREEN : 0);
    bool GotWindow = false;

    // The window's visual is chosen when it is created, so each depth gets a window of its own.
    for (const unsigned DepthBits : DepthBitsToTry(ASKED_DEPTH_BITS))
    {
        RequestPixelFormat(BPP, DepthBits);
        Window = SDL_CreateWindow(Title.c_str(), 0, 0, int(Width), int(Height), Flags);
        if (!Window) continue;
        GotWindow = true;

        Context = SDL_GL_CreateContext(Window);
        if (Context) break;

        SDL_DestroyWindow(Window);
        Window = nullptr;
    }

    if (!GotWindow) return "Unable to choose a pixel format.";
    if (!Context) return "Unable to create a GL rendering context.";
    if (SDL_GL_MakeCurrent(Window, Context) != 0) return "Unable to activate the GL rendering context.";
    return nullptr;
}

const char* SingleOpenGLWindowImplT::CheckPixelFormat()
{
    int DoubleBuffer = 0, Red = 0, Green = 0, Blue = 0, Depth = 0, Stencil = 0;
    if (SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &DoubleBuffer) != 0 ||
        SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &Red) != 0 ||
        SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &Green) != 0 ||
        SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &Blue) != 0 ||
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &Depth) != 0 ||
        SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &Stencil) != 0)
        return "Unable to verify pixel format.";

    PixelFormatT Format;
    Format.DrawToWindow = true;   // it belongs to the window that SDL made for OpenGL
    Format.OpenGL = true;
    Format.DoubleBuffer = DoubleBuffer != 0;
    Format.Rgba = Red > 0 && Green > 0 && Blue > 0;
    Format.DepthBits = unsigned(std::max(Depth, 0));
    Format.StencilBits = unsigned(std::max(Stencil, 0));
    Format.MainPlane = true;

    ErrorText = PixelFormatMismatch(Format);
    return ErrorText.empty() ? nullptr : ErrorText.c_str();
}

void SingleOpenGLWindowImplT::Resize()
{
    int DrawableWidth = 0, DrawableHeight = 0;
    SDL_GL_GetDrawableSize(Window, &DrawableWidth, &DrawableHeight);

    const WindowViewT View = MakeWindowView(unsigned(std::max(DrawableWidth, 0)), unsigned(std::max(DrawableHeight, 0)));
    Width = View.Width;
    Height = View.Height;

    glViewport(0, 0, GLsizei(Width), GLsizei(Height));
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(View.Projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

bool SingleOpenGLWindowImplT::HandleWindowMessages()
{
    if (!VideoStarted) return TakeQuit();

    // One look at the system's queue, then what it brought: SDL_PollEvent would add a marker
    // event of its own to the queue and take it out again on every frame.
    SDL_PumpEvents();

    SDL_Event Event;
    while (!QuitPosted && SDL_PeepEvents(&Event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    {
        if (Event.type == SDL_QUIT) QuitPosted = true;
        else HandleEvent(Event);
    }

    return TakeQuit();
}

bool SingleOpenGLWindowImplT::TakeQuit()
{
    const bool Quit = QuitPosted;
    QuitPosted = false;
    return Quit;
}

void SingleOpenGLWindowImplT::HandleEvent(const SDL_Event& Event)
{
    switch (Event.type)
    {
        case SDL_WINDOWEVENT:
            switch (Event.window.event)
            {
                case SDL_WINDOWEVENT_SIZE_CHANGED: if (Context) Resize(); break;
                case SDL_WINDOWEVENT_MINIMIZED:    IsMinimized = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:    IsMinimized = false; break;
                case SDL_WINDOWEVENT_CLOSE:        PostQuitMessage(); break;
                default: break;
            }
            break;

        case SDL_KEYDOWN:
            HandleKeyDown(Event.key);
            break;

        case SDL_KEYUP:
            if (const int Key = PcScanCodeFromSdl(Event.key.keysym.scancode))
                Keyboard.Push(KeyboardEventT{ KeyboardEventT::KEY_UP, Key });
            break;

        case SDL_TEXTINPUT:
            for (const int Character : CharactersFromText(Event.text.text))
                Keyboard.Push(KeyboardEventT{ KeyboardEventT::CHARACTER, Character });
            break;

        default:
        {
            if (!MouseStarted) break;

            // Like an exclusive foreground device, the mouse reports only to the focused window.
            // A click into the window that lacks the focus activates it, as on Windows; it is not
            // reported, as there the device is acquired only after it.
            if (!(SDL_GetWindowFlags(Window) & SDL_WINDOW_INPUT_FOCUS))
            {
                if (Event.type == SDL_MOUSEBUTTONDOWN) TakeFocus();
                break;
            }
            const MouseEventsT Events = MouseEventsFromSdl(Event, SwapButtons);
            for (unsigned i = 0; i < Events.Count; i++) Mouse.Push(Events.Events[i]);
            break;
        }
    }
}

void SingleOpenGLWindowImplT::TakeFocus()
{
    SDL_RaiseWindow(Window);
    SDL_SetWindowInputFocus(Window);   // nothing else gives it the focus without a window manager
}

void SingleOpenGLWindowImplT::HandleKeyDown(const SDL_KeyboardEvent& Key)
{
    if (const int ScanCode = PcScanCodeFromSdl(Key.keysym.scancode))
        Keyboard.Push(KeyboardEventT{ KeyboardEventT::KEY_DOWN, ScanCode });

    if (const int Character = ControlCharacterFromKey(Key.keysym.sym, Key.keysym.mod))
        Keyboard.Push(KeyboardEventT{ KeyboardEventT::CHARACTER, Character });

    if (IsCloseShortcut(Key.keysym.sym, Key.keysym.mod)) PostQuitMessage();
}

void SingleOpenGLWindowImplT::PostQuitMessage()
{
    QuitPosted = true;
}

unsigned SingleOpenGLWindowImplT::RegisterFont(int Height_, const char* FaceName)
{
    return Context ? BuildFontGlyphs(Window, Height_, FaceName) : 0;
}

void SingleOpenGLWindowImplT::SwapBuffers()
{
    if (Window && Context) SDL_GL_SwapWindow(Window);
}

const uint32_t* SingleOpenGLWindowImplT::GetFrameBuffer(unsigned& Width_, unsigned& Height_)
{
    Width_ = 0;
    Height_ = 0;
    if (!IsOpen) return nullptr;

    FrameBuffer.resize(std::size_t(Width) * Height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, GLsizei(Width), GLsizei(Height), GL_RGBA, GL_UNSIGNED_BYTE, FrameBuffer.data());
    FlipRows(FrameBuffer, Width, Height);

    Width_ = Width;
    Height_ = Height;
    return FrameBuffer.data();
}

void SingleOpenGLWindowImplT::Close()
{
    if (MouseStarted)
    {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        MouseStarted = false;
    }

    if (Context)
    {
        for (GLenum Error = glGetError(); Error != GL_NO_ERROR; Error = glGetError())
            ShowErrorBox("", GlErrorText(Error));

        if (SDL_GL_MakeCurrent(Window, nullptr) != 0) ShowErrorBox("", "Unable to deactivate DC and RC.");
        SDL_GL_DeleteContext(Context);
        Context = nullptr;
    }

    if (CursorHidden)
    {
        SDL_ShowCursor(SDL_ENABLE);
        CursorHidden = false;
    }

    if (Window)
    {
        SDL_DestroyWindow(Window);   // also gives the display its own mode back
        Window = nullptr;
    }

    // The video session stays for the rest of the process: ending it unloads the OpenGL driver,
    // which then leaks what it never freed and costs a reload on the next Open. What it still
    // holds of this window goes, so the next Open starts clean.
    if (VideoStarted) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    IsOpen = false;
}

bool SingleOpenGLWindowImplT::GetNextKeyboardEvent(KeyboardEventT& KE)
{
    return Keyboard.Pop(KE);
}

int SingleOpenGLWindowImplT::GetNextMouseEvent(MouseEventT& ME)
{
    if (!MouseStarted) return -1;
    return Mouse.Pop(ME);
}
