/*
 * Turns a finished diff of levels and lumps into lines of text or JSON and writes them to an open
 * stream. For text, ChangeText, NodesText, SummaryText and LumpText build bare messages and
 * PrintDiffText puts the file and level names in front. For JSON, PrintDiffJson grows each object
 * in a string that JsonHead opens and the final print closes. Both sides only read the diff and
 * keep no state between calls.
 */
#include "tools/leveldiffprint.h"

#include "nodebuilder/bspcheck.h"
#include "tools/jsonlines.h"

namespace {

// The list is flat, x then y, so i is the index of an x: 0 for the first point, 2 for the second.
std::string Point(const std::vector<int> &at, size_t i) {
    return "(" + std::to_string(at[i]) + "," + std::to_string(at[i + 1]) + ")";
}

// Four numbers are the two ends of a line, two are one point; {0,0,64,0} gives "(0,0)-(64,0)". Any
// other length gives an empty string, which ChangeText tests for in removals and plain changes.
std::string Where(const ObjectChange &c) {
    if (c.at.size() == 4)
        return Point(c.at, 0) + "-" + Point(c.at, 2);
    return c.at.size() == 2 ? Point(c.at, 0) : "";
}

std::string Shown(const FieldChange &f, const std::string &value) {
    return f.isText && value.empty() ? "\"\"" : value;
}

// "flags 1 -> 5, type 0 -> 1", each name after the prefix.
std::string FieldList(const std::vector<FieldChange> &fields, const std::string &prefix,
                      bool skipPosition) {
    std::string out;
    for (const FieldChange &f : fields) {
        // For a moved object x and y already stand in the part that PositionChange writes, so they
        // are left out of the list.
        if (skipPosition && (f.name == "x" || f.name == "y"))
            continue;
        if (!out.empty())
            out += ", ";
        out += prefix + f.name + " " + Shown(f, f.oldValue) + " -> " + Shown(f, f.newValue);
    }
    return out;
}

// "LineDef 45", "LineDef 300 (old 301)".
std::string Title(const ObjectChange &c) {
    std::string t = std::string(DiffKindName(c.kind)) + " " + std::to_string(c.place);
    int32_t old = c.oldNumber;
    bool oldDiffers = old >= 0 && old != c.place;
    // A Thing always names its type, sharing one pair of brackets with the old number: place 12,
    // old number 10 and type 3001 end in "12 (old 10, type 3001)", or in "12 (type 3001)" if the
    // number stayed.
    if (c.kind == kDiffThing)
        return t + (oldDiffers ? " (old " + std::to_string(old) + ", type " : " (type ") +
               std::to_string(c.thingType) + ")";
    return oldDiffers ? t + " (old " + std::to_string(old) + ")" : t;
}

// A SideDef is named by its LineDef and side; its own number is not printed.
std::string SideText(const ObjectChange &c) {
    std::string side = c.back ? "back" : "front";
    std::string head =
        "LineDef " + std::to_string(c.lineDef) +
        (c.oldLineDef != c.lineDef ? " (old " + std::to_string(c.oldLineDef) + ")" : "") + " " +
        Where(c) + ": ";
    switch (c.change) {
    // An added SideDef must carry its Sector as the first field, because fields[0] is read by
    // position and not by name.
    case kDiffAdded: return head + side + " side added (sector " + c.fields[0].newValue + ")";
    case kDiffRemoved: return head + side + " side removed";
    default: return head + FieldList(c.fields, side + " ", false);
    }
}

std::string PositionChange(const ObjectChange &c) {
    // at holds the new position, and the old one is rebuilt from it. A coordinate without a field
    // did not change and keeps its new value: at {64,32} with the field x going from 0 to 64 gives
    // "(0,32) -> (64,32)".
    std::string x0, y0, x1 = std::to_string(c.at[0]), y1 = std::to_string(c.at[1]);
    x0 = x1, y0 = y1;
    for (const FieldChange &f : c.fields) {
        if (f.name == "x")
            x0 = f.oldValue;
        if (f.name == "y")
            y0 = f.oldValue;
    }
    return "(" + x0 + "," + y0 + ") -> (" + x1 + "," + y1 + ")";
}

const char *KindPlural(int kind) {
    // Indexed by the kind's number, so the order must follow DiffKind and a new kind needs its
    // plural here.
    static const char *const names[] = {"Things", "LineDefs", "SideDefs", "Vertices", "Sectors"};
    return names[kind];
}

void PrintJsonFields(std::string &line, const std::vector<FieldChange> &fields) {
    line += ",\"fields\":{";
    for (size_t i = 0; i < fields.size(); i++) {
        const FieldChange &f = fields[i];
        auto value = [&](const std::string &v) {
            // Empty means no value, written as null, except in text fields, where the empty string
            // is a value of its own and stays quoted.
            return v.empty() && !f.isText ? std::string("null")
                   : f.isText             ? JsonQuote(v)
                                          : JsonValue(v);
        };
        line += (i ? "," : "") + JsonQuote(f.name) + ":[" + value(f.oldValue) + "," +
                value(f.newValue) + "]";
    }
    line += "}";
}

std::string JsonNumber(int32_t n) { return n >= 0 ? std::to_string(n) : "null"; }

// Leaves the object open: the caller appends further members, each with a leading comma, and adds
// the closing brace when it prints. A null level pointer, used for lumps, is written as null.
std::string JsonHead(const std::string &file, const std::string *level, const char *kind,
                     const char *change) {
    return "{\"file\":" + JsonQuote(file) + ",\"level\":" + (level ? JsonQuote(*level) : "null") +
           ",\"kind\":" + JsonQuote(kind) + ",\"change\":" + JsonQuote(change);
}

// The summary line's counts: kind -> [added, removed, changed].
std::string JsonCounts(const LevelDiff &level) {
    std::string out = "{";
    // The loop takes kDiffSector as the last kind, as SummaryText does; a kind numbered after it
    // would be left out of both.
    for (int k = 0; k <= kDiffSector; k++) {
        const KindCounts &c = level.counts[k];
        out += (k ? "," : "") + JsonQuote(DiffKindName(DiffKind(k))) + ":[" +
               std::to_string(c.added) + "," + std::to_string(c.removed) + "," +
               std::to_string(c.changed) + "]";
    }
    return out + "}";
}

std::string JsonProblems(const std::vector<std::string> &problems) {
    std::string out = "[";
    for (size_t i = 0; i < problems.size(); i++)
        out += (i ? "," : "") + JsonQuote(problems[i]);
    return out + "]";
}

} // namespace

std::string ChangeText(const ObjectChange &c) {
    if (c.kind == kDiffSideDef)
        return SideText(c);
    std::string title = Title(c), where = Where(c);
    switch (c.change) {
    case kDiffAdded:
        // An added Sector is described by its new values instead of a place.
        if (c.kind == kDiffSector) {
            std::string values;
            for (const FieldChange &f : c.fields)
                values += (values.empty() ? "" : ", ") + f.name + " " + f.newValue;
            return title + " added (" + values + ")";
        }
        return title + " added at " + where;
    case kDiffRemoved: return where.empty() ? title + " removed" : title + " removed at " + where;
    case kDiffMoved: {
        std::string rest = FieldList(c.fields, "", true);
        return title + " moved " + PositionChange(c) + (rest.empty() ? "" : ", " + rest);
    }
    case kDiffFlipped: {
        std::string rest = FieldList(c.fields, "", false);
        return title + " " + where + ": flipped" + (rest.empty() ? "" : ", " + rest);
    }
    default: break;
    }
    std::string head = where.empty()          ? title
                       : c.kind == kDiffThing ? title + " at " + where
                                              : title + " " + where;
    return head + ": " + FieldList(c.fields, "", false);
}

std::string NodesText(const LevelDiff &level) {
    auto verdict = [](const char *which, const std::vector<std::string> &problems) {
        std::string v = std::string(which) + " nodes ";
        if (problems.empty())
            return v + "valid";
        // A list of kMostBspProblems entries or more counts as possibly cut short, so its size is
        // given as a lower bound.
        std::string count = std::to_string(problems.size()) +
                            (problems.size() >= kMostBspProblems ? " or more" : "");
        return v + "not valid (" + count + (problems.size() == 1 ? " problem" : " problems") +
               ", the first: " + problems[0] + ")";
    };
    // A level in one version only has no other nodes to compare with, so there is just the one
    // verdict. nodesChecked is not looked at here: the caller must do so, as PrintDiffText does,
    // or the empty list of a check that did not run would read as "valid".
    if (level.presence == kOnlyNew)
        return verdict("new", level.newNodeProblems);
    if (level.presence == kOnlyOld)
        return verdict("old", level.oldNodeProblems);
    std::string text = level.nodesRebuilt ? "nodes rebuilt" : "nodes unchanged";
    if (level.nodesChecked)
        text += "; " + verdict("old", level.oldNodeProblems) + "; " +
                verdict("new", level.newNodeProblems);
    return text;
}

std::string SummaryText(const LevelDiff &level) {
    std::string out;
    for (int k = 0; k <= kDiffSector; k++) {
        const KindCounts &c = level.counts[k];
        std::string part;
        auto add = [&](int32_t n, const char *what) {
            if (n > 0)
                part += (part.empty() ? "" : ", ") + std::to_string(n) + " " + what;
        };
        add(c.added, "added");
        add(c.removed, "removed");
        add(c.changed, "changed");
        if (!part.empty())
            out += (out.empty() ? "" : "; ") + std::string(KindPlural(k)) + " " + part;
    }
    return "summary: " + (out.empty() ? std::string("no object changed") : out);
}

std::string LumpText(const LumpChange &l) {
    std::string head = "lump " + l.name + " " + DiffChangeName(l.change);
    switch (l.change) {
    case kDiffAdded: return head + " (" + std::to_string(l.newSize) + " bytes)";
    case kDiffRemoved: return head + " (" + std::to_string(l.oldSize) + " bytes)";
    default:
        return head + " (" + std::to_string(l.oldSize) + " -> " + std::to_string(l.newSize) +
               " bytes)";
    }
}

void PrintDiffText(std::FILE *out, const std::string &file, const WadDiff &diff) {
    for (const LevelDiff &level : diff.levels) {
        const char *name = level.name.c_str();
        // A level added or removed whole gets one line with its size; its single objects are not
        // listed and no summary is printed. The node line appears only if the nodes were checked.
        if (level.presence != kInBoth) {
            std::fprintf(out, "%s:%s: level %s (%d LineDefs, %d Sectors, %d Things)\n",
                         file.c_str(), name, level.presence == kOnlyNew ? "added" : "removed",
                         int(level.lineDefCount), int(level.sectorCount), int(level.thingCount));
            if (level.nodesChecked)
                std::fprintf(out, "%s:%s: %s\n", file.c_str(), name, NodesText(level).c_str());
            continue;
        }
        for (const ObjectChange &c : level.changes)
            std::fprintf(out, "%s:%s: %s\n", file.c_str(), name, ChangeText(c).c_str());
        std::fprintf(out, "%s:%s: %s\n", file.c_str(), name, NodesText(level).c_str());
        std::fprintf(out, "%s:%s: %s\n", file.c_str(), name, SummaryText(level).c_str());
    }
    for (const LumpChange &l : diff.lumps)
        std::fprintf(out, "%s: %s\n", file.c_str(), LumpText(l).c_str());
}

void PrintDiffJson(std::FILE *out, const std::string &file, const WadDiff &diff) {
    for (const LevelDiff &level : diff.levels) {
        // Unlike the text output, this prints the changes of a level whatever its presence, and
        // before the object for the level itself.
        for (const ObjectChange &c : level.changes) {
            std::string line =
                JsonHead(file, &level.name, DiffKindName(c.kind), DiffChangeName(c.change));
            line += ",\"old\":" + JsonNumber(c.oldNumber) + ",\"new\":" + JsonNumber(c.newNumber);
            PrintJsonFields(line, c.fields);
            if (!c.at.empty()) {
                line += ",\"at\":[";
                for (size_t i = 0; i < c.at.size(); i++)
                    line += (i ? "," : "") + std::to_string(c.at[i]);
                line += "]";
            }
            if (c.kind == kDiffThing)
                line += ",\"type\":" + std::to_string(c.thingType);
            if (c.kind == kDiffSideDef)
                line += ",\"lineDef\":" + std::to_string(c.lineDef) +
                        ",\"side\":" + (c.back ? "\"back\"" : "\"front\"");
            std::fprintf(out, "%s}\n", line.c_str());
        }
        const char *change = level.presence == kOnlyNew   ? "added"
                             : level.presence == kOnlyOld ? "removed"
                                                          : "changed";
        std::string line = JsonHead(file, &level.name, "level", change) +
                           ",\"old\":null,\"new\":null,\"fields\":{}";
        if (level.presence == kInBoth)
            line += std::string(",\"nodes\":") +
                    (level.nodesRebuilt ? "\"rebuilt\"" : "\"unchanged\"") +
                    ",\"counts\":" + JsonCounts(level);
        if (level.nodesChecked) {
            // Each verdict is written only for a version that has the level, so an added level
            // gets the new one alone. Without a check both are absent, which is not the same as
            // valid.
            if (level.presence != kOnlyNew)
                line += ",\"oldNodesValid\":" +
                        std::string(level.oldNodeProblems.empty() ? "true" : "false") +
                        ",\"oldNodeProblems\":" + JsonProblems(level.oldNodeProblems);
            if (level.presence != kOnlyOld)
                line += ",\"newNodesValid\":" +
                        std::string(level.newNodeProblems.empty() ? "true" : "false") +
                        ",\"newNodeProblems\":" + JsonProblems(level.newNodeProblems);
        }
        std::fprintf(out, "%s}\n", line.c_str());
    }
    for (const LumpChange &l : diff.lumps) {
        std::string line = JsonHead(file, nullptr, "lump", DiffChangeName(l.change)) +
                           ",\"old\":null,\"new\":null";
        // The size has the same form as the pairs of PrintJsonFields, with null for the version
        // without the lump: an added lump of 1090 bytes gives [null,1090].
        line += ",\"fields\":{\"size\":[" +
                (l.change == kDiffAdded ? std::string("null") : std::to_string(l.oldSize)) + "," +
                (l.change == kDiffRemoved ? std::string("null") : std::to_string(l.newSize)) + "]}";
        line += ",\"name\":" + JsonQuote(l.name);
        std::fprintf(out, "%s}\n", line.c_str());
    }
}
