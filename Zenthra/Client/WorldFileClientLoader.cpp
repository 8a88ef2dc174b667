/*
 * Wraps a loaded world file in the interface through which the client queries and draws a world.
 * LoadWorld builds the ZenthraWorldT, passing the progress callback on to it, and moves it into a
 * FileClientGameWorldT, which owns it from then on. The draw passes are forwarded to the world's
 * BSP tree.
 */
#include "WorldFileClientLoader.hpp"

#include "Both/ZenthraWorld.hpp"
#include "SceneGraph/BspTreeNode.hpp"

namespace
{
    // The game world of a world file as the client sees it: its entities, its collision model and
    // the passes of its BSP tree.
    class FileClientGameWorldT final : public zn::ClientGameWorldI
    {
    public:
        explicit FileClientGameWorldT(std::unique_ptr<zn::ZenthraWorldT> World_) : World(std::move(World_)) {}

        zn::EntityManagerT&                 GetEntityManager() override { return World->GetEntityManager(); }
        const zn::ClipSys::CollisionModelT* GetCollisionModel() const override { return World->GetCollisionModel(); }

        void InitDrawing() override
        {
            World->GetWorld().BspTree->InitDrawing();

            const ArrayT<::MapEntityT*>& Entities = World->GetMapEntities();
            // Map entities may have a BSP tree of their own or none, hence the null check. The
            // draw passes below go through Tree() and so reach only the world's tree.
            for (unsigned long i = 0; i < Entities.Size(); i++)
                if (Entities[i]->BspTree) Entities[i]->BspTree->InitDrawing();
        }

        void DrawAmbientPass(const Vector3T<double>& ViewerPos) const override { Tree().DrawAmbientPass(ViewerPos); }
        void DrawShadowVolumes(const Vector3T<double>& LightPos, float LightRadius) const override
        {
            Tree().DrawShadowVolumes(LightPos, LightRadius);
        }
        void DrawLightPass(const Vector3T<double>& ViewerPos, const Vector3T<double>& LightPos) const override
        {
            Tree().DrawLightPass(ViewerPos, LightPos);
        }
        void DrawTranslucentPass(const Vector3T<double>& ViewerPos) const override { Tree().DrawTranslucentPass(ViewerPos); }

    private:
        const zn::SceneGraph::BspTreeNodeT& Tree() const { return World->GetBspTree(); }

        // The sole owner: what the getters above hand out must not be used after this object is
        // gone.
        std::unique_ptr<zn::ZenthraWorldT> World;
    };
}

std::unique_ptr<zn::ClientGameWorldI> zn::WorldFileClientLoaderT::LoadWorld(const std::string& FileName, ProgressFuncT Progress)
{
    try
    {
        return std::make_unique<FileClientGameWorldT>(std::make_unique<ZenthraWorldT>(FileName.c_str(), true, Progress));
    }
    catch (const WorldT::LoadErrorT& E)
    {
        // Callers know only the loader interface's error type, so the world's error is rethrown as
        // that, with its text. Other exceptions pass through unchanged.
        throw LoadErrorT(E.what());
    }
}
