// The editor's screen around the map: the menu bar above it (the menu
// titles, six buttons and the pointer readout) and the status line below.
// Each part is drawn on the whole screen with the pointer hidden.
#pragma once

#include <cstdint>

// The menus of the bar in their ring order (File .. Help).
enum MenuBarItem {
    kMenuFile,
    kMenuEdit,
    kMenuSearch,
    kMenuModes,
    kMenuMisc,
    kMenuObject,
    kMenuCheck,
    kMenuHelp,
    kMenuCount
};
// The buttons "+", "-", "c", "#", "h", "s" (0 to 5).
inline constexpr int kMenuButtonCount = 6;

// Computes the positions for the screen's size and forgets what was drawn;
// when the editing loop starts.
void StartEditBars();
// The titles' and buttons' x positions.
int MenuTitleX(int item);
int MenuButtonX(int button);
// The Alt key of a menu of the ring (Alt-F .. Alt-H).
uint16_t MenuAltKey(int item);
// The key a button stands for.
uint16_t MenuButtonKey(int button);
// The left edge of the pointer readout box.
int PointerReadoutX();

void DrawMenuBar();
void DrawStatusLine();
void DrawPointerReadout();
// A button drawn pressed in, as feedback for a click.
void DrawPressedBarButton(int button);
// The free memory or the selection's entries changed since the status line
// or the readout was drawn.
bool StatusLineStale();
bool PointerReadoutStale();

// The status line's texts (for its tests): the flags box and the scale box.
void FormatFlagsText(char *text, int size);
void FormatScaleText(char *text, int size);
