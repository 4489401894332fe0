// Freedoom 2's MAP12 edited through the editor's own operations (a Vertex
// moved, a LineDef deleted from the middle so that the later ones renumber,
// a texture and a floor changed, a Thing added, a room moved as a whole):
// mavodiff reports exactly those changes, in text and JSON, the text form
// for git differs in a few lines, and a rebuild by the node builder differs
// only by its nodes.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "level/levelmodel.h"
#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildsteps.h"
#include "nodebuilder/levelextract.h"
#include "operations/geometryops.h"
#include "operations/objectlifetime.h"
#include "operations/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "tools/diff_fixture.h"
#include "wad/wadfiles.h"

namespace {

const char *kFreedoom2 = "/usr/share/games/doom/freedoom2.wad";

std::string Pt(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// Reads the level as it stands at the call: the ends of the LineDef to be deleted have to be taken
// before it goes, and a LineDef that has been renumbered is asked for by its new number.
std::string Ends(int n) {
    const LineDef &ld = LineDefArray[n];
    const Vertex &s = VertexArray[ld.startVertex], &e = VertexArray[ld.endVertex];
    return Pt(s.x, s.y) + "-" + Pt(e.x, e.y);
}

// Goes through the LineDefs and takes both ends of each that has a side in Sector s. The set drops
// the corners that two LineDefs share and yields the numbers in rising order, which the moves
// below rely on. A side below 0 is no SideDef and must not be used as an index.
std::set<int> VerticesOfSector(int s) {
    std::set<int> out;
    for (int i = 0; i < LineDefCount; i++) {
        const LineDef &ld = LineDefArray[i];
        bool in = (ld.sideDef1 >= 0 && SideDefArray[ld.sideDef1].sector == s) ||
                  (ld.sideDef2 >= 0 && SideDefArray[ld.sideDef2].sector == s);
        if (in)
            out.insert({ld.startVertex, ld.endVertex});
    }
    return out;
}

// The lines of the text form that only one of the two has.
std::vector<std::string> DifferingLines(const std::string &a, const std::string &b) {
    // A multiset, since equal lines count: a line found twice in one text and once in the other is
    // one difference. The text has to end with a newline, because the next start is taken as one
    // past the newline found.
    auto split = [](const std::string &text) {
        std::multiset<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            lines.insert(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    };
    std::multiset<std::string> x = split(a), y = split(b);
    std::vector<std::string> onlyX;
    // Each call gives the lines of its first range that the second lacks, so both directions are
    // needed. A line that was merely altered therefore counts twice, once in its old form and once
    // in its new one. set_difference wants sorted ranges, which the multisets are.
    std::set_difference(x.begin(), x.end(), y.begin(), y.end(), std::back_inserter(onlyX));
    std::set_difference(y.begin(), y.end(), x.begin(), x.end(), std::back_inserter(onlyX));
    return onlyX;
}

struct FreedoomDiff : OperationsTest {
    void SetUp() override {
        OperationsTest::SetUp();
        if (!std::filesystem::exists(kFreedoom2))
            GTEST_SKIP() << kFreedoom2 << " is not installed";
        std::snprintf(path, sizeof path, "%s", kFreedoom2);
        LoadMainWad(path);
        std::snprintf(LevelName, sizeof LevelName, "MAP12");
        LoadLevel(false);
        // Set only here, past the skip: TearDown runs after a skipped SetUp as well, and must then
        // neither discard a level nor close wads that were not opened.
        loaded = true;
        dir = MakeTempDir();
        oldPath = (dir.path / "old.wad").string();
        newPath = (dir.path / "new.wad").string();
        // The old version is written from the model too, not copied from the wad, so that both
        // files come from the same writer and differ by the edits alone.
        WriteBytes(oldPath, LevelModelAsWad());
    }
    void TearDown() override {
        if (loaded) {
            DiscardLevel();
            CloseWads(kCloseAllFiles, 1);
        }
        RemoveTempDir(dir);
        OperationsTest::TearDown();
    }
    char path[128] = "";
    bool loaded = false;
    TempDir dir;
    std::string oldPath, newPath;
};

TEST_F(FreedoomDiff, EditsThroughTheOperationsGiveExactlyTheirChanges) {
    // The numbers below are fractions of the count; with more than 1000 LineDefs the quarter, the
    // half and the three quarters lie at least some 250 apart.
    ASSERT_GT(LineDefCount, 1000);
    EXPECT_EQ(RunDiff({oldPath, oldPath}).out, "");

    // The LineDefs chosen, far apart in number, and the room, touching none
    // of their Vertices.
    int deleted = LineDefCount / 2, textured = LineDefCount * 3 / 4;
    // The edit changes a texture on the first side, so the LineDef must have one.
    while (LineDefArray[textured].sideDef1 < 0)
        textured++;
    int vertex = LineDefArray[LineDefCount / 4].startVertex;
    // If the moved Vertex were an end of one of these LineDefs, the positions in that LineDef's
    // line would depend on the move as well.
    for (int n : {deleted, textured})
        ASSERT_TRUE(LineDefArray[n].startVertex != vertex && LineDefArray[n].endVertex != vertex);
    std::set<int> taken = {vertex, LineDefArray[deleted].startVertex,
                           LineDefArray[deleted].endVertex, LineDefArray[textured].startVertex,
                           LineDefArray[textured].endVertex};
    int room = -1;
    std::set<int> roomVertices;
    // Takes the first Sector from the middle on that shares no Vertex with the other edits and has
    // 4 to 12 of them. The small size keeps the list of moved Vertices short, and the loop stops
    // once room is set.
    for (int s = SectorCount / 2; s < SectorCount && room < 0; s++) {
        std::set<int> v = VerticesOfSector(s);
        bool apart = std::none_of(v.begin(), v.end(), [&](int x) { return taken.count(x) > 0; });
        if (apart && v.size() >= 4 && v.size() <= 12)
            room = s, roomVertices = v;
    }
    ASSERT_GE(room, 0);
    // A third of the way in, ahead of the middle where the search for the room began, so the
    // raised Sector is not the moved one.
    int raised = SectorCount / 3;
    std::vector<std::string> expected;
    // One slot for each Vertex number: the moves fill them in whatever order they are made, and
    // reading them from the start gives the lines by rising number, as the diff prints them.
    std::vector<std::string> vertexLines(static_cast<size_t>(VertexCount));

    // A Vertex moved, and the room moved as a whole, by amounts off the
    // level's grid so that nothing lands where something was.
    ObjectSelection list = nullptr;
    // Notes the positions, shifts the object and writes one line for each Vertex from what the
    // model then holds, not from dx and dy. Both loops run over the same set, so before[i] belongs
    // to the same Vertex in each. A failed ASSERT leaves only this lambda, not the test.
    auto move = [&](ObjectKind kind, int n, int dx, int dy, const std::set<int> &vertices) {
        std::vector<std::pair<int, int>> before;
        for (int v : vertices)
            before.push_back({VertexArray[v].x, VertexArray[v].y});
        SelectObject(&list, n);
        ASSERT_EQ(ShiftObjects(kind, nullptr, 0, 0, 0), 1);
        ASSERT_EQ(ShiftObjects(kind, list, dx, dy, 0), 1);
        ClearSelection(&list);
        size_t i = 0;
        for (int v : vertices) {
            vertexLines[size_t(v)] = "Vertex " + std::to_string(v) + " moved " +
                                     Pt(before[i].first, before[i].second) + " -> " +
                                     Pt(VertexArray[v].x, VertexArray[v].y);
            i++;
        }
    };
    move(kVertex, vertex, 3, 5, {vertex});
    move(kSector, room, 5, 3, roomVertices);
    for (const std::string &line : vertexLines)
        if (!line.empty())
            expected.push_back(line);

    // A LineDef deleted from the middle: every later LineDef renumbers.
    std::string deletedAt = Ends(deleted);
    // The ends were read first, as this number belongs to the next LineDef once the old one is
    // gone.
    RemoveObject(kLineDef, deleted);
    expected.push_back("LineDef " + std::to_string(deleted) + " removed at " + deletedAt);

    // A texture changed as the SideDef dialog changes it.
    int now = textured - 1;
    // The textured LineDef lies behind the deleted one, so its number has dropped by one; its old
    // number appears only in the expected text.
    SideDef &sd = SideDefArray[LineDefArray[now].sideDef1];
    char was[9];
    LumpNameString(sd.upperTexture, was);
    const char *texture = std::strcmp(was, "BRICK1") == 0 ? "BRICK2" : "BRICK1";
    // The field is cleared first, or the tail of a longer name would stay: BRICK1 copied over
    // STARTAN3 would read BRICK1N3.
    std::memset(sd.upperTexture, 0, 8);
    std::memcpy(sd.upperTexture, texture, std::strlen(texture));
    expected.push_back("LineDef " + std::to_string(now) + " (old " + std::to_string(textured) +
                       ") " + Ends(now) + ": front upper texture " + (was[0] ? was : "\"\"") +
                       " -> " + texture);

    int height = SectorArray[raised].floorHeight;
    SectorArray[raised].floorHeight = int16_t(height + 24);
    expected.push_back("Sector " + std::to_string(raised) + ": floor height " +
                       std::to_string(height) + " -> " + std::to_string(height + 24));

    int thing = CreateObject(kThing, -1, 96, -480);
    ASSERT_GE(thing, 0);
    expected.push_back("Thing " + std::to_string(thing) + " (type " +
                       std::to_string(ThingArray[thing].type) + ") added at (96,-480)");
    WriteBytes(newPath, LevelModelAsWad());

    DiffRun run = RunDiff({oldPath, newPath});
    EXPECT_EQ(run.code, 1) << run.err;
    std::vector<std::string> lines;
    for (const std::string &l : expected)
        lines.push_back(newPath + ":MAP12: " + l);
    lines.push_back(newPath + ":MAP12: nodes unchanged");
    // The moved room counts by its Vertices and not as a changed Sector; the one Sector is the
    // raised one. The single Vertex is not among the room's, so adding 1 counts it exactly once.
    lines.push_back(
        newPath +
        ":MAP12: summary: Things 1 added; LineDefs 1 removed; SideDefs 1 changed; Vertices " +
        std::to_string(roomVertices.size() + 1) + " changed; Sectors 1 changed");
    EXPECT_EQ(Joined(run.lines), Joined(lines));

    // The same changes as JSON lines, in the same order.
    DiffRun json = RunDiff({"--json", oldPath, newPath});
    // One record for each change and a last one for the level, where the text form ends with two
    // lines, nodes and summary.
    ASSERT_EQ(json.lines.size(), expected.size() + 1) << json.out;
    std::vector<std::string> kinds;
    for (size_t i = 0; i < roomVertices.size() + 1; i++)
        kinds.push_back("\"kind\":\"Vertex\",\"change\":\"moved\"");
    kinds.push_back("\"kind\":\"LineDef\",\"change\":\"removed\",\"old\":" +
                    std::to_string(deleted) + ",\"new\":null");
    kinds.push_back("\"kind\":\"SideDef\",\"change\":\"changed\"");
    kinds.push_back("\"kind\":\"Sector\",\"change\":\"changed\",\"old\":" + std::to_string(raised) +
                    ",\"new\":" + std::to_string(raised) + ",\"fields\":{\"floor height\":[" +
                    std::to_string(height) + "," + std::to_string(height + 24) + "]}");
    kinds.push_back("\"kind\":\"Thing\",\"change\":\"added\",\"old\":null,\"new\":" +
                    std::to_string(thing));
    kinds.push_back("\"kind\":\"level\",\"change\":\"changed\"");
    for (size_t i = 0; i < kinds.size(); i++) {
        // rfind from position 0 can only match at the very start, so this tests the prefix.
        EXPECT_EQ(json.lines[i].rfind("{\"file\":\"" + newPath + "\",\"level\":\"MAP12\",", 0), 0u)
            << json.lines[i];
        EXPECT_NE(json.lines[i].find(kinds[i]), std::string::npos)
            << json.lines[i] << "\nwants " << kinds[i];
    }
    // The moved Vertices fill records 0 to roomVertices.size() and the removed LineDef comes next,
    // so the SideDef is at size + 2: with a room of 4 Vertices, record 6.
    EXPECT_NE(json.lines[roomVertices.size() + 2].find("\"lineDef\":" + std::to_string(now) +
                                                       ",\"side\":\"front\""),
              std::string::npos);

    // git's text conversion of the two versions: a few lines apart, where
    // a dump by numbers would differ in every LineDef after the deleted one.
    DiffRun a = RunDiff({"--textconv", oldPath}), b = RunDiff({"--textconv", newPath});
    ASSERT_EQ(a.code, 0);
    ASSERT_EQ(b.code, 0);
    std::vector<std::string> differing = DifferingLines(a.out, b.out);
    EXPECT_GE(differing.size(), expected.size());
    // Six lines at most for each change and each Vertex of the room: a room of 4 gives 9 changes
    // and a limit of 78, while some 500 LineDefs or more lie behind the deleted one.
    EXPECT_LE(differing.size(), 6 * (expected.size() + roomVertices.size())) << Joined(differing);
}

TEST(FreedoomRebuild, ALevelRebuiltByTheNodeBuilderDiffersOnlyInItsNodes) {
    std::vector<uint8_t> iwad = ReadWholeFile(kFreedoom2);
    if (iwad.empty())
        GTEST_SKIP() << kFreedoom2 << " is not installed";
    std::vector<uint8_t> level;
    ASSERT_TRUE(ExtractLevelWad(iwad, "MAP12", level));
    std::vector<uint8_t> built;
    // A failed build throws; caught here, its message becomes the test's failure.
    try {
        built = BuildWadBytes(level, "MAP12.wad");
    } catch (const BuildAbort &e) {
        FAIL() << e.message;
    }
    TempDir dir = MakeTempDir();
    std::string oldPath = (dir.path / "map12.wad").string(),
                newPath = (dir.path / "built.wad").string();
    WriteBytes(oldPath, level);
    WriteBytes(newPath, built);
    DiffRun run = RunDiff({oldPath, newPath});
    // Rebuilt nodes alone already count as a difference, though no object changed.
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, newPath + ":MAP12: nodes rebuilt\n" + newPath +
                           ":MAP12: summary: no object changed\n");
    // Every check that can end the test early comes before the directory is made, so this line is
    // reached whenever there is one to remove.
    RemoveTempDir(dir);
}

} // namespace
