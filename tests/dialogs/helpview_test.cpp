/*
 * Runs the help viewer and help printing from scripted input and checks them through pixel counts,
 * printed files and captured console text. A test installs its text with UseHelp, loads a script
 * and then calls ShowHelp or PrintHelp, which uses up the script until it returns. The script must
 * be loaded first, because the call itself waits for the input. The global HelpFile is shared with
 * the program, so the fixture puts the former value back.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/prompt.h"
#include "dialog_fixture.h"
#include "dialogs/helpfile.h"
#include "dialogs/helpview.h"
#include "platform/console.h"
#include "support/temp_dir.h"

namespace {

// A help file in a temporary directory, installed as HelpFile.
class HelpTest : public DialogTest {
  protected:
    // Graphics are started first; the value of HelpFile is then kept, so that TearDown can tell a
    // file opened by a test from the one that was there before.
    void SetUp() override {
        DialogTest::SetUp();
        dir = MakeTempDir();
        saved = HelpFile;
    }
    void TearDown() override {
        // Closes just a stream that UseHelp opened; the saved one is not the fixture's to close.
        if (HelpFile && HelpFile != saved)
            std::fclose(HelpFile);
        HelpFile = saved;
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir.path, ec);
        DialogTest::TearDown();
    }
    // Can be called again within a test: the earlier test file is closed before the new one takes
    // its place.
    void UseHelp(const std::string &text) {
        std::string path = (dir.path / "test.hlp").string();
        // The unnamed stream is destroyed at the end of this statement, which writes the text out
        // before fopen reads it. Binary mode keeps the marker bytes and line ends as they are.
        std::ofstream(path, std::ios::binary) << text;
        if (HelpFile && HelpFile != saved)
            std::fclose(HelpFile);
        HelpFile = std::fopen(path.c_str(), "rb");
        ASSERT_NE(HelpFile, nullptr);
    }
    // Text rows of the viewer at the top-left corner.
    static int RowTop(int row) { return CharHeight + 5 + row * LineHeight; }
    // Counts a colour in one text row, for a viewer opened at 0, 0 with a width of 48 characters.
    // The rectangle is inclusive, hence the - 1 for a height of CharHeight.
    static int RowCount(int row, int colour) {
        return CountColour(2 * CharWidth, RowTop(row), 48 * CharWidth, RowTop(row) + CharHeight - 1,
                           colour);
    }
    TempDir dir;
    std::FILE *saved = nullptr;
};

const char *kHelp = "| MAIN\n"
                    " main line\n"
                    "| FILE\n"
                    "* a comment that never shows\n"
                    " file line one\n"
                    "r\x1eyWARNING\x1f and more text\n"
                    "-still red\n"
                    "| EDIT\n"
                    " edit line\n"
                    "| EXE\n"
                    " the prompt's commands\n";

} // namespace

TEST_F(HelpTest, TopicShowsOnlyItsLinesWithColouredSpans) {
    UseHelp(kHelp);
    Script(ShotCmd("dialogs-help.png") + "key Esc\n");
    ShowHelp("file", 0, 0, 0, 48 * CharWidth, 41 * LineHeight);
    EXPECT_GT(RowCount(0, BLACK), 0);
    EXPECT_GT(RowCount(1, YELLOW), 0) << "WARNING in YELLOW";
    EXPECT_GT(RowCount(1, RED), 0) << "on a RED box";
    // WARNING and the blank after it take 8 columns, so counting from there sees the text behind
    // the span and not the span itself.
    EXPECT_GT(CountColour(2 * CharWidth + 8 * CharWidth, RowTop(1), 30 * CharWidth,
                          RowTop(1) + CharHeight - 1, BLACK),
              0)
        << "the rest in BLACK";
    EXPECT_GT(RowCount(2, BLACK), 0);
    EXPECT_EQ(RowCount(2, RED), 0) << "only spans get a box";
    EXPECT_EQ(RowCount(3, BLACK), 0) << "the comment neither shows nor counts; EDIT stays out";
    EXPECT_EQ(Pixel(2, 2), LIGHTGRAY) << "the box starts at the top-left corner";
}

TEST_F(HelpTest, MissingTopicShowsNothing) {
    UseHelp(kHelp);
    // No key is scripted, so the call has to return without waiting for one.
    Script("");
    Framebuffer fb = CurrentFramebuffer();
    // The pixels are copied, because fb.pixels points at the live screen and would change along
    // with it.
    std::vector<uint8_t> before(fb.pixels, fb.pixels + fb.width * fb.height);
    ShowHelp("NOPE", 0, -1, -1, 0, 0);
    fb = CurrentFramebuffer();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), fb.pixels));
}

TEST_F(HelpTest, SearchEndsWithTheEndOfSearchLineAndF3Continues) {
    UseHelp(kHelp);
    // Mode 2 asks for a search text first: the text and Enter answer that question, and Esc closes
    // the viewer.
    Script("text zzz\nkey Enter\nkey Esc\n");
    ShowHelp("MAIN", 2, 0, 0, 48 * CharWidth, 41 * LineHeight);
    EXPECT_EQ(HelpSearchText, "ZZZ");
    EXPECT_GT(RowCount(0, YELLOW), 0);
    EXPECT_GT(RowCount(0, MAGENTA), 0);

    std::string text = "| MAIN\n";
    for (int i = 0; i < 60; ++i) {
        if (i == 2)
            text += " first HIT here\n";
        else if (i == 50)
            text += "b\x1ewHIT\x1f again\n";
        else
            text += " line " + std::to_string(i) + "\n";
    }
    UseHelp(text);
    Script("text hit\nkey Enter\nkey Esc\n");
    ShowHelp("MAIN", 2, 0, 0, 48 * CharWidth, 41 * LineHeight);
    EXPECT_GT(RowCount(0, BLACK), 0);
    EXPECT_EQ(RowCount(0, BLUE), 0) << "the first hit is line 2";
    Script("text hit\nkey Enter\nkey F3\nkey Esc\n");
    ShowHelp("MAIN", 2, 0, 0, 48 * CharWidth, 41 * LineHeight);
    EXPECT_GT(RowCount(0, BLUE), 0) << "F3 found line 50 after the page";
}

TEST_F(HelpTest, PagingKeysStayWithinTheText) {
    std::string text = "| MAIN\n";
    for (int i = 0; i < 45; ++i)
        text += (i == 44 ? "r\x1ewlast\x1f\n" : " line\n");
    UseHelp(text);
    // 45 lines, pages of 40: PgDn shows lines 5..44, the last one on row 39.
    Script("key PgDn PgDn Down Esc\n");
    ShowHelp("MAIN", 0, 0, 0, 48 * CharWidth, 41 * LineHeight);
    EXPECT_GT(RowCount(39, RED), 0);
    Script("key End PgUp Up Home Esc\n");
    ShowHelp("MAIN", 0, 0, 0, 48 * CharWidth, 41 * LineHeight);
    EXPECT_EQ(RowCount(39, RED), 0);
    EXPECT_GT(RowCount(0, BLACK), 0);
}

TEST_F(HelpTest, AButtonChosenByAKeyComesUpAgain) {
    std::string text = "| MAIN\n";
    for (int i = 0; i < 100; ++i)
        text += " line\n";
    UseHelp(text);
    // Enter presses Continue (next page); Esc then presses Cancel. The inner
    // top edge of a raised button is WHITE, of a pressed one DARKGRAY.
    Script("key Enter\nwait 50\nkey Esc\n");
    ShowHelp("MAIN", 0, 0, 0, 48 * CharWidth, 41 * LineHeight);
    // Three buttons of 10 characters with gaps of 4 pixels are 3 * bw + 8 wide and centred under
    // the 48-character text area.
    int bw = 10 * CharWidth;
    int left = CharWidth + (48 * CharWidth - (3 * bw + 8)) / 2;
    // The button's top edge lies at 41 * LineHeight + 2 * CharHeight - 3; the shading that shows
    // its state is one pixel further in.
    int edge = 41 * LineHeight + 2 * CharHeight - 3 + 1;
    EXPECT_EQ(Pixel(left + bw / 2, edge), WHITE) << "Continue is up again";
    EXPECT_EQ(Pixel(left + bw + 4 + bw / 2, edge), DARKGRAY) << "Cancel shows pressed";
}

TEST_F(HelpTest, CentredUnderTheMenuBarTheBoxStaysInTheMapViewport) {
    UseHelp(kHelp);
    SetMapViewport(true);
    HidePointer();
    ClearDevice();
    Script("key Esc\n");
    ShowHelp("FILE", 0, -1, -1, 0, 0);
    // The left margin of the box (54 characters wide, centred) runs down to
    // its DARKGRAY bottom edge, which lies inside the viewport.
    int column = (ScreenMaxX - 2 * CharWidth - 54 * CharWidth) / 2 + 4;
    // GetViewport supplies the limits in which the edge is looked for.
    int16_t vx1, vy1, vx2, vy2;
    bool clip;
    GetViewport(&vx1, &vy1, &vx2, &vy2, &clip);
    // Exactly one DARKGRAY pixel means the column crosses the bottom edge once; 0 would mean the
    // edge fell outside the viewport.
    EXPECT_EQ(CountColour(column, vy1, column, vy2, DARKGRAY), 1);
}

TEST_F(HelpTest, ScrollBarClickMovesOneLineTowardsIt) {
    std::string text = "| MAIN\n line 0\nr\x1ewline 1\x1f\n";
    for (int i = 2; i < 60; ++i)
        text += " line\n";
    UseHelp(text);
    // The bar stands right of the 48-character text area; a click low on it
    // (below the thumb) moves one line down.
    int barX = CharWidth + 48 * CharWidth + 3;
    // Thirty rows down is well below the thumb, which is at the top as long as the first line is
    // shown.
    int y = CharHeight + 30 * LineHeight;
    Script("move " + std::to_string(barX + 5) + " " + std::to_string(y) +
           "\nwait 50\nclick left\nwait 50\nkey Esc\n");
    ShowHelp("MAIN", 0, 0, 0, 48 * CharWidth, 41 * LineHeight);
    EXPECT_GT(RowCount(0, RED), 0) << "line 1 is now the first row";
}

TEST_F(HelpTest, PrintWritesIndentedLinesAndAFormFeed) {
    UseHelp(kHelp);
    // The device name typed is relative, so the temporary directory becomes the current one. The
    // old one is set again at the end, before TearDown removes the directory.
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    // An empty console input means no key is waiting that could stop the printing.
    SetConsoleInputText("");
    Script("text out.txt\nkey Enter\n");
    PrintHelp("FILE", 0);
    // Typed names are turned into upper case, so the file is OUT.TXT although the script types
    // out.txt.
    std::ifstream in(dir.path / "OUT.TXT", std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    std::string rule = "\n\n" + std::string(79, '-') + "\n\n";
    std::string pad(14, ' ');
    EXPECT_EQ(got.str(), rule + pad + "file line one\n" + pad + "WARNING and more text\n" + pad +
                             "still red\n\f");
    EXPECT_NE(console.find("Printing Started"), std::string::npos);
    // The counter reaches 3, for the three text lines of FILE; its comment line is not counted.
    EXPECT_NE(console.find("Printing 3"), std::string::npos);
    EXPECT_EQ(GraphMode, Vga16) << "back in graphics";

    // Esc during printing stops it; the form feed still ends the page.
    SetConsoleInputText("\x1b");
    Script("text stop.txt\nkey Enter\n");
    PrintHelp("FILE", 0);
    std::ifstream in2(dir.path / "STOP.TXT", std::ios::binary);
    std::stringstream got2;
    got2 << in2.rdbuf();
    EXPECT_EQ(got2.str(), rule + "\f") << "stopped after the header";
    SetConsoleInputText("");
    std::filesystem::current_path(old);
}

TEST_F(HelpTest, TheLetterPPrintsFromTheViewer) {
    UseHelp(kHelp);
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    SetConsoleInputText("");
    // No Esc follows the answer, so the viewer has to close by itself after printing.
    Script("key p\ntext typed.txt\nkey Enter\n");
    ShowHelp("EDIT", 0, 0, 0, 48 * CharWidth, 41 * LineHeight);
    std::ifstream in(dir.path / "TYPED.TXT", std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_NE(got.str().find("edit line"), std::string::npos) << "the topic went to the file";
    std::filesystem::current_path(old);
}

TEST_F(HelpTest, PrintToPrnGoesThroughTheSpooler) {
    UseHelp(kHelp);
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    std::filesystem::create_directory(dir.path / "bin");
    std::filesystem::path lp = dir.path / "bin" / "lp";
    // A small shell script named lp copies the file it is given to printed.txt. The copy is needed
    // because the spool file is gone once PrintHelp returns.
    std::ofstream(lp) << "#!/bin/sh\ncat \"$1\" > \"" << (dir.path / "printed.txt").string()
                      << "\"\n";
    // Without the execute permission the shell would pass over this lp when it searches PATH.
    std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The temporary bin directory comes first in PATH, so this lp is found before one of the
    // system. The old value, kept as a string of its own, is set again right after printing.
    setenv("PATH", ((dir.path / "bin").string() + ":" + path).c_str(), 1);
    SetConsoleInputText("");
    Script("key Enter\n"); // the device is pre-filled with PRN
    PrintHelp("EDIT", 0);
    setenv("PATH", path.c_str(), 1);
    std::ifstream in(dir.path / "printed.txt", std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(),
              "\n\n" + std::string(79, '-') + "\n\n" + std::string(14, ' ') + "edit line\n\f");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "~Mavo.PRN")) << "the spool file is removed";
    std::filesystem::current_path(old);
}

TEST_F(HelpTest, PrintToADeviceThatCannotBeOpenedSaysSo) {
    UseHelp(kHelp);
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    // The name is in upper case because the typed "busy" becomes BUSY.
    std::filesystem::create_directory(dir.path / "BUSY");
    // A name of a directory cannot be opened for writing: the error box
    // comes up and any key closes it.
    Script("text busy\nkey Enter\nkey Space\n", false);
    PrintHelp("FILE", 0);
    // The script has no closing wait, so being used up proves that Space was taken by the error
    // box.
    EXPECT_TRUE(InputScriptExhausted());
    std::filesystem::current_path(old);
}

TEST_F(HelpTest, PromptHelpCommandsShowTheViewerAndReturnToText) {
    UseHelp(kHelp);
    // The commands are run from text mode; the viewer opens graphics for itself and must leave
    // them closed again.
    TermGraphic();
    Script("key Esc\n");
    EXPECT_TRUE(RunCommandLine("?"));
    EXPECT_EQ(GraphMode, Closed);
    Script("key Esc\n", false);
    EXPECT_TRUE(RunCommandLine("HELP"));
    EXPECT_EQ(GraphMode, Closed);
    EXPECT_TRUE(InputScriptExhausted());
    // Opens graphics again, so that TearDown finds the state it expects to close.
    InitGraphic();
}
