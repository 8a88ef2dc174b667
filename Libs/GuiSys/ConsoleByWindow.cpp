#include "GuiSys/ConsoleByWindow.hpp"

#include "GuiSys/Window.hpp"

using namespace zn::GuiSys;

void ConsoleByWindowT::Append(const char* Prefix, const std::string& s)
{
    if (Window == nullptr) return;

    Window->Text += Prefix;
    Window->Text += s;
}

void ConsoleByWindowT::Print(const std::string& s)      { Append("", s); }
void ConsoleByWindowT::DevPrint(const std::string& s)   { Append("[Dev] ", s); }
void ConsoleByWindowT::Warning(const std::string& s)    { Append("Warning: ", s); }
void ConsoleByWindowT::DevWarning(const std::string& s) { Append("[Dev] Warning: ", s); }
