// The operations' questions and boxes through the editor's own dialogs, on
// the headless screen with scripted keys.
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/dialog_fixture.h"
#include "level/levelmodel.h"
#include "operations/alignment.h"
#include "operations/geometryops.h"
#include "operations/operationdialogs.h"
#include "support/levelbuild.h"
#include "support/levelconsistency.h"
#include "textures/walltextures.h"
#include "wad/wadfiles.h"

namespace {

// Sets up the dialog screen first and the level on top of it, and takes them down in reverse.
// OperationDialogs is global and tests replace its hooks, so it is reset at both ends to keep one
// test's hook out of the next.
class OperationDialogsOnScreen : public DialogTest {
  public:
    void SetUp() override {
        DialogTest::SetUp();
        ResetOperationDialogs();
        BuildEmptyTestLevel();
        // With the check off, VerifyOverlaps does nothing when it is told to ask, and the split
        // question would not appear.
        OverLapCheck = 1;
    }
    void TearDown() override {
        DiscardLevel();
        ResetOperationDialogs();
        DialogTest::TearDown();
    }
};

// A LineDef from (0, 0) to (100, 0) and a Vertex 2 units above its middle.
int BuildVertexNearLine() {
    AddTestVertex(0, 0);
    AddTestVertex(100, 0);
    AddTestLineDef(0, 1);
    return AddTestVertex(50, 2);
}

TEST_F(OperationDialogsOnScreen, TheSplitQuestionIsAConfirmBox) {
    for (const char *answer : {"key Y\n", "key Esc\n"}) {
        BuildEmptyTestLevel();
        int v = BuildVertexNearLine();
        Script(answer);
        ObjectSelection list = nullptr;
        SelectObject(&list, v);
        VerifyOverlaps(&list, true);
        // The character after "key " tells the answers apart: Y splits the LineDef in two, Esc
        // leaves the one.
        EXPECT_EQ(LineDefCount, answer[4] == 'Y' ? 2 : 1) << answer;
        EXPECT_TRUE(LevelIsConsistent());
        ClearSelection(&list);
    }
}

TEST_F(OperationDialogsOnScreen, RefusalsWaitForAKey) {
    Script("key Space\n", false);
    ObjectSelection empty = nullptr;
    FuseVertices(&empty);
    // Fusing an empty selection is refused with a message; the used-up script shows that the
    // message took the key.
    EXPECT_TRUE(InputScriptExhausted());
}

// Reports 128 for whatever name it gets, so no texture list has to be loaded.
int Width128(const char *) { return 128; }

TEST_F(OperationDialogsOnScreen, XAlignmentMenuAndInitialOffset) {
    int s = AddTestSector();
    AddTestVertex(0, 0);
    AddTestVertex(64, 0);
    AddTestVertex(164, 0);
    AddTestLineDef(0, 1, AddTestSideDef(s));
    AddTestLineDef(1, 2, AddTestSideDef(s));
    OperationDialogs.textureWidth = Width128;
    // Item 4: first SideDefs, no texture check, with an initial offset.
    Script("key 4\ntext 10\nkey Enter\n");
    ObjectSelection list = nullptr;
    SelectObject(&list, 1);
    // Selected last, LineDef 0 is at the head and the alignment starts from it.
    SelectObject(&list, 0);
    AlignXOffsets(&list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(SideDefArray[0].xOffset, 10);
    // The first LineDef is 64 long, so the second starts at 10 + 64 = 74, still below the width of
    // 128.
    EXPECT_EQ(SideDefArray[1].xOffset, 74);
}

TEST_F(OperationDialogsOnScreen, XAlignmentTakesTheWidthFromTheTextureList) {
    char path[] = "/usr/share/games/doom/freedoom2.wad";
    // Opened just to see whether the file exists. The skip leaves the test before anything is
    // loaded.
    if (std::FILE *f = std::fopen(path, "rb"))
        std::fclose(f);
    else
        GTEST_SKIP() << path << " is not installed";
    LoadMainWad(path);
    EXPECT_EQ(OperationDialogs.textureWidth("STARTAN3"), 128);
    EXPECT_EQ(OperationDialogs.textureWidth("NOSUCHTX"), -1);
    // Three LineDefs of 100 along a STARTAN3 wall: 0, 100, 200 % 128 = 72.
    int s = AddTestSector();
    for (int i = 0; i < 4; i++)
        AddTestVertex(100 * i, 0);
    for (int i = 0; i < 3; i++)
        AddTestLineDef(i, i + 1, AddTestSideDef(s, "STARTAN3"));
    Script("key 3\n");
    ObjectSelection list = nullptr;
    // Selected backwards so that the list runs 0, 1, 2 from its head, along the wall.
    for (int l : {2, 1, 0})
        SelectObject(&list, l);
    AlignXOffsets(&list);
    EXPECT_EQ(SideDefArray[1].xOffset, 100);
    EXPECT_EQ(SideDefArray[2].xOffset, 72);
    FreeTextureCache();
    CloseWads(kCloseAllFiles, 1);
}

} // namespace
