// Output comparison of the node builder: builds a fixed set of levels and
// compares each result (the output WAD's fingerprint, or the failure
// message) with fingerprints recorded from an earlier build of mavobsp.
//
//   nodebuilder_compare record --reference BIN --work DIR --out FILE SET
//       runs the earlier program BIN on every level of SET, writes FILE
//   nodebuilder_compare check --sums FILE [--program BIN --work DIR] SET
//       builds every level of SET in this process (or with the program
//       BIN), compares with FILE and runs the BSP check on every output
//
// SET is "small" (the set the unit tests compare too), "large" (large and
// degenerate levels that take the earlier program minutes) or "flat" (every
// Freedoom level squashed onto a line), or level names separated by commas.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildsteps.h"
#include "nodebuilder/compareset.h"
#include "nodebuilder/synthlevels.h"
#include "nodebuilder/testlevel.h"

namespace {

struct Options {
    std::string mode, reference, work, sums, out, program, set;
};

bool WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The failure message in a run's plain output: the text between "Error: "
// and the closing " :".
std::string MessageIn(const std::string &text) {
    size_t at = text.rfind("Error: ");
    if (at == std::string::npos)
        return "(no message)";
    std::string line = text.substr(at + 7, text.find('\n', at) - at - 7);
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, " :") == 0)
        line.resize(line.size() - 2);
    return line;
}

// Runs the program on the level in the work directory; the result and, on
// success, the output bytes.
BuildResult RunProgram(const std::string &program, const std::string &work, const SynthCase &c,
                       std::vector<uint8_t> &output) {
    std::string in = work + "/case.wad", out = work + "/case_out.wad", log = work + "/case.txt";
    std::remove(out.c_str());
    WriteBytes(in, c.wad);
    std::string command =
        "cd '" + work + "' && '" + program + "' case.wad case_out.wad >'" + log + "' 2>&1";
    int rc = std::system(command.c_str());
    BuildResult r;
    if (rc == 0) {
        output = ReadWholeFile(out);
        r.text = FingerprintText(output);
        r.ok = true;
    } else {
        std::vector<uint8_t> text = ReadWholeFile(log);
        r.text = MessageIn(std::string(text.begin(), text.end()));
        r.ok = false;
    }
    return r;
}

// Level names separated by commas.
std::vector<std::string> NamesIn(const std::string &text) {
    std::vector<std::string> names;
    size_t at = 0;
    while (at <= text.size()) {
        size_t comma = std::min(text.find(',', at), text.size());
        if (comma > at)
            names.push_back(text.substr(at, comma - at));
        at = comma + 1;
    }
    return names;
}

bool ParseOptions(int argc, char **argv, Options &o) {
    if (argc < 2)
        return false;
    o.mode = argv[1];
    for (int i = 2; i < argc; i++) {
        std::string a = argv[i];
        std::string *slot = a == "--reference" ? &o.reference
                            : a == "--work"    ? &o.work
                            : a == "--sums"    ? &o.sums
                            : a == "--out"     ? &o.out
                            : a == "--program" ? &o.program
                                               : nullptr;
        if (slot && i + 1 < argc)
            *slot = argv[++i];
        else
            o.set = a;
    }
    if (o.set.empty())
        return false;
    // The programs run in the work directory: a path given relative to here
    // must still name them there.
    for (std::string *path : {&o.reference, &o.program})
        if (!path->empty())
            *path = std::filesystem::absolute(*path).string();
    if (o.mode == "record")
        return !o.reference.empty() && !o.work.empty() && !o.out.empty();
    return o.mode == "check" && !o.sums.empty() && (o.program.empty() || !o.work.empty());
}

} // namespace

int main(int argc, char **argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: nodebuilder_compare record --reference BIN --work DIR --out FILE SET\n"
                     "       nodebuilder_compare check --sums FILE [--program BIN --work DIR] SET\n"
                     "SET: small, large, flat or level names separated by commas\n");
        return 2;
    }
    std::vector<std::string> names = o.set == "small"   ? SmallCaseNames()
                                     : o.set == "large" ? LargeCaseNames()
                                     : o.set == "flat"  ? FlatCaseNames()
                                                        : NamesIn(o.set);
    if (o.mode == "record") {
        std::FILE *f = std::fopen(o.out.c_str(), "w");
        if (!f)
            return 1;
        for (const std::string &name : names) {
            SynthCase c = MakeCase(name);
            if (c.wad.empty()) {
                std::fprintf(stderr, "%s: cannot be made here\n", name.c_str());
                continue;
            }
            std::vector<uint8_t> output;
            auto start = std::chrono::steady_clock::now();
            BuildResult r = RunProgram(o.reference, o.work, c, output);
            double s =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            RecordedResult recorded{ResultLine(name, r)};
            recorded.checkFails = r.ok && !CheckBspOutput(output).empty();
            std::fprintf(f, "%s\n", RecordedLine(recorded).c_str());
            std::fflush(f);
            std::printf("%-28s %8.2f s  %s\n", name.c_str(), s, r.text.c_str());
            std::fflush(stdout);
        }
        std::fclose(f);
        return 0;
    }
    std::map<std::string, RecordedResult> sums = ReadResultLines(ReadWholeFile(o.sums));
    int compared = 0, differ = 0, invalid = 0, knownInvalid = 0, missing = 0;
    double worst = 0;
    std::string worstName;
    for (const std::string &name : names) {
        SynthCase c = MakeCase(name);
        auto expected = sums.find(name);
        if (c.wad.empty() || expected == sums.end()) {
            missing++;
            continue;
        }
        std::vector<uint8_t> output;
        auto start = std::chrono::steady_clock::now();
        BuildResult r =
            o.program.empty() ? BuildCase(c, output) : RunProgram(o.program, o.work, c, output);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (s > worst) {
            worst = s;
            worstName = name;
        }
        compared++;
        std::string line = ResultLine(name, r);
        if (line != expected->second.line) {
            differ++;
            std::printf("DIFFERS %s\n  now:      %s\n  recorded: %s\n", name.c_str(), line.c_str(),
                        expected->second.line.c_str());
        }
        if (r.ok) {
            std::vector<std::string> problems = CheckBspOutput(output);
            if (!problems.empty() && expected->second.checkFails) {
                knownInvalid++;
            } else if (!problems.empty()) {
                invalid++;
                std::printf("BSP CHECK %s: %s\n", name.c_str(), problems[0].c_str());
            }
        }
        if (o.set != "small")
            std::printf("%-28s %8.3f s  %s\n", name.c_str(), s, r.text.c_str());
        std::fflush(stdout);
    }
    std::printf(
        "%d levels compared: %d differ, %d fail the BSP check (and %d whose recorded output "
        "failed it too), %d not available here; slowest %s %.3f s\n",
        compared, differ, invalid, knownInvalid, missing, worstName.c_str(), worst);
    return differ || invalid ? 1 : 0;
}
