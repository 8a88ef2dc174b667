#ifndef ZN_MODELS_TESTS_MODEL_FILES_HPP
#define ZN_MODELS_TESTS_MODEL_FILES_HPP

#include "Core/Testing/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// A fresh directory for the model files that a test writes itself.
class ModelFilesTest : public testing::Test
{
protected:
    // Writes Text to RelName below the directory and returns the full name.
    std::string Write(const std::string& RelName, const std::string& Text)
    {
        const std::filesystem::path Path = Temp.Path() / RelName;
        std::filesystem::create_directories(Path.parent_path());
        std::ofstream(Path, std::ios::binary) << Text;
        return Path.string();
    }

    std::string Name(const std::string& RelName) const { return Temp / RelName; }

    zn::TempDirT Temp{"zn_models"};
};

#endif
