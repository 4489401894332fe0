/*
 * Lets the user change the editor's preferences in four dialogs: switches and speeds, the colours
 * of screen elements, the palette entries behind the 16 colours, and the default textures and
 * heights. Tables tie each line of a dialog to the setting it edits, so a line's position is also
 * its index. The switches are edited as copies and stored together on Ok, while the other dialogs
 * store each accepted choice at once and open their menu again until the user leaves it.
 * Everything is kept in shared settings in memory; nothing is written to a file here.
 */
#include "tools/preferences.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"
#include "dialogs/buttons.h"
#include "dialogs/form.h"
#include "dialogs/inputs.h"
#include "dialogs/menus.h"
#include "dialogs/ui.h"
#include "platform/graph.h"
#include "screen/colors.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "screen/pointer.h"
#include "textures/namelists.h"
#include "textures/pickers.h"

namespace {

// Options.

struct SwitchRow {
    const char *label;
    int16_t *setting; // null: "Thick Lines", kept as the line thickness
};

// Row i is also tick i and form item i in OptionsDialog, so a new switch needs only a line here
// and room on the panel.
const SwitchRow kSwitches[] = {
    {"Sound Selection", &SoundSelection},
    {"Sound Errors", &SoundErrors},
    {"OverLap Check", &OverLapCheck},
    {"Select Object0", &SelectObject0},
    {"Additive Select", &AdditiveSelect},
    {"Auto Load", &AutoLoad},
    {"Auto Start", &AutoStart},
    {"Grid Dashed", &Settings.gridDashed},
    {"Select Dashed", &Settings.selectDashed},
    {"Info Objects", &InfoObjects},
    {"Info Picture", &InfoPicture},
    {"Auto Insert Sector", &AutoInsertSector},
    {"Thick Lines", nullptr},
    {"Response File", &ResponseFile},
};
constexpr int kSwitchCount = sizeof kSwitches / sizeof kSwitches[0];

// The three speeds, edited in place; "Mouse Sensitity" 0 keeps the mouse
// driver's own speed, so 0 must be accepted as well as 1 to 200.
void SpeedOptions(int x, int y) {
    // The speeds are not among the ticks of the Options form, so that form's Cancel does not take
    // them back.
    InputNumbers(x, y, "Speed Options",
                 {{"Object Select Range", 1, 50, &Settings.selectRange},
                  {"Map Scroll Speed", 2, 50, &MapScrollSpeed},
                  {"Mouse Sensitity", 0, 200, &MouseSensitivity}});
    SetMouseSpeed();
}

// The 30 by 40 characters must agree with the size OptionsDialog gives to PlaceBox. The pointer is
// hidden while drawing so that it leaves no hole in the panel.
void DrawOptionsPanel(int x, int y) {
    HidePointer();
    DrawRaisedPanel(int16_t(x), int16_t(y), int16_t(x + 30 * CharWidth),
                    int16_t(y + 40 * CharHeight));
    DrawSunkenPanel(int16_t(x + 2 * CharWidth), int16_t(y + 3 * CharHeight),
                    int16_t(x + 28 * CharWidth), int16_t(y + 34 * CharHeight), LIGHTGRAY);
    DrawLabel(int16_t(x + 10 * CharWidth), int16_t(y + 2 * CharHeight), "Options");
    ShowPointer();
}

// Colours.

struct ColourRow {
    const char *label;
    int16_t *setting;
};

// Callbacks count these rows from 0 and the menu's result counts them from 1, hence the item - 1
// when a choice is looked up.
const ColourRow kColourRows[12] = {
    {"Mouse", &PointerColor},
    {"MouseEdge", &PointerOutlineColor},
    {"MenuHilite", &HighlightColor},
    {"Dragging", &DraggingColor},
    {"Select Box", &SelectBoxColor},
    {"HiLight", &MapHighlightColor},
    {"InsertVertex", &InsertVertexColor},
    {"Grid", &GridColor},
    {"Ruler", &CrosshairColor},
    {"2-Sided LineDef", &TwoSidedColor},
    {"1-Sided LineDef", &OneSidedColor},
    {"BackGround", &BackgroundColor},
};

// The 16 colour bars right of the colour menu at (x, y); bar k lies on the
// row of item k of a menu without title placed at the same y.
int BarTop(int y, int k) { return y + CharHeight + k * LineHeight - 1; }

// Each bar is filled with the colour of its own number. With a CharHeight of 8 and a LineHeight of
// 12, bar 3 of a menu at y 100 starts at 100 + 8 + 36 - 1 = 143.
void DrawColourBars(int x, int y, int current) {
    int left = x + 22 * CharWidth, right = x + 35 * CharWidth;
    HidePointer();
    DrawRaisedPanel(int16_t(left), int16_t(y), int16_t(right), int16_t(y + 17 * LineHeight));
    for (int k = 0; k < 16; ++k) {
        int top = BarTop(y, k);
        DrawSunkenPanel(int16_t(left + 4), int16_t(top), int16_t(right - 4),
                        int16_t(top + CharHeight + 1), int16_t(k));
        // The word is black, except on the black bar, where it would vanish.
        if (k == current)
            PutText(left + 2 * CharWidth, top + 1, k == BLACK ? WHITE : BLACK, "current");
    }
    ShowPointer();
}

// Shows the present colour of the given menu item beside the menu; item numbers outside the table
// draw nothing.
void ColourMenuCallback(int x, int y, int, int item) {
    if (item >= 0 && item < 12)
        DrawColourBars(x, y, *kColourRows[item].setting);
}

// Palette.

const char *const kColourNames[16] = {
    "BLACK",      "BLUE",
    "GREEN",      "CYAN",
    "RED",        "MAGENTA",
    "BROWN",      "LIGHTGRAY",
    "DARKGRAY",   "LIGHTBLUE",
    "LIGHTGREEN", "LIGHTCYAN",
    "LIGHTRED",   "LIGHTMAGENTA                     ",
    "YELLOW",     "WHITE",
};

// The filled rectangle, and the scroll bar to its right that runs through the 256 entries.
struct Swatch {
    int x1, y1, x2, y2;
    int barX, barY, barH;
};

// Everything is measured from the menu's corner. For a menu at (0, 0) and characters of 8 by 8,
// the rectangle runs from (120, 24) to (256, 160), and the bar stands at x 261 with a height of
// 136.
Swatch SwatchOf(int menuX, int menuY) {
    Swatch s;
    s.x1 = menuX + 15 * CharWidth;
    s.y1 = menuY + 3 * CharHeight;
    s.x2 = s.x1 + 17 * CharWidth;
    s.y2 = s.y1 + 17 * CharHeight;
    s.barX = s.x2 + 5;
    s.barY = s.y1;
    s.barH = s.y2 - s.y1;
    return s;
}

// The swatch of a palette entry: in 256 colours the entry itself; on the
// 16-colour screen the palette map does not apply, so the logical colour
// being edited stands for it.
void DrawSwatch(const Swatch &s, int colour, int entry) {
    HidePointer();
    int fill = Has256Colors() ? entry : colour;
    SetFillStyle(kSolidFill, int16_t(fill));
    Bar(s.x1, s.y1, s.x2, s.y2);
    char label[16];
    std::snprintf(label, sizeof label, "Color %d", entry);
    // Both ways give a label colour that differs from the fill: in 16 colours the XOR flips all
    // four bits, so 4 gets 11; in 256 colours the label is 17 entries further on.
    int16_t labelColour =
        Has256Colors() ? int16_t(PaletteLabelColour(entry)) : int16_t(colour ^ 15);
    SetColor(labelColour);
    OutTextXY(s.x1 + CharWidth, s.y1 + CharHeight, label);
    DrawScrollBar(s.barX, s.barY, s.barH, 256, entry, 0);
    ShowPointer();
}

// Where the palette menu really stands, noted by its callback. PaletteColours needs it after the
// menu has returned, to edit the swatch at the place where it was drawn.
int paletteMenuX, paletteMenuY;

// The entry the screen uses for a colour: under a foreign game palette a
// colour still at its built-in entry is shown by a fitted one.
int EffectiveEntry(int colour) {
    return Has256Colors() ? MapColor(int16_t(colour)) : PaletteColorMap[colour];
}

// The position is stored before the item is checked, so it is known even when no swatch is drawn.
void PaletteMenuCallback(int x, int y, int, int item) {
    paletteMenuX = x;
    paletteMenuY = y;
    if (item >= 0 && item < 16)
        DrawSwatch(SwatchOf(x, y), item, EffectiveEntry(item));
}

// Lets the user change the entry of a colour on the swatch; true when the
// new value is to be stored.
bool EditSwatch(const Swatch &s, int colour, int *value) {
    // *value follows every step, also when the user then gives up, so the caller may use it only
    // after true.
    int selection = *value;
    TrackListMouse(s.x1, s.y1, s.x2 - s.x1, s.y2 - s.y1, 0, 0, 256, *value, -1, &selection);
    for (;;) {
        selection = *value;
        // The list area is empty in this call, which leaves the scroll bar as the thing to track.
        // The loop polls mouse and keyboard in turn and waits for neither.
        int mouse = TrackListMouse(0, 0, 0, 0, s.barX, s.barY, 256, *value, 0, &selection);
        int next = *value;
        // This combination accepts the value, as Enter does.
        if (mouse == 1 && selection == -2)
            return true;
        // Result 2 gives up, and so does another result with a negative selection. 0 and -3 are
        // excepted: 0 lets the keyboard have its turn, -3 is the scroll bar.
        if (mouse == 2 || (mouse != 0 && mouse != -3 && selection < 0))
            return false;
        // The bar delivers the new entry in selection. It is clamped to the palette's 0 to 255,
        // and the pause slows the repeat while the button is held.
        if (mouse == -3) {
            next = std::clamp(selection, 0, 255);
            PauseForRepeat();
        } else if (KeyWaiting()) {
            int key = ReadKeyCode();
            if (key == kKeyEnter)
                return true;
            if (key == kKeyEscape)
                return false;
            // -1 marks a key that does not step; it cannot be confused with an entry, as those
            // start at 0.
            int stepped = PaletteStep(*value, key);
            if (stepped >= 0)
                next = stepped;
        }
        // Redrawing only on a change keeps the polling loop from flickering. At entry 0 the Up key
        // yields 0 again, so nothing is drawn.
        if (next != *value) {
            *value = next;
            DrawSwatch(s, colour, *value);
        }
    }
}

// Default textures.

struct DefaultRow {
    // Takes one string, or two integers in the row of the heights; the sign of texture decides
    // which arguments are supplied.
    const char *format;
    int texture; // index into defaultTextures, -1 for the heights
    // Chooses the list to pick from: flats for floors and ceilings, wall textures otherwise.
    bool flat;
    const char *title;
    int rowsFromCentre; // the picker's top, in character rows below the centre
};

// The order is that of the menu lines, which DefaultTexts builds one for one and
// DefaultPreferences looks up by choice - 1.
const DefaultRow kDefaultRows[14] = {
    {"Wall Texture   (%s)", kTexWall, false, "Default Wall texture", -23},
    {"Upper Texture  (%s)", kTexUpper, false, "Upper Wall texture", -9},
    {"Lower Texture  (%s)", kTexLower, false, "Lower wall texture", 6},
    {"Floor Texture  (%s)", kTexFloor, true, "Floor texture", -23},
    {"Ceiling Text   (%s)", kTexCeiling, true, "Ceiling texture", -9},
    {"Flr/Ceil heights (%d,%d)", -1, false, nullptr, 0},
    {"Door Texture   (%s)", kTexDoor, false, "Door texture", -23},
    {"Door Track     (%s)", kTexDoorTrack, false, "Door Track texture", -9},
    {"Lift Texture   (%s)", kTexLift, false, "Lift texture", 6},
    {"Pool Bottom    (%s)", kTexPoolBottom, true, "Pool floor texture", -23},
    {"Pool Side      (%s)", kTexPoolSide, false, "Pool Side texture", -9},
    {"Pedestal Top   (%s)", kTexPedestalTop, true, "Pedestal floor texture", -23},
    {"Pedestal Side  (%s)", kTexPedestalSide, false, "Pedestal Side texture", -9},
    {"Light Top/Botm (%s)", kTexLight, true, "Light Top/Botm texture", 6},
};

// A default name as text: at most 8 characters, whatever the record holds.
std::string DefaultName(int texture) {
    const char *name = Settings.defaultTextures[texture];
    return std::string(name, strnlen(name, 8));
}

// Built afresh for every showing of the menu, so a default just changed appears in its line at
// once.
std::vector<std::string> DefaultTexts() {
    std::vector<std::string> texts;
    char line[64];
    for (const DefaultRow &row : kDefaultRows) {
        if (row.texture < 0)
            std::snprintf(line, sizeof line, row.format, Settings.defaultFloorHeight,
                          Settings.defaultCeilingHeight);
        else
            std::snprintf(line, sizeof line, row.format, DefaultName(row.texture).c_str());
        texts.push_back(line);
    }
    return texts;
}

void PickDefault(const DefaultRow &row) {
    // Nine zeroed bytes leave room for a full name of 8 characters and its terminator. The present
    // default goes in, and the picker hands back its choice in the same buffer.
    char name[9] = {};
    std::memcpy(name, DefaultName(row.texture).c_str(), DefaultName(row.texture).size());
    // With the centre at (320, 240) and characters of 8 by 8, the row offset 6 puts the picker at
    // (32, 288). On a small screen the subtraction can go below zero, so both values are held at
    // 0.
    int x = CenterX - 36 * CharWidth, y = CenterY + row.rowsFromCentre * CharHeight;
    x = std::max(x, 0);
    y = std::max(y, 0);
    bool chosen = row.flat ? PickFlat(x, y, row.title, FlatList, FlatCount, name)
                           : PickTexture(x, y, row.title, TextureList, TextureCount, name);
    // An empty name leaves the default as it was, even when the picker reports a choice.
    if (chosen && name[0]) {
        char *field = Settings.defaultTextures[row.texture];
        // The whole field is cleared first, so that a shorter name leaves no tail of the longer
        // one before it.
        std::memset(field, 0, 9);
        std::memcpy(field, name, strnlen(name, 8));
    }
}

} // namespace

// Works out the entry a key leads to, or -1 for a key that does not step. Single steps and the
// jumps of 16 stop at the ends and do not wrap.
int PaletteStep(int value, int key) {
    int next;
    if (key == kKeyBackspace || key == kKeyShiftTab || key == kKeyUp)
        next = value - 1;
    else if (key == kKeyTab || key == kKeyDown)
        next = value + 1;
    else if (key == kKeyPgUp)
        next = value - 16;
    else if (key == kKeyPgDn)
        next = value + 16;
    else if (key == kKeyHome)
        next = 0;
    else if (key == kKeyEnd)
        next = 255;
    else
        return -1;
    // PgUp at 10 gives -6, held at 0; PgDn at 250 gives 266, held at 255.
    return std::clamp(next, 0, 255);
}

// Entry + 17 stays a palette entry: past 255 it wraps.
int PaletteLabelColour(int entry) { return (entry + 17) & 0xFF; }

void OptionsDialog(int x, int y) {
    // May move the box, so it comes before the positions below, which are all measured from x and
    // y.
    PlaceBox(&x, &y, 30 * CharWidth, 40 * CharHeight);
    int16_t ticks[kSwitchCount];
    // Any setting other than 0 becomes a plain 1, and "Thick Lines" is ticked when the thickness
    // equals kThickWidth.
    for (int i = 0; i < kSwitchCount; ++i)
        ticks[i] = kSwitches[i].setting ? int16_t(*kSwitches[i].setting != 0)
                                        : int16_t(Settings.lineThickness == kThickWidth);
    // Gives the push button the value pointer that a form item takes; nothing here reads it.
    int16_t speedDummy = 0;
    std::vector<FormItem> items;
    int baseX = x + 6 * CharWidth, baseY = y + CharHeight;
    for (int i = 0; i < kSwitchCount; ++i)
        items.push_back({kSwitches[i].label, 0, 30 + 15 * i, &ticks[i], kFormCheckBox});
    // The 14 switches stand at 30 to 225 in steps of 15, and the button takes the next place, 240.
    // A fifteenth switch would land on it.
    items.push_back({"Speed Options", 0, 240, &speedDummy, kFormPushButton});
    int buttonsY = y + 37 * CharHeight;
    FormButton ok{
        "Ok",    kKeyEnter, x + 3 * CharWidth, buttonsY - 2 * CharHeight, x + 12 * CharWidth,
        buttonsY};
    FormButton cancel{"Cancel",           kKeyEscape, x + 16 * CharWidth, buttonsY - 2 * CharHeight,
                      x + 27 * CharWidth, buttonsY};
    DrawOptionsPanel(x, y);
    int focused = 0;
    bool accepted = false;
    for (;;) {
        // -1 stands for Ok and -2 for Cancel; other results are the index of the activated item.
        int r = RunFormUntilActivated(&focused, ok, cancel, baseX, baseY, items);
        if (r == -1) {
            accepted = true;
            break;
        }
        if (r == -2)
            break;
        if (r < kSwitchCount) {
            // Only the copy flips here; the setting itself waits for Ok.
            ticks[r] = int16_t(!ticks[r]);
        } else {
            SpeedOptions(x + 31 * CharWidth, y + 14 * CharHeight);
            // The panel is drawn anew after the speed box, before the form runs on it again.
            DrawOptionsPanel(x, y);
        }
    }
    if (accepted) {
        for (int i = 0; i < kSwitchCount; ++i) {
            if (kSwitches[i].setting)
                *kSwitches[i].setting = ticks[i];
            else
                Settings.lineThickness = ticks[i] ? kThickWidth : kNormalWidth;
        }
    }
    // Done after Cancel as well, so the current line style agrees with the stored thickness
    // however the dialog was left.
    SetLineStyle(kSolidLine, 0, Settings.lineThickness == kThickWidth ? kThickWidth : kNormalWidth);
}

void ColourOptions(int x, int y) {
    // A negative coordinate asks for a place near the centre of the screen.
    if (x < 0)
        x = CenterX - 10 * CharWidth;
    if (y < 0)
        y = CenterY - 9 * CharHeight;
    std::vector<std::string> texts;
    for (const ColourRow &row : kColourRows)
        texts.push_back(row.label);
    int last = 1;
    for (;;) {
        int choice =
            CallbackMenu(x, y, false, last, ColourMenuCallback, nullptr, "Color Options", texts);
        if (choice <= 0)
            return;
        last = choice;
        // A reference, so the colour chosen below goes straight into the setting of this row.
        int16_t &setting = *kColourRows[choice - 1].setting;
        std::vector<std::string> blanks(16, "");
        int k = SimpleMenu(x + 19 * CharWidth, y, false, std::clamp<int>(setting, 0, 15) + 1,
                           nullptr, nullptr, blanks);
        if (k > 0)
            setting = int16_t(k - 1);
    }
}

void PaletteColours(int x, int y) {
    if (x < 0)
        x = CenterX - 19 * CharWidth;
    if (y < 0)
        y = CenterY - 18 * CharHeight;
    std::vector<std::string> texts(kColourNames, kColourNames + 16);
    int last = 1;
    for (;;) {
        int choice =
            CallbackMenu(x, y, false, last, PaletteMenuCallback, nullptr, "Palette Colors", texts);
        if (choice <= 0)
            return;
        last = choice;
        int colour = choice - 1;
        // Editing starts from the entry the screen really uses, which under a foreign palette can
        // differ from the stored one.
        int start = EffectiveEntry(colour), value = start;
        Swatch s = SwatchOf(paletteMenuX, paletteMenuY);
        // Enter on the unchanged entry chooses nothing: a fitted entry is
        // not made the user's own (and saved) by looking at it.
        if (EditSwatch(s, colour, &value) && value != start)
            PaletteColorMap[colour] = int16_t(value);
    }
}

void DefaultPreferences(int x, int y) {
    int last = 1;
    for (;;) {
        int choice = SimpleMenu(x, y, false, last, nullptr, "Default Preferences", DefaultTexts());
        if (choice <= 0)
            return;
        // The menu opens again on the line just used.
        last = choice;
        const DefaultRow &row = kDefaultRows[choice - 1];
        // Rows with a texture go to a picker; the row marked -1 falls through to the box for the
        // two heights.
        if (row.texture >= 0) {
            PickDefault(row);
            continue;
        }
        // The box edits copies, so leaving it without accepting changes neither height.
        int16_t floor = Settings.defaultFloorHeight, ceiling = Settings.defaultCeilingHeight;
        if (InputNumbers(-1, -1, "Default Heights",
                         {{"Floor", -1024, 1024, &floor}, {"Ceiling", -1024, 1024, &ceiling}})) {
            Settings.defaultFloorHeight = floor;
            Settings.defaultCeilingHeight = ceiling;
        }
    }
}
