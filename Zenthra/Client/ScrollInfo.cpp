/*
 * Keeps the newest lines in a ring that starts at FirstLine, and one countdown that belongs to the
 * oldest line only. Print adds lines, AdvanceTime removes at most one per call, and Draw shows
 * what is left.
 */
#include "ScrollInfo.hpp"

#include "MaterialFont.hpp"

#include "Console/ConVar.hpp"

#include <cstdarg>
#include <cstdio>

using zn::ScrollInfoT;

ConVarT zn::cl_MsgShowTime("cl_MsgShowTime", 6.0, 0x1, "How long (in seconds) info and chat messages are shown.", 0.0, 30.0);

namespace
{
    float ShowTime() { return float(zn::cl_MsgShowTime.GetValueDouble()); }
}

ScrollInfoT::ScrollInfoT() : TimeLeft(ShowTime())
{
}

void ScrollInfoT::Print(const char* Format, ...)
{
    char    Line[256];
    va_list Args;
    va_start(Args, Format);
    std::vsnprintf(Line, sizeof(Line), Format, Args);
    va_end(Args);

    if (NrOfLines < MaxLines)
    {
        // With FirstLine 6 and 3 lines, the new one goes to slot (6 + 3) % 8 = 1.
        Lines[(FirstLine + NrOfLines) % MaxLines] = Line;
        NrOfLines++;
        return;
    }

    // Full: the newest line takes the place of the oldest, and the next one gets its full time.
    Lines[FirstLine] = Line;
    FirstLine        = (FirstLine + 1) % MaxLines;
    TimeLeft         = ShowTime();
}

void ScrollInfoT::AdvanceTime(float FrameTime)
{
    // The countdown rests while there are no lines, so the next line does not lose time to the
    // pause before it.
    if (NrOfLines == 0) return;

    TimeLeft -= FrameTime;
    if (TimeLeft > 0.0f) return;

    NrOfLines--;
    FirstLine = (FirstLine + 1) % MaxLines;
    TimeLeft  = ShowTime();
}

void ScrollInfoT::Draw(MaterialFontT& Font, int X, int Y) const
{
    if (NrOfLines == 0) return;

    Font.AccPrintBegin();
    for (uint8_t i = 0; i < NrOfLines; i++) Font.AccPrint(X, Y + 20 * i, 0xBBDDFF, "%s", GetLine(i).c_str());
    Font.AccPrintEnd();
}
