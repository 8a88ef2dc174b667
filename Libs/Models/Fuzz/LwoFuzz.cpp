// Feeds arbitrary bytes to the LightWave object reader as a whole file. An object that loads is
// walked through every reference the reader made, so that each index it let through is used.
#include "Models/LightWave/LwoObject.hpp"

#include <cstdint>
#include <cstddef>

namespace
{
    volatile float Sink;

    void Walk(const LwoObjectT& Obj)
    {
        float Sum = 0.0f;
        for (const auto& Layer : Obj.Layers)
        {
            for (const LwoPolygonT& Pol : Layer->Polygons)
            {
                if (Pol.Surface) Sum += Pol.Surface->Smooth;
                for (const LwoPolVertT& Vert : Pol.Vertices)
                {
                    Sum += Layer->Points[Vert.Index].Pos[0] + Vert.Normal[0];
                    for (const LwoVMapRefT& Ref : Vert.VMaps)
                        if (Ref.VMap->Dim > 0) Sum += Ref.VMap->Value(Ref.Index)[0];
                }
            }
            for (const LwoPointT& Point : Layer->Points)
            {
                for (const int Pol : Point.Pols) Sum += float(Layer->Polygons[Pol].Vertices.size());
                for (const LwoVMapRefT& Ref : Point.VMaps)
                    if (Ref.VMap->Dim > 0) Sum += Ref.VMap->Value(Ref.Index)[Ref.VMap->Dim - 1];
            }
        }
        Sink = Sum;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const LwoObjectPtrT Obj(LoadLwoObjectFromMemory(Data, Size, nullptr, nullptr));
    if (Obj) Walk(*Obj);
    return 0;
}
