// EDIT and NEW at the prompt: the level picker, the level loaded with its
// name lists, the editor run and left, and the commands that go on to
// another level. A main WAD of two small levels, a texture and a flat.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/prompt.h"
#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "mapedit/runeditor.h"
#include "platform/inputscript.h"
#include "platform/mouse.h"
#include "platform/timer.h"
#include "screen/graphics.h"
#include "support/wad_fixture.h"
#include "textures/namelists.h"

namespace {

template <typename T> std::vector<uint8_t> Bytes(const std::vector<T> &records) {
    std::vector<uint8_t> out(records.size() * sizeof(T));
    if (!out.empty())
        std::memcpy(out.data(), records.data(), out.size());
    return out;
}

void Name8(char *field, const char *name) {
    std::memset(field, 0, 8);
    std::memcpy(field, name, strnlen(name, 8));
}

// A square room of one Sector with a Thing in it; rooms of different
// levels differ in size.
std::vector<TestLump> RoomLevel(const std::string &marker, int16_t size) {
    std::vector<Vertex> vertices = {{0, 0}, {0, size}, {size, size}, {size, 0}};
    std::vector<LineDef> lines;
    std::vector<SideDef> sides;
    for (int16_t i = 0; i < 4; i++) {
        lines.push_back({i, int16_t((i + 1) % 4), 1, 0, 0, i, -1});
        SideDef s{};
        Name8(s.upperTexture, "-");
        Name8(s.lowerTexture, "-");
        Name8(s.normalTexture, "WALL");
        sides.push_back(s);
    }
    Sector sector{};
    sector.ceilingHeight = 128;
    Name8(sector.floorTexture, "FLOOR");
    Name8(sector.ceilingTexture, "FLOOR");
    sector.lightLevel = 160;
    std::vector<Thing> things = {{int16_t(size / 2), int16_t(size / 2), 90, 1, 7}};
    return {{marker, {}},
            {"THINGS", Bytes(things)},
            {"LINEDEFS", Bytes(lines)},
            {"SIDEDEFS", Bytes(sides)},
            {"VERTEXES", Bytes(vertices)},
            {"SEGS", {}},
            {"SSECTORS", {}},
            {"NODES", {}},
            {"SECTORS", Bytes(std::vector<Sector>{sector})},
            {"REJECT", {}},
            {"BLOCKMAP", {}}};
}

// TEXTURE1 with the one texture "WALL" of patch 0, and PNAMES.
std::vector<TestLump> Graphics() {
    std::vector<uint8_t> texture1(4 + 4 + 22 + 10, 0);
    texture1[0] = 1;
    texture1[4] = 8;
    std::memcpy(&texture1[8], "WALL", 4);
    texture1[8 + 12] = 64;
    texture1[8 + 14] = 64;
    texture1[8 + 20] = 1;
    std::vector<uint8_t> pnames(4 + 8, 0);
    pnames[0] = 1;
    std::memcpy(&pnames[4], "WALLP", 5);
    return {{"TEXTURE1", texture1},
            {"PNAMES", pnames},
            {"F_START", {}},
            {"F1_START", {}},
            {"FLOOR", std::vector<uint8_t>(4096, 3)},
            {"F1_END", {}},
            {"F_END", {}}};
}

// What the editor held when the "c" button of its menu bar was clicked:
// the click's feedback pause of 60 ms is the probe.
struct Seen {
    std::string level;
    int vertices, textures, flats;
};
std::vector<Seen> seen;
const std::string kProbe = "wait 300\nmove 383 6\nclick left\nmove 320 240\n";

void ProbeAtButtonPause(int milliseconds) {
    if (milliseconds == 60)
        seen.push_back({LevelName, VertexCount, TextureCount, FlatCount});
}

struct RunEditorTest : WadFixture {
    void SetUp() override {
        WadFixture::SetUp();
        TermGraphic();
        ForgetDisplayChoice();
        ResetInputDevices();
        SetMouseDriverPresent(true);
        DelayHook = ProbeAtButtonPause;
        std::strcpy(BgiDriver, "VGAONLY");
        LoadMain(Concat(Concat(RoomLevel("E1M1", 256), RoomLevel("E1M2", 512)), Graphics()));
        seen.clear();
    }
    void TearDown() override {
        ClearInputScript();
        DelayHook = nullptr;
        TermGraphic();
        WadFixture::TearDown();
    }
    // Runs a prompt line with the script as the keyboard of the editor.
    void Command(const char *line, const std::string &script) {
        std::string error;
        // The first entry into the editor shows the picture board and then
        // empties the keyboard buffer: the keys come after a pause. The long
        // wait keeps the script from running out while the editor closes.
        ASSERT_TRUE(LoadInputScriptText("wait 300\n" + script + "wait 600000\n", error)) << error;
        RunCommandLine(line);
        ClearInputScript();
    }
};

TEST_F(RunEditorTest, EditWithNumbersSkipsThePickerAndBuildsTheNameLists) {
    Command("E 1 2", kProbe + "key Esc\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].level, "E1M2");
    EXPECT_EQ(seen[0].vertices, 4);
    EXPECT_EQ(seen[0].textures, 2) << "\"-\" and WALL";
    EXPECT_EQ(seen[0].flats, 1);
    EXPECT_EQ(TextureList, nullptr) << "freed when the editor ends";
    EXPECT_EQ(Settings.Episode, 1);
    EXPECT_EQ(Settings.Mission, 2);
    EXPECT_EQ(GraphMode, Closed);
}

TEST_F(RunEditorTest, EditAloneShowsThePicker) {
    Command("E", "text E1M2\nkey Enter\n" + kProbe + "key Esc\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].level, "E1M2");
    // Cancelled: no level.
    seen.clear();
    Command("EDIT", "key Esc\n");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(GraphMode, Closed);
}

TEST_F(RunEditorTest, NewStartsAnEmptyMapAndNewAloneEditsAnExistingOne) {
    Command("N 1 1", kProbe + "key Esc\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].level, "E1M1");
    EXPECT_EQ(seen[0].vertices, 0);
    seen.clear();
    Command("N", "text E1M1\nkey Enter\n" + kProbe + "key Esc\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].vertices, 4) << "NEW alone behaves like EDIT alone";
}

TEST_F(RunEditorTest, ALevelNotInTheWadsIsNotEdited) {
    Command("E 3 1", "key Esc\n");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(GraphMode, Closed);
}

TEST_F(RunEditorTest, EditLevelAndNewLevelGoOnToTheChosenLevel) {
    Command("E 1 1", kProbe + "key Shift+F2\ntext E1M2\nkey Enter\n" + kProbe +
                         "key Shift+F3\ntext E1M1\nkey Enter\n" + kProbe + "key Esc\n");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].level, "E1M1");
    EXPECT_EQ(seen[1].level, "E1M2");
    EXPECT_EQ(seen[1].vertices, 4);
    EXPECT_EQ(seen[2].level, "E1M1");
    EXPECT_EQ(seen[2].vertices, 0) << "Shift-F3: a new level";
}

} // namespace
