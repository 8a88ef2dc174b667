// Speed of the text parser and of reading zip entries through the file manager, each beside the
// plain way of doing the same job.
#include "Core/Bench/RatioReporter.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "FileSys/FileManImpl.hpp"
#include "Console/SilentConsole.hpp"
#include "Core/Testing/TempDir.hpp"
#include "../Tests/ZipWriter.hpp"

#include <benchmark/benchmark.h>
#include <unzip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
    namespace fs = std::filesystem;

    // The generated files, in a directory of this run's own (set up by main).
    fs::path Script;
    fs::path Archive;
    const int      EntryCount = 200;

    std::string EntryName(int i) { return "Textures/Entry" + std::to_string(i) + ".bin"; }

    // A material-like script of about 4 MB: words, numbers and comments, no delimiters.
    void MakeScript()
    {
        // Each round writes 8 tokens and a three-word comment, so TextParserTokens counts 320000
        // tokens and IfstreamWords, which knows no comments, 440000 words.
        std::ofstream Out(Script, std::ios::binary);
        for (int i = 0; i < 40000; i++)
            Out << "Textures/Wall" << i << "\n{\n    diffusemap Textures/Wall" << i
                << "_diff.png // the colour\n    blend 0.5 " << i % 7 << "\n}\n";
    }

    void MakeArchive()
    {
        // The contents depend only on the entry number, so every run measures the same data. Each
        // entry is a run of decimal numbers, ended by the first one that brings it to 16384 bytes
        // or more.
        std::vector<zn::FileSys::ZipEntryT> Entries;
        for (int i = 0; i < EntryCount; i++)
        {
            std::string Data;
            for (int j = 0; Data.size() < 16384; j++) Data += std::to_string(i * 7919 + j * j) + ' ';
            // Every fourth entry is stored and the rest are deflated, so the 200 entries exercise
            // both ways of reading: 50 stored, 150 compressed.
            Entries.push_back({ EntryName(i), Data, i % 4 == 0 ? 0 : Z_DEFLATED });
        }
        zn::FileSys::WriteZip(Archive.string(), Entries);
    }

    void TextParserTokens(benchmark::State& State)
    {
        for (auto _ : State)
        {
            // The parser is constructed inside the timed loop, so loading the file is part of the
            // measurement, as opening the stream is in IfstreamWords. A comment character of 0
            // selects "//" comments.
            TextParserT TP(Script.c_str(), "", true, 0);
            size_t Count = 0;
            // IsAtEOF has to be asked before each token, because GetNextToken throws at the end of
            // the text. It also skips the trailing whitespace.
            while (!TP.IsAtEOF()) { benchmark::DoNotOptimize(TP.GetNextToken()); Count++; }
            benchmark::DoNotOptimize(Count);
        }
    }

    void IfstreamWords(benchmark::State& State)
    {
        for (auto _ : State)
        {
            std::ifstream In(Script, std::ios::binary);
            std::string   Word;
            size_t        Count = 0;
            while (In >> Word) { benchmark::DoNotOptimize(Word); Count++; }
            benchmark::DoNotOptimize(Count);
        }
    }

    void FileManZipEntries(benchmark::State& State)
    {
        zn::SilentConsoleT Silent;
        zn::ConsoleI*  Prev = zn::Console;
        // The global console points at a local object from here on, so it must be put back before
        // the function returns.
        zn::Console = &Silent;
        for (auto _ : State)
        {
            // A new manager for each round makes mounting the archive part of the time, matching
            // the reference, which opens the archive and builds its index in each round.
            zn::FileSys::FileManImplT FM;
            FM.Mount(zn::FileSys::FILESYS_ZIP_ARCHIVE, Archive.string(), "", "");
            std::vector<char> Data;
            for (int i = 0; i < EntryCount; i++)
            {
                zn::FileSys::InFileI* File = FM.OpenInput(EntryName(i));
                Data.resize(File->GetSize());
                benchmark::DoNotOptimize(File->Read(Data.data(), uint32_t(Data.size())));
                FM.CloseFile(File);
            }
        }
        zn::Console = Prev;
    }

    // Does the same job with minizip alone: one pass over the directory records the position of
    // each name, and each entry is then reached by a jump instead of a search through the
    // directory.
    void MinizipZipEntries(benchmark::State& State)
    {
        for (auto _ : State)
        {
            unzFile Zip = unzOpen64(Archive.c_str());
            std::map<std::string, unz_file_pos> Index;
            for (int r = unzGoToFirstFile(Zip); r == UNZ_OK; r = unzGoToNextFile(Zip))
            {
                char          Name[4096];
                unz_file_info Info;
                unz_file_pos  Pos;
                unzGetCurrentFileInfo(Zip, &Info, Name, sizeof(Name), nullptr, 0, nullptr, 0);
                unzGetFilePos(Zip, &Pos);
                Index[Name] = Pos;
            }
            // Declared outside the entry loop so that its capacity is reused; resize allocates
            // again only when an entry is larger than those before it.
            std::vector<char> Data;
            for (int i = 0; i < EntryCount; i++)
            {
                unz_file_pos Pos = Index[EntryName(i)];
                unz_file_info64 Info;
                unzGoToFilePos(Zip, &Pos);
                unzGetCurrentFileInfo64(Zip, &Info, nullptr, 0, nullptr, 0, nullptr, 0);
                unzOpenCurrentFile(Zip);
                Data.resize(Info.uncompressed_size);
                benchmark::DoNotOptimize(unzReadCurrentFile(Zip, Data.data(), unsigned(Data.size())));
                unzCloseCurrentFile(Zip);
            }
            unzClose(Zip);
        }
    }
}

// The two benchmarks of a pair share the name before the slash and work on the same generated
// file.
BENCHMARK(TextParserTokens)->Name("ScriptTokens/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(IfstreamWords)->Name("ScriptTokens/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(FileManZipEntries)->Name("ZipEntries/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(MinizipZipEntries)->Name("ZipEntries/reference")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // WorkDir stays in scope until RunAll has returned. Both paths must be set before the Make
    // functions write to them, and both files must be written before RunAll, as the benchmarks
    // find them through these globals.
    const zn::TempDirT WorkDir("zn_filesys_bench");
    Script  = WorkDir.Path() / "script.zmat";
    Archive = WorkDir.Path() / "entries.zip";
    MakeScript();
    MakeArchive();
    return zn::Bench::RunAll(argc, argv);
}
