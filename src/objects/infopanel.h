// The info panel in the lower left corner of the map screen: the current
// object of the edit mode described in text boxes ("Info Objects") with its
// pictures beside them ("Info Picture"): a Thing's sprite, the six wall
// textures of a LineDef's SideDefs, a Sector's two flats. Drawn on the
// whole screen, above the status line.
//
// A picture is drawn only when its name differs from the one the panel
// remembers for its box; a map repaint makes the panel forget them all.
#pragma once

#include <cstdint>

// Draws the panel of the current EditMode for the object; a negative
// number, or one that names no object of the mode, shows the panel of no
// object. Remembers the number as the mode's last shown object and records
// the mode's clickable rectangles.
void ShowObjectInfo(int object);
// The object ShowObjectInfo last showed in the mode, -1 before its first
// call there.
int InfoPanelObject(int16_t mode);
// The clickable rectangle of the current EditMode under the screen point:
// 1 or 2, 0 for none (also before the mode's first panel).
int InfoPanelAt(int x, int y);
// Makes the next panel draw every picture again (after a map repaint).
void ForgetInfoPictures();
// Forgets the shown objects and the rectangles, as when the editor starts.
void ResetInfoPanel();

// A clickable rectangle, in screen coordinates, bounds inclusive.
struct PanelRect {
    int left, right, top, bottom;
};
// The rectangle of panel 1 or 2 recorded for a mode; all zero when none.
PanelRect InfoPanelRect(int16_t mode, int panel);

// A sunken frame filled with the colour and the sprite drawn into it at the
// largest whole scale that fits, centred; a sprite that is not there leaves
// the frame empty.
void DrawSpriteFrame(const PanelRect &frame, const char *name, int fill);

// The boxes of the nine remembered pictures.
enum InfoPicture : int {
    kSpritePicture,
    kUpper1Picture,
    kNormal1Picture,
    kLower1Picture,
    kUpper2Picture,
    kNormal2Picture,
    kLower2Picture,
    kFloorPicture,
    kCeilingPicture,
    kInfoPictureCount,
};
// What the panel shows, computed apart from the drawing.

// The distance between the LineDef's Vertices rounded to the nearest
// integer (0.5 added, then truncated), computed in double precision; 0 for
// a LineDef or Vertex that does not exist.
int LineDefLength(int lineDef);
// The lowest Sector carrying the tag, or -1 (always -1 for a tag below 1).
int FirstSectorWithTag(int tag);
// The lowest LineDef carrying the tag, or -1 (always -1 for tag 0).
int FirstLineDefWithTag(int tag);
// "Sector tag : %3d (%3d)" or "Sector tag : %3d (none)".
void FormatLineDefTagLine(int16_t tag, char *text, int size);
// "LineDef tag    : %d (%d)", or with "(stairs?)" (99, 999), "(lower@end)"
// (666) or "(none)".
void FormatSectorTagLine(int16_t tag, char *text, int size);

// The wall textures that the panel and the wall texture check call
// missing: with S1 the Sector of the first SideDef and S2 that of the
// second, both present, the first side's upper texture is missing when
// S2's ceiling is lower than S1's, the name begins with "-" and not both
// ceilings are "F_SKY1"; its lower texture when S1's floor is lower than
// S2's and the name begins with "-"; the second side's likewise the other
// way round. A SideDef or Sector that does not exist makes nothing missing.
struct MissingTextures {
    bool upper1, lower1, upper2, lower2;
};
MissingTextures FindMissingTextures(int lineDef);
