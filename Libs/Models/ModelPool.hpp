#ifndef ZN_MODELS_MODEL_POOL_HPP
#define ZN_MODELS_MODEL_POOL_HPP

#include <memory>
#include <string>
#include <vector>

class ModelT;

// Loads each model file once and shares it between all proxies that name it, counting their
// references; a model is deleted when its count drops to 0 and its slot is reused. Slot 0 holds
// the pool's own dummy "dummy", whose reference the pool keeps while it lives. The one instance
// (one per program and per loaded module) is made before main and destroyed at exit or when its
// module is unloaded, with every model it still holds; proxies in static objects destroyed after
// it release nothing then, so statics can go in any order. Single-threaded; ModelProxyT is its
// only user besides tests.
class ModelPoolT
{
public:
    static ModelPoolT& Get();
    static bool IsDestroyed();   // true once the pool has gone at exit or unloading: Get() is no longer valid

    // The slot of the model that answers to FileName (with every backslash taken as a slash),
    // loaded now if no slot has it, with its count raised by one. A file that cannot be loaded
    // becomes a dummy under that name; only exceptions other than ModelT::LoadError leave, and
    // then nothing is placed.
    unsigned long Acquire(const std::string& FileName);

    void AddRef(unsigned long Index);
    void Release(unsigned long Index);   // deletes the model when the count reaches 0

    ModelT*       GetModel(unsigned long Index) const { return Models[Index].get(); }
    unsigned long GetRefCount(unsigned long Index) const { return RefCounts[Index]; }
    unsigned long GetNrOfSlots() const { return Models.size(); }

    ModelPoolT(const ModelPoolT&) = delete;
    ModelPoolT& operator=(const ModelPoolT&) = delete;

private:
    ModelPoolT();
    ~ModelPoolT();

    unsigned long Place(std::unique_ptr<ModelT> Model);

    std::vector<std::unique_ptr<ModelT>> Models;      // NULL marks a free slot
    std::vector<unsigned long>           RefCounts;   // 0 exactly for the free slots
};

#endif
