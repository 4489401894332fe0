/*
 * Collects sprite or picture names from a WAD's directory into a sorted list and shows them in the
 * list picker with a preview. A command reads its argument, opens the graphics and calls a viewer,
 * which builds a ViewerList and hands it to RunViewer. RunViewer sets previewWad and PreviewScale
 * before the picker starts, because ViewerPreview is given neither a WAD nor a zoom. It also
 * leaves the picture mode that the viewer entered and frees the list, so a viewer must not touch
 * the list afterwards.
 */
#include "textures/viewers.h"

#include <cstdio>
#include <cstring>

#include "app/messages.h"
#include "app/prompt.h"
#include "dialogs/picker.h"
#include "dialogs/ui.h"
#include "memory/farmemory.h"
#include "platform/text.h"
#include "screen/colors.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/pointer.h"
#include "textures/namelists.h"
#include "textures/picture.h"
#include "textures/pickers.h"
#include "wad/wadfiles.h"

namespace {

// A slot is exactly this long, so a full 8-letter name has no terminating zero; text made from one
// is cut with %.8s or goes through LumpNameString.
constexpr int kNameLength = 8;

// The zoom of each viewer, kept between uses.
int spriteViewerScale = 1;
int pictureViewerScale = 2;

// The WAD the viewer's preview draws from.
WadFile *previewWad = nullptr;

void ViewerPreview(int x1, int y1, int x2, int y2, const char *name) {
    // The size under the box belongs to the picture shown: a typed name
    // that is no picture leaves the strip empty, not the last one's size.
    bool wasHidden = PointerHidden;
    HidePointer();
    DrawUnderBox({x1, y1, x2, y2}, "");
    if (!wasHidden)
        ShowPointer();
    DrawPicture({x1, y1, x2, y2}, name, previewWad, kSizeRequest, 0, PreviewScale);
}

// The pointers, then 8 bytes a name.
ViewerList AllocViewerList(int32_t count) {
    // With 8-byte pointers, 3 names take 3 x 8 + 3 x 8 = 48 bytes and the name slots start at byte
    // 24. The slots are left for the caller to fill.
    ViewerList list;
    if (count > kNameListMax) {
        ShowMessage(1, 25, 1, "%ld names; only the first %d are listed, press a key", long(count),
                    kNameListMax);
        AwaitKey();
        count = kNameListMax;
    }
    // SpriteNames passes end - start - 1, which falls below 0 when S_END stands before S_START;
    // that gives an empty list.
    if (count < 0)
        count = 0;
    int32_t bytes = count * int32_t(sizeof(char *) + kNameLength);
    list.names = static_cast<char **>(AllocFar(bytes > 0 ? bytes : 1));
    char *slots = reinterpret_cast<char *>(list.names + count);
    for (int32_t i = 0; i < count; i++)
        list.names[i] = slots + kNameLength * i;
    list.count = int(count);
    return list;
}

// The list picker over the sorted list with the viewer's preview and zoom.
void RunViewer(const char *title, const char *first, ViewerList list, WadFile *wad, int *scale) {
    // The picker starts at first when it is given, else at the top of the sorted list; with
    // neither the buffer stays empty.
    char buffer[kNameLength + 1] = {};
    if (first && first[0])
        std::snprintf(buffer, sizeof buffer, "%.8s", first);
    else if (list.count > 0)
        std::snprintf(buffer, sizeof buffer, "%.8s", list.names[0]);
    bool high = HighResolutionScreen();
    int savedScale = PreviewScale;
    PreviewScale = *scale;
    previewWad = wad;
    PickFromList(-1, -1, true, title, list.count, list.names, high ? 34 : 9, buffer, kNameLength,
                 high ? 540 : 220, high ? 400 : 120, ViewerPreview);
    *scale = PreviewScale;
    // The zoom the user reached has just gone back to the viewer's own variable; the shared
    // PreviewScale now gets the value it had before this viewer.
    PreviewScale = savedScale;
    LeavePictureMode();
    FreeFar(list.names);
}

// The box of PictureViewer's progress, centred, wide enough for its texts.
struct LoadingBox {
    int x, y, width, height;
};

LoadingBox ShowLoadingBox(const char *text) {
    // "Loading %4d names" is 18 characters, so the box is 23 cells wide. The later " %8s %d" lines
    // take 10 characters plus the number and fit the same width.
    LoadingBox box{-1, -1, (int(std::strlen(text)) + 5) * CharWidth, 3 * CharHeight};
    PlaceBox(&box.x, &box.y, box.width, box.height);
    HidePointer();
    DrawRaisedPanel(int16_t(box.x), int16_t(box.y), int16_t(box.x + box.width),
                    int16_t(box.y + box.height));
    PutText(box.x + 2 * CharWidth + 4, box.y + CharHeight + 1, BLACK, text);
    ShowPointer();
    return box;
}

void UpdateLoadingBox(const LoadingBox &box, const char *text) {
    HidePointer();
    // The fill stays 2 pixels inside the panel, so it wipes the previous text but keeps the raised
    // edge.
    FillBox(int16_t(box.x + 2), int16_t(box.y + 2), int16_t(box.x + box.width - 2),
            int16_t(box.y + box.height - 2), LIGHTGRAY);
    PutText(box.x + 2 * CharWidth + 4, box.y + CharHeight + 1, BLACK, text);
    ShowPointer();
}

int32_t IndexOf(const WadFile &wad, const DirEntry *entry) {
    // The entry must point into this WAD's own directory, or the difference means nothing.
    return int32_t(entry - wad.directory);
}

} // namespace

ViewerList SpriteNames() {
    int32_t end = IndexOf(*SpriteWad, FindEntry(SpriteWad, "S_END"));
    int32_t start = IndexOf(*SpriteWad, FindEntry(SpriteWad, "S_START"));
    // With S_START at 100 and S_END at 104 this asks for 3 names, entries 101 to 103. The loop
    // runs to list.count, which the list limit may have lowered.
    ViewerList list = AllocViewerList(end - start - 1);
    for (int i = 0; i < list.count; i++)
        std::memcpy(list.names[i], SpriteWad->directory[start + 1 + i].name, kNameLength);
    SortNameList(list.names, list.count);
    return list;
}

ViewerList PictureNames() {
    int32_t start = IndexOf(MainWadFile, FindEntry(&MainWadFile, "TEXTURE1"));
    int32_t end = start;
    while (end < MainWadFile.numEntries &&
           !LumpNamesEqual(MainWadFile.directory[end].name, "F_END"))
        end++;
    // The first pass counts entries by size alone, without reading them. That is an upper bound
    // for the allocation, as the header check below can only reject some.
    int32_t candidates = 0;
    for (int32_t i = start; i < end; i++)
        candidates += MainWadFile.directory[i].size > 0;
    bool graphics = GraphMode != Closed;
    char text[kMessageBufferSize];
    std::snprintf(text, sizeof text, "Loading %4d names", int(candidates));
    LoadingBox box{};
    if (graphics)
        box = ShowLoadingBox(text);
    ViewerList list = AllocViewerList(candidates);
    int listed = 0;
    int number = 0;
    for (int32_t i = start; i < end && listed < list.count; i++) {
        const DirEntry &entry = MainWadFile.directory[i];
        if (entry.size <= 0)
            continue;
        // Counts the entries tried, rejected ones too, so the progress number moves towards the
        // total first shown and may skip values.
        number++;
        uint8_t header[4];
        if (!ReadLumpBytes(&MainWadFile, &entry, 0, header, 4))
            continue;
        int width = Read16(header);
        int height = Read16(header + 2);
        if (width < 1 || width > kMaxPictureWidth || height < 1 || height > kMaxPictureHeight)
            continue;
        std::memcpy(list.names[listed++], entry.name, kNameLength);
        if (graphics) {
            char name[kNameLength + 1];
            LumpNameString(entry.name, name);
            std::snprintf(text, sizeof text, " %8s %d", name, number);
            UpdateLoadingBox(box, text);
        }
    }
    // Slots past listed were never filled, so the count must shrink before the sort reads the
    // names.
    list.count = listed;
    SortNameList(list.names, list.count);
    return list;
}

void SpriteViewer(const char *title, const char *first) {
    ViewerList list = SpriteNames();
    EnterPictureMode();
    ClearScreen();
    RunViewer(title, first, list, SpriteWad, &spriteViewerScale);
}

void PictureViewer(const char *title, const char *first) {
    // The picture mode comes before the names here, unlike in SpriteViewer, because PictureNames
    // draws its progress box while it reads.
    EnterPictureMode();
    ClearScreen();
    ViewerList list = PictureNames();
    RunViewer(title, first, list, &MainWadFile, &pictureViewerScale);
}

void ViewCommand(const char *) {
    char first[kNameLength + 1] = {};
    if (const char *arg = NextCommandArg())
        std::snprintf(first, sizeof first, "%.8s", arg);
    UpperCaseInPlace(first);
    if (!InitGraphic())
        return;
    SpriteViewer("Sprite Viewer", first);
    TermGraphic();
}

void PictureCommand(const char *) {
    char first[kNameLength + 1] = {};
    if (const char *arg = NextCommandArg())
        std::snprintf(first, sizeof first, "%.8s", arg);
    UpperCaseInPlace(first);
    if (!InitGraphic())
        return;
    PictureViewer("Picture Viewer", first);
    TermGraphic();
}
