/*
 * Turns the program's arguments into console variable settings and builds the help text that
 * describes them. ParseCommandLine walks the arguments once from left to right, looks each one up
 * in a table of options and lets the matching entry store its value straight into a dialog
 * variable. Settings therefore take effect during parsing: a later option overrides an earlier
 * one, and those already applied stay when parsing fails. The help text reads the same variables,
 * so its bracketed values depend on when it is built.
 */
#include "CommandLine.hpp"

#include "DialogVars.hpp"

#include "Console/Console.hpp"
#include "Console/ConsoleInterpreter.hpp"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <strings.h>

namespace
{
    // Compares whole names without regard to case: "-SVPORT" matches "-svPort", but "-svP" does
    // not.
    bool Is(const char* Arg, const char* Option) { return strcasecmp(Arg, Option) == 0; }

    // The argument's leading decimal digits with an optional sign, without an error check (no
    // digits give 0), saturated to the range of int.
    int ToNumber(const char* Arg)
    {
        // Parsing in 64 bits leaves room to detect values outside int: "3000000000" becomes
        // 2147483647 instead of wrapping, and "12ab" gives 12.
        const long long n = std::strtoll(Arg, nullptr, 10);
        return n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : int(n);
    }

    // The remainder takes the sign of the dividend, as C++'s % does; 64 bits so that no value
    // of int overflows.
    int Remainder(int64_t Value, int64_t Divisor) { return int(Value % Divisor); }

    enum class OptionKindT { Flag, Value };

    // One command-line option: a flag, or one that takes the next argument as its value.
    struct OptionT
    {
        // The spelling includes the leading dash, because it is compared with the raw argument.
        const char* Name;
        // Decides whether the parser consumes the following argument as well.
        OptionKindT Kind;
        // Value is null for a flag, so only entries of kind Value may read it. The two references
        // let an entry change the parser's own state.
        void      (*Apply)(const char* Value, bool& RunImmediately, bool& WorldGiven);
    };

    // The run mode is folded into a cycle of three that starts at 1: 5 gives (5 - 1) % 3 + 1 = 2.
    // The texture detail starts at 0, so 4 gives 1. "-con" runs its commands at once, so they see
    // only the options to their left; without an interpreter it does nothing.
    const OptionT Options[] =
    {
        { "-con",            OptionKindT::Value, [](const char* v, bool&, bool&) { if (ConsoleInterpreter) ConsoleInterpreter->RunCommand(v); } },
        { "-svGame",         OptionKindT::Value, [](const char* v, bool&, bool&) { dlg_svGameName.SetValue(v); } },
        { "-svWorld",        OptionKindT::Value, [](const char* v, bool&, bool& World) { dlg_svWorldName.SetValue(v); World = true; } },
        { "-svPort",         OptionKindT::Value, [](const char* v, bool&, bool&) { dlg_svPortNr.SetValue(ToNumber(v)); } },
        { "-showDialog",     OptionKindT::Flag,  [](const char*, bool& Run, bool&) { Run = false; } },
        { "-runMode",        OptionKindT::Value, [](const char* v, bool&, bool&) { dlg_RunMode.SetValue(Remainder(int64_t(ToNumber(v)) - 1, 3) + 1); } },
        { "-clNoFullscreen", OptionKindT::Flag,  [](const char*, bool&, bool&) { dlg_clFullScreen.SetValue(false); } },
        { "-noFS",           OptionKindT::Flag,  [](const char*, bool&, bool&) { dlg_clFullScreen.SetValue(false); } },
        { "-clPort",         OptionKindT::Value, [](const char* v, bool&, bool&) { dlg_clPortNr.SetValue(ToNumber(v)); } },
        { "-clRemoteName",   OptionKindT::Value, [](const char* v, bool&, bool&) { dlg_clRemoteName.SetValue(v); } },
        { "-clRemotePort",   OptionKindT::Value, [](const char* v, bool&, bool&) { dlg_clRemotePort.SetValue(ToNumber(v)); } },
        { "-clTexDetail",    OptionKindT::Value, [](const char* v, bool&, bool&) { dlg_clTextureDetail.SetValue(Remainder(ToNumber(v), 3)); } },
        { "-clWinSizeX",     OptionKindT::Value, [](const char* v, bool&, bool&) { dlg_clWindowSizeX.SetValue(ToNumber(v)); } },
        { "-clWinSizeY",     OptionKindT::Value, [](const char* v, bool&, bool&) { dlg_clWindowSizeY.SetValue(ToNumber(v)); } },
        { "-clRenderer",     OptionKindT::Value, [](const char* v, bool&, bool&) { dlg_clDesiredRenderer.SetValue(v); } },
        { "-clSoundSystem",  OptionKindT::Value, [](const char* v, bool&, bool&) { dlg_clDesiredSoundSystem.SetValue(v); } },
        { "-clPlayerName",   OptionKindT::Value, [](const char* v, bool&, bool&) { dlg_fmPlayerName.SetValue(v); } },
        { "-clModelName",    OptionKindT::Value, [](const char* v, bool&, bool&) { dlg_fmModelName.SetValue(v); } },
    };

    // The result points into the static table, so it stays valid and nobody frees it; null means
    // that the argument is no option.
    const OptionT* FindOption(const char* Arg)
    {
        for (const OptionT& Option : Options)
            if (Is(Arg, Option.Name)) return &Option;
        return nullptr;
    }
}

// False means that the run should not go ahead: help was asked for, a value is missing, or a
// second bare world name turned up. Only the last case prints a message here.
bool ParseCommandLine(int argc, const char* const* argv, bool& RunImmediately)
{
    // Set before the first return, so the caller's previous value never survives; only
    // "-showDialog" clears it.
    RunImmediately  = true;
    bool WorldGiven = false;

    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; i++)
    {
        const char* Arg = argv[i];
        // Without this, an empty argument would be taken for the world name.
        if (Arg[0] == 0) continue;
        // Seen only where an option may stand: in "-con -help" the second word is the value of
        // "-con".
        if (Is(Arg, "-help")) return false;

        if (const OptionT* Option = FindOption(Arg))
        {
            const char* Value = nullptr;
            if (Option->Kind == OptionKindT::Value)
            {
                if (i + 1 >= argc) return false;
                // Advancing i here keeps the loop from reading the value again as an option. The
                // value is taken as it is, even with a leading dash.
                Value = argv[++i];
            }
            Option->Apply(Value, RunImmediately, WorldGiven);
            continue;
        }

        // "-svWorld" sets the same flag, so "-svWorld A B" is refused at B, whereas "A -svWorld B"
        // is accepted and ends with B.
        if (!WorldGiven)
        {
            dlg_svWorldName.SetValue(Arg);
            WorldGiven = true;
            continue;
        }

        std::cout << "Sorry, I don't know what \"" << Arg << "\" means.\n"
                  << "It might be a typo elsewhere, because when I tried to interprete it as world name,\n"
                  << "I found that you already specified \"" << dlg_svWorldName.GetValueString() << "\" as world name.\n";
        return false;
    }
    return true;
}

// The text is written apart from the option table, so a new option needs its line here too.
std::string BuildCommandLineHelp()
{
    std::string Help;
    Help += "Zenthra command line overview:\n";
    Help += "Default values are enclosed in [brackets].\n";
    Help += "  -help            Print this message, and quit.\n";
    Help += "  -con             Runs the given commands in the console.\n";
    Help += "                   -con \"x=3;\" is equivalent to appending x=3; to the end of the config.lua file.\n";
    Help += FormatString("  -svGame          Name of the MOD / game the server should run [%s]. Case sensitive!\n", dlg_svGameName.GetValueString().c_str());
    Help += FormatString("  -svWorld         Name of the world the server should run [%s]. Case sensitive!\n", dlg_svWorldName.GetValueString().c_str());
    Help += FormatString("  -svPort          Server port number [%i].\n", dlg_svPortNr.GetValueInt());
    Help += "  -showDialog      Show the obsolete Options dialog.\n";
    Help += FormatString("  -runMode         1 is client-only, 2 is server-only, 3 is both [%i].\n", dlg_RunMode.GetValueInt());
    Help += "  -noFS            Abbreviation for -clNoFullscreen.\n";
    Help += "  -clNoFullscreen  Don't run full-screen, but rather in a window.\n";
    Help += FormatString("  -clPort          Client port number [%i].\n", dlg_clPortNr.GetValueInt());
    Help += FormatString("  -clRemoteName    Name or IP of the server we connect to [%s].\n", dlg_clRemoteName.GetValueString().c_str());
    Help += FormatString("  -clRemotePort    Port number of the remote server [%i].\n", dlg_clRemotePort.GetValueInt());
    Help += FormatString("  -clTexDetail     0 high detail, 1 medium detail, 2 low detail [%i].\n", dlg_clTextureDetail.GetValueInt());
    Help += FormatString("  -clWinSizeX      If not full-screen, this is the width  of the window [%i].\n", dlg_clWindowSizeX.GetValueInt());
    Help += FormatString("  -clWinSizeY      If not full-screen, this is the height of the window [%i].\n", dlg_clWindowSizeY.GetValueInt());
    Help += "  -clRenderer      Override the auto-selection of the best available renderer (e.g. \"RendererClassicGL\") [auto].\n";
    Help += FormatString("  -clPlayerName    Player name [%s].\n", dlg_fmPlayerName.GetValueString().c_str());
    Help += FormatString("  -clModelName     Name of the players model [%s].\n", dlg_fmModelName.GetValueString().c_str());
    Help += "\n";
    Help += "It is also legal to OMIT the \"-svWorld\" keyword for specifying a world name!\n";
    Help += "That is, \"Zenthra MyWorld\" instead of \"Zenthra -svWorld MyWorld\" is fine.\n";
    return Help;
}
