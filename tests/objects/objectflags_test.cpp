/*
 * Checks that the flag queries for LineDefs and Things count bits from 1, and answer false for bit
 * 0 and for object numbers outside the level.
 */
#include "objects/typetables.h"

#include <gtest/gtest.h>

#include "level/levelmodel.h"

namespace {

TEST(ObjectFlags, BitsOfTheNumberedObject) {
    Thing things[2] = {{0, 0, 0, 1, 0x0007}, {0, 0, 90, 66, 0x0018}};
    // 0x0005 sets bits 1 and 3; 0x0100 is bit 9, beyond the low byte.
    LineDef lineDefs[2] = {{0, 1, 0x0005, 0, 0, 0, -1}, {1, 2, 0x0100, 0, 0, 1, 2}};
    // The arrays below live on the stack, so the global pointers and counts must be restored
    // before returning or they would dangle.
    Thing *const savedThings = ThingArray;
    const int16_t savedThingCount = ThingCount;
    LineDef *const savedLineDefs = LineDefArray;
    const int16_t savedLineDefCount = LineDefCount;
    ThingArray = things;
    ThingCount = 2;
    LineDefArray = lineDefs;
    LineDefCount = 2;

    const struct {
        bool (*isSet)(int16_t, int);
        int16_t object;
        int n;
        bool set;
    } cases[] = {
        {IsLineDefFlagSet, 0, 1, true},
        {IsLineDefFlagSet, 0, 2, false},
        {IsLineDefFlagSet, 0, 3, true},
        {IsLineDefFlagSet, 1, 9, true},
        {IsLineDefFlagSet, 1, 1, false},
        {IsLineDefFlagSet, 0, 0, false},
        {IsThingOptionSet, 0, 1, true},
        {IsThingOptionSet, 0, 3, true},
        {IsThingOptionSet, 0, 4, false},
        {IsThingOptionSet, 1, 4, true},
        {IsThingOptionSet, 1, 5, true},
        {IsThingOptionSet, 1, 1, false},
        // numbers outside the level read nothing
        {IsLineDefFlagSet, -1, 1, false},
        {IsLineDefFlagSet, 2, 9, false},
        {IsThingOptionSet, -1, 1, false},
        {IsThingOptionSet, 2, 4, false},
        {IsThingOptionSet, 32767, 1, false},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so the restoring below still runs.
    for (const auto &c : cases)
        EXPECT_EQ(c.isSet(c.object, c.n), c.set) << c.object << " bit " << c.n;

    ThingArray = savedThings;
    ThingCount = savedThingCount;
    LineDefArray = savedLineDefs;
    LineDefCount = savedLineDefCount;
}

} // namespace
