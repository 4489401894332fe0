// Flag and option bits of the objects in the level model.
#include "level/levelmodel.h"
#include "objects/typetables.h"

bool IsLineDefFlagSet(int16_t lineDef, int n) {
    if (lineDef < 0 || lineDef >= LineDefCount)
        return false;
    return IsFlagBitSet(LineDefArray[lineDef].flags, n);
}

bool IsThingOptionSet(int16_t thing, int n) {
    if (thing < 0 || thing >= ThingCount)
        return false;
    return IsFlagBitSet(ThingArray[thing].flags, n);
}
