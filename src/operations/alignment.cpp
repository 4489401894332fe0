/*
 * Rewrites SideDef texture offsets and Sector heights in the shared level arrays, taking both the
 * targets and their order from a selection list. The two alignment routines use up the caller's
 * list entry by entry, while the height routines only walk theirs. X alignment filters the list
 * through KeepChosenSide before each step and carries a running offset from LineDef to LineDef. Y
 * alignment compares each SideDef's top height with that of the head.
 */
#include "operations/alignment.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "level/levelmodel.h"
#include "operations/geometryutil.h"
#include "operations/operationdialogs.h"

namespace {

constexpr int kYOffsetPeriod = 128;

// Takes the head entry off the list; its number.
int PopHead(ObjectSelection *list) {
    // The list must not be empty. The entry is unlinked before ClearSelection gets it, so that the
    // rest of the list survives.
    SelectionEntry *head = *list;
    int n = head->objnum;
    *list = head->next;
    head->next = nullptr;
    ClearSelection(&head);
    return n;
}

// The first LineDef holding SideDef s on either side, -1 for none.
int FirstLineDefHolding(int s) {
    // A negative s would match a LineDef whose side is missing, so callers rule that out first.
    for (int i = 0; i < LineDefCount; i++)
        if (LineDefArray[i].sideDef1 == s || LineDefArray[i].sideDef2 == s)
            return i;
    return -1;
}

// Drops head entries that are not SideDefs on the chosen side of the first
// LineDef holding them (SideDefs that no LineDef holds go too). False when
// the list ran empty.
bool KeepChosenSide(ObjectSelection *list, bool firstSide) {
    // On success the accepted entry is still the head, and the caller has to read it and pop it.
    while (*list) {
        int s = (*list)->objnum;
        int l = s >= 0 && s < SideDefCount ? FirstLineDefHolding(s) : -1;
        if (l >= 0 && (firstSide ? LineDefArray[l].sideDef1 : LineDefArray[l].sideDef2) == s)
            return true;
        PopHead(list);
    }
    return false;
}

const std::vector<std::string> kAlignXMenu = {
    " SideDef 1,  Check for identical textures.     ",
    " SideDef 1,  As above, but with inital offset. ",
    " SideDef 1,  No texture checking.              ",
    " SideDef 1,  As above, but with inital offset. ",
    " SideDef 2,  Check for identical textures.     ",
    " SideDef 2,  As above, but with inital offset. ",
    " SideDef 2,  No texture checking.              ",
    " SideDef 2,  As above, but with inital offset. ",
};

// Entry k of n gets first + (end - first) * k / (n - 1): four Sectors from 0 to 100 become 0, 33,
// 66 and 100. Both end heights are read before anything is written.
void SpreadHeights(ObjectSelection list, bool floors) {
    int n = SelectionLength(list);
    // One Sector has nowhere to spread to (and n - 1 would be 0).
    if (n < 2)
        return;
    auto heightOf = [floors](int s) -> int {
        if (s < 0 || s >= SectorCount)
            return 0;
        return floors ? SectorArray[s].floorHeight : SectorArray[s].ceilingHeight;
    };
    SelectionEntry *last = list;
    while (last->next)
        last = last->next;
    int64_t first = heightOf(list->objnum);
    int64_t end = heightOf(last->objnum);
    int k = 0;
    for (SelectionEntry *e = list; e; e = e->next, k++) {
        int s = e->objnum;
        // An invalid entry is skipped but still counts as a step, because k advances in the loop
        // header.
        if (s < 0 || s >= SectorCount)
            continue;
        int16_t h = static_cast<int16_t>(first + (end - first) * k / (n - 1));
        if (floors)
            SectorArray[s].floorHeight = h;
        else
            SectorArray[s].ceilingHeight = h;
    }
    LevelChanged = true;
}

} // namespace

int SideDefTopHeight(int s) {
    int e = SectorOfSide(s);
    if (e < 0)
        return 0;
    int l = FirstLineDefHolding(s);
    if (l >= 0) {
        const LineDef &ld = LineDefArray[l];
        // With heights 0 to 128 here, a ceiling of 96 across the LineDef gives 96, but one of 0 or
        // 128 leaves 128.
        int other = ld.sideDef1 == s ? ld.sideDef2 : ld.sideDef1;
        int f = SectorOfSide(other);
        if (f >= 0 && SectorArray[f].ceilingHeight > SectorArray[e].floorHeight &&
            SectorArray[f].ceilingHeight < SectorArray[e].ceilingHeight)
            e = f;
    }
    return SectorArray[e].ceilingHeight;
}

void AlignYOffsets(ObjectSelection *list) {
    if (!*list)
        return;
    int head = PopHead(list);
    int reference = SideDefTopHeight(head);
    if (head >= 0 && head < SideDefCount)
        SideDefArray[head].yOffset = 0;
    while (*list) {
        // Reference 200 against a top height of 40 gives 160 % 128 = 32; the two swapped give -32.
        int s = PopHead(list);
        if (s < 0 || s >= SideDefCount)
            continue;
        // The remainder keeps the sign of the difference.
        SideDefArray[s].yOffset =
            static_cast<int16_t>((reference - SideDefTopHeight(s)) % kYOffsetPeriod);
    }
    LevelChanged = true;
}

void AlignXOffsets(ObjectSelection *list) {
    if (!*list)
        return;
    int choice = OperationDialogs.alignMenu("Aligning textures 'X' menu:", kAlignXMenu);
    if (choice < 1 || choice > 8) {
        ClearSelection(list);
        return;
    }
    // Choices 1 to 4 are the first side, and even choices ask for an initial offset, so the order
    // of kAlignXMenu must match these tests.
    bool firstSide = choice <= 4;
    bool checking = choice == 1 || choice == 2 || choice == 5 || choice == 6;
    bool askOffset = choice % 2 == 0;
    // When this fails the list is already empty, so nothing is left to clear.
    if (!KeepChosenSide(list, firstSide))
        return;
    int head = (*list)->objnum;
    char reference[8];
    std::memcpy(reference, SideDefArray[head].normalTexture, 8);
    if (TextureIsEmpty(reference)) {
        TellUser("", "No texture for SideDef %d.", head);
        ClearSelection(list);
        return;
    }
    // A texture name may fill all 8 bytes without a terminator; the ninth byte supplies it.
    char name[9] = {};
    std::memcpy(name, reference, 8);
    int width = OperationDialogs.textureWidth(name);
    // A texture without a width (unknown, or a width of 0) keeps offsets at
    // 0 rather than dividing by it.
    if (width <= 0)
        width = -1;
    int16_t initial = 0;
    if (askOffset && !OperationDialogs.initialOffset(&initial, width)) {
        ClearSelection(list);
        return;
    }
    int prev = -1;
    int32_t run = 0;
    while (KeepChosenSide(list, firstSide)) {
        int s = (*list)->objnum;
        if (checking && std::memcmp(SideDefArray[s].normalTexture, reference, 8) != 0) {
            TellUser("", "No texture for SideDef %d.", s);
            ClearSelection(list);
            return;
        }
        int l = FirstLineDefHolding(s);
        const LineDef &ld = LineDefArray[l];
        // Contiguous means starting at the vertex where the previous LineDef ended, so direction
        // matters as well as touching.
        if (prev != -1 && ld.startVertex != prev) {
            TellUser("the previous Linedef, Please Reselect", "LineDef %d is not contiguous with",
                     l);
            ClearSelection(list);
            return;
        }
        if (prev == -1)
            run = initial;
        SideDefArray[s].xOffset = static_cast<int16_t>(run);
        // Offsets written before a later refusal stay: the level has changed.
        LevelChanged = true;
        const Vertex &start = VertexArray[ld.startVertex];
        const Vertex &end = VertexArray[ld.endVertex];
        prev = ld.endVertex;
        // With width 64 and two LineDefs of length 100, starting from 0, the offsets run 0, 36, 8.
        run = (run + RoundedDistance(end.x - start.x, end.y - start.y)) % width;
        PopHead(list);
    }
    LevelChanged = true;
}

void SpreadFloorHeights(ObjectSelection list) { SpreadHeights(list, true); }

void SpreadCeilingHeights(ObjectSelection list) { SpreadHeights(list, false); }
