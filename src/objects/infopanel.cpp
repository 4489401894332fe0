/*
 * Draws the information panel of the selected Thing, LineDef, Vertex or Sector, and answers which
 * object was last shown and which panel rectangle a point falls in. ShowObjectInfo picks the panel
 * by EditMode; that panel first records its rectangles in the shared state, then draws text if
 * InfoObjects is set and pictures if InfoPicture is set. Text is redrawn on each call, but a
 * picture only when its name differs from the remembered one. Code that draws over the pictures
 * must therefore call ForgetInfoPictures before the next ShowObjectInfo. The remaining functions
 * look up lengths, tags and missing textures for the text rows.
 */
#include "objects/infopanel.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "platform/graph.h"
#include "objects/typetables.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/pointer.h"
#include "textures/picture.h"
#include "textures/walltextures.h"
#include "wad/wadformat.h"

namespace {

constexpr int kModeSlots = 4;
// Wall texture previews: 65 pixels square, 70 apart; flat boxes 72 x 86.
constexpr int kWallPreview = 65;
constexpr int kWallPreviewStep = 70;
constexpr int kFlatBoxWidth = 72;
constexpr int kFlatBoxHeight = 86;
// One more than the box width, which leaves a single free pixel column between the floor and
// ceiling boxes.
constexpr int kFlatBoxStep = 73;

// Shared by all the panels. A remembered name holds 8 characters and a terminator, and counts only
// while its known flag is set. shown and rects are indexed by ModeSlot, with -1 in shown for no
// object.
struct PanelState {
    char remembered[kInfoPictureCount][9] = {};
    bool known[kInfoPictureCount] = {};
    int16_t shown[kModeSlots] = {-1, -1, -1, -1};
    PanelRect rects[kModeSlots][2] = {};
};
PanelState state;

// Maps an edit mode to its index in PanelState, or -1 for a mode without a panel. Callers that
// take a mode from outside must test for -1 before indexing.
int ModeSlot(int16_t mode) {
    switch (mode) {
    case kThingsMode: return 0;
    case kLineDefsMode: return 1;
    case kVerticesMode: return 2;
    case kSectorsMode: return 3;
    default: return -1;
    }
}

// Does not check the slot, so mode must be one of the four that ModeSlot knows. A panel with one
// rectangle passes {} for the second, which InfoPanelAt then never reports.
void SetRects(int16_t mode, PanelRect one, PanelRect two) {
    int slot = ModeSlot(mode);
    state.rects[slot][0] = one;
    state.rects[slot][1] = two;
}

// True when the box must show a picture of another name; the name is then
// remembered. While a key waits nothing would be drawn, so the name is not
// taken and the next panel tries again.
bool PictureChanged(int box, const char *name) {
    // This test comes first, so an unchanged picture never polls for a waiting key.
    if (state.known[box] && std::strncmp(state.remembered[box], name, 8) == 0)
        return false;
    if (DrawingInterrupted())
        return false;
    // The name is recorded before anything is drawn, so the caller must draw as soon as it gets
    // true; a skipped picture would stay missing until its name changes or ForgetInfoPictures
    // runs. The limit of 8 matches the comparison above; a longer name is cut the same way on both
    // sides and does not look new on every call.
    std::snprintf(state.remembered[box], sizeof state.remembered[box], "%.8s", name);
    state.known[box] = true;
    return true;
}

int RowHeight() { return CharHeight + 2; }

// The text rows of a raised box, cut at its right edge.
struct TextBox {
    int x, top, right;
};

void BoxText(const TextBox &box, int x, int row, int colour, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
// Rows count from 0 at the top of the box, while x is a screen position, so several texts can
// share a row. A title in HighlightColor gets a blue bar across the whole box, wherever its x is.
void BoxText(const TextBox &box, int x, int row, int colour, const char *format, ...) {
    char text[120];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Counts the whole characters that fit before the 2-pixel border: with right 262, x 6 and
    // CharWidth 8, (262 - 2 - 6) / 8 = 31. An x past the border gives a negative count, which must
    // become 0 before it is used as an index.
    int room = (box.right - 2 - x) / CharWidth;
    if (room < 0)
        room = 0;
    if (int(std::strlen(text)) > room)
        text[room] = 0;
    int y = box.top + 3 + row * RowHeight();
    // The title colour is the menus' highlight, which reads on their blue.
    if (colour == HighlightColor)
        FillBox(int16_t(box.x - CharWidth / 2 + 2), int16_t(y - 1), int16_t(box.right - 2),
                int16_t(y + CharHeight), BLUE);
    UseColor(colour);
    OutTextXY(x, y, text);
}

// Text starts half a character in from the left edge. BoxText subtracts the same half character to
// find the edge again for its title bar, so the two must change together.
TextBox RaisedBox(int x1, int y1, int x2, int y2) {
    DrawRaisedPanel(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
    return {x1 + CharWidth / 2, y1, x2};
}

// A ceiling named "F_SKY1..." (6 characters compared, in any case).
bool IsSkyCeiling(const Sector &s) {
    char name[9];
    LumpNameString(s.ceilingTexture, name);
    // Cuts the name to its first 6 characters, so that F_SKY1 with a suffix still matches.
    name[6] = 0;
    return LumpNamesEqual(name, "F_SKY1");
}

bool ValidSideDef(int side) { return side >= 0 && side < SideDefCount; }
bool ValidSector(int sector) { return sector >= 0 && sector < SectorCount; }

// The Sector of a SideDef, -1 when either does not exist.
int SideSector(int side) {
    // A LineDef without a second side, or with a number past the end, must be stopped here, before
    // it indexes SideDefArray.
    if (!ValidSideDef(side))
        return -1;
    int s = SideDefArray[side].sector;
    return ValidSector(s) ? s : -1;
}

// t is -1 or a valid index, as ShowObjectInfo has settled; the same holds for the other panels.
void ThingPanel(int t) {
    int cw = CharWidth, ch = CharHeight, ymax = ScreenMaxY;
    // PanelRect is ordered left, right, top, bottom, unlike the left, top, right, bottom of
    // PictureBox and the drawing calls.
    PanelRect sprite{33 * cw - 1, 33 * cw + 96, ymax - 104, ymax - 18};
    SetRects(kThingsMode, sprite, {});
    if (InfoObjects) {
        int top = ymax - 9 * ch - 4;
        TextBox b = RaisedBox(0, top, 32 * cw + 6, top + 7 * ch + 6);
        if (t < 0) {
            BoxText(b, b.x, 1, BLACK, "Use the cursor to");
            BoxText(b, b.x, 2, BLACK, "select a Thing");
        } else {
            const Thing &th = ThingArray[t];
            BoxText(b, b.x, 0, HighlightColor, "Thing       : %d", t);
            BoxText(b, b.x, 1, BLACK, "Coordinates : %d, %d", th.x, th.y);
            BoxText(b, b.x, 2, BLACK, "Type (%4d) : %s", th.type, GetThingDescription(th.type));
            BoxText(b, b.x, 3, BLACK, "Angle       : %s", AngleLabel(th.angle));
            BoxText(b, b.x, 4, BLACK, "Skill Level : %s", GetThingOptionsText(th.flags).c_str());
        }
    }
    // Without a Thing, both the drawn sprite and its remembered name are left as they are.
    if (InfoPicture && t >= 0) {
        const char *name = GetThingSprite(ThingArray[t].type);
        if (PictureChanged(kSpritePicture, name))
            DrawSpriteFrame(sprite, name, LIGHTGRAY);
    }
}

// What the LineDef panel shows of one side.
struct SideView {
    int side;   // -1 none
    int sector; // -1 none
    char names[3][9];
};

// A side that does not exist gets "-" for all three names, so its previews still go through
// PictureChanged and replace those of the LineDef shown before.
SideView ViewOfSide(int side) {
    SideView v{ValidSideDef(side) ? side : -1, SideSector(side), {"-", "-", "-"}};
    if (v.side >= 0) {
        const SideDef &sd = SideDefArray[v.side];
        LumpNameString(sd.upperTexture, v.names[0]);
        LumpNameString(sd.normalTexture, v.names[1]);
        LumpNameString(sd.lowerTexture, v.names[2]);
    }
    return v;
}

// Four rows, from just below the texture previews.
void SideDefBox(int x1, int width, int top, int bottom, int number, const SideView &v,
                bool missingUpper, bool missingLower) {
    TextBox b = RaisedBox(x1, top, x1 + width, bottom);
    if (v.side < 0) {
        BoxText(b, b.x, 2, RED, number == 1 ? "(No first SideDef)" : "(No second SideDef)");
        return;
    }
    const SideDef &sd = SideDefArray[v.side];
    // Ordered like SideView::names: upper, normal, lower. The normal texture is never flagged,
    // since FindMissingTextures judges only uppers and lowers.
    bool missing[3] = {missingUpper, false, missingLower};
    for (int k = 0; k < 3; k++) {
        int x = x1 + 4 + k * (kWallPreview + 4);
        if (missing[k])
            BoxText(b, x, 0, RED, "Missing");
        else
            BoxText(b, x, 0, DARKGRAY, "%s", v.names[k]);
    }
    BoxText(b, b.x, 1, BLACK, "X,Y offset : %d,%d", sd.xOffset, sd.yOffset);
    if (v.sector >= 0)
        BoxText(b, b.x, 2, BLACK, "Sector :%4d (%3d,%3d)", sd.sector,
                SectorArray[v.sector].floorHeight, SectorArray[v.sector].ceilingHeight);
    else
        BoxText(b, b.x, 2, BLACK, "Sector :%4d (none)", sd.sector);
    BoxText(b, x1 + 4 * CharWidth, 3, BLUE, "SideDef%d %d", number, v.side);
}

void LineDefPanel(int l) {
    int cw = CharWidth, ch = CharHeight, ymax = ScreenMaxY, rh = RowHeight();
    // Previews of 65 pixels in frames of 69 on a row above the SideDef
    // boxes, which fill the rest down to the LineDef box's bottom.
    int side1X = 27 * cw + 4, sideWidth = 25 * cw + 9, side2X = side1X + 25 * cw + 10;
    int bottom = ymax - 2 * ch - 2;
    // Worked upwards from the bottom of the screen. With CharHeight 8 and rows of 10, the previews
    // start at ymax - 130 and their row ends at ymax - 62; the SideDef boxes then run from ymax -
    // 61 to ymax - 18, just enough for four rows.
    int previewTop = ymax - 3 * ch - kWallPreview - 4 * rh - 1;
    int rowWidth = 2 * kWallPreviewStep + kWallPreview + 3;
    int rowBottom = previewTop + kWallPreview + 3;
    SetRects(kLineDefsMode, {side1X, side1X + rowWidth, previewTop, rowBottom},
             {side2X, side2X + rowWidth, previewTop, rowBottom});
    const LineDef *ld = l >= 0 ? &LineDefArray[l] : nullptr;
    // Read before the InfoObjects test because the text boxes and the previews both use them.
    SideView one = ViewOfSide(ld ? ld->sideDef1 : -1), two = ViewOfSide(ld ? ld->sideDef2 : -1);
    if (InfoObjects) {
        int top = ymax - 11 * ch - 4;
        TextBox b = RaisedBox(0, top, 27 * cw + 3, bottom);
        if (!ld) {
            BoxText(b, b.x, 0, RED, "(No LineDef selected)");
        } else {
            char tagLine[64];
            FormatLineDefTagLine(ld->tag, tagLine, sizeof tagLine);
            BoxText(b, b.x, 0, HighlightColor, "LineDef    : %d ", l);
            BoxText(b, b.x, 1, BLACK, "Flags:%3d    %s", ld->flags,
                    GetLineDefFlagsText(ld->flags).c_str());
            BoxText(b, b.x, 2, BLACK, "Type :%3d %s", ld->type, GetLineDefTypeShortName(ld->type));
            BoxText(b, b.x, 3, BLACK, "%s", tagLine);
            BoxText(b, b.x, 4, BLACK, "Vertexes   :%4d,  %4d", ld->startVertex, ld->endVertex);
            BoxText(b, b.x, 5, BLACK, "1st SideDef:%4d", ld->sideDef1);
            BoxText(b, b.x, 6, BLACK, "2nd SideDef:%4d", ld->sideDef2);
            BoxText(b, 20 * cw, 5, BLACK, "Length");
            BoxText(b, 20 * cw, 6, BLACK, "  %d", LineDefLength(l));
        }
        MissingTextures missing = ld ? FindMissingTextures(l) : MissingTextures{};
        SideDefBox(side1X, sideWidth, rowBottom + 1, bottom, 1, one, missing.upper1,
                   missing.lower1);
        SideDefBox(side2X, sideWidth, rowBottom + 1, bottom, 2, two, missing.upper2,
                   missing.lower2);
    }
    if (InfoPicture && ld) {
        static const char *const kCaptions[3] = {"Upper", "Normal", "Lower"};
        const SideView *views[2] = {&one, &two};
        for (int s = 0; s < 2; s++)
            for (int k = 0; k < 3; k++) {
                const char *name = views[s]->names[k];
                // Relies on six consecutive picture numbers from kUpper1Picture: upper, normal and
                // lower of side 1, then of side 2. The lower texture of side 2 is kUpper1Picture +
                // 3 + 2.
                if (PictureChanged(kUpper1Picture + 3 * s + k, name))
                    DrawTextureBox((s ? side2X : side1X) + k * kWallPreviewStep, previewTop,
                                   kWallPreview, kWallPreview, name, kCaptions[k]);
            }
    }
}

void VertexPanel(int v) {
    int cw = CharWidth, ch = CharHeight, ymax = ScreenMaxY;
    int top = ymax - 7 * ch - 4, bottom = top + 5 * ch + 6;
    PanelRect box{0, 27 * cw + 4, top, bottom};
    // Recorded even when the text is switched off, so InfoPanelAt answers the same either way.
    SetRects(kVerticesMode, box, {});
    if (!InfoObjects)
        return;
    TextBox b = RaisedBox(box.left, box.top, box.right, box.bottom);
    if (v < 0) {
        BoxText(b, b.x, 0, RED, "(No Vertex selected)");
        return;
    }
    BoxText(b, b.x, 0, HighlightColor, "Vertex     :  %d", v);
    BoxText(b, b.x, 2, BLACK, "Coordinates: (%d, %d)", VertexArray[v].x, VertexArray[v].y);
}

void FlatBox(const PanelRect &r, const char *name, const char *caption) {
    DrawSunkenPanel(int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom), BLACK);
    // The edges are inclusive, hence the + 1 in the width that centres the flat.
    int x = r.left + (r.right - r.left + 1 - kFlatSide) / 2, y = r.top + 4;
    DrawFlat({x, y, x + kFlatSide - 1, y + kFlatSide - 1}, name, 1);
    UseColor(YELLOW);
    OutTextXY(r.left + 4, y + kFlatSide + 4, caption);
}

void SectorPanel(int s) {
    int cw = CharWidth, ch = CharHeight, ymax = ScreenMaxY;
    int top = ymax - 13 * ch;
    // With CharWidth 8 the floor box spans 266 to 337 and the ceiling box 339 to 410. The floor is
    // panel 1 and the ceiling panel 2 for InfoPanelRect and InfoPanelAt.
    PanelRect floor{33 * cw + 2, 33 * cw + 2 + kFlatBoxWidth - 1, top, top + kFlatBoxHeight - 1};
    PanelRect ceiling{floor.left + kFlatBoxStep, floor.right + kFlatBoxStep, floor.top,
                      floor.bottom};
    SetRects(kSectorsMode, floor, ceiling);
    char floorName[9] = "", ceilingName[9] = "";
    if (s >= 0) {
        LumpNameString(SectorArray[s].floorTexture, floorName);
        LumpNameString(SectorArray[s].ceilingTexture, ceilingName);
    }
    if (InfoObjects) {
        TextBox b = RaisedBox(0, top, 33 * cw + 1, top + 11 * ch - 2);
        if (s < 0) {
            BoxText(b, b.x, 0, RED, "(No Sector selected)");
        } else {
            const Sector &sec = SectorArray[s];
            char tagLine[64];
            FormatSectorTagLine(sec.tag, tagLine, sizeof tagLine);
            BoxText(b, b.x, 0, HighlightColor, "Sector         : %d", s);
            BoxText(b, b.x, 1, BLACK, "Ceiling height : %d", sec.ceilingHeight);
            BoxText(b, b.x, 2, BLACK, "Floor height   : %d", sec.floorHeight);
            BoxText(b, b.x, 3, BLACK, "Floor texture  : %s", floorName);
            BoxText(b, b.x, 4, BLACK, "Ceiling texture: %s", ceilingName);
            BoxText(b, b.x, 5, BLACK, "Light level    : %d", sec.lightLevel);
            BoxText(b, b.x, 6, BLACK, "Type: %3d        %s", sec.special,
                    GetSectorTypeShortName(sec.special));
            BoxText(b, b.x, 7, BLACK, "%s", tagLine);
        }
    }
    if (InfoPicture && s >= 0) {
        // Each flat is tested on its own, so changing one redraws only that box, and a key that
        // arrives between the two leaves just the ceiling for the next call.
        if (PictureChanged(kFloorPicture, floorName))
            FlatBox(floor, floorName, "Floor");
        if (PictureChanged(kCeilingPicture, ceilingName))
            FlatBox(ceiling, ceilingName, "Ceiling");
    }
}

} // namespace

void ShowObjectInfo(int object) {
    int slot = ModeSlot(EditMode);
    if (slot < 0)
        return;
    // Keeps the number as passed, before the range check: object 12 in a level of 10 is remembered
    // as 12 but drawn as no selection.
    state.shown[slot] = int16_t(object < 0 ? -1 : object);
    // A number from before a deletion, or from another level, names nothing.
    if (object >= ModeObjectCount(EditMode))
        object = -1;
    if (object < 0)
        object = -1;
    // Both settings are saved first, so that the pointer and the map viewport are left as the
    // caller had them. The panels compute positions from ScreenMaxY and need the map viewport off;
    // the pointer stays hidden until all drawing is done.
    bool wasHidden = PointerHidden;
    bool mapViewport = MapViewportActive;
    HidePointer();
    if (mapViewport)
        SetMapViewport(false);
    switch (EditMode) {
    case kThingsMode: ThingPanel(object); break;
    case kLineDefsMode: LineDefPanel(object); break;
    case kVerticesMode: VertexPanel(object); break;
    // Only kSectorsMode gets here, since modes without a slot have already returned.
    default: SectorPanel(object); break;
    }
    UseColor(BLACK);
    if (mapViewport)
        SetMapViewport(true);
    if (!wasHidden)
        ShowPointer();
}

int InfoPanelObject(int16_t mode) {
    int slot = ModeSlot(mode);
    return slot < 0 ? -1 : state.shown[slot];
}

// Panels are numbered from 1. The result is empty for an unknown mode or panel, and until the
// mode's panel has been shown once.
PanelRect InfoPanelRect(int16_t mode, int panel) {
    int slot = ModeSlot(mode);
    if (slot < 0 || panel < 1 || panel > 2)
        return {};
    return state.rects[slot][panel - 1];
}

int InfoPanelAt(int x, int y) {
    for (int panel = 1; panel <= 2; panel++) {
        PanelRect r = InfoPanelRect(EditMode, panel);
        // Edges count as inside. The test of right against left drops unused rectangles; without
        // it, an all-zero one would catch the point (0, 0).
        if (r.right > r.left && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
            return panel;
    }
    return 0;
}

// Makes the next panel draw its pictures even if the names are the same. The shown numbers and
// rectangles are kept, unlike in ResetInfoPanel.
void ForgetInfoPictures() {
    for (bool &known : state.known)
        known = false;
}

void ResetInfoPanel() { state = PanelState{}; }

// Draws the sprite centred in a sunken frame, at the largest whole scale that fits.
void DrawSpriteFrame(const PanelRect &frame, const char *name, int fill) {
    DrawSunkenPanel(int16_t(frame.left), int16_t(frame.top), int16_t(frame.right),
                    int16_t(frame.bottom), int16_t(fill));
    PictureBox inside{frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2};
    DirEntry *entry = SpriteWad ? CheckForEntry(SpriteWad, name) : nullptr;
    uint8_t header[4];
    if (!entry || !ReadLumpBytes(SpriteWad, entry, 0, header, 4)) {
        DrawSprite(inside, name, 0, 0, 1); // draws nothing, or the failure display
        return;
    }
    // The picture header starts with width and height as signed 16-bit little-endian numbers. A
    // size of zero or less keeps scale 1 and offset 0, and so cannot trap the loop below.
    int width = int16_t(header[0] | header[1] << 8), height = int16_t(header[2] | header[3] << 8);
    int roomX = inside.right - inside.left - 1, roomY = inside.bottom - inside.top - 1;
    int scale = 1;
    if (width > 0 && height > 0)
        while (width * (scale + 1) <= roomX && height * (scale + 1) <= roomY)
            scale++;
    // Offsets are in unscaled sprite pixels, so the room is divided by the scale first. In the
    // Thing panel the room is 92 x 81: a 20 x 16 sprite gets scale 4, since 5 would need 100
    // across, and offsets (23 - 20) / 2 = 1 and (20 - 16) / 2 = 2. A sprite larger than the room
    // gives negative offsets, which are raised to 0 below.
    int xOffset = width > 0 ? (roomX / scale - width) / 2 : 0;
    int yOffset = height > 0 ? (roomY / scale - height) / 2 : 0;
    DrawSprite(inside, name, xOffset > 0 ? xOffset : 0, yOffset > 0 ? yOffset : 0, scale);
}

// Gives 0 for a LineDef that does not exist or whose vertex numbers are out of range.
int LineDefLength(int lineDef) {
    if (lineDef < 0 || lineDef >= LineDefCount)
        return 0;
    const LineDef &ld = LineDefArray[lineDef];
    if (ld.startVertex < 0 || ld.startVertex >= VertexCount || ld.endVertex < 0 ||
        ld.endVertex >= VertexCount)
        return 0;
    // Doubles, because the square of a difference such as 50000 does not fit a 32-bit int. The 0.5
    // below rounds to nearest: 3 across and 5 up is 5.83, shown as 6.
    double dx = double(VertexArray[ld.endVertex].x) - VertexArray[ld.startVertex].x;
    double dy = double(VertexArray[ld.endVertex].y) - VertexArray[ld.startVertex].y;
    return int(std::sqrt(dx * dx + dy * dy) + 0.5);
}

// Tags below 1 match nothing, so the many untagged objects are not linked to each other. The
// lowest numbered Sector wins.
int FirstSectorWithTag(int tag) {
    if (tag < 1)
        return -1;
    for (int s = 0; s < SectorCount; s++)
        if (SectorArray[s].tag == tag)
            return s;
    return -1;
}

// Only tag 0 is excluded here; a negative tag is searched for, unlike in FirstSectorWithTag.
int FirstLineDefWithTag(int tag) {
    if (tag == 0)
        return -1;
    for (int l = 0; l < LineDefCount; l++)
        if (LineDefArray[l].tag == tag)
            return l;
    return -1;
}

void FormatLineDefTagLine(int16_t tag, char *text, int size) {
    int s = FirstSectorWithTag(tag);
    if (s >= 0)
        std::snprintf(text, size_t(size), "Sector tag : %3d (%3d)", tag, s);
    else
        std::snprintf(text, size_t(size), "Sector tag : %3d (none)", tag);
}

// The notes for special tags appear only when no LineDef has the tag: 666 used by LineDef 12 shows
// as "666 (12)".
void FormatSectorTagLine(int16_t tag, char *text, int size) {
    int l = FirstLineDefWithTag(tag);
    if (l >= 0)
        std::snprintf(text, size_t(size), "LineDef tag    : %d (%d)", tag, l);
    else if (tag == 99 || tag == 999)
        std::snprintf(text, size_t(size), "LineDef tag    : %d (stairs?)", tag);
    else if (tag == 666)
        std::snprintf(text, size_t(size), "LineDef tag    : %d (lower@end)", tag);
    else
        std::snprintf(text, size_t(size), "LineDef tag    : %d (none)", tag);
}

// Flags a side whose wall is exposed by a height difference but whose texture name starts with
// "-". With ceilings at 128 and 96, side 1 needs an upper; with floors at 0 and 24, side 1 needs a
// lower. The opposite comparisons mean that at most one upper and one lower are flagged.
MissingTextures FindMissingTextures(int lineDef) {
    MissingTextures m{};
    if (lineDef < 0 || lineDef >= LineDefCount)
        return m;
    const LineDef &ld = LineDefArray[lineDef];
    int s1 = SideSector(ld.sideDef1), s2 = SideSector(ld.sideDef2);
    // One-sided LineDefs have no uppers or lowers to miss. Passing this test also proves both
    // SideDef and both Sector numbers valid for the lookups below.
    if (s1 < 0 || s2 < 0)
        return m;
    const SideDef &a = SideDefArray[ld.sideDef1], &b = SideDefArray[ld.sideDef2];
    const Sector &one = SectorArray[s1], &two = SectorArray[s2];
    // Between two sky ceilings a bare upper is accepted; lowers are judged regardless.
    bool bothSky = IsSkyCeiling(one) && IsSkyCeiling(two);
    m.upper1 = two.ceilingHeight < one.ceilingHeight && a.upperTexture[0] == '-' && !bothSky;
    m.lower1 = one.floorHeight < two.floorHeight && a.lowerTexture[0] == '-';
    m.upper2 = one.ceilingHeight < two.ceilingHeight && b.upperTexture[0] == '-' && !bothSky;
    m.lower2 = two.floorHeight < one.floorHeight && b.lowerTexture[0] == '-';
    return m;
}
