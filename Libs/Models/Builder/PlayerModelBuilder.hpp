#ifndef ZN_MODELS_BUILDER_PLAYER_MODEL_BUILDER_HPP
#define ZN_MODELS_BUILDER_PLAYER_MODEL_BUILDER_HPP

#include "Core/Bitmap/Bitmap.hpp"

#include <string>

// The game's own player model "Trooper", made here rather than by an outside modelling tool: a
// studio model of two boxes (a body and a head) on one bone with an "idle" sequence (0) and a
// "walk" sequence (1) that rocks it from side to side, in model
// units of 25.4 world units, around the player's eyes as the origin. Its one texture is the
// material "Models/Players/Trooper/Trooper"; the skin is a small image of its own.
namespace zn::ModelBuilder
{
    std::string BuildTrooperModel();   // the bytes of "Trooper.mdl"
    BitmapT     BuildTrooperSkin();    // 64 x 64 pixels
}

#endif
