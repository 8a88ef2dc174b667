#include "Models/ModelPool.hpp"

#include "Models/ModelDummy.hpp"
#include "Models/ModelLoaders.hpp"

#include <algorithm>

namespace
{
    // Trivially destructible, so it can still be read by the statics that are destroyed after
    // the pool.
    bool PoolDestroyed = false;

    // Static initialisation makes the pool, so it exists before main and goes late at the end.
    [[maybe_unused]] const ModelPoolT& PoolAtStartUp = ModelPoolT::Get();
}

ModelPoolT& ModelPoolT::Get()
{
    // Destroyed at exit, and with the module when a module that holds a copy of it is unloaded:
    // a pool that outlived the module's memory would be lost with everything it holds.
    static ModelPoolT Pool;
    return Pool;
}

bool ModelPoolT::IsDestroyed()
{
    return PoolDestroyed;
}

ModelPoolT::ModelPoolT()
{
    Models.push_back(std::make_unique<ModelDummyT>("dummy"));
    RefCounts.push_back(1);   // the pool's own reference, released with the pool
}

ModelPoolT::~ModelPoolT()
{
    // Whatever proxies still hold goes now, newest first. A model's own proxies (level-of-detail
    // members) still release into the pool while it is taken apart; proxies that outlive the pool
    // (in statics destroyed later) release nothing.
    for (unsigned long i = Models.size(); i-- > 0;)
        const std::unique_ptr<ModelT> Doomed = std::move(Models[i]);

    PoolDestroyed = true;
}

unsigned long ModelPoolT::Acquire(const std::string& RequestedName)
{
    // Names from world files and scripts may use Windows separators: the model answers to the
    // name with slashes, so that both spellings share it and its file can be opened.
    std::string FileName = RequestedName;
    std::replace(FileName.begin(), FileName.end(), '\\', '/');

    for (unsigned long i = 0; i < Models.size(); i++)
        if (Models[i] && Models[i]->GetFileName() == FileName)
        {
            RefCounts[i]++;
            return i;
        }

    std::unique_ptr<ModelT> Model;
    try
    {
        Model = zn::Models::LoadModelFile(FileName);
    }
    catch (const ModelT::LoadError&)
    {
        Model = std::make_unique<ModelDummyT>(FileName);
    }

    // Only now: a loader that made proxies of its own (level-of-detail members) has placed them.
    return Place(std::move(Model));
}

unsigned long ModelPoolT::Place(std::unique_ptr<ModelT> Model)
{
    for (unsigned long i = 0; i < Models.size(); i++)
        if (!Models[i])
        {
            Models[i]    = std::move(Model);
            RefCounts[i] = 1;
            return i;
        }

    RefCounts.reserve(RefCounts.size() + 1);   // so that neither push_back below can fail alone
    Models.push_back(std::move(Model));
    RefCounts.push_back(1);
    return Models.size() - 1;
}

void ModelPoolT::AddRef(unsigned long Index)
{
    RefCounts[Index]++;
}

void ModelPoolT::Release(unsigned long Index)
{
    if (--RefCounts[Index] > 0) return;

    // Out of the slot first: deleting a model may release the proxies it holds.
    const std::unique_ptr<ModelT> Doomed = std::move(Models[Index]);
}
