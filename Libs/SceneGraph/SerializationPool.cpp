#include "SerializationPool.hpp"

#include "LoadError.hpp"
#include "Stream.hpp"

#include "Console/Console.hpp"

namespace zn::SceneGraph
{
    namespace
    {
        // Reads one pooled value of a kind whose table is Table and whose plain reader is ReadPlain.
        template<class T, class ReadPlainT>
        T ReadPooled(std::istream& InFile, ArrayT<T>& Table, ReadPlainT ReadPlain, const char* KindName)
        {
            const uint32_t Index = ReadUInt32(InFile);
            if (!InFile) throw LoadErrorT(std::string("The world file ends where a pooled ") + KindName + " was expected.");

            if (Index > Table.Size())
                throw LoadErrorT(FormatString("Invalid pool index %u for a %s: the pool holds only %u.",
                                              unsigned(Index), KindName, unsigned(Table.Size())));

            if (Index == Table.Size())
            {
                T Value = ReadPlain(InFile);
                if (!InFile) throw LoadErrorT(std::string("The world file ends inside a pooled ") + KindName + ".");
                Table.PushBack(Value);
            }
            return Table[Index];
        }

        // Writes the index of Value, and the value itself when it is new to Indices.
        template<class KeyT, class MapT, class WritePlainT>
        void WritePooled(std::ostream& OutFile, MapT& Indices, const KeyT& Value, WritePlainT WritePlain)
        {
            const auto It = Indices.find(Value);
            if (It != Indices.end())
            {
                WriteUInt32(OutFile, It->second);
                return;
            }

            const uint32_t Index = uint32_t(Indices.size());
            WriteUInt32(OutFile, Index);
            Indices.emplace(Value, Index);
            WritePlain(OutFile, Value);
        }
    }

    std::string SerializationPoolT::ReadString(std::istream& InFile)
    {
        // A string that runs to the end of the stream has lost its NUL: the stream is then at
        // its end, which ReadPooled reports.
        const auto ReadTerminated = [](std::istream& In)
        {
            std::string Str = ReadCString(In);
            if (In.eof()) In.setstate(std::ios::failbit);
            return Str;
        };
        return ReadPooled(InFile, Strings, ReadTerminated, "string");
    }

    Vector3T<double> SerializationPoolT::ReadVector3d(std::istream& InFile)
    {
        return ReadPooled(InFile, Vectors3d, ReadRawVector3d, "vector of doubles");
    }

    Vector3T<float> SerializationPoolT::ReadVector3f(std::istream& InFile)
    {
        return ReadPooled(InFile, Vectors3f, ReadRawVector3f, "vector of floats");
    }

    void SerializationPoolT::WriteString(std::ostream& OutFile, const std::string& Str)
    {
        // Keyed by what the stream can hold, so that "a" and "a\0b" share their entry as they
        // share their bytes, and reader and writer stay in step.
        const std::string Stored = Str.substr(0, Str.find('\0'));
        WritePooled(OutFile, StringIndices, Stored, WriteCString);
    }

    void SerializationPoolT::WriteVector3d(std::ostream& OutFile, const Vector3T<double>& V)
    {
        WritePooled(OutFile, Vector3dIndices, V, WriteRawVector3d);
    }

    void SerializationPoolT::WriteVector3f(std::ostream& OutFile, const Vector3T<float>& V)
    {
        WritePooled(OutFile, Vector3fIndices, V, WriteRawVector3f);
    }
}
