#ifndef ZN_MODELS_MODEL_LWO_HPP
#define ZN_MODELS_MODEL_LWO_HPP

#include "Models/ModelMd5.hpp"

struct LwoLayerT;
struct LwoPolVertT;

// A LightWave object as an md5 model of one joint: one mesh per surface of each layer, made of
// the fan triangles of its "FACE" polygons, with the object's vertex normals and a tangent space
// computed once when it loads. It has no sequences and draws its bind pose. Every index taken
// from the object is checked before the md5 data is prepared.
class ModelLwoT : public ModelMd5T
{
public:
    // Throws ModelT::LoadError when the object cannot be read or has no "FACE" polygon.
    explicit ModelLwoT(const std::string& FileName_);

private:
    // The texture coordinates (u, v as in the file) of corner CornerNr of polygon PolyNr.
    void GetTexCoords(const LwoLayerT& Layer, int PolyNr, const LwoPolVertT& Corner, int CornerNr, float& u, float& v) const;

    void AddLayer(const LwoLayerT& Layer);
};

#endif
