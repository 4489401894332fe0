/*
 * Plays the user for a check run: faults, questions and repairs become lines in events, and the
 * answers come from a script. Ui hands out the callbacks with the recorder itself as their user
 * pointer, which Of turns back, so the recorder must outlive the CheckUi and stay in place. A
 * check's progress is judged when the next check begins. The test name lists are separate from
 * this: global pointers into strings kept here.
 */
#include "tools/check_recorder.h"

#include <cstring>

#include "objects/typetables.h"
#include "textures/namelists.h"

namespace {

CheckRecorder &Of(void *user) { return *static_cast<CheckRecorder *>(user); }

FaultAnswer Next(CheckRecorder &r, FaultAnswer otherwise) {
    if (r.answers.empty())
        return otherwise;
    FaultAnswer a = r.answers.front();
    r.answers.pop_front();
    return a;
}

// A check that reported no progress has a total of 0 and passes. The flag is only ever cleared
// here, so one check left at 3 of 4 marks the whole run.
void EndProgress(CheckRecorder &r) {
    if (r.lastTotal != 0 && r.lastDone != r.lastTotal)
        r.progressEnded = false;
}

void Begin(void *user, const char *title) {
    CheckRecorder &r = Of(user);
    EndProgress(r);
    r.titles.push_back(title);
    r.lastDone = r.lastTotal = 0;
}

void Progress(void *user, int32_t done, int32_t total) {
    Of(user).lastDone = done;
    Of(user).lastTotal = total;
}

void Note(void *, const char *, const char *) {}

FaultAnswer Fault(void *user, const CheckFault &f) {
    CheckRecorder &r = Of(user);
    r.events.push_back("fault " + FaultText(f));
    return Next(r, kFaultContinue);
}

FaultAnswer Confirm(void *user, const CheckQuestion &q) {
    CheckRecorder &r = Of(user);
    std::string line = std::string("ask ") + q.text1 + " | " + q.text2 + " [";
    for (size_t i = 0; i < q.objects->size(); i++)
        line += (i ? " " : "") + std::to_string((*q.objects)[i]);
    r.events.push_back(line + "]");
    return Next(r, kFaultContinue);
}

void Repaired(void *user, const char *text) {
    Of(user).events.push_back(std::string("fixed ") + text);
}

std::vector<std::string> WallNames, FlatNames;
std::vector<char *> WallPointers, FlatPointers;

// Cuts or zero-fills each name to the 8 bytes of a name field. The pointers lead into the strings,
// so each is taken after its resize, and names must not grow afterwards.
void Point(std::vector<std::string> &names, std::vector<char *> &pointers) {
    pointers.clear();
    for (std::string &n : names) {
        n.resize(8, '\0');
        pointers.push_back(n.data());
    }
}

} // namespace

CheckUi CheckRecorder::Ui() {
    return CheckUi{this, Begin, Progress, Note, Fault, Confirm, Repaired};
}

std::string FaultText(const CheckFault &f) {
    std::string text =
        std::string(GetObjectKindName(f.kind)) + " " + std::to_string(f.object) + ": " + f.line1;
    if (*f.line2)
        text += std::string(" | ") + f.line2;
    if (f.style == 1)
        text += " [fatal]";
    return text;
}

void SetTestNameLists(const std::vector<std::string> &walls,
                      const std::vector<std::string> &flats) {
    WallNames = {"-"};
    WallNames.insert(WallNames.end(), walls.begin(), walls.end());
    FlatNames = flats;
    Point(WallNames, WallPointers);
    Point(FlatNames, FlatPointers);
    TextureList = WallPointers.data();
    TextureCount = static_cast<int16_t>(WallPointers.size());
    FlatList = FlatPointers.data();
    FlatCount = static_cast<int16_t>(FlatPointers.size());
}

void UnsetTestNameLists() {
    TextureList = nullptr;
    TextureCount = 0;
    FlatList = nullptr;
    FlatCount = 0;
}
