// The graphics library: device drivers chosen by name, one 8-bit indexed
// framebuffer with a 256-entry palette of 6-bit colour values, and a current
// drawing state (colour, fill, line style, write mode, viewport, text).
// Coordinates of drawing calls are relative to the viewport's top-left
// corner (plain ints: a zoomed map may lie far outside the screen); with
// clipping on nothing is drawn outside the viewport, and nothing is ever
// drawn outside the screen.
//
// Drivers stand in for driver files: the built-in VGA driver and the
// "driver files" "VESA" and "VGA256". Any other name installs, but opening
// it fails as a missing driver file does.
#pragma once

#include <cstdint>

// Driver number of the built-in 16-colour VGA driver.
inline constexpr int16_t kVgaDriver = 9;
// Its 640 x 480 mode.
inline constexpr int16_t kVgaHiMode = 2;

// Result codes (GraphResult) and their texts (GraphErrorText).
enum GraphError : int16_t {
    kGraphOk = 0,
    kGraphNotOpen = -1,        // "graphics not installed"
    kGraphNotDetected = -2,    // no display to show the screen on
    kGraphFileNotFound = -3,   // "Device driver file not found (NAME.BGI)"
    kGraphInvalidDriver = -4,  // "Invalid device driver file (NAME.BGI)"
    kGraphFontNotFound = -8,   // "Font file not found (...)"
    kGraphInvalidMode = -10,   // "Invalid graphics mode for selected driver"
    kGraphError = -11,         // "Graphics error"
    kGraphInvalidDevice = -15, // "Invalid device number"
};

// Line styles, fill patterns, write modes and text settings.
enum LineStyle : int16_t {
    kSolidLine = 0,
    kDottedLine = 1,
    kCenterLine = 2,
    kDashedLine = 3,
    kUserBitLine = 4
};
enum FillPattern : int16_t {
    kEmptyFill = 0, // background colour
    kSolidFill = 1,
    kLineFill,
    kLtSlashFill,
    kSlashFill,
    kBkSlashFill,
    kLtBkSlashFill,
    kHatchFill,
    kXHatchFill,
    kInterleaveFill,
    kWideDotFill,
    kCloseDotFill,
};
enum WriteMode : int16_t { kCopyPut = 0, kXorPut = 1 };
inline constexpr int16_t kNormalWidth = 1;
inline constexpr int16_t kThickWidth = 3;
inline constexpr int16_t kDefaultFont = 0;
inline constexpr int16_t kHorizDir = 0;
inline constexpr int16_t kVertDir = 1; // text runs upwards, glyphs turned left

// What presentation and screenshots read: the whole screen.
struct Framebuffer {
    int16_t width = 0;
    int16_t height = 0;
    const uint8_t *pixels = nullptr;  // width * height colour indices, rows top down
    const uint8_t *palette = nullptr; // 256 entries of red, green, blue, each 0..63
    int16_t colours = 0;              // 16 or 256
    uint32_t generation = 0;          // changes whenever pixels or palette change
};

// Drivers and modes.
int16_t InstallUserDriver(const char *name);  // a driver number, or a negative result code
void OpenGraph(int16_t driver, int16_t mode); // sets GraphResult; opens the display
void CloseGraph();                            // back to text; the display is hidden
bool GraphIsOpen();
int16_t GraphResult();                    // the last result code; reading it resets it to kGraphOk
const char *GraphErrorText(int16_t code); // valid until the next call
int16_t GetGraphDriver();
int16_t GetGraphMode();
int16_t GetMaxX(); // of the screen
int16_t GetMaxY();
int16_t GetMaxColor(); // 15 or 255

// Drawing state.
void SetColor(int16_t colour);
int16_t GetColor();
void SetBkColor(int16_t colour); // the colour of kEmptyFill and ClearDevice
int16_t GetBkColor();
void SetFillStyle(int16_t pattern, int16_t colour);
void SetLineStyle(int16_t style, uint16_t pattern, int16_t thickness); // pattern for kUserBitLine
int16_t GetLineThickness();
int16_t GetLineStyle();
void SetWriteMode(int16_t mode); // for lines, rectangles, circles, pixels and images
int16_t GetWriteMode();
void SetViewport(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip);
void GetViewport(int16_t *x1, int16_t *y1, int16_t *x2, int16_t *y2, bool *clip);

// Drawing.
void ClearDevice();   // the whole screen in the background colour
void ClearViewport(); // the viewport in the background colour
void PutPixel(int x, int y, int16_t colour);
int16_t GetPixel(int x, int y); // 0 outside the screen
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
void Bar(int x1, int y1, int x2, int y2); // filled, no outline
// Draws width x height colour indices; pixels equal to transparent (0..255)
// are skipped, -1 draws all.
void PutImage(int x, int y, int16_t width, int16_t height, const uint8_t *pixels,
              int16_t transparent);

// Text in the 8 x 8 console font, in the current colour, top-left at (x, y).
void SetTextStyle(int16_t font, int16_t direction, int16_t size); // size 1..10
// Scales text by multX / divX across and multY / divY down (integer result, at least 1).
void SetUserCharSize(int16_t multX, int16_t divX, int16_t multY, int16_t divY);
int16_t TextWidth(const char *text);
int16_t TextHeight(const char *text);
void OutTextXY(int x, int y, const char *text);

// The VGA colour registers: all 256 entries from 768 bytes of red, green,
// blue, each 0..63 (larger values keep their low 6 bits).
void SetAllPalette(const uint8_t rgb[768]);

// The standard palette of the 16-colour VGA mode, 6-bit values.
inline constexpr uint8_t kVgaPalette[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

void GetAllPalette(uint8_t rgb[768]);

// The screen as it is now (pixels empty while graphics are closed).
Framebuffer CurrentFramebuffer();

// Where the library finds its font; tests point it elsewhere.
void SetGraphFontPath(const char *path);
