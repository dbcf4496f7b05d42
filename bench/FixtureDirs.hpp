#pragma once
// The source and build trees as the test fixture kits expect them (tests/src/load/ModuleFixture.hpp):
// include this before the kits.
#include <filesystem>
#include <string>

static const std::string benchSourceDir = std::filesystem::path(__FILE__).parent_path().parent_path().string();
static const std::string benchBinaryDir = std::filesystem::temp_directory_path().string();
#define LORVANE_SOURCE_DIR benchSourceDir
#define LORVANE_BINARY_DIR benchBinaryDir
