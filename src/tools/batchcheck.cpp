// mavocheck's command line, manual and output lines.
#include "tools/batchcheck.h"

#include <cstdio>

#include "tools/jsonlines.h"

// Arguments are read left to right, and options may stand between file names. Fields of *options
// are filled as they are met, so after a false return they hold whatever came before the bad
// argument; *error is written only on a false return.
bool ParseBatchCheckArguments(const std::vector<std::string> &args, BatchCheckOptions *options,
                              std::string *error) {
    for (size_t i = 0; i < args.size(); i++) {
        const std::string &a = args[i];
        // Returns before the test for files, so --help alone is accepted. Arguments after it are
        // not looked at, but a wrong one before it still fails.
        if (a == "--help" || a == "-h") {
            options->help = true;
            return true;
        }
        if (a == "-main" || a == "-tx") {
            // Must come before the ++i below, which would otherwise read past the end when the
            // option is the last argument.
            if (i + 1 == args.size()) {
                *error = "option " + a + " needs a file name";
                return false;
            }
            // A repeated -main replaces the earlier one, while each -tx adds to the list. The
            // value is taken as it stands, even when it begins with a dash.
            if (a == "-main")
                options->mainWad = args[++i];
            else
                options->resourceWads.push_back(args[++i]);
        } else if (a == "--nodes") {
            options->nodes = true;
        } else if (a == "--json") {
            options->json = true;
        } else if (a == "--") {
            // Everything after "--" is a file name, even with a leading dash: for {"--nodes",
            // "--", "-a.wad"} i is 1 and the copy starts at index 2. A trailing "--" adds nothing.
            options->files.insert(options->files.end(), args.begin() + i + 1, args.end());
            break;
        } else if (!a.empty() && a[0] == '-') {
            *error = "unknown option " + a;
            return false;
        } else {
            // An empty argument also ends up here as a file name, because the dash test needs a
            // first character.
            options->files.push_back(a);
        }
    }
    // Reached from the normal end of the loop and from the "--" break, so "--" with nothing behind
    // it fails here too unless a file came earlier.
    if (options->files.empty()) {
        *error = "no WAD file to check";
        return false;
    }
    return true;
}

// Returns a literal that the caller must not free. The text may hold quotes and parentheses, but a
// closing parenthesis directly followed by a quote would end it early.
const char *BatchCheckManual() {
    return R"(NAME
    mavocheck - check the levels of WAD files for faults

SYNOPSIS
    mavocheck [-main IWAD] [-tx WAD]... [--nodes] [--json] FILE.wad...
    mavocheck --help

DESCRIPTION
    mavocheck runs the consistency checks of the mavo editor's check menu
    on every level of each FILE: open Sectors, SideDefs facing the wrong
    Sector, LineDefs without SideDefs or using a SideDef or Vertex twice,
    duplicate LineDefs, wrong flag bits, unused Vertices, SideDefs and
    Sectors, missing textures and impossible heights, texture and flat
    names that are not known, Thing, LineDef and Sector types that are not
    known, LineDefs that need a tag but have none, and missing player and
    deathmatch starts. It never changes a file and never asks: where the
    editor would offer a repair, mavocheck reports the fault.

    Texture and flat names are looked up in the main WAD and in the WADs
    given with -tx (a PWAD that carries its own textures is named there
    too). Each level is numbered as the editor numbers it after loading
    (Vertices that no LineDef uses are dropped), so the object numbers are
    the ones the editor shows.

OPTIONS
    -main IWAD  the game's main WAD (default HERETIC.WAD)
    -tx WAD     a WAD whose TEXTURE1, TEXTURE2 and flats (between F_START
                and F_END, or FF_START and FF_END) count as known; may be
                given more than once
    --nodes     also validate each level's node lumps: the BSP tree, its
                segs and subsectors, REJECT's size and the blockmap
    --json      print each fault as a JSON object on a line of its own
    --help      print this manual

OUTPUT
    One line per fault on standard output, in the order the editor's check
    menu finds them ("Check (2 ... 8)all of the above", then the starts,
    then the nodes):

        FILE:LEVEL: Kind N: message

    Kind N names the object (Thing, LineDef, SideDef, Vertex, Sector and
    its number); faults of the whole level have "Starts" or "Nodes"
    instead. The message is the check's own wording. A summary line
    follows. With --json each fault is an object with the members file,
    level, kind, object (-1 for the whole level), check, message and fatal
    (true where the game would crash), and the summary is an object with
    the member summary. Files that cannot be read are reported on standard
    error with the reason.

EXIT STATUS
    0   no fault found
    1   faults found
    2   wrong usage
    5   a file could not be read (the other files are still checked)

EXAMPLES
    mavocheck -main heretic.wad mylevels.wad
    mavocheck -main doom2.wad -tx mytex.wad --nodes --json maps/*.wad
)";
}

namespace {

// Object 3 of kind LineDef gives "LineDef 3"; a negative object gives the kind alone, such as
// "Nodes".
std::string ObjectPrefix(const BatchFault &f) {
    return f.object < 0 ? f.kind : f.kind + " " + std::to_string(f.object);
}

} // namespace

std::string BatchFaultLine(const std::string &file, const BatchFault &f) {
    return file + ":" + f.level + ": " + ObjectPrefix(f) + ": " + f.message;
}

// Strings go through JsonQuote, while object and fatal are written bare so that they stay a number
// and a boolean. The caller adds the line end.
std::string BatchFaultJson(const std::string &file, const BatchFault &f) {
    return "{\"file\":" + JsonQuote(file) + ",\"level\":" + JsonQuote(f.level) +
           ",\"kind\":" + JsonQuote(f.kind) + ",\"object\":" + std::to_string(f.object) +
           ",\"check\":" + JsonQuote(f.check) + ",\"message\":" + JsonQuote(f.message) +
           ",\"fatal\":" + (f.fatal ? "true" : "false") + "}";
}
