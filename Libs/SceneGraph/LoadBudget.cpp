/*
 * Fixes a limit at construction and counts each expense against it.
 */
#include "LoadBudget.hpp"

#include "LoadError.hpp"

#include "Console/Console.hpp"

namespace zn::SceneGraph
{
    // A file of 1 MB gets 64 + 16 = 80 MB. The division tests for overflow before multiplying; a
    // size too large gives the highest limit instead of a wrapped one.
    LoadBudgetT::LoadBudgetT(const std::string& FileName_, uint64_t FileSize)
        : FileName(FileName_),
          Limit(FileSize > (UINT64_MAX - FixedBytes) / BytesPerFileByte ? UINT64_MAX : FixedBytes + FileSize * BytesPerFileByte)
    {
    }

    void LoadBudgetT::Spend(uint64_t Bytes, const char* What)
    {
        // Spent never exceeds Limit, so this subtraction cannot wrap, whereas Spent + Bytes could.
        if (Bytes > Limit - Spent)
            throw LoadErrorT(FormatString("The world file \"%s\" needs more than its limit of %llu MB for its %s "
                                          "(%llu MB and %llu bytes per byte of the file).",
                                          FileName.c_str(), (unsigned long long)(Limit >> 20), What,
                                          (unsigned long long)(FixedBytes >> 20), (unsigned long long)BytesPerFileByte));
        Spent += Bytes;
    }
}
