/*
 * Makes the lists of test level names, builds one level and turns its outcome into a line of text
 * that can be compared with a recorded one. A name carries its family and its numbers, so it is
 * both the recipe of a level and the key of its recorded result. BuildCase gives a fingerprint or
 * a failure message, ResultLine puts the name before it, and ReadResultLines reads stored lines
 * back into a map by name. The two sides meet as plain strings, so a change to the naming or to
 * the line format makes the stored results unusable.
 */
#include "nodebuilder/compareset.h"

#include <cinttypes>
#include <cstdio>

#include "nodebuilder/bspcheck.h"
#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildsteps.h"
#include "nodebuilder/levelextract.h"
#include "nodebuilder/testlevel.h"

namespace {

// Joins the parts with dashes: Name("grid", {5, 6, 64}) gives "grid-5-6-64". No part may hold a
// space, since ReadResultLines ends the name at the first one.
std::string Name(const char *family, std::initializer_list<int> numbers) {
    std::string name = family;
    for (int n : numbers)
        name += "-" + std::to_string(n);
    return name;
}

void AddFreedoomLevels(std::vector<std::string> &names, const char *suffix) {
    for (const char *wad : {"freedoom1", "freedoom2"}) {
        std::vector<uint8_t> iwad =
            ReadWholeFile(std::string("/usr/share/games/doom/") + wad + ".wad");
        for (const std::string &level : LevelNamesInWad(iwad))
            names.push_back(std::string(wad) + "-" + level + suffix);
    }
}

} // namespace

std::vector<std::string> SmallCaseNames() {
    std::vector<std::string> names;
    AddFreedoomLevels(names, "");
    // The second number starts at the first, so a pair comes in one order only, and it steps by 2
    // from 6 on: for r = 1 it takes 1 to 6, 8, 10 and 12.
    for (int r = 1; r <= 12; r++)
        for (int c = r; c <= 12; c += 1 + (c >= 6))
            for (int size : {64, 100, 256}) {
                names.push_back(Name("grid", {r, c, size}));
                names.push_back(Name("brick", {r, c, size}));
            }
    for (int seed = 1; seed <= 800; seed++)
        names.push_back(Name("rooms", {seed, 2 + seed % 7}));
    // The last number depends on the seed: seed 7 gives "tangle-7-9-256" (64 << 2), seed 9 gives
    // 4000, and seed 30 gives 12000.
    for (int seed = 1; seed <= 900; seed++)
        names.push_back(Name("tangle", {seed, 2 + seed % 60,
                                        seed % 3 != 0    ? 64 << (seed % 5)
                                        : seed % 30 == 0 ? 12000
                                                         : 4000}));
    for (int seed = 1; seed <= 500; seed++)
        names.push_back(Name("collinear", {seed, 1 + seed % 80}));
    return names;
}

std::vector<std::string> FlatCaseNames() {
    std::vector<std::string> names;
    AddFreedoomLevels(names, "-flat");
    return names;
}

std::vector<std::string> ScaleCaseNames() {
    std::vector<std::string> names;
    // The product of the two numbers roughly doubles at each step (484, 1024, 2025 and so on),
    // which shows how the build time grows with the level.
    for (int n : {22, 32, 45, 63, 89, 122})
        names.push_back(Name("grid", {n, n, 64}));
    for (int n : {18, 26, 37, 52, 73, 90})
        names.push_back(Name("brick", {n, n, 64}));
    return names;
}

std::vector<std::string> LargeCaseNames() {
    std::vector<std::string> names = ScaleCaseNames();
    names.push_back("freedoom1-E1M5-flat");
    names.push_back("freedoom2-MAP20-flat");
    for (int seed = 1; seed <= 3; seed++) {
        names.push_back(Name("tangle", {seed, 300, 4000}));
        names.push_back(Name("tangle", {seed, 1500, 12000}));
    }
    // Tangles that took the earlier builder 6 and 16 seconds.
    names.push_back(Name("tangle", {4, 3000, 12000}));
    names.push_back(Name("tangle", {6, 5000, 12000}));
    // Tangles packed small enough for the blockmap, so that the node tree is
    // built until the vertices run out (7 and 18 seconds for the earlier
    // builder).
    names.push_back(Name("tangle", {4, 3000, 512}));
    names.push_back(Name("tangle", {6, 5000, 768}));
    names.push_back(Name("collinear", {1, 2500}));
    names.push_back(Name("rooms", {1, 40}));
    return names;
}

std::string FingerprintText(const std::vector<uint8_t> &bytes) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (uint8_t b : bytes) {
        // The XOR comes before the multiplication, and the product wraps modulo 2^64. Swapping the
        // two steps would change the fingerprints. Empty input returns the start value.
        h ^= b;
        h *= 0x100000001B3ull;
    }
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

// On a BuildAbort the assignment to output never happens, so output keeps what it held before;
// look at ok first. Other exceptions pass through to the caller.
BuildResult BuildCase(const SynthCase &c, std::vector<uint8_t> &output) {
    BuildResult r;
    try {
        output = BuildWadBytes(c.wad, "case.wad");
        r.ok = true;
        r.text = FingerprintText(output);
    } catch (const BuildAbort &e) {
        r.text = e.message;
    }
    return r;
}

std::string ResultLine(const std::string &name, const BuildResult &r) {
    // A message's line break ends it (the program's screen shows no more).
    return name + (r.ok ? " ok " : " error ") + r.text.substr(0, r.text.find('\n'));
}

namespace {
const std::string kCheckFailsMark = " bspcheck-fails";
}

std::string RecordedLine(const RecordedResult &r) {
    return r.line + (r.checkFails ? kCheckFailsMark : "");
}

std::map<std::string, RecordedResult> ReadResultLines(const std::vector<uint8_t> &file) {
    std::map<std::string, RecordedResult> lines;
    std::string text(file.begin(), file.end());
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // The last line may lack its line break; end + 1 then lies past the text and ends the
        // loop.
        if (end == std::string::npos)
            end = text.size();
        RecordedResult r{text.substr(at, end - at)};
        // The size test comes first so that the subtraction below cannot wrap on a short line. The
        // mark is cut off because ResultLine never writes it, and the stored line must equal that
        // text.
        if (r.line.size() > kCheckFailsMark.size() &&
            r.line.compare(r.line.size() - kCheckFailsMark.size(), kCheckFailsMark.size(),
                           kCheckFailsMark) == 0) {
            r.line.resize(r.line.size() - kCheckFailsMark.size());
            r.checkFails = true;
        }
        // Lines without a space, empty ones included, are left out. A name that occurs twice keeps
        // its later line.
        size_t space = r.line.find(' ');
        if (space != std::string::npos)
            lines[r.line.substr(0, space)] = r;
        at = end + 1;
    }
    return lines;
}

std::vector<std::string> CheckBspOutput(const std::vector<uint8_t> &wad) {
    return CheckBspWad(wad);
}
