#include "PersistentConfig.hpp"

#include "Console/Console.hpp"
#include "Core/TextParser/TextParser.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

namespace
{
    using SettingsT = std::map<std::string, std::string>;   // ordered by the names' bytes

    // A quoted token whose last quote follows an odd number of backslashes was cut at an escaped
    // quote: the parser knows no escapes, the writer of the file does.
    bool EndsInEscape(const std::string& Text)
    {
        std::size_t Backslashes = 0;
        for (auto It = Text.rbegin(); It != Text.rend() && *It == '\\'; ++It) Backslashes++;
        return Backslashes % 2 == 1;
    }

    // The settings of the file, the last value of each name; nothing (after a warning) when the
    // file has none or cannot be read as "name = value" lines.
    std::optional<SettingsT> ReadSettings(const std::string& FileName)
    {
        TextParserT TP(FileName.c_str(), "=", true, '\0');

        if (TP.IsAtEOF())
        {
            zn::Console->Warning(FormatString("Unable to open file %s.\n", FileName.c_str()));
            return std::nullopt;
        }

        SettingsT Settings;
        try
        {
            while (!TP.IsAtEOF())
            {
                const std::string Name = TP.GetNextToken();
                TP.AssertAndSkipToken("=");
                std::string Value = TP.GetNextToken();

                if (TP.WasLastTokenQuoted())
                {
                    if (EndsInEscape(Value)) throw TextParserT::ParseError();
                    Value = "\"" + Value + "\"";
                }
                Settings[Name] = Value;
            }
        }
        catch (const TextParserT::ParseError&)
        {
            zn::Console->Warning(FormatString("Problem parsing the config file near byte %lu (%.3f%%).",
                                              static_cast<unsigned long>(TP.GetReadPosByte()), TP.GetReadPosPercent() * 100.0f));
            return std::nullopt;
        }

        return Settings;
    }

    // Writes the settings into a new file next to FileName, with the old file's permissions.
    // The path of the new file, or "" when it could not be written completely.
    std::string WriteNextToIt(const std::string& FileName, const SettingsT& Settings)
    {
        std::string TempName = FileName + ".XXXXXX";
        const int   Fd       = mkstemp(TempName.data());
        if (Fd < 0) return "";

        struct stat Old;
        if (stat(FileName.c_str(), &Old) == 0) fchmod(Fd, Old.st_mode & 07777);

        FILE* File = fdopen(Fd, "w");
        if (File == nullptr)
        {
            close(Fd);
            unlink(TempName.c_str());
            return "";
        }

        bool Ok = true;
        for (const auto& [Name, Value] : Settings)
            Ok = Ok && std::fprintf(File, "%s = %s\n", Name.c_str(), Value.c_str()) > 0;
        Ok = Ok && std::fputs("\n", File) >= 0;
        Ok = Ok && std::fflush(File) == 0 && fsync(fileno(File)) == 0;
        Ok = (std::fclose(File) == 0) && Ok;

        if (!Ok)
        {
            unlink(TempName.c_str());
            return "";
        }
        return TempName;
    }
}

void CleanupPersistentConfig(const std::string& FileName)
{
    const std::optional<SettingsT> Settings = ReadSettings(FileName);
    if (!Settings) return;

    // A link is kept and its target rewritten.
    std::error_code   Error;
    const std::string Target = std::filesystem::canonical(FileName, Error).string();
    if (Error) return;

    // A file that cannot be written is left alone, without a message.
    const std::string NewFile = WriteNextToIt(Target, *Settings);
    if (NewFile.empty()) return;

    if (std::rename(NewFile.c_str(), Target.c_str()) != 0) unlink(NewFile.c_str());
}
