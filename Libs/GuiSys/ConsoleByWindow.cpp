#include "GuiSys/ConsoleByWindow.hpp"

#include "GuiSys/Window.hpp"

using namespace zn::GuiSys;

namespace
{
    // Drops the oldest lines so that at most Kept characters remain, starting with a whole line
    // (a single line longer than Kept is cut within).
    void DropOldestLines(std::string& Text, std::size_t Kept)
    {
        std::size_t       Start   = Text.size() - Kept;
        const std::size_t LineEnd = Text.find('\n', Start - 1);
        if (LineEnd != std::string::npos && LineEnd + 1 < Text.size()) Start = LineEnd + 1;
        Text.erase(0, Start);
    }
}

void ConsoleByWindowT::Append(const char* Prefix, const std::string& s)
{
    if (Window == nullptr) return;

    std::string& Text = Window->Text;
    Text += Prefix;
    Text += s;
    if (Text.size() > MaxTextSize) DropOldestLines(Text, KeptTextSize);
}

void ConsoleByWindowT::Print(const std::string& s)      { Append("", s); }
void ConsoleByWindowT::DevPrint(const std::string& s)   { Append("[Dev] ", s); }
void ConsoleByWindowT::Warning(const std::string& s)    { Append("Warning: ", s); }
void ConsoleByWindowT::DevWarning(const std::string& s) { Append("[Dev] Warning: ", s); }
