// A CheckUi for tests: every fault, question and repair of a check run as a
// line of text, answers taken from a script (continue or refuse when the
// script is used up), and the level's texture and flat lists given in code.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "tools/checkrun.h"

struct CheckRecorder {
    std::vector<std::string> events; // "fault ...", "ask ...", "fixed ..."
    std::vector<std::string> titles; // each check's progress box title
    std::deque<FaultAnswer> answers;
    // Each check's last progress was its total (the bar ends at 100%).
    bool progressEnded = true;
    int32_t lastDone = 0, lastTotal = 0;
    CheckUi Ui();
};

// "Kind N: line1 | line2" as a fault is recorded.
std::string FaultText(const CheckFault &f);

// Points TextureList ("-" first) and FlatList at the names given; Unset
// puts the empty lists back.
void SetTestNameLists(const std::vector<std::string> &walls, const std::vector<std::string> &flats);
void UnsetTestNameLists();
