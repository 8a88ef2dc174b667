#ifndef ZN_CLIENT_GRAPHS_HPP
#define ZN_CLIENT_GRAPHS_HPP

#include "MaterialSystem/Mesh.hpp"

#include <cstdint>

namespace MatSys { class RenderMaterialT; }

namespace zn
{
    // The frame rates, headings and positions of the last 512 frames (frame N at N AND 511), drawn
    // as a strip of 512 columns centred at the bottom of the window, the newest at the right: one
    // pixel of height is one frame per second, or one unit of a 9-bit sample. It owns its render
    // material and keeps its two meshes from call to call.
    class GraphsT
    {
    public:
        static constexpr uint32_t NrOfSamples = 512;

        GraphsT();
        ~GraphsT();

        GraphsT(const GraphsT&) = delete;
        GraphsT& operator=(const GraphsT&) = delete;

        void ClearSample(uint32_t FrameNr);
        void Draw(uint32_t FrameNr);

        // The 9-bit sample of a position coordinate (a twentieth of it, truncated, AND 511). What
        // the server sent may be huge, infinite or NaN: such values give 0 rather than becoming
        // integers they do not fit.
        static uint16_t PositionSample(double Coordinate);

        float    FPS[NrOfSamples]     = {};
        uint16_t Heading[NrOfSamples] = {};
        uint16_t PosY[NrOfSamples]    = {};
        uint16_t PosZ[NrOfSamples]    = {};

    private:
        MatSys::RenderMaterialT* RenderMat;
        MatSys::MeshT            Lines{ MatSys::MeshT::Lines };
        MatSys::MeshT            Points{ MatSys::MeshT::Points };
    };
}

#endif
