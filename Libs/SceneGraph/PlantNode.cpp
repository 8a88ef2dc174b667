/*
 * Reads, writes and draws a tree that is stored only as the name of its description and a seed,
 * with its placement. Read takes the fields in the order in which Serialize writes them, after the
 * type string that the dispatch has consumed, and grows the tree through the constructor. Drawing
 * places that tree by Position and Angles.
 */
#include "PlantNode.hpp"

#include "LoadError.hpp"
#include "NodePlacement.hpp"
#include "SerializationPool.hpp"
#include "Stream.hpp"

#include "MaterialSystem/Renderer.hpp"
#include "Plants/PlantDescriptionManager.hpp"

#include <cstdio>
#include <memory>

namespace zn::SceneGraph
{
    namespace
    {
        // Trees are grown in metres; the world is in millimetres.
        constexpr float TreeScale = 1000.0f;
    }

    // Members are initialised in the order of their declaration in the class, where Tree stands
    // before BB, so the tree is grown before its box is copied.
    PlantNodeT::PlantNodeT(PlantDescriptionManagerT& PDM, const std::string& DescrFileName_, uint32_t RandomSeed_)
        : Tree(PDM.GetPlantDescription(DescrFileName_), RandomSeed_), RandomSeed(RandomSeed_), DescrFileName(DescrFileName_),
          BB(Tree.BB)
    {
    }

    PlantNodeT* PlantNodeT::Read(const NodeReadContextT& Context)
    {
        std::istream&       InFile = Context.InFile;
        SerializationPoolT& Pool   = Context.Pool;

        if (!Context.PDM)
        {
            std::printf("A plant node cannot be read without the plant description manager.\n");
            return nullptr;
        }

        // The name and the angles go through the pool, the seed and the position do not; a change
        // here must be matched in Serialize.
        const std::string DescrFileName = Pool.ReadString(InFile);
        const uint32_t    RandomSeed    = ReadUInt32(InFile);
        const auto        Position      = ReadRawVector3d(InFile);
        const auto        Angles        = Pool.ReadVector3f(InFile);

        // A record that ends early grows no tree.
        if (!InFile) throw LoadErrorT("The world file ends inside a plant record.");

        auto Node = std::make_unique<PlantNodeT>(*Context.PDM, DescrFileName, RandomSeed);
        Node->Position = Position;
        Node->Angles   = Angles;
        return Node.release();
    }

    void PlantNodeT::Serialize(std::ostream& OutFile, SerializationPoolT& Pool) const
    {
        WriteCString(OutFile, "Plant");

        Pool.WriteString(OutFile, DescrFileName);
        WriteUInt32(OutFile, RandomSeed);
        WriteRawVector3d(OutFile, Position);
        Pool.WriteVector3f(OutFile, Angles);
    }

    void PlantNodeT::DrawTranslucentPass(const Vector3T<double>& /*ViewerPos*/) const
    {
        MatSys::RendererI* const Renderer = MatSys::Renderer;
        if (!Renderer) return;

        // The doubles of the position narrow to float only here.
        PushPlacement(*Renderer, Vector3T<float>(Position), Angles, TreeScale);
        Tree.Draw();
        Renderer->PopMatrix(MatSys::RendererI::ModelToWorld);
    }
}
