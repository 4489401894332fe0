/*
 * Runs a save as a chain of steps, each of which can call it off, and turns the text of a failed
 * node build into lines for a notice box.
 */
#include "level/savecommand.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/boxes.h"
#include "level/levelsave.h"
#include "level/leveltest.h"
#include "tools/checks.h"

bool SaveCommand(int16_t episode, int16_t mission, bool buildNodes) {
    if (!CheckStartingPositions())
        return false;
    SaveTarget target;
    if (!ChooseSaveFile(episode, mission, &target))
        return false;
    return SaveLevel(target, buildNodes) == kSaveWritten;
}

void ShowBuildReport() {
    std::string report = TakeBuildReport();
    if (report.empty())
        return;
    std::vector<std::string> texts;
    // The <= also takes what follows the last line break, even nothing: "a\n" gives "a" and "".
    // Without a further break end becomes size(), so start passes it and the loop ends.
    for (size_t start = 0; start <= report.size() && texts.size() < 8;) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos)
            end = report.size();
        texts.push_back(report.substr(start, std::min<size_t>(end - start, 70)));
        start = end + 1;
    }
    texts.push_back("The level is saved without new NODES.");
    // Filled only now, because the entries point into texts, which must not grow any more.
    std::vector<TextLine> lines;
    for (const std::string &t : texts)
        lines.push_back({t.c_str()});
    NoticeBox(-1, -1, true, "Ok!", 1, nullptr, 0, "The node build failed", lines);
}
