#ifndef ZN_CLIPSYS_COLL_MODEL_MAN_IMPL_HPP
#define ZN_CLIPSYS_COLL_MODEL_MAN_IMPL_HPP

#include "CollModelMan.hpp"

#include <memory>
#include <vector>

namespace zn::ClipSys
{
    // Keeps one entry per model with its file name and its count of acquisitions. The manager
    // owns the models it built and deletes each with its last release (or with itself); models
    // registered from outside stay their owners'.
    class CollModelManImplT : public CollModelManI
    {
    public:
        CollModelManImplT() = default;
        CollModelManImplT(const CollModelManImplT&) = delete;
        CollModelManImplT& operator=(const CollModelManImplT&) = delete;
        ~CollModelManImplT() override;

        CollisionModelT* AcquireModel(CollisionModelT* Model) override;
        CollisionModelT* AcquireModel(const BoundingBox3T<double>& BB, MaterialT* Material) override;
        CollisionModelT* AcquireModel(uint32_t Width, uint32_t Height, const ArrayT<Vector3T<double>>& Mesh, MaterialT* Material) override;
        CollisionModelT* AcquireModel(const std::string& FileName) override;
        const std::string& GetModelFileName(const CollisionModelT* Model) const override;
        void     ReleaseModel(const CollisionModelT* Model) override;
        uint32_t GetModelCount() const override { return uint32_t(Entries.size()); }

    private:
        struct ModelEntryT
        {
            CollisionModelT*                 Model = nullptr;
            std::unique_ptr<CollisionModelT> Owned;      // NULL when the model belongs to someone else
            std::string                      FileName;   // the map source file, or empty
            unsigned long                    RefCount = 0;
        };

        CollisionModelT* AddOwned(std::unique_ptr<CollisionModelT> Model, const std::string& FileName);
        CollisionModelT* LoadMapFile(const std::string& FileName);

        // Builds a model with Build and registers it under FileName. A model that cannot be built
        // (impossible geometry, beyond the model's limits, out of memory) gives a warning about
        // Source and NULL: no exception reaches the game code.
        template<class BuildT> CollisionModelT* BuildAndAdd(const std::string& Source, const std::string& FileName, BuildT Build);

        std::vector<ModelEntryT> Entries;   // in registration order, until one is removed
    };
}

#endif
