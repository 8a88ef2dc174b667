// ZnSanity: loads one world file and reports on it (see SanityRun.hpp).

#include "SanityRun.hpp"

#include "MaterialSystem/MaterialManagerImpl.hpp"

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace
{
    // One key from the console without echo; at the end of the input (no console) 0, so that
    // the tool never waits for a key that cannot come.
    int ReadKeyWithoutEcho()
    {
        termios Old;
        const bool IsTerminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &Old) == 0;
        if (IsTerminal)
        {
            termios Raw = Old;
            Raw.c_lflag &= ~(ICANON | ECHO);
            Raw.c_cc[VMIN]  = 1;
            Raw.c_cc[VTIME] = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &Raw);
        }

        unsigned char c = 0;
        const ssize_t Read = read(STDIN_FILENO, &c, 1);

        if (IsTerminal) tcsetattr(STDIN_FILENO, TCSANOW, &Old);
        return Read == 1 ? c : 0;
    }
}

int main(int ArgC, char* ArgV[])
{
    static MaterialManagerImplT Materials;
    return zn::Sanity::RunSanity(ArgC, ArgV, Materials, ReadKeyWithoutEcho);
}
