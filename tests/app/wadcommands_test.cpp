// The WAD commands as typed at the prompt.
#include "app/wadcommands.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/dumps.h"
#include "app/listings.h"
#include "app/prompt.h"
#include "wad/build_samples.h"

namespace {

// Searches everything collected in s.output, so a test clears it before a command when older
// output could already hold the text.
bool Shows(const Sample &s, const std::string &text) {
    return s.output.find(text) != std::string::npos;
}

TEST(PromptWadCommands, ArgumentsMissingOrRefused) {
    Sample s;
    StartSample(&s);
    // The number a bare DIRW uses is global and outlives a test, so it is set here for the "DIRW"
    // row. No PWAD has been read yet, so file 1 is not active.
    DirwNumber = 1;
    struct Case {
        const char *line;
        const char *message;
    } const cases[] = {
        {"BUILD", "Wad File name missing"},
        {"B", "Wad File name missing"},
        {"INSERT", "Raw File name missing"},
        {"I RAW.LMP", "Object Name name missing"},
        {"I RAW.LMP E1M1.WAD", "name cannot have a ."},
        {"XTRACT", "Object name name missing"},
        {"X PLAYPAL", "Raw File name missing"},
        {"SAVE PLAYPALXX P.WAD", "maxname length is 8"},
        {"S PLAYPAL", "WAD File name missing"},
        {"DUMPM", "Object Name name missing"},
        {"DUMPM TOOLONGNAME", "maxname length is 8"},
        {"DUMPW", "Object Name name missing"},
        {"GROUP G.WAD", "You have not read any PWAD files to group."},
        {"DIRW", "Wad file# 1 not active"},
        {"DIRW 3", "Wad file# 3 not active"},
        {"DIRW * 3", "Wad file# 3 not active"},
        {"DUMPW PLAYPAL 7", "Wad file# 7 not active"},
    };
    // A refused command still returns true; the refusal shows only in the output.
    for (const Case &c : cases) {
        s.output.clear();
        EXPECT_TRUE(RunCommandLine(c.line)) << c.line;
        EXPECT_TRUE(Shows(s, c.message)) << c.line << "\n" << s.output;
    }
    // These are the files that the refused SAVE, GROUP and INSERT rows name; a refusal must come
    // before the output file is created.
    EXPECT_FALSE(FileExists("P.WAD"));
    EXPECT_FALSE(FileExists("G.WAD"));
    EXPECT_FALSE(FileExists("E1M1.WAD"));
    EndSample(&s);
}

TEST(PromptWadCommands, InsertRefusedWhileItsWadIsOpen) {
    Sample s;
    StartSample(&s);
    WriteBytes(s.dir.path / "RAW.LMP", SampleBytes("raw data"));
    // INSERT takes no WAD name: it adds .WAD to the object name, so E1M1 goes to E1M1.WAD in the
    // current directory.
    RunCommandLine("INSERT RAW.LMP E1M1");
    EXPECT_TRUE(Shows(s, "Including new object E1M1 in file E1M1.WAD"));
    SampleWad first = ReadSampleWad(s.dir.path / "E1M1.WAD");
    ASSERT_EQ(first.dir.size(), 1u);
    EXPECT_EQ(SampleLumpData(first, 0), SampleBytes("raw data"));

    // A directory is no raw file.
    std::filesystem::create_directories(s.dir.path / "LUMPS");
    s.output.clear();
    RunCommandLine("I LUMPS OBJ");
    EXPECT_TRUE(Shows(s, "Input file LUMPS not found")) << s.output;
    EXPECT_FALSE(FileExists("OBJ.WAD"));

    // Once E1M1.WAD is read as a PWAD it may not be written over.
    ASSERT_GT(WritePwad(s, "E1M1.WAD", SampleLevel("E1M1", "pwad")), 0);
    // The bytes are kept because the message alone would not show that the file was left
    // untouched.
    const std::vector<uint8_t> before = ReadBytes(s.dir.path / "E1M1.WAD");
    s.output.clear();
    RunCommandLine("I RAW.LMP E1M1");
    EXPECT_TRUE(Shows(s, "File E1M1.WAD is in use here and cannot be overwritten.")) << s.output;
    EXPECT_EQ(ReadBytes(s.dir.path / "E1M1.WAD"), before);
    EndSample(&s);
}

TEST(PromptWadCommands, BuildGroupSaveXtract) {
    Sample s;
    StartSample(&s);
    auto a = SampleLevel("E1M1", "a");
    auto b = SampleLevel("E2M3", "b");
    // WritePwad returns the number the file gets when read: 1 for the first PWAD, 2 for the next.
    // The DIRW and DUMPW commands select files by these numbers.
    ASSERT_EQ(WritePwad(s, "a.wad", a), 1);
    ASSERT_EQ(WritePwad(s, "b.wad", b), 2);

    RunCommandLine("GROUP G.WAD");
    SampleWad group = ReadSampleWad(s.dir.path / "G.WAD");
    // Each sample level is 11 entries, its marker and 10 lumps, so two make 22 and the second
    // marker is at index 11. The files are joined in the order they were read.
    ASSERT_EQ(group.dir.size(), 22u);
    EXPECT_EQ(SampleName(group.dir[0]), "E1M1");
    EXPECT_EQ(SampleName(group.dir[11]), "E2M3");
    EXPECT_EQ(SampleLumpData(group, 1), a[1].data);

    RunCommandLine("B NEW.WAD");
    SampleWad built = ReadSampleWad(s.dir.path / "NEW.WAD");
    EXPECT_EQ(built.magic, "IWAD");
    // The entry count is that of the main WAD, so the two levels read as PWADs add no entries to
    // the result.
    EXPECT_EQ(built.dir.size(), s.mainLumps.size());

    // XTRACT writes the bare lump data with nothing around it, while SAVE below wraps the one lump
    // in a WAD with a directory of its own.
    RunCommandLine("X ENDOOM END.BIN");
    EXPECT_EQ(ReadBytes(s.dir.path / "END.BIN"), SampleBytes("bye!!"));
    RunCommandLine("S FLAT1 FLAT.WAD");
    SampleWad saved = ReadSampleWad(s.dir.path / "FLAT.WAD");
    ASSERT_EQ(saved.dir.size(), 1u);
    EXPECT_EQ(SampleLumpData(saved, 0), SampleBytes("flatflat"));
    EndSample(&s);
}

TEST(PromptWadCommands, ListingArguments) {
    Sample s;
    StartSample(&s);
    ASSERT_EQ(WritePwad(s, "a.wad", SampleLevel("E1M1", "a")), 1);
    std::vector<TestLump> two = SampleLevel("E3M1", "b");
    // The level fills indexes 0 to 10, so this lump gets 11, the number looked for in the listings
    // below.
    two.push_back({"MAP2INFO", SampleBytes("x")});
    ASSERT_EQ(WritePwad(s, "b.wad", two), 2);

    s.output.clear();
    // The pattern picks entries by name: E1M1 now comes from a.wad and is marked as replaced, E1M2
    // is listed too, and the level's own lumps such as THINGS do not match.
    RunCommandLine("DIRM E1M*");
    EXPECT_TRUE(Shows(s, "   The Master Directory\n"));
    EXPECT_TRUE(Shows(s, "E1M1      ********* replaced by "));
    EXPECT_TRUE(Shows(s, "  E1M2   "));
    EXPECT_FALSE(Shows(s, "THINGS"));

    s.output.clear();
    // The argument after the pattern may be a file number, as here, or an output file, as in "DIRA
    // * ALL.TXT"; with both, the file comes first.
    RunCommandLine("DIRW * 2");
    EXPECT_TRUE(Shows(s, "     2 -   11  MAP2INFO"));
    EXPECT_EQ(DirwNumber, 2);
    s.output.clear();
    RunCommandLine("DIRW");
    EXPECT_TRUE(Shows(s, "     2 -    0  E3M1")) << "the last number is remembered";

    RunCommandLine("DIRW MAP* OUT.TXT 2");
    std::vector<uint8_t> out = ReadBytes(s.dir.path / "OUT.TXT");
    std::string text(out.begin(), out.end());
    EXPECT_NE(text.find("     2 -   11  MAP2INFO"), std::string::npos) << text;
    // E3M1 is in the same WAD, so its absence shows that the pattern also filters what goes to a
    // file.
    EXPECT_EQ(text.find("E3M1"), std::string::npos);

    // DIRA writes the master directory and the directories of both PWADs to the one file.
    RunCommandLine("DIRA * ALL.TXT");
    out = ReadBytes(s.dir.path / "ALL.TXT");
    text.assign(out.begin(), out.end());
    EXPECT_NE(text.find("   The Master Directory\n"), std::string::npos);
    EXPECT_NE(text.find("     1 -    0  E1M1"), std::string::npos);
    EXPECT_NE(text.find("     2 -   11  MAP2INFO"), std::string::npos);

    s.output.clear();
    // DUMPW remembers its file number apart from DIRW: this sets DumpwNumber to 1 although DIRW
    // last used 2.
    RunCommandLine("DUMPW THINGS 1");
    EXPECT_TRUE(Shows(s, "Dump  " + PathIn(s, "a.wad")));
    EXPECT_EQ(DumpwNumber, 1);
    RunCommandLine("DUMPW MAP2INFO D.TXT 2");
    EXPECT_EQ(DumpwNumber, 2);
    EXPECT_TRUE(FileExists("D.TXT"));

    s.output.clear();
    RunCommandLine("W");
    EXPECT_TRUE(Shows(s, "(Patch for E1M1)"));
    // b.wad ends with MAP2INFO, yet it is listed by its level E3M1.
    EXPECT_TRUE(Shows(s, "(Patch for E3M1)"));
    EndSample(&s);
}

} // namespace
