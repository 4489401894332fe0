#include "mapedit/runeditor.h"

#include "screen/graphics.h"
#include "textures/picture.h"
#include "wad/wadfiles.h"

namespace {

// Three of these take turns on the board, starting three further on at
// every entry into the editor.
const char *const kTurnPictures[15] = {
    "IMPXA1", "MUMMA1", "KNIGA1", "BEASA1", "CLNKA1", "SNKEA1", "WZRDA1", "HEADA1",
    "MNTRA1", "SRCRA1", "SOR2A1", "PLAYA1", "CHKNA1", "PPODA0", "SPHLA0",
};
// The program's name in the game's large font, M A V O.
const char *const kNameLetters[4] = {"FONTB45", "FONTB33", "FONTB54", "FONTB47"};
// The skulls that stand beside the game's own menu title.
const char *const kSkulls[2] = {"M_SKL00", "M_SKL01"};

constexpr int kLetterWidth = 28;

PictureBox BoxAt(int x, int y, int width, int height) {
    return {x, y, x + width - 1, y + height - 1};
}

} // namespace

void DrawPictureBoard(int entry) {
    ClearScreen();
    int w = ScreenMaxX + 1, h = ScreenMaxY + 1;
    int nameX = w / 2 - 2 * kLetterWidth * 2;
    for (int i = 0; i < 4; i++)
        DrawPicture(BoxAt(nameX + i * kLetterWidth * 2, h / 8, kLetterWidth * 2, 64),
                    kNameLetters[i], &MainWadFile, 0, 0, 2);
    DrawPicture(BoxAt(nameX - 96, h / 8 - 8, 64, 96), kSkulls[0], &MainWadFile, 0, 0, 2);
    DrawPicture(BoxAt(nameX + 8 * kLetterWidth + 32, h / 8 - 8, 64, 96), kSkulls[1], &MainWadFile,
                0, 0, 2);
    int first = (3 * (entry > 0 ? entry - 1 : 0)) % 15;
    for (int i = 0; i < 3; i++)
        DrawSprite(BoxAt(w / 8 + i * (w * 3 / 10), h * 3 / 8, w / 5, h / 3),
                   kTurnPictures[(first + i) % 15], 0, 0, 2);
}
