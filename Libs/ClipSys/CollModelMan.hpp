#ifndef ZN_CLIPSYS_COLL_MODEL_MAN_HPP
#define ZN_CLIPSYS_COLL_MODEL_MAN_HPP

#include "Core/Math3D/BoundingBox3.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <string>

class MaterialT;

namespace zn::ClipSys
{
    class CollisionModelT;

    // The one place where collision models are made, shared and let go of; the game module calls
    // it, so the slot order is fixed. Every model that an AcquireModel returns stays valid until
    // the matching ReleaseModel of the same pointer. Models from map source files are shared by
    // file name, all others never.
    class CollModelManI
    {
    public:
        virtual ~CollModelManI() = default;

        // Registers a model that the caller keeps owning (and deletes after the last release).
        virtual CollisionModelT* AcquireModel(CollisionModelT* Model) = 0;

        // A new model of one box.
        virtual CollisionModelT* AcquireModel(const BoundingBox3T<double>& BB, MaterialT* Material) = 0;

        // A new model of a grid of Width x Height points, row after row.
        virtual CollisionModelT* AcquireModel(uint32_t Width, uint32_t Height, const ArrayT<Vector3T<double>>& Mesh, MaterialT* Material) = 0;

        // The model of the first entity of a map source file (".zmap"); NULL with a console warning
        // when the file cannot be used.
        virtual CollisionModelT* AcquireModel(const std::string& FileName) = 0;

        // The map source file the model came from; empty for every other model.
        virtual const std::string& GetModelFileName(const CollisionModelT* Model) const = 0;

        // NULL and models the manager does not know are ignored.
        virtual void ReleaseModel(const CollisionModelT* Model) = 0;

        virtual uint32_t GetModelCount() const = 0;
    };

    // The process-wide manager (a static object of the collision system).
    extern CollModelManI* CollisionManager;
}

#endif
