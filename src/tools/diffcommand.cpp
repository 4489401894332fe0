/*
 * Turns a command line into one of two runs: printing a stable text form of one WAD, or comparing
 * two WADs level by level. RunMavodiff parses the options, reads both files into one Comparison,
 * pairs their levels and walks the pairs, gathering a LevelDiff for each level that differs or
 * stands alone. Nothing of the comparison is printed until that walk has ended, so a damaged level
 * gives a message and an exit code but no half report. The optional picture comes last and reuses
 * the levels and the LevelDiff that the walk left behind. Helpers write their own diagnostics to
 * err and hand back only a flag or an exit code.
 */
#include "tools/diffcommand.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "nodebuilder/bspcheck.h"
#include "platform/text.h"
#include "tools/leveldiff.h"
#include "tools/leveldiffpng.h"
#include "tools/leveldiffprint.h"
#include "tools/leveltext.h"

namespace {

// Written with fputs, not as a format, so a percent sign added here would print as it stands. The
// exit codes it lists have to agree with the constants in diffcommand.h.
const char *const kHelp =
    "NAME\n"
    "    mavodiff - show what changed between two versions of a WAD's levels\n"
    "\n"
    "SYNOPSIS\n"
    "    mavodiff [--json] [--nodes] [--png OUT.png [--level L]] OLD.wad NEW.wad [LEVEL...]\n"
    "    mavodiff --textconv FILE.wad\n"
    "    mavodiff PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE\n"
    "\n"
    "DESCRIPTION\n"
    "    Compares the levels that both files hold, matched by marker name (a\n"
    "    level in one file only is reported as added or removed), and prints one\n"
    "    line per change in the form compilers use, for example\n"
    "        NEW.wad:MAP12: Vertex 210 moved (640,128) -> (656,128)\n"
    "        NEW.wad:MAP12: Sector 12: floor height 0 -> 24\n"
    "    then, per level that differs, one line on its nodes and a summary.\n"
    "    Lumps outside levels are compared by name. LEVEL arguments narrow the\n"
    "    comparison to those levels (and leave the other lumps out).\n"
    "\n"
    "    Objects are matched by what they are, not by their number: Vertices by\n"
    "    their coordinates, LineDefs by their two end points (reversed ends are\n"
    "    reported as \"flipped\"), SideDefs through the LineDef side that uses\n"
    "    them, Sectors through the SideDefs that face them, Things by position\n"
    "    and type, then by nearest position. Deleting one LineDef reports one\n"
    "    removal; moving a room reports its Vertices moved. Numbers are the new\n"
    "    file's, with the old number where it differs; a removed object is\n"
    "    numbered by the place it had. Changes of a SideDef are shown on its\n"
    "    LineDef (\"front upper texture\").\n"
    "\n"
    "    SEGS, SSECTORS, NODES, REJECT, BLOCKMAP and the Vertices that no\n"
    "    LineDef uses (a node builder's split points) make one line per level:\n"
    "    \"nodes rebuilt\" or \"nodes unchanged\".\n"
    "\n"
    "OPTIONS\n"
    "    --json\n"
    "        The same changes as JSON lines, one object per change, with file,\n"
    "        level, kind (Thing, LineDef, SideDef, Vertex, Sector, lump, level),\n"
    "        change (added, removed, changed, moved, flipped), old and new (the\n"
    "        numbers or null) and fields (name -> [old, new]); Things, Vertices\n"
    "        and LineDefs also have \"at\"; the object of a level that differs\n"
    "        has \"nodes\" and \"counts\" (kind -> [added, removed, changed]).\n"
    "    --nodes\n"
    "        Also checks each set of nodes of a level that differs: whether its\n"
    "        BSP tree, segs, subsectors, REJECT and BLOCKMAP are valid for the\n"
    "        level (\"old nodes valid; new nodes not valid (2 problems, the first:\n"
    "        ...)\").\n"
    "    --png OUT.png\n"
    "        Also draws the changed level (the first that differs, or the one\n"
    "        --level names) as the editor draws its map, about 1200 pixels\n"
    "        wide: removed objects red, added green, changed yellow, a legend.\n"
    "    --level L\n"
    "        The level --png draws.\n"
    "    --textconv FILE.wad\n"
    "        Prints a stable text form of every level, one object per line,\n"
    "        ordered and keyed by geometry rather than by number, for git's\n"
    "        text conversion.\n"
    "    -h, --help\n"
    "        Shows this text.\n"
    "\n"
    "    With the seven arguments git gives an external diff program\n"
    "    (GIT_EXTERNAL_DIFF or diff.<driver>.command; nine for a renamed file),\n"
    "    the report names the repository path, a file that does not exist on\n"
    "    one side is compared as an empty WAD, and the exit code is 0 after a\n"
    "    report.\n"
    "\n"
    "GIT\n"
    "    In .gitattributes:    *.wad diff=mavo\n"
    "    Then either           git config diff.mavo.textconv \"mavodiff --textconv\"\n"
    "    or                    git config diff.mavo.command mavodiff\n"
    "\n"
    "EXIT STATUS\n"
    "    0 no difference, 1 differences, 2 wrong usage, 5 a file that cannot\n"
    "    be read (its reason on standard error). A damaged WAD is refused.\n";

// An empty string means that the option was not given. The git flag has no option of its own:
// ParseOptions derives it from the shape of the positional arguments, once all of them are
// collected.
struct Options {
    bool json = false;
    bool nodes = false;
    bool git = false;
    std::string png;
    std::string pngLevel;
    std::string textconv;
    std::vector<std::string> positional;
};

// An object name as git passes it: at least four digits, lower case only, or the "." that git
// gives for a side that does not exist. "abcd" passes, while "MAP01" fails at its first letter,
// which keeps level names from looking like git's arguments.
bool IsHex(const std::string &s) {
    if (s == ".")
        return true;
    if (s.size() < 4)
        return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// A file mode as git passes it: one to seven octal digits such as 100644, or "." for a side that
// does not exist.
bool IsMode(const std::string &s) {
    if (s == ".")
        return true;
    if (s.empty() || s.size() > 7)
        return false;
    for (char c : s)
        if (c < '0' || c > '7')
            return false;
    return true;
}

// 0 when parsed, else the exit code (help given: kDiffSame).
int ParseOptions(int argc, char **argv, Options &opt, std::FILE *out, std::FILE *err) {
    // Cleared by "--", after which every argument is positional, so a file whose name begins with
    // a dash can still be given.
    bool options = true;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (options && a == "--") {
            options = false;
        } else if (options && (a == "-h" || a == "--help")) {
            std::fputs(kHelp, out);
            // Negative, because 0 tells RunMavodiff to go on with the comparison; it turns this
            // value into kDiffSame. Arguments after the help option are not looked at.
            return -1;
        } else if (options && a == "--json") {
            opt.json = true;
        } else if (options && a == "--nodes") {
            opt.nodes = true;
        } else if (options && (a == "--png" || a == "--level" || a == "--textconv")) {
            // The next argument is taken as the value whatever it looks like: after "--png", even
            // "--json" becomes the file name.
            if (i + 1 >= argc) {
                std::fprintf(err, "mavodiff: %s needs a value\n", a.c_str());
                return kDiffUsage;
            }
            // One reference serves the three options that take a value; a later use of the same
            // option replaces the earlier value.
            std::string &slot = a == "--png"     ? opt.png
                                : a == "--level" ? opt.pngLevel
                                                 : opt.textconv;
            slot = argv[++i];
        } else if (options && a.size() > 1 && a[0] == '-') {
            // A lone "-" is too short for this branch and ends up among the positional arguments.
            std::fprintf(err, "mavodiff: unknown option %s (see mavodiff --help)\n", a.c_str());
            return kDiffUsage;
        } else {
            opt.positional.push_back(a);
        }
    }
    // In git's form p[0] is the repository path, p[1] to p[3] the old file, its hex name and mode,
    // and p[4] to p[6] the same for the new file. The count alone would not do, since two files
    // and five level names also make seven arguments.
    const std::vector<std::string> &p = opt.positional;
    // Seven arguments, or nine for a renamed file (the new path and git's
    // similarity message follow).
    opt.git = (p.size() == 7 || p.size() == 9) && IsHex(p[2]) && IsMode(p[3]) && IsHex(p[5]) &&
              IsMode(p[6]);
    // Tested before the rule of two files, because this form has no positional argument at all.
    if (!opt.textconv.empty()) {
        if (!p.empty() || opt.json || !opt.png.empty()) {
            std::fprintf(err, "mavodiff: --textconv takes one file and no other argument\n");
            return kDiffUsage;
        }
        return 0;
    }
    if (p.size() < 2) {
        std::fprintf(
            err,
            "mavodiff: two files are needed: mavodiff OLD.wad NEW.wad [LEVEL...] (see --help)\n");
        return kDiffUsage;
    }
    if (!opt.pngLevel.empty() && opt.png.empty()) {
        std::fprintf(err, "mavodiff: --level chooses the level of --png\n");
        return kDiffUsage;
    }
    return 0;
}

// git names a file that does not exist on one side /dev/null.
bool ReadSide(const std::string &path, bool git, WadImage &wad, std::FILE *err) {
    // Only git's form gives this path a meaning of its own; in a plain call it is read like any
    // other file. With an empty image the existing side's levels come out as added or removed.
    if (git && path == "/dev/null") {
        wad = EmptyWadImage(path.c_str());
        return true;
    }
    std::string error;
    if (ReadWadImage(path.c_str(), wad, error))
        return true;
    std::fprintf(err, "mavodiff: %s: %s\n", path.c_str(), error.c_str());
    return false;
}

int RunTextConv(const Options &opt, std::FILE *out, std::FILE *err) {
    WadImage wad;
    if (!ReadSide(opt.textconv, false, wad, err))
        return kDiffUnreadable;
    std::string error;
    if (!PrintWadText(out, wad, error)) {
        std::fprintf(err, "mavodiff: %s:%s\n", opt.textconv.c_str(), error.c_str());
        return kDiffUnreadable;
    }
    return kDiffSame;
}

// Collects the directory entries of the level's lumps and lets CheckBspLevel judge them against
// the bytes of the same file, so wad has to be the image the level was found in. The strings
// returned become one side's node problems in a LevelDiff.
std::vector<std::string> CheckNodes(const WadImage &wad, const LevelData &level) {
    DirEntry entries[kLevelLumpCount];
    LevelLumpEntries(wad, level, entries);
    return CheckBspLevel(wad.bytes, entries);
}

// Both files of a comparison, with their levels.
struct Comparison {
    // The level vectors are addressed by the indexes in each LevelPair, so neither may be
    // reordered or shortened once PairLevels has run. The images stay loaded beside them because
    // records and nodes are read from their bytes later.
    Options opt;
    std::string oldPath, newPath;
    std::string label; // the file named in the report
    WadImage oldWad, newWad;
    std::vector<LevelData> oldLevels, newLevels;
};

// Reads the records of the pair's levels; false (told) when one is damaged.
bool ReadPairRecords(Comparison &c, const LevelPair &lp, std::FILE *err) {
    std::string error;
    // Side 0 is the old file and side 1 the new one; a negative index means that the level is
    // missing there. This has to run before LoneLevel or CompareLevel, which use the records it
    // fills in.
    for (int side = 0; side < 2; side++) {
        int index = side == 0 ? lp.oldIndex : lp.newIndex;
        if (index < 0)
            continue;
        // A reference, so that the records land in the Comparison itself and are still there when
        // the picture is drawn.
        LevelData &level = side == 0 ? c.oldLevels[size_t(index)] : c.newLevels[size_t(index)];
        if (!ReadLevelRecords(side == 0 ? c.oldWad : c.newWad, level, error)) {
            // In git's form the two paths can be temporary files, so the message names the
            // repository path instead.
            const std::string &path = c.opt.git ? c.label : side == 0 ? c.oldPath : c.newPath;
            std::fprintf(err, "mavodiff: %s:%s: %s\n", path.c_str(), lp.name.c_str(),
                         error.c_str());
            return false;
        }
    }
    return true;
}

// The report of a level that one file only holds.
LevelDiff LoneLevel(const Comparison &c, const LevelPair &lp) {
    // Just one of the two indexes is valid here, and every choice below follows this flag so that
    // the other is never used as a subscript.
    bool isNew = lp.oldIndex < 0;
    const LevelData &level =
        isNew ? c.newLevels[size_t(lp.newIndex)] : c.oldLevels[size_t(lp.oldIndex)];
    LevelDiff d;
    d.name = lp.name;
    d.presence = isNew ? kOnlyNew : kOnlyOld;
    d.lineDefCount = int32_t(level.lineDefs.size());
    d.sectorCount = int32_t(level.sectors.size());
    d.thingCount = int32_t(level.things.size());
    if (c.opt.nodes) {
        d.nodesChecked = true;
        (isNew ? d.newNodeProblems : d.oldNodeProblems) =
            CheckNodes(isNew ? c.newWad : c.oldWad, level);
    }
    return d;
}

// The report of a level both files hold; false when nothing differs.
bool CompareLevel(const Comparison &c, const LevelPair &lp, LevelDiff &d) {
    const LevelData &o = c.oldLevels[size_t(lp.oldIndex)], &n = c.newLevels[size_t(lp.newIndex)];
    // The assignment replaces the whole LevelDiff, so the name and the node fields can be set only
    // after it.
    d = DiffLevel(o, n, MatchLevels(o, n));
    d.name = lp.name;
    d.nodesRebuilt = NodesDiffer(c.oldWad, o, c.newWad, n);
    // Rebuilt nodes alone are enough for a report, even when no object changed. Returning here
    // also spares unchanged levels the node check below.
    if (d.changes.empty() && !d.nodesRebuilt)
        return false;
    if (c.opt.nodes) {
        d.nodesChecked = true;
        d.oldNodeProblems = CheckNodes(c.oldWad, o);
        d.newNodeProblems = CheckNodes(c.newWad, n);
    }
    return true;
}

// The picture of the pair's level (-1: none differs); the exit code of a
// failure, else 0.
int WritePicture(const Comparison &c, const LevelPair *lp, const LevelDiff *d, std::FILE *err) {
    std::string level = UpperCase(c.opt.pngLevel);
    // A picture that was asked for but has no level to show is told on err and is not a failure:
    // the report's own exit code stands.
    if (!lp) {
        std::fprintf(err, "mavodiff: no picture: %s\n",
                     level.empty()
                         ? "no level of both files differs"
                         : ("level " + level + " is not in both files or did not change").c_str());
        return 0;
    }
    // Both indexes are valid, since RunMavodiff picks a picture only from levels that both files
    // hold. The match is worked out again below because CompareLevel keeps only the resulting
    // LevelDiff.
    const LevelData &o = c.oldLevels[size_t(lp->oldIndex)], &n = c.newLevels[size_t(lp->newIndex)];
    std::string error;
    if (!WriteDiffPicture(c.opt.png.c_str(), c.label + ":" + lp->name, o, n, MatchLevels(o, n), *d,
                          error)) {
        std::fprintf(err, "mavodiff: %s\n", error.c_str());
        return kDiffUnreadable;
    }
    return 0;
}

} // namespace

int RunMavodiff(int argc, char **argv, std::FILE *out, std::FILE *err) {
    Comparison c;
    Options &opt = c.opt;
    int code = ParseOptions(argc, argv, opt, out, err);
    // Negative means that the help was shown, positive is an exit code to pass on.
    if (code != 0)
        return code < 0 ? kDiffSame : code;
    if (!opt.textconv.empty())
        return RunTextConv(opt, out, err);

    const std::vector<std::string> &p = opt.positional;
    c.oldPath = opt.git ? p[1] : p[0];
    c.newPath = opt.git ? p[4] : p[1];
    // With nine arguments the file was renamed, and p[7] holds its new path.
    c.label = opt.git ? (p.size() == 9 ? p[7] : p[0]) : c.newPath;
    // Left empty in git's form, where the later arguments are not level names; empty means every
    // level and the other lumps too.
    std::vector<std::string> only;
    if (!opt.git)
        for (size_t i = 2; i < p.size(); i++)
            only.push_back(UpperCase(p[i]));

    if (!ReadSide(c.oldPath, opt.git, c.oldWad, err) ||
        !ReadSide(c.newPath, opt.git, c.newWad, err))
        return kDiffUnreadable;
    c.oldLevels = FindLevels(c.oldWad);
    c.newLevels = FindLevels(c.newWad);
    std::vector<LevelPair> pairs = PairLevels(c.oldLevels, c.newLevels);
    // A name that neither file holds ends the run as wrong usage before any records are read.
    for (const std::string &name : only) {
        bool found = std::any_of(pairs.begin(), pairs.end(),
                                 [&](const LevelPair &lp) { return lp.name == name; });
        if (!found) {
            std::fprintf(err, "mavodiff: no level %s in %s or %s\n", name.c_str(),
                         c.oldPath.c_str(), c.newPath.c_str());
            return kDiffUsage;
        }
    }

    WadDiff diff;
    std::string pngLevel = UpperCase(opt.pngLevel);
    // Points into pairs, which must not grow from here on. The matching LevelDiff is remembered by
    // index instead, because diff.levels can move its elements each time one is added.
    const LevelPair *pictured = nullptr;
    size_t picturedDiff = 0;
    for (const LevelPair &lp : pairs) {
        if (!only.empty() && std::find(only.begin(), only.end(), lp.name) == only.end())
            continue;
        if (!ReadPairRecords(c, lp, err))
            return kDiffUnreadable;
        LevelDiff d;
        // A level on one side only has nothing to be matched with, so it is reported but never
        // pictured.
        if (lp.oldIndex < 0 || lp.newIndex < 0) {
            diff.levels.push_back(LoneLevel(c, lp));
            continue;
        }
        if (!CompareLevel(c, lp, d))
            continue;
        // The size before push_back is the index this level is about to get: with two levels
        // reported already, it becomes number 2. Only the first fitting level is taken.
        if (!opt.png.empty() && !pictured && (pngLevel.empty() || pngLevel == lp.name))
            pictured = &lp, picturedDiff = diff.levels.size();
        diff.levels.push_back(std::move(d));
    }
    // Naming levels narrows the report to them, so the lumps outside levels are left out.
    if (only.empty())
        diff.lumps = DiffLumps(c.oldWad, c.oldLevels, c.newWad, c.newLevels);

    if (opt.json)
        PrintDiffJson(out, c.label, diff);
    else
        PrintDiffText(out, c.label, diff);
    // Pushes the report out before WritePicture can write its diagnostics, which go to another
    // stream.
    std::fflush(out);
    if (!opt.png.empty()) {
        code = WritePicture(c, pictured, pictured ? &diff.levels[picturedDiff] : nullptr, err);
        // A picture that could not be written decides the exit code, in git's form as well, though
        // the report is already out.
        if (code != 0)
            return code;
    }
    // Git takes a nonzero exit from an external diff program as a failure and stops, so
    // differences must not show in the code here.
    if (opt.git)
        return kDiffSame;
    return diff.levels.empty() && diff.lumps.empty() ? kDiffSame : kDiffFound;
}
