#include "FakeInput.hpp"
#include "PumpMessages.hpp"

#include "Window/SingleOpenGLWindow.hpp"

#include <gtest/gtest.h>
#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <string>

namespace
{
    class WindowTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (!X.IsAvailable()) GTEST_SKIP() << "no X display with the XTest extension";
        }

        void TearDown() override { SingleOpenGLWindow->Close(); }

        FakeInputT X;   // connected before the window opens, so the server stays up for the whole test

        static std::string OpenError(unsigned Width, unsigned Height, bool FullScreen)
        {
            const char* Error = SingleOpenGLWindow->Open("Zenthra window test", Width, Height, 32, FullScreen);
            return Error ? Error : "";
        }
    };

    // RGBA bytes as one word, as the frame buffer holds them.
    uint32_t Rgba(uint8_t R, uint8_t G, uint8_t B) { return R | (G << 8) | (B << 16) | 0xFF000000u; }
}

TEST_F(WindowTest, OpensDrawsReadsBackAndCloses)
{
    ASSERT_EQ(OpenError(800, 600, false), "");
    EXPECT_EQ(SingleOpenGLWindow->GetWidth(), 800u);
    EXPECT_EQ(SingleOpenGLWindow->GetHeight(), 600u);
    EXPECT_FALSE(SingleOpenGLWindow->GetFullScreen());
    EXPECT_EQ(OpenError(640, 480, false), "OpenGLWindow is already open.");

    // 32 depth bits are asked for first; whatever the fallback found meets the minimum.
    GLint DepthBits = 0, StencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &DepthBits);
    glGetIntegerv(GL_STENCIL_BITS, &StencilBits);
    EXPECT_GE(DepthBits, 16);
    EXPECT_GE(StencilBits, 8);

    // The top 100 rows in red, the rest in blue.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 500, 800, 100);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    unsigned Width = 0, Height = 0;
    const uint32_t* Pixels = SingleOpenGLWindow->GetFrameBuffer(Width, Height);
    ASSERT_NE(Pixels, nullptr);
    ASSERT_EQ(Width, 800u);
    ASSERT_EQ(Height, 600u);
    EXPECT_EQ(Pixels[0], Rgba(255, 0, 0)) << "the top row comes first";
    EXPECT_EQ(Pixels[99 * 800 + 799], Rgba(255, 0, 0));
    EXPECT_EQ(Pixels[100 * 800], Rgba(0, 0, 255));
    EXPECT_EQ(Pixels[599 * 800 + 799], Rgba(0, 0, 255));
    SingleOpenGLWindow->SwapBuffers();


    // Errors that OpenGL still holds are reported when the window closes.
    glEnable(0x7FFF);
    testing::internal::CaptureStderr();
    SingleOpenGLWindow->Close();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("GL_INVALID_ENUM     "), std::string::npos);
    EXPECT_EQ(SingleOpenGLWindow->GetFrameBuffer(Width, Height), nullptr);
    EXPECT_FALSE(SingleOpenGLWindow->HandleWindowMessages());
}

TEST_F(WindowTest, RegisteredFontDrawsText)
{
    ASSERT_EQ(OpenError(800, 600, false), "");
    const unsigned Base = SingleOpenGLWindow->RegisterFont(12, "Arial");
    ASSERT_NE(Base, 0u) << "a missing face falls back to a font the display has";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 800, 0, 600, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glColor3f(1.0f, 1.0f, 1.0f);
    glRasterPos2i(10, 10);
    glListBase(Base);
    glCallLists(6, GL_UNSIGNED_BYTE, "Hi \x7F!A");   // with a blank and a glyph the font lacks

    unsigned Width = 0, Height = 0;
    const uint32_t* Pixels = SingleOpenGLWindow->GetFrameBuffer(Width, Height);
    ASSERT_NE(Pixels, nullptr);
    unsigned Lit = 0;
    for (unsigned i = 0; i < Width * Height; i++) Lit += (Pixels[i] & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_GT(Lit, 20u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(WindowTest, FollowsTheSizeOfItsClientArea)
{
    ASSERT_EQ(OpenError(800, 600, false), "");
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 640, 480);

    PumpMessagesUntil([](bool) { return SingleOpenGLWindow->GetWidth() == 640; });
    EXPECT_EQ(SingleOpenGLWindow->GetWidth(), 640u);
    EXPECT_EQ(SingleOpenGLWindow->GetHeight(), 480u);

    GLint Viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, Viewport);
    EXPECT_EQ(Viewport[2], 640);
    EXPECT_EQ(Viewport[3], 480);

    unsigned Width = 0, Height = 0;
    ASSERT_NE(SingleOpenGLWindow->GetFrameBuffer(Width, Height), nullptr);
    EXPECT_EQ(Width, 640u);
    EXPECT_EQ(Height, 480u);
}

TEST_F(WindowTest, FullScreenOpensAtTheScreenSize)
{
    int ScreenWidth = 0, ScreenHeight = 0;
    X.ScreenSize(ScreenWidth, ScreenHeight);

    ASSERT_EQ(OpenError(unsigned(ScreenWidth), unsigned(ScreenHeight), true), "");
    EXPECT_TRUE(SingleOpenGLWindow->GetFullScreen());
    EXPECT_EQ(SingleOpenGLWindow->GetWidth(), unsigned(ScreenWidth));
    EXPECT_EQ(SingleOpenGLWindow->GetHeight(), unsigned(ScreenHeight));
}

// The engine retries with fail-safe settings: a failed attempt must leave nothing behind.
TEST_F(WindowTest, FailuresWhileOpeningCloseWhatWasOpened)
{
    int ScreenWidth = 0, ScreenHeight = 0;
    X.ScreenSize(ScreenWidth, ScreenHeight);

    // Once opened and closed, so that what the video session keeps for itself is counted too.
    ASSERT_EQ(OpenError(800, 600, false), "");
    SingleOpenGLWindow->Close();
    // The closed window's own destruction may reach the server only a moment later: wait for it
    // to go (what the video session keeps, if anything, stays and is counted).
    const unsigned WindowsBefore = X.CountWindowsWhenSettled(0);

    EXPECT_EQ(OpenError(unsigned(ScreenWidth) - 1, unsigned(ScreenHeight), true), "Unable to change display settings.");
    EXPECT_EQ(X.CountWindowsWhenSettled(WindowsBefore), WindowsBefore);

    // A context version that no driver offers: the windows made for it go again.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 99);
    EXPECT_EQ(OpenError(800, 600, false), "Unable to create a GL rendering context.");
    SDL_GL_ResetAttributes();
    EXPECT_EQ(X.CountWindowsWhenSettled(WindowsBefore), WindowsBefore);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);

    ASSERT_EQ(OpenError(800, 600, false), "");
    EXPECT_EQ(SingleOpenGLWindow->GetWidth(), 800u);
    EXPECT_FALSE(SingleOpenGLWindow->GetFullScreen());
    EXPECT_EQ(X.CountWindowsWhenSettled(WindowsBefore + 1), WindowsBefore + 1);
}
