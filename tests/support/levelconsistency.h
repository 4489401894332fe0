// A walk over the level model that checks every reference: counts within
// capacities, and LineDef Vertices and SideDefs and SideDef Sectors by the
// level model's own FindBrokenReferences. Reusable by any test that changes
// the model.
#pragma once

#include <string>

#include <gtest/gtest.h>

// A description of the faults found (at most a few), empty when none.
std::string FindLevelFaults();

// For EXPECT_TRUE / ASSERT_TRUE: success, or the faults as the message.
::testing::AssertionResult LevelIsConsistent();
