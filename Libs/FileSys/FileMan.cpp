/*
 * Defines the global file manager pointer, null until something assigns it.
 */
#include "FileMan.hpp"

zn::FileSys::FileManI* zn::FileSys::FileManager = nullptr;
