/*
 * Gives the header's extern game pointer its one definition.
 */
#include "Both/GameSys/Game.hpp"

// Constant initialization makes it null before any static constructor runs.
zn::GameSys::GameI* zn::GameSys::Game = nullptr;
