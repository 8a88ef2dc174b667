#ifndef ZN_MAIN_TESTS_LAUNCHER_RUN_DIR_HPP
#define ZN_MAIN_TESTS_LAUNCHER_RUN_DIR_HPP

#include "Main/DialogVars.hpp"

#include "Core/Testing/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A run directory for the launcher dialog, made the working directory for the test: the games
// "Fraymark" (worlds Showpiece and Arena, three player models), "Empty" (no worlds), "Other"
// (world Tiny) and "NoCode" (no game module), and dlg_* settings that name Fraymark.
namespace zn::Testing
{
    inline const std::string ModuleDir = "Code/build/linux/gcc/release/";

    class LauncherRunDirTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            if (Previous.empty()) Previous = std::filesystem::current_path();   // a test may set up again
            AddGame("Fraymark", {"Showpiece", "Arena"});
            AddGame("Empty", {});
            AddGame("Other", {"Tiny"});
            Temp.Write("Games/NoCode/Worlds/Lost.zw", "");
            Temp.Write("Games/Fraymark/Models/Players/Trooper.mdl", "");
            Temp.Write("Games/Fraymark/Models/Players/alien.mdl", "");
            Temp.Write("Games/Fraymark/Models/Players/Zed.mdl", "");
            Temp.Write("Games/Fraymark/Models/Players/readme.txt", "");
            std::filesystem::current_path(Temp.Path());

            dlg_RunMode.SetValue(3);
            dlg_fmPlayerName.SetValue("Kim");
            dlg_fmModelName.SetValue("Trooper");
            dlg_clPortNr.SetValue(33000);
            dlg_clRemoteName.SetValue("127.0.0.1");
            dlg_clRemotePort.SetValue(30000);
            dlg_clDisplayBPP.SetValue(1);
            dlg_clTextureDetail.SetValue(2);
            dlg_svGameName.SetValue("Fraymark");
            dlg_svWorldName.SetValue("Showpiece");
            dlg_svPortNr.SetValue(30000);
        }

        void TearDown() override { std::filesystem::current_path(Previous); }

        void AddGame(const std::string& Name, const std::vector<std::string>& Worlds)
        {
            Temp.Write("Games/" + Name + "/" + ModuleDir + Name + ".so", "");
            for (const std::string& World : Worlds) Temp.Write("Games/" + Name + "/Worlds/" + World + ".zw", "");
        }

        zn::TempDirT          Temp{"zn_dialog"};
        std::filesystem::path Previous;
    };
}

#endif
