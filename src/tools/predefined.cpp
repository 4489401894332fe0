/*
 * Takes the user from a menu of seven pieces to the built piece. The steps run in a fixed order:
 * choose the item, show the place on the map, snap it, look up the Sector there, check that the
 * piece may stand there, ask for its sizes, and hand everything to the builder. Leaving or failing
 * at a step ends the command before anything is built. Separately, the selection can be moved onto
 * freshly added LineDefs, which also repairs it after the overlap check has removed some of them.
 */
#include "tools/predefined.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/messages.h"
#include "dialogs/boxes.h"
#include "dialogs/inputs.h"
#include "dialogs/menus.h"
#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "mapedit/mapdraw.h"
#include "mapedit/mapview.h"
#include "operations/geometryops.h"
#include "operations/hittests.h"
#include "operations/operationdialogs.h"
#include "operations/selection.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "screen/pointer.h"
#include "screen/repaint.h"
#include "tools/predefinedshapes.h"

namespace {

// The values are the 1-based positions of the lines in kPieceMenu, because the menu's result is
// compared with them directly. Reordering one list means reordering the other.
enum PieceItem {
    kRectangleRoom = 1,
    kRectangleObject,
    kPolygonRoom,
    kPolygonObject,
    kStairsRoom,
    kStairsObject,
    kDoorObject,
};

const std::vector<std::string> kPieceMenu = {
    "Rectangle (Room)", "Rectangle (Object)", "Polygon   (Room)",   "Polygon   (Object)",
    "Stairs    (Room)", "Stairs    (Object)", "Door      (Object)",
};

// The note boxes stack at the map's top left: the first at the corner, the
// next one below it.
int NoteY(int row) { return row * 7 * LineHeight; }

// row counts box places, not lines of text: row 0 starts at the top edge, row 1 seven line heights
// below it.
void Note(int row, const std::vector<TextLine> &lines) {
    NoticeBox(0, NoteY(row), false, nullptr, 0, nullptr, 0, nullptr, lines);
}

// The pointer's map point, snapped to the grid, after the user showed it
// with a click or a key; false when the notice or the wait was left with
// Esc.
bool AskInsertionPoint(int16_t *x, int16_t *y) {
    int answer = NoticeBox(0, 0, true, "Ok!", 1, nullptr, 0, "Insertion Point",
                           {{"Move Cursor to Location"},
                            {"Then click a Mouse button"},
                            {"(or press a key)"},
                            {""},
                            {"Don't make over 16 visible"},
                            {"LineDefs for older DOOM"}});
    // Esc at this first notice ends the command before the wait starts.
    if (answer == kKeyEscape)
        return false;
    int16_t buttons = 0;
    int32_t key = WaitKeyOrClick(&buttons, true);
    // Any key shows the place, but Esc, as everywhere, leaves.
    if (key > 0 && ToKeyCode(uint16_t(key)) == kKeyEscape)
        return false;
    // The pointer is read again after the wait, so the place is where it stands at the click. Map
    // y counts from two character rows below the top of the screen: with a CharHeight of 8, a
    // pointer at screen y 116 gives 100.
    if (MousePresent) {
        int16_t sx, sy;
        GetMouse(&sx, &sy, nullptr);
        MouseMapX = sx;
        MouseMapY = static_cast<int16_t>(sy - 2 * CharHeight);
    }
    *x = PointerMapX();
    *y = PointerMapY();
    // Snapping comes before the caller looks up the Sector, so the inside or outside check applies
    // to the point the piece really starts from, which may lie across a line from the click.
    SnapPoint(x, y);
    return true;
}

void Refuse(const char *text) {
    ErrorBeep();
    OperationDialogs.noticeOk("Error", {text});
}

// Explains the numbers of the "PoolPedLight" field, which are those of InnerObjectKind. It takes
// row 1 because row 0 already holds the note naming the Sector.
void PoolHelp() {
    Note(1, {{"Pool Help"},
             {"0=Plain"},
             {"1=Sunken Pool"},
             {"2=Pedestal"},
             {"3=Light Boxes"},
             {"Depth or Height"}});
}

// Two variables serve both shapes: a is the width or the number of sides, b the length or the
// radius. The fields point at these locals, so the box writes the answers straight into what is
// passed to the builder.
void BuildRectangleOrPolygon(int item, const PredefinedPlace &place) {
    bool polygon = item == kPolygonRoom || item == kPolygonObject;
    bool room = item == kRectangleRoom || item == kPolygonRoom;
    int16_t a = polygon ? 8 : 256, b = 128, kind = kPillar, depth = 24;
    std::vector<NumberField> fields;
    if (polygon)
        fields = {{"Number of Sides", 3, 64, &a}, {"Radius", 8, 2000, &b}};
    else
        fields = {{"Width", 8, 2000, &a}, {"Length", 8, 2000, &b}};
    // A room is not asked for kind and depth; it passes on the starting values, and kPillar means
    // no inner Sector is made.
    if (!room) {
        PoolHelp();
        fields.push_back({"PoolPedLight", 0, 3, &kind});
        fields.push_back({"Depth/Height", -512, 512, &depth});
    }
    if (!InputNumbers(-1, -1, polygon ? "Polygon" : "Rectangle", fields))
        return;
    if (polygon)
        BuildPolygon(place, a, b, room, kind, depth);
    else
        BuildRectangle(place, a, b, room, kind, depth);
}

// Needs place.sector to be a real Sector, for the room variant too: it supplies the starting
// heights, and the lowest step borders on it.
void AskAndBuildStairs(int item, const PredefinedPlace &place) {
    bool room = item == kStairsRoom;
    if (room)
        Note(1, {{"Remember"}, {"Move the stairs outside"}, {"the sector when done."}});
    const Sector &around = SectorArray[place.sector];
    StairsValues v{around.floorHeight, around.ceilingHeight, 6, 16, 128, 32, 0};
    // Stairs as a room keep the Sector's heights: shown, not edited.
    int low = room ? 0 : -1024, high = room ? -1 : 1023;
    // For a room both heights carry the empty range 0 to -1, which no number satisfies; for an
    // object they may be set from -1024 to 1023.
    std::vector<NumberField> fields = {
        {"Floor Height", low, high, &v.floor},  {"Ceiling Height", low, high, &v.ceiling},
        {"Number of Steps", 2, 64, &v.steps},   {"Step Height", 0, 24, &v.stepHeight},
        {"Step Width", 34, 1024, &v.stepWidth}, {"Step Depth", 8, 1024, &v.stepDepth},
        {"Stair Angle", 0, 360, &v.angle},
    };
    // The refusal goes below the box, which is drawn again over its place.
    int rows = 4 + 3 * 7 + (room ? 5 : 7);
    // v keeps what was typed, so after a refusal the user corrects the old numbers. Between floor
    // 0 and ceiling 72, the suggested 6 steps of 16 need 96 and are refused; with ceiling 128 they
    // pass.
    for (;;) {
        if (!InputNumbers(-1, 0, "Stairs", fields))
            return;
        const char *problem = StairsProblem(v);
        if (!problem)
            break;
        ErrorBeep();
        MessageBox(-1, rows * LineHeight + 4, "%s", problem);
    }
    BuildStairs(place, v, room);
}

// The box is turned by the angle before it is made a door; if the turn is refused, the builder
// takes the box away again.
void AskAndBuildDoor(const PredefinedPlace &place) {
    int16_t width = 16, length = 128, angle = 0;
    if (!InputNumbers(
            -1, -1, "Door",
            {{"Width", 8, 256, &width}, {"Length", 8, 1000, &length}, {"Angle", 0, 360, &angle}}))
        return;
    BuildPredefinedDoor(place, width, length, angle);
}

} // namespace

int CreatePredefinedObject(int x, int y) {
    int item = SimpleMenu(x, y, true, 1, "OBJECT", "Create Predefined Object", kPieceMenu);
    // A result outside 1 to 7 means the menu was left, and goes back to the caller unchanged.
    if (item < kRectangleRoom || item > kDoorObject)
        return item;
    RedrawMap = true;
    // The user looks for the place on the whole map: the menu goes first,
    // and the notice before the next boxes.
    PaintMap(false);
    PredefinedPlace place{0, 0, -1};
    // Leaving here gives 0, just as building does: only leaving the menu itself is reported
    // differently.
    if (!AskInsertionPoint(&place.x, &place.y))
        return 0;
    PaintMap(false);
    // Both corners of the box are the same point, so this asks which Sector holds that point; a
    // negative answer means none.
    place.sector = FindObjectInBox(false, kSector, place.x, place.y, place.x, place.y);
    // Only the rectangle and polygon rooms must start outside. Stairs as a room need a Sector
    // around them like the objects do.
    bool outside = item == kRectangleRoom || item == kPolygonRoom;
    if (outside && place.sector >= 0) {
        Refuse("You need to be outside a Sector.");
        return 0;
    }
    if (!outside && place.sector < 0) {
        Refuse("You need to be inside a Sector");
        return 0;
    }
    if (!outside) {
        char line[32];
        std::snprintf(line, sizeof line, "created in Sector %d", place.sector);
        Note(0, {{"Object will be"}, {line}});
    }
    switch (item) {
    case kStairsRoom:
    case kStairsObject: AskAndBuildStairs(item, place); break;
    case kDoorObject: AskAndBuildDoor(place); break;
    default: BuildRectangleOrPolygon(item, place); break;
    }
    return 0;
}

void SelectNewLineDefs(int firstNew) {
    // The old entries are numbers of objects of the previous mode; kept past the switch, they
    // would be taken for LineDefs.
    ClearSelection(&Selection);
    EditMode = kLineDefsMode;
    for (int l = firstNew; l < LineDefCount; l++)
        SelectObject(&Selection, l);
    // Remembered before the overlap check, which can lower LineDefCount.
    int last = LineDefCount - 1;
    ObjectSelection vertices = ConvertSelection(kLineDef, kVertex, Selection);
    VerifyOverlaps(&vertices, true);
    ClearSelection(&vertices);
    // Merging Vertices or superimposed LineDefs removes LineDefs: no entry
    // and no current object may name one past the count.
    for (bool dropped = true; dropped;) {
        dropped = false;
        // Dropping an entry changes the list being walked, so the walk breaks off and starts again
        // from the head until a round finds nothing. If 100 LineDefs shrink to 97, entries 97, 98
        // and 99 go, one a round.
        for (SelectionEntry *e = Selection; e; e = e->next)
            if (e->objnum >= LineDefCount) {
                UnSelectObject(&Selection, e->objnum);
                dropped = true;
                break;
            }
    }
    // When the last new LineDef is past the count, the last remaining one becomes current; with
    // none left this gives -1.
    CurrentObject = static_cast<int16_t>(last < LineDefCount ? last : LineDefCount - 1);
    RedrawMap = true;
    RedrawMenuBar = true;
    RedrawStatusLine = true;
}
