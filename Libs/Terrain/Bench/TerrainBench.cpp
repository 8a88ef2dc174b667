// Speed of the view-dependent strip of a 1025 x 1025 terrain as the viewer moves over it, beside
// emitting the full grid as one strip per update.
#include "Core/Bench/RatioReporter.hpp"
#include "Terrain/Terrain.hpp"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
    constexpr unsigned long Side  = 1025;
    constexpr float         Width = 16384.0f;   // 16 units a cell
    std::unique_ptr<TerrainT> Hills;

    // The view factors of the engine from Viewer, the frustum planes far away: the whole terrain
    // is refined around the viewer.
    TerrainT::ViewInfoT ViewFrom(const Vector3T<float>& Viewer, float Nu = 175.88f)
    {
        TerrainT::ViewInfoT View{};
        View.cull   = true;
        View.nu     = Nu;
        View.nu_min = View.nu * 2 / 3;
        View.nu_max = View.nu;
        View.viewer = Viewer;
        for (Plane3T<float>& P : View.planes) P = Plane3T<float>(Vector3T<float>(0, 0, 1), 1e9f);
        return View;
    }

    // Nu scales the detail: the engine's value, and one that refines nearly the whole grid.
    void Strip(benchmark::State& State, float Nu)
    {
        float x = 2000;
        for (auto _ : State)
        {
            x = x > 14000 ? 2000 : x + 20;
            benchmark::DoNotOptimize(Hills->ComputeStrip(ViewFrom(Vector3T<float>(x, 8000, 2500), Nu)).Size());
        }
    }

    // Every row pair of the grid as a strip, joined by repeated vertices.
    void FullGrid(benchmark::State& State)
    {
        static ArrayT<Vector3T<float>> Out;
        const BoundingBox3T<float>& Box  = Hills->GetBox();
        const float                 Step = (Box.Max.x - Box.Min.x) / float(Side - 1);
        for (auto _ : State)
        {
            Out.Overwrite();
            for (unsigned long r = 0; r + 1 < Side; r++)
            {
                const float y0 = Box.Min.y + Step * float(r), y1 = y0 + Step;
                for (unsigned long c = 0; c < Side; c++)
                {
                    const float x = Box.Min.x + Step * float(c);
                    Out.PushBack(Vector3T<float>(x, y0, Hills->GetVertex(c, r).z));
                    Out.PushBack(Vector3T<float>(x, y1, Hills->GetVertex(c, r + 1).z));
                }
                Out.PushBack(Out[Out.Size() - 1]);
            }
            benchmark::DoNotOptimize(Out.Size());
        }
    }
}

BENCHMARK_CAPTURE(Strip, Engine, 175.88f)->Name("TerrainStripUpdate1025/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(FullGrid)->Name("TerrainStripUpdate1025/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Strip, Dense, 20000.0f)->Name("TerrainStripUpdateDense1025/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(FullGrid)->Name("TerrainStripUpdateDense1025/reference")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::vector<unsigned short> Heights(Side * Side);
    for (unsigned long r = 0; r < Side; r++)
        for (unsigned long c = 0; c < Side; c++)
        {
            const double u = double(c) / (Side - 1), v = double(r) / (Side - 1);
            const double h = 0.5 + 0.25 * std::sin(11 * u + 3 * v) + 0.2 * std::cos(17 * v - 5 * u) + 0.05 * std::sin(61 * u * v);
            Heights[c + r * Side] = (unsigned short)(std::fmin(std::fmax(h, 0.0), 1.0) * 65535);
        }
    Hills = std::make_unique<TerrainT>(Heights.data(), Side, BoundingBox3T<float>(Vector3T<float>(0, 0, 0), Vector3T<float>(Width, Width, 2000)));
    std::printf("strip: %lu vertices, dense %lu\n", Hills->ComputeStrip(ViewFrom(Vector3T<float>(8000, 8000, 2500))).Size(),
                Hills->ComputeStrip(ViewFrom(Vector3T<float>(8000, 8000, 2500), 20000.0f)).Size());
    const int Result = zn::Bench::RunAll(argc, argv);
    Hills.reset();
    return Result;
}
