#ifndef ZN_GUISYS_CONSOLEBYWINDOW_HPP
#define ZN_GUISYS_CONSOLEBYWINDOW_HPP

#include "Console/Console.hpp"

#include <cstddef>

namespace zn::GuiSys
{
    class WindowT;

    // A console that appends all output to the text of a GUI window, such as the output window
    // of the console GUI. It does not keep the window alive: whoever installs it installs another
    // console, or sets another window, before the window goes. With a NULL window the output is
    // dropped. The text keeps the newest output only: beyond MaxTextSize characters its oldest
    // lines go, so that no amount of output exhausts memory.
    class ConsoleByWindowT : public ConsoleI
    {
    public:
        static constexpr std::size_t MaxTextSize  = 65536;
        static constexpr std::size_t KeptTextSize = 49152;   // what is left after a cut (fewer cuts)

        explicit ConsoleByWindowT(WindowT* Window_) : Window(Window_) {}

        void SetWindow(WindowT* Window_) { Window = Window_; }

        void Print(const std::string& s) override;
        void DevPrint(const std::string& s) override;
        void Warning(const std::string& s) override;
        void DevWarning(const std::string& s) override;

    private:
        void Append(const char* Prefix, const std::string& s);

        WindowT* Window;
    };
}

#endif
