// Reads pooled and plain values from arbitrary bytes, choosing the kind of each from the input.
// Every path must end in values or LoadErrorT. What was read is then written with a fresh pool
// and read back, and must come back equal under the pool's own notion of equality.
#include "SceneGraph/LoadError.hpp"
#include "SceneGraph/SerializationPool.hpp"
#include "SceneGraph/Stream.hpp"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace zn::SceneGraph;

namespace
{
    // Only the field that Kind selects carries data: 0 is Str, 1 is V3d, 2 is V3f. The others stay
    // empty or default.
    struct ValueT
    {
        int              Kind;
        std::string      Str;
        Vector3T<double> V3d;
        Vector3T<float>  V3f;
    };

    // Two vectors are the same when neither orders before the other, which is how an ordered
    // lookup with Vector3LessT judges them; operator == is not consulted.
    template<class T> bool SameForThePool(const Vector3T<T>& A, const Vector3T<T>& B)
    {
        const Vector3LessT Less;
        return !Less(A, B) && !Less(B, A);
    }

    // A LoadErrorT ends the reading but keeps the values completed before it, because a value is
    // appended only after its read has returned.
    std::vector<ValueT> ReadValues(std::istream& In, const std::string& Kinds)
    {
        SerializationPoolT Pool;
        std::vector<ValueT> Values;
        try
        {
            for (size_t i = 0; In && i < 10000; i++)
            {
                // The kinds repeat in a cycle: kind bytes 5 and 3 give 1, 3, 1, 3 and so on. The
                // cast keeps the remainder from being negative where char is signed. Without kind
                // bytes everything is read as a string.
                ValueT V{ Kinds.empty() ? 0 : static_cast<unsigned char>(Kinds[i % Kinds.size()]) % 4, {}, {}, {} };
                switch (V.Kind)
                {
                    case 0: V.Str = Pool.ReadString(In); break;
                    case 1: V.V3d = Pool.ReadVector3d(In); break;
                    case 2: V.V3f = Pool.ReadVector3f(In); break;
                    // A count only consumes input: the continue goes to the next round of the for
                    // loop and skips the push_back.
                    case 3: ReadCount(In, 1); continue;
                }
                Values.push_back(V);
            }
        }
        catch (const LoadErrorT&) {}
        return Values;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // The first byte gives the number of kind bytes, and the stream follows them: a first byte of
    // 18 gives 2, so bytes 1 and 2 are kinds and the stream starts at byte 3. The std::min below
    // matters for short input, as substr throws when it starts beyond the end.
    const size_t      KindsLen = Size == 0 ? 0 : Data[0] % 16;
    const std::string Input(reinterpret_cast<const char*>(Data), Size);
    const std::string Kinds = Input.substr(Size == 0 ? 0 : 1, KindsLen);
    std::istringstream In(Input.substr(std::min(Size, KindsLen + 1)));

    const std::vector<ValueT> Values = ReadValues(In, Kinds);

    SerializationPoolT Writer;
    std::stringstream Written;
    for (const ValueT& V : Values)
    {
        if (V.Kind == 0) Writer.WriteString(Written, V.Str);
        if (V.Kind == 1) Writer.WriteVector3d(Written, V.V3d);
        if (V.Kind == 2) Writer.WriteVector3f(Written, V.V3f);
    }

    SerializationPoolT Reader;
    for (const ValueT& V : Values)
    {
        // A string is compared up to its first NUL only; without one, find gives npos and substr
        // keeps all of it. Nothing catches a LoadErrorT here, so a failing read also ends the run.
        const bool Same = V.Kind == 0 ? Reader.ReadString(Written) == V.Str.substr(0, V.Str.find('\0'))
                        : V.Kind == 1 ? SameForThePool(Reader.ReadVector3d(Written), V.V3d)
                                      : SameForThePool(Reader.ReadVector3f(Written), V.V3f);
        if (!Same) std::abort();
    }
    return 0;
}
