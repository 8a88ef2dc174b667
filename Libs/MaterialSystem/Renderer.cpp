/*
 * Holds the process-wide renderer and texture map manager pointers, initially null.
 */
#include "MaterialSystem/Renderer.hpp"
#include "MaterialSystem/TextureMap.hpp"

MatSys::RendererI*          MatSys::Renderer          = nullptr;
MatSys::TextureMapManagerI* MatSys::TextureMapManager = nullptr;
