/*
 * Finds wall textures by name in the TEXTURE1 and TEXTURE2 lumps, composes them from their patches
 * into one image, and draws that image with a caption or its size. Drawing goes through
 * ComposeTexture, which looks up the record, loading and checking the lumps on first use, and then
 * returns a cached image or builds one. The shared state is in source, which is thrown away when
 * the texture WAD, its directory or the level naming changes. Pointers handed out point into that
 * cache, so they last only until it is freed or starts afresh.
 */
#include "textures/walltextures.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/messages.h"
#include "dialogs/picker.h"
#include "memory/farmemory.h"
#include "screen/colors.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "platform/text.h"
#include "screen/pointer.h"
#include "wad/wadformat.h"

namespace {

// An 8-character name, upper-cased, as a map key.
std::string NameKey(const char *name) { return UpperCase(std::string(name, strnlen(name, 8))); }

// The cache holds at most this much before it starts afresh.
constexpr int64_t kCacheLimit = 48 * 1024 * 1024;

// loaded means the outcome is settled, whether an image, a damaged patch or an absent one. While
// it is false, PatchImage tries again.
struct PatchSlot {
    bool loaded = false;
    bool absent = false;
    PictureImage image;
};

// The place of a record is kept as a lump number and a byte offset from that lump's start;
// FindTextureRecord turns it into a pointer.
struct TextureRef {
    int lump; // 0 TEXTURE1, 1 TEXTURE2
    int32_t offset;
};

// What the cache was built from; a change of any starts it again.
struct TextureSource {
    WadFile *wad = nullptr;
    const DirEntry *directory = nullptr;
    int32_t numEntries = 0;
    int16_t naming = 0;
    bool texturesLoaded = false;
    // The raw lumps stay in memory because texture records are read straight from them.
    std::vector<uint8_t> lumps[2];
    std::unordered_map<std::string, TextureRef> textures;
    bool patchesLoaded = false;
    std::vector<std::string> patchNames;
    // These point into the WAD's directory, which is why a changed directory pointer or entry
    // count must discard them.
    std::unordered_map<std::string, const DirEntry *> entries;
    // Runs parallel to patchNames, indexed by patch number. It is sized once per load, so pointers
    // to the images inside do not move while a texture is composed.
    std::vector<PatchSlot> patches;
    // Adding an element to an unordered_map does not move the others, so a returned
    // ComposedTexture stays put while more are composed.
    std::unordered_map<std::string, ComposedTexture> composed;
    // Counts the images of patches and composed textures together; the raw lumps and name tables
    // are not included.
    int64_t bytes = 0;
};
TextureSource source;

// Reads a whole lump into a vector; false when it cannot be read.
bool ReadWholeLump(WadFile *wad, const DirEntry *entry, std::vector<uint8_t> *out) {
    int32_t size = 0;
    void *data = ReadLump(wad, entry, &size);
    if (!data)
        return false;
    const uint8_t *bytes = static_cast<const uint8_t *>(data);
    // The bytes are copied so that the far block can be freed at once and the vector owns what the
    // cache keeps.
    out->assign(bytes, bytes + size);
    FreeFar(data);
    return true;
}

void ReportDamage(const char *lump, const char *fault) {
    ShowMessage(1, 25, 1, "%s is damaged: %s %s, press a key",
                source.wad && source.wad->name ? source.wad->name : "?", lump, fault);
    AwaitKey();
}

void FollowTextureWad() {
    // All four values must match for the cache to stay. A change that leaves them equal, such as
    // new lump contents in the same directory, is not seen here and needs FreeTextureCache.
    if (source.wad == TextureWad && source.directory == TextureWad->directory &&
        source.numEntries == TextureWad->numEntries && source.naming == LevelNaming)
        return;
    FreeTextureCache();
    source.wad = TextureWad;
    source.directory = TextureWad->directory;
    source.numEntries = TextureWad->numEntries;
    source.naming = LevelNaming;
}

void LoadTextureLumps() {
    FollowTextureWad();
    if (source.texturesLoaded)
        return;
    // Set before the reading, so a missing or damaged lump is reported once and not again at each
    // lookup.
    source.texturesLoaded = true;
    const char *names[2] = {"TEXTURE1", "TEXTURE2"};
    for (int lump = 0; lump < 2; lump++) {
        // TEXTURE1 must be there; TEXTURE2 only where the game has one.
        DirEntry *entry =
            lump == 0 ? FindEntry(source.wad, names[0]) : CheckForEntry(source.wad, names[1]);
        if (lump == 1 && (LevelNaming != 1 || !entry))
            break;
        std::vector<uint8_t> &data = source.lumps[lump];
        if (!ReadWholeLump(source.wad, entry, &data))
            continue;
        // This check covers each record and its patch list, so Compose and GetTextureSize can read
        // them without bounds tests of their own. INT32_MAX means that no limit on the count
        // applies here.
        if (const char *fault = TextureLumpFault(data.data(), int32_t(data.size()), INT32_MAX)) {
            ReportDamage(names[lump], fault);
            // No record of a damaged lump has been entered in the map yet, so dropping its bytes
            // leaves no dangling offsets.
            data.clear();
            continue;
        }
        int32_t count = Read32(data.data());
        for (int32_t i = 0; i < count; i++) {
            int32_t offset = Read32(data.data() + 4 + 4 * i);
            // emplace keeps an existing key, so for a name that occurs twice the first record
            // wins, and TEXTURE1 comes before TEXTURE2.
            source.textures.emplace(NameKey(reinterpret_cast<const char *>(data.data() + offset)),
                                    TextureRef{lump, offset});
        }
    }
}

void LoadPatchNames() {
    if (source.patchesLoaded)
        return;
    // If the names cannot be loaded, patchNames stays empty and each patch number then fails the
    // range test in Compose.
    source.patchesLoaded = true;
    DirEntry *entry = FindEntry(source.wad, "PNAMES");
    std::vector<uint8_t> data;
    if (!ReadWholeLump(source.wad, entry, &data))
        return;
    if (const char *fault = PatchNamesFault(data.data(), int32_t(data.size()))) {
        ReportDamage("PNAMES", fault);
        return;
    }
    int32_t count = Read32(data.data());
    for (int32_t i = 0; i < count; i++)
        source.patchNames.push_back(
            NameKey(reinterpret_cast<const char *>(data.data() + 4 + 8 * i)));
    source.patches.resize(size_t(count));
    // The first entry of each name, as FindEntry finds it.
    for (int32_t i = 0; i < source.wad->numEntries; i++) {
        const DirEntry *e = &source.wad->directory[i];
        source.entries.emplace(NameKey(e->name), e);
    }
}

// Returns a pointer into the kept lump, or null for an unknown name. It survives the restart in
// ComposeTexture, which spares the lumps, but not FreeTextureCache.
const uint8_t *FindTextureRecord(const char *name) {
    LoadTextureLumps();
    auto found = source.textures.find(NameKey(name));
    if (found == source.textures.end())
        return nullptr;
    return source.lumps[found->second.lump].data() + found->second.offset;
}

// Doubled because the opaque mask takes a byte per pixel as well: a 64 x 128 image counts as 16384
// bytes.
int64_t ImageBytes(const PictureImage &image) { return int64_t(image.pixels.size()) * 2; }

// The decoded patch; null when absent. A "no memory" result is not kept:
// it may fit later.
const PictureImage *PatchImage(int patch) {
    // The patch number must already be within patchNames, as Compose checks; there is no test
    // here.
    PatchSlot &slot = source.patches[size_t(patch)];
    if (!slot.loaded) {
        auto found = source.entries.find(source.patchNames[size_t(patch)]);
        if (found == source.entries.end()) {
            slot.loaded = slot.absent = true;
        } else {
            PictureStatus status = LoadPicture(source.wad, found->second, &slot.image);
            slot.loaded = status != kPictureNoMemory;
            source.bytes += ImageBytes(slot.image);
        }
    }
    return slot.absent ? nullptr : &slot.image;
}

// Copies the decoded columns of a patch into the texture at its origin,
// clipped to the texture as the game clips it.
void PlacePatch(PictureImage *texture, const PictureImage &patch, int originX, int originY) {
    // The origin must not be negative, which Compose sees to. For example, 40 good columns placed
    // at x 40 in a texture 64 wide leave min(40, 24) = 24 columns to copy.
    int columns = std::min<int>(patch.goodColumns, texture->width - originX);
    int rows = std::min<int>(patch.height, texture->height - originY);
    // A texture of no width or height holds no pixels to point into.
    if (columns <= 0 || rows <= 0)
        return;
    for (int row = 0; row < rows; row++) {
        // Rows are patch.width apart even when a damaged column makes goodColumns smaller.
        size_t from = size_t(row) * size_t(patch.width);
        size_t to = size_t(originY + row) * size_t(texture->width) + size_t(originX);
        const uint8_t *sourcePixels = patch.pixels.data() + from;
        const uint8_t *sourceOpaque = patch.opaque.data() + from;
        uint8_t *pixels = texture->pixels.data() + to;
        uint8_t *opaque = texture->opaque.data() + to;
        for (int c = 0; c < columns; c++) {
            // A transparent patch pixel leaves what is already there, so a later patch covers an
            // earlier one only where it has set pixels.
            pixels[c] = sourceOpaque[c] ? sourcePixels[c] : pixels[c];
            opaque[c] |= sourceOpaque[c];
        }
    }
}

// Points at an image inside source.patches. No slot is reset while Compose runs, so it holds until
// the patches are placed.
struct PlacedPatch {
    const PictureImage *image;
    int x, y;
};

// Works in two passes. The first decodes the patches and gathers their colours; the second fills
// the image with a colour none of them uses and copies the patches over it. The key has to be
// known before any pixel is written, so the two cannot be merged.
void Compose(const uint8_t *record, ComposedTexture *texture) {
    texture->width = Read16(record + 12);
    texture->height = Read16(record + 14);
    int16_t patchCount = Read16(record + 20);
    PictureImage &image = texture->image;
    // texture->width and height keep the values of the record for display, while the image is
    // clamped; a negative side becomes 0 and gives an image without pixels.
    image.width = int16_t(std::clamp<int>(texture->width, 0, kMaxComposedSide));
    image.height = int16_t(std::clamp<int>(texture->height, 0, kMaxComposedSide));
    image.goodColumns = image.width;
    image.status = kPictureOk;
    LoadPatchNames();
    int32_t names = int32_t(source.patchNames.size());
    // Static to reuse its storage from call to call, so Compose must not be entered again while it
    // runs.
    static std::vector<PlacedPatch> placed;
    placed.clear();
    for (int i = 0; i < patchCount; i++) {
        const uint8_t *p = record + kTextureRecordBytes + kTexturePatchBytes * i;
        int originX = Read16(p), originY = Read16(p + 2), patch = Read16(p + 4);
        if (patch < 0 || patch >= names) {
            // The first failure is the one kept and shown; the remaining patches are still placed.
            if (texture->failure == kPictureOk)
                texture->failure = kPictureNotImage;
            continue;
        }
        // Taken from the first entry alone: when its number is out of range, no later patch
        // supplies the name.
        if (i == 0)
            std::snprintf(texture->firstPatch, sizeof texture->firstPatch, "%s",
                          source.patchNames[size_t(patch)].c_str());
        const PictureImage *decoded = PatchImage(patch);
        // A patch named in PNAMES but absent from the WAD leaves a gap and sets no failure.
        if (!decoded)
            continue;
        if (decoded->status == kPictureNotImage || decoded->status == kPictureNoMemory) {
            if (texture->failure == kPictureOk)
                texture->failure = decoded->status;
            continue;
        }
        // A patch with a damaged column is still used, up to its goodColumns.
        if (decoded->status == kPictureBadColumn)
            texture->badColumn = true;
        // As DrawPicture takes offsets: one negative origin puts the patch
        // at the top left corner.
        if (originX < 0 || originY < 0)
            originX = originY = 0;
        placed.push_back({decoded, originX, originY});
        // The union may hold colours that end up clipped or covered, so it can be larger than what
        // the texture shows, but never misses a shown one.
        for (int c = 0; c < 4; c++)
            image.usedColours[c] |= decoded->usedColours[c];
    }
    // With a colour the patches leave over, the transparent pixels start
    // as that key; else the composed pixels are counted.
    bool full = (image.usedColours[0] & image.usedColours[1] & image.usedColours[2] &
                 image.usedColours[3]) == ~uint64_t(0);
    image.transparentKey = -1;
    // Takes the lowest colour whose bit is clear; colour 70, for instance, is bit 6 of word 1.
    for (int colour = 0; colour < 256 && !full && image.transparentKey < 0; colour++)
        if (!(image.usedColours[colour >> 6] >> (colour & 63) & 1))
            image.transparentKey = int16_t(colour);
    image.pixels.assign(size_t(image.width) * size_t(image.height),
                        uint8_t(full ? 0 : image.transparentKey));
    image.opaque.assign(image.pixels.size(), 0);
    // Patches go down in record order, so later ones lie on top.
    for (const PlacedPatch &patch : placed)
        PlacePatch(&image, *patch.image, patch.x, patch.y);
    // The union held all 256 colours, yet clipping and covering may have removed some. Counting
    // the finished pixels gives KeyTransparentPixels a chance to find a free one, so the count
    // must come first.
    if (full) {
        CountUsedColours(&image);
        KeyTransparentPixels(&image);
    }
}

} // namespace

// Returns null for a usable lump, else the words that ReportDamage puts after the lump's name.
// Sizes are worked out in 64 bits so that a huge count or offset cannot wrap round and pass.
const char *TextureLumpFault(const uint8_t *lump, int32_t size, int32_t maxCount) {
    if (size < 4)
        return "has no texture count";
    int32_t count = Read32(lump);
    if (count < 0)
        return "has a negative texture count";
    if (count > maxCount)
        return "holds too many textures";
    // 3 textures need 4 + 4 x 3 = 16 bytes before any record.
    if (4 + 4 * int64_t(count) > size)
        return "has more offsets than fit its lump";
    for (int32_t i = 0; i < count; i++) {
        int32_t offset = Read32(lump + 4 + 4 * i);
        if (offset < 0 || int64_t(offset) + kTextureRecordBytes > size)
            return "has a texture outside its lump";
        // The patch count lies inside the record, so it may be read only after the test above has
        // shown that the record fits.
        int16_t patches = Read16(lump + offset + 20);
        if (patches < 0 ||
            int64_t(offset) + kTextureRecordBytes + int64_t(kTexturePatchBytes) * patches > size)
            return "has patches outside its lump";
    }
    return nullptr;
}

const char *PatchNamesFault(const uint8_t *lump, int32_t size) {
    if (size < 4)
        return "has no patch count";
    int32_t count = Read32(lump);
    if (count < 0)
        return "has a negative patch count";
    // 350 names need 4 + 8 x 350 = 2804 bytes.
    if (4 + 8 * int64_t(count) > size)
        return "has more names than fit its lump";
    return nullptr;
}

// Returns null when no lump has the name. Otherwise the pointer belongs to the cache, and a later
// call may clear it, so it should be used before composing another texture.
const ComposedTexture *ComposeTexture(const char *name) {
    const uint8_t *record = FindTextureRecord(name);
    if (!record)
        return nullptr;
    std::string key = NameKey(name);
    auto found = source.composed.find(key);
    if (found != source.composed.end())
        return &found->second;
    // Tested before composing and not during it, since Compose holds pointers to patch images. The
    // total can therefore pass the limit by what one texture adds.
    if (source.bytes > kCacheLimit) {
        // Start afresh, keeping the lumps (the record stays valid).
        source.composed.clear();
        // The slots are reset in place, not removed, because patch numbers still index the vector.
        for (PatchSlot &slot : source.patches)
            slot = PatchSlot{};
        source.bytes = 0;
    }
    ComposedTexture &texture = source.composed[key];
    Compose(record, &texture);
    source.bytes += ImageBytes(texture.image);
    return &texture;
}

// Reads the size from the record without composing anything. An unknown name gives -1 for both,
// and the values are not clamped as the composed image is.
void GetTextureSize(const char *name, int16_t *width, int16_t *height) {
    const uint8_t *record = FindTextureRecord(name);
    *width = record ? Read16(record + 12) : int16_t(-1);
    *height = record ? Read16(record + 14) : int16_t(-1);
}

void DrawTextureScaled(const PictureBox &box, const char *name, const char *caption, int scale) {
    if (DrawingInterrupted())
        return;
    const ComposedTexture *texture = ComposeTexture(name);
    if (!texture)
        return;
    bool wasHidden = PointerHidden;
    HidePointer();
    DrawPictureImage(box, texture->image, 0, 0, scale);
    // The failure goes over whatever patches could be placed, so a partly good texture remains
    // visible.
    if (texture->failure != kPictureOk)
        DrawPictureFailure(box, PictureFailureText(texture->failure));
    if (texture->badColumn) {
        UseColor(RED);
        DrawText(int16_t(box.left + 4), int16_t(box.top + 4), "NotIMAGE");
    }
    // A caption goes inside the box on its bottom line; without one, the size and the first
    // patch's name go below the box.
    if (caption) {
        UseColor(YELLOW);
        DrawText(int16_t(box.left), int16_t(box.bottom - CharHeight), "%s", caption);
    } else {
        char text[40];
        std::snprintf(text, sizeof text, "%dx%d  %s", texture->width, texture->height,
                      texture->firstPatch);
        DrawUnderBox(box, text);
    }
    if (!wasHidden)
        ShowPointer();
}

void DrawTexture(const PictureBox &box, const char *name, const char *caption) {
    DrawTextureScaled(box, name, caption, PreviewScale);
}

void DrawTextureBox(int x, int y, int width, int height, const char *name, const char *caption) {
    // The earlier state is remembered so that the pointer comes back only if it was visible on
    // entry; DrawTextureScaled does the same inside this call.
    bool wasHidden = PointerHidden;
    HidePointer();
    DrawSunkenPanel(int16_t(x), int16_t(y), int16_t(x + width + 3), int16_t(y + height + 3), BLACK);
    // The inclusive box is exactly width x height pixels: with x 10 and width 64 it runs from 12
    // to 75, inside a panel from 10 to 77.
    PictureBox box{x + 2, y + 2, x + width + 1, y + height + 1};
    // A name that starts with "-" counts as no texture, like an empty one: the panel stays black
    // apart from the caption.
    if (name && name[0] && name[0] != '-') {
        DrawTexture(box, name, caption);
    } else if (caption) {
        UseColor(YELLOW);
        DrawText(int16_t(box.left), int16_t(box.bottom - CharHeight), "%s", caption);
    }
    if (!wasHidden)
        ShowPointer();
}

// Assigning a fresh object releases lumps, names and images together and clears the loaded flags,
// so the next lookup reads everything again. Any record or texture pointer still held becomes
// invalid.
void FreeTextureCache() { source = TextureSource{}; }

int64_t TextureCacheBytes() { return source.bytes; }
