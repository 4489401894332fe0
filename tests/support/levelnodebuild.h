// The level model saved as a one-level PWAD in a directory and built by
// mavobsp as a user runs it; the build must succeed and its output pass
// the BSP check. For any test that edits a level.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

// Success, or the node builder's console or the BSP check's problems.
::testing::AssertionResult LevelModelBuildsWithMavobsp(const std::filesystem::path &dir);
