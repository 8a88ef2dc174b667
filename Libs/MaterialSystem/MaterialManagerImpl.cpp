/*
 * Reads material scripts into tables and materials and finds materials again by name. A directory
 * call hands each file to the single-file call, which skips file names it has already processed,
 * gathers the tables the script may use and runs ReadScript under an out-of-memory guard.
 * ReadScript takes definitions in file order, so a table has to stand before the materials that
 * use it. Tables and Materials own the objects; the arrays passed around and returned only borrow
 * them.
 */
#include "MaterialManagerImpl.hpp"
#include "Material.hpp"
#include "ScriptWords.hpp"
#include "Table.hpp"

#include "Core/Platform/FileTreeWalk.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "Core/Util/OutOfMemory.hpp"

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

MaterialManagerI* MaterialManager = nullptr;

namespace
{
    // One row of 256 values, all flags false.
    TableT* MakeBuiltInTable(const char* Name, double (*Function)(double), bool ZeroToOne)
    {
        auto Table = std::make_unique<TableT>();
        Table->Name = Name;
        Table->Rows.PushBackEmpty();

        ArrayT<float>& Data = Table->Rows[0].Data;
        // The 256 steps cover one period without repeating its start. For sin, i = 64 gives 1 and
        // i = 192 gives -1; with ZeroToOne these become 1 and 0.
        for (int i = 0; i < 256; i++)
        {
            const double Value = Function(i / 256.0 * 2.0 * M_PI);
            Data.PushBack(float(ZeroToOne ? Value * 0.5 + 0.5 : Value));
        }
        return Table.release();
    }

    void Append(ArrayT<MaterialT*>& To, const ArrayT<MaterialT*>& From)
    {
        for (unsigned long i = 0; i < From.Size(); i++) To.PushBack(From[i]);
    }
}

MaterialManagerImplT::MaterialManagerImplT()
{
    double (*const Sin)(double) = std::sin;
    double (*const Cos)(double) = std::cos;

    Tables.PushBack(MakeBuiltInTable("sinTable",   Sin, false));
    Tables.PushBack(MakeBuiltInTable("cosTable",   Cos, false));
    Tables.PushBack(MakeBuiltInTable("sinTable01", Sin, true));
    Tables.PushBack(MakeBuiltInTable("cosTable01", Cos, true));
}

MaterialManagerImplT::~MaterialManagerImplT()
{
    for (unsigned long i = 0; i < Tables.Size(); i++) delete Tables[i];
    for (auto& NameAndMaterial : Materials) delete NameAndMaterial.second;

    Tables.Clear();
    Materials.clear();
}

ArrayT<MaterialT*> MaterialManagerImplT::RegisterMaterialScript(const std::string& FileName, const std::string& BaseDir)
{
    ArrayT<MaterialT*> NewMaterials;

    // Names are compared as plain text, so another spelling of the same path is read again and its
    // materials count as duplicates.
    for (unsigned long i = 0; i < ScriptFileNames.Size(); i++)
        if (ScriptFileNames[i] == FileName) return NewMaterials;

    // Recorded before reading, so a script that fails is not tried again: a second call returns an
    // empty array.
    ScriptFileNames.PushBack(FileName);

    // Tables of other script files are not visible here, only those of this file.
    ArrayT<TableT*> VisibleTables;
    for (unsigned long i = 0; i < 4; i++) VisibleTables.PushBack(Tables[i]);

    // A script that needs more memory than there is ends like a broken one: what it defined
    // before stays registered.
    zn::CatchOutOfMemory([&] { ReadScript(FileName, BaseDir, VisibleTables, NewMaterials); },
                         [&] { std::printf("Error parsing %s: it needs more memory than there is.\n", FileName.c_str()); });
    return NewMaterials;
}

void MaterialManagerImplT::ReadScript(const std::string& FileName, const std::string& BaseDir, ArrayT<TableT*>& VisibleTables,
                                      ArrayT<MaterialT*>& NewMaterials)
{
    TextParserT TP(FileName.c_str(), MatSysScript::Delimiters, true, 0);

    try
    {
        while (!TP.IsAtEOF())
        {
            std::string Token = TP.GetNextToken();

            if (Token == std::string_view("table"))
            {
                std::unique_ptr<TableT> Table = ParseTable(TP);

                if (!Table)
                {
                    std::printf("Error parsing %s near %s at input byte %lu.\n", FileName.c_str(), Token.c_str(),
                                (unsigned long)TP.GetReadPosByte());
                    break;
                }

                // The unique_ptr lets go only after both arrays hold the pointer; if a PushBack
                // throws, the table is still freed.
                VisibleTables.PushBack(Table.get());
                Tables.PushBack(Table.get());
                Table.release();
                continue;
            }

            // Built before the name check even for a duplicate, because the constructor is what
            // moves TP past the block. A duplicate is then freed at the end of this pass.
            auto Material = std::make_unique<MaterialT>(Token, BaseDir, TP, VisibleTables);

            // One search finds both a duplicate and the place of a new name.
            const auto Place = Materials.lower_bound(Token);
            if (Place != Materials.end() && Place->first == Token)
            {
                std::printf("File %s, material \"%s\": duplicate definition (ignored).\n", FileName.c_str(), Token.c_str());
                continue;
            }

            MaterialT* Registered = Material.get();
            // Token is moved into the map and must not be read after this. Material keeps
            // ownership until the entry exists, so a throwing insertion still frees it.
            Materials.emplace_hint(Place, std::move(Token), Registered);
            Material.release();
            NewMaterials.PushBack(Registered);
        }
    }
    catch (const TextParserT::ParseError&)
    {
        // Definitions after the error are not read, while those finished before it stay
        // registered.
        std::printf("Error parsing %s at input byte %lu.\n", FileName.c_str(), (unsigned long)TP.GetReadPosByte());
    }
}

ArrayT<MaterialT*> MaterialManagerImplT::RegisterMaterialScriptsInDir(const std::string& DirName, const std::string& BaseDir,
                                                                      bool Recurse)
{
    ArrayT<MaterialT*> NewMaterials;

    zn::ForEachFileInDir(DirName, ".zmat", Recurse, [&](const std::string& Path, const std::string&)
    {
        Append(NewMaterials, RegisterMaterialScript(Path, BaseDir));
    });

    return NewMaterials;
}

MaterialT* MaterialManagerImplT::GetMaterial(const std::string& MaterialName)
{
    // With operator[] an unknown name would gain a NULL entry, and a later script defining it
    // would be rejected as a duplicate.
    const auto It = Materials.find(MaterialName);
    if (It != Materials.end()) return It->second;

    // The source location callers know this message by; the path is written with '/' as every
    // path on this platform.
    std::printf("%s (%u): GetMaterial(\"%s\") returns NULL.\n", "Libs/MaterialSystem/MaterialManagerImpl", 324u,
                MaterialName.c_str());
    return nullptr;
}
