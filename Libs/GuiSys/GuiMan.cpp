/*
 * Defines the global GUI manager pointer, null until one is assigned.
 */
#include "GuiSys/GuiMan.hpp"

zn::GuiSys::GuiManI* zn::GuiSys::GuiManager = nullptr;
