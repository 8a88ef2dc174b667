/*
 * Prints a line naming the file that the dummy stands for.
 */
#include "Models/ModelDummy.hpp"

#include <cstdio>

void ModelDummyT::Print() const
{
    std::printf("A dummy model. FileName: \"%s\"\n", FileName.c_str());
}
