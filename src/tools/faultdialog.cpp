// The fault dialog and the rest of the checks' dialogs in the editor.
#include <cstdio>
#include <vector>

#include "app/messages.h"
#include "dialogs/boxes.h"
#include "dialogs/progress.h"
#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "mapedit/mapview.h"
#include "operations/hittests.h"
#include "operations/selection.h"
#include "screen/keys.h"
#include "tools/checks.h"

namespace {

int16_t ModeOfKind(ObjectKind kind) {
    switch (kind) {
    case kThing: return kThingsMode;
    case kVertex: return kVerticesMode;
    case kSector: return kSectorsMode;
    default: return kLineDefsMode; // LineDefs and SideDefs
    }
}

// The LineDef that carries the SideDef, -1 none.
int LineDefOfSideDef(int sideDef) {
    for (int i = 0; i < LineDefCount; i++)
        if (LineDefArray[i].sideDef1 == sideDef || LineDefArray[i].sideDef2 == sideDef)
            return i;
    return -1;
}

void ShowObject(ObjectKind kind, int object) {
    // A SideDef is shown as its LineDef: the pointer finds LineDefs, so the
    // zoom stops once that one is under it.
    if (kind == kSideDef && LineDefOfSideDef(object) >= 0) {
        object = LineDefOfSideDef(object);
        kind = kLineDef;
    }
    JumpToObject(kind, object, true);
    int16_t mode = ModeOfKind(kind);
    // The selection holds numbers of the old mode's kind: kept, they would
    // name other objects (and Del would delete those without asking).
    if (mode != EditMode) {
        ClearSelection(&Selection);
        EditMode = mode;
    }
    CurrentObject = static_cast<int16_t>(PickObjectAtPointer(ModeKind(mode), 2));
}

void BeginCheck(void *, const char *title) { ShowProgressBox(title); }

void ShowProgress(void *, int32_t done, int32_t total) { UpdateProgressBox(done, total); }

void ShowNote(void *, const char *line1, const char *line2) {
    NoticeBox(0, 0, false, nullptr, 0, nullptr, 0, nullptr, {{line1}, {line2}});
}

FaultAnswer AskAboutFault(void *, const CheckFault &f) {
    if (ReportCheckProblem(-1, -1, f.line1, f.line2, f.kind, f.object, f.style) == 27)
        return kFaultStop;
    return f.repairable ? kFaultRepair : kFaultContinue;
}

// ConfirmYes or ConfirmDelete, except that Esc ends the run where "No"
// only refuses: a level with many faults is left with one key.
FaultAnswer AskAboutRepair(void *, const CheckQuestion &q) {
    ErrorBeep();
    const char *label = q.deleting ? "Del" : "Yes";
    int key = q.deleting ? 0x5300 : 'Y';
    int answer =
        NoticeBox(-1, -1, true, label, key, "No", 'N', q.text1,
                  {{q.text2}, {q.deleting ? "Press Del to confirm" : "Press Y to confirm"}});
    if (answer == key)
        return kFaultRepair;
    return answer == kKeyEscape ? kFaultStop : kFaultContinue;
}

void TellRepaired(void *, const char *text) { MessageBox(-1, -1, "%s", text); }

constexpr CheckUi kEditorCheckUi = {nullptr,       BeginCheck,     ShowProgress, ShowNote,
                                    AskAboutFault, AskAboutRepair, TellRepaired};

} // namespace

const CheckUi &EditorCheckUi() { return kEditorCheckUi; }

int ReportCheckProblem(int x, int y, const char *line1, const char *line2, ObjectKind kind,
                       int object, int style) {
    ErrorBeep();
    int answer = NoticeBox(x, y, true, "_Continue", 'Y', "C_ancel", kKeyEscape, nullptr,
                           {{style == 2 ? "" : "Verification failed:"},
                            {line1},
                            {line2 ? line2 : ""},
                            {style == 1 ? "HERETIC will crash if you play with this level." : ""},
                            {"Press Cancel to see the Object"}});
    if (answer == kKeyEscape) {
        ShowObject(kind, object);
        return 27;
    }
    MessageBox(-1, -1, "Continuing Object Check");
    return 0;
}
