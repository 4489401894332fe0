/*
 * Answers the operations' dialogs without a person: the functions record what they are shown or
 * asked in the shared Script and give back the replies a test stored there. InstallScriptedDialogs
 * puts them in the OperationDialogs table, so it has to run before the operation under test. The
 * helpers below turn number lists into selections and back, and texture fields into strings a test
 * can compare.
 */
#include "operations/scripted_dialogs.h"

#include <cstring>

#include <vector>

DialogScript Script;

namespace {

std::string Join(const char *a, const char *b) {
    std::string s = a ? a : "";
    if (b && *b)
        s += std::string(" | ") + b;
    return s;
}

void PressAnyKeyScripted(const char *text1, const char *text2) {
    Script.messages.push_back(Join(text1, text2));
}

bool ConfirmScripted(const char *text1, const char *text2) {
    Script.questions.push_back(Join(text1, text2));
    // With no answer left the test fails, but false still goes back, so the operation carries on
    // as if refused.
    if (Script.answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << Join(text1, text2);
        return false;
    }
    bool answer = Script.answers.front();
    Script.answers.pop_front();
    return answer;
}

void NoticeScripted(const char *title, const std::vector<const char *> &lines) {
    std::string s = title;
    for (const char *l : lines)
        s += std::string(" | ") + l;
    Script.messages.push_back(s);
}

void BoxScripted(const char *text) { Script.boxes.push_back(text); }

void TitleScripted(const char *text) { Script.titles.push_back(text); }

int MenuScripted(const char *title, const std::vector<std::string> &items) {
    Script.menuTitle = title;
    Script.menuItems = items;
    return Script.menuChoice;
}

bool OffsetScripted(int16_t *value, int maximum) {
    Script.offsetMaximum = maximum;
    if (Script.offsetAccepted)
        *value = Script.offset;
    return Script.offsetAccepted;
}

int WidthScripted(const char *name) {
    Script.widthAskedFor = name;
    return Script.textureWidth;
}

void RepaintScripted() { Script.repaints++; }

} // namespace

void InstallScriptedDialogs() {
    // The initialiser goes by position: BoxScripted and TitleScripted share a signature, so
    // swapping them would still compile.
    OperationDialogs = OperationDialogTable{
        PressAnyKeyScripted, ConfirmScripted, NoticeScripted, BoxScripted,     TitleScripted,
        MenuScripted,        OffsetScripted,  WidthScripted,  RepaintScripted,
    };
}

ObjectSelection ListOf(std::initializer_list<int> headFirst) {
    std::vector<int> numbers(headFirst);
    ObjectSelection list = nullptr;
    // SelectObject puts a new entry at the head, so the numbers go in from last to first.
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it)
        SelectObject(&list, *it);
    return list;
}

std::vector<int> Numbers(ObjectSelection list) {
    std::vector<int> out;
    for (SelectionEntry *e = list; e; e = e->next)
        out.push_back(e->objnum);
    return out;
}

// An 8-character name fills the field with no closing zero, hence the bounded length.
std::string Name8(const char field[8]) { return std::string(field, strnlen(field, 8)); }
