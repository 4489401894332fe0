/*
 * Keeps the edits of a level as a row of steps that can be walked back and forth. After a pass
 * RecordUndoStep compares the live arrays with the shadow copies in h and stores the old bytes
 * where they differ. UndoStep and RedoStep trade those bytes with the live ones through SwapChange
 * and move h.position, the border between done and undone steps. BeginUndoPass must come before
 * NoteUndoCommand, because it clears the noted key, and RecordUndoStep comes last. Until
 * StartUndoHistory sets h.active, nothing is recorded.
 */
#include "mapedit/undo.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "dialogs/boxes.h"
#include "level/levelmodel.h"
#include "mapedit/editloop.h"
#include "mapedit/editstate.h"
#include "objects/typetables.h"
#include "operations/selection.h"
#include "platform/keycodes.h"
#include "screen/repaint.h"

// Read only after a step has been recorded, so a lowered budget drops old steps at the next edit,
// not at once.
size_t UndoBudget = kUndoBudgetBytes;

namespace {

constexpr int kArrayKinds = 5;
// The index k used below is a position in this table. LiveBytes, LiveCount and the tests on k in
// RecordTouchesMap and RecordUndoStep depend on this order, so a new or moved kind must be changed
// in all of them.
const ObjectKind kKinds[kArrayKinds] = {kThing, kLineDef, kSideDef, kVertex, kSector};

// The live array of a kind, as bytes.
uint8_t *LiveBytes(int k) {
    switch (k) {
    case 0: return reinterpret_cast<uint8_t *>(ThingArray);
    case 1: return reinterpret_cast<uint8_t *>(LineDefArray);
    case 2: return reinterpret_cast<uint8_t *>(SideDefArray);
    case 3: return reinterpret_cast<uint8_t *>(VertexArray);
    default: return reinterpret_cast<uint8_t *>(SectorArray);
    }
}

int16_t &LiveCount(int k) {
    switch (k) {
    case 0: return ThingCount;
    case 1: return LineDefCount;
    case 2: return SideDefCount;
    case 3: return VertexCount;
    default: return SectorCount;
    }
}

size_t LiveSize(int k) { return size_t(LiveCount(k)) * size_t(RecordSize(kKinds[k])); }

// One array's part of a step: the array's bytes between a head and a tail
// that the two sides share (a delete from the middle keeps the records on
// both sides of the gap), so a step holds little more than what changed.
struct ArrayChange {
    int kind;
    size_t head, tail;          // shared bytes at the start and the end
    std::vector<uint8_t> bytes; // the other side's bytes between them
};

// The editor state a step puts back, swapped with the live state.
struct EditorSide {
    std::vector<int16_t> selection; // head first
    int16_t current = -1;
    int16_t mode = 0;
};

struct Step {
    std::string name;
    std::vector<ArrayChange> changes;
    EditorSide side;
    bool touchesMap = false;
    // Set once, when the step is recorded. SwapChange may leave buffers of another size, but this
    // figure stays, so that h.bytes loses exactly what it gained when the step is dropped.
    size_t bytes = 0;
};

struct History {
    bool active = false;
    std::deque<Step> steps;
    size_t position = 0;    // steps before it are done, from it on undone
    long savedPosition = 0; // -1: the saved state is no longer in the history
    bool mapChangedAtSave = false;
    // The sum of the steps' own figures; the shadow copies do not count against UndoBudget.
    size_t bytes = 0;
    std::vector<uint8_t> shadow[kArrayKinds]; // the arrays after the last pass
    // Before the pass.
    EditorSide before;
    bool levelChangedBefore = false;
    bool draggingBefore = false, copyingBefore = false, drawingBefore = false;
    uint16_t key = 0;
    int16_t shift = 0;
};
History h;

void TakeShadow(int k) {
    const uint8_t *live = LiveBytes(k);
    size_t n = LiveSize(k);
    h.shadow[k].assign(live, live + n);
}

EditorSide LiveSide() {
    EditorSide s;
    for (ObjectSelection e = Selection; e; e = e->next)
        s.selection.push_back(e->objnum);
    s.current = CurrentObject;
    s.mode = EditMode;
    return s;
}

// Call it after the arrays are swapped: the selection and the current object are checked against
// the object count of the restored mode, and numbers beyond it are dropped.
void PutSide(const EditorSide &s) {
    if (s.mode != EditMode) {
        PreviousEditMode = EditMode;
        EditMode = s.mode;
    }
    ClearSelection(&Selection);
    int count = ModeObjectCount(EditMode);
    // Walked from the back, so that the object which headed the list is selected last.
    for (auto it = s.selection.rbegin(); it != s.selection.rend(); ++it)
        if (*it >= 0 && *it < count && !IsInSelection(Selection, *it))
            SelectObject(&Selection, *it);
    CurrentObject = s.current < count ? s.current : int16_t(-1);
}

// Fields whose change makes the nodes stale: a LineDef's Vertices and
// SideDefs, a SideDef's Sector; any change of a Vertex or of a count.
bool RecordTouchesMap(int k, const uint8_t *a, const uint8_t *b) {
    if (k == 3)
        return true;
    if (k == 1) {
        const LineDef *x = reinterpret_cast<const LineDef *>(a),
                      *y = reinterpret_cast<const LineDef *>(b);
        return x->startVertex != y->startVertex || x->endVertex != y->endVertex ||
               x->sideDef1 != y->sideDef1 || x->sideDef2 != y->sideDef2;
    }
    if (k == 2)
        return reinterpret_cast<const SideDef *>(a)->sector !=
               reinterpret_cast<const SideDef *>(b)->sector;
    return false;
}

// Widens a byte range, last included, to whole records: with 14-byte records, bytes 18 to 30 cover
// records 1 and 2. Both arrays must have the same size, or equal offsets would not mean the same
// record.
bool RangeTouchesMap(int k, size_t first, size_t last, const uint8_t *old, const uint8_t *now) {
    size_t size = size_t(RecordSize(kKinds[k]));
    for (size_t r = first / size; r <= last / size; ++r)
        if (RecordTouchesMap(k, old + r * size, now + r * size))
            return true;
    return false;
}

// Sets the count of a kind, growing the array where needed.
void SetLiveCount(int k, int16_t count) {
    // One record at a time; the loops rely on ResizeObject changing the live count itself, since
    // it is read again each turn.
    while (LiveCount(k) < count)
        ResizeObject(kKinds[k], 1);
    while (LiveCount(k) > count)
        ResizeObject(kKinds[k], -1);
}

// Exchanges the stored middle of an array with the live one. Head and tail are the same on both
// sides, so the same two lengths fit whichever side is live, and a second call restores the first
// state.
void SwapChange(ArrayChange &c) {
    int k = c.kind;
    const uint8_t *live = LiveBytes(k);
    size_t size = LiveSize(k);
    std::vector<uint8_t> now(live + c.head, live + size - c.tail);
    std::vector<uint8_t> whole;
    whole.reserve(c.head + c.bytes.size() + c.tail);
    whole.insert(whole.end(), live, live + c.head);
    whole.insert(whole.end(), c.bytes.begin(), c.bytes.end());
    whole.insert(whole.end(), live + size - c.tail, live + size);
    // The whole array is put together before the resize, because the array may move then; live is
    // not used after this, and the address is fetched again for the copy.
    SetLiveCount(k, int16_t(whole.size() / size_t(RecordSize(kKinds[k]))));
    if (!whole.empty())
        std::memcpy(LiveBytes(k), whole.data(), whole.size());
    c.bytes.swap(now);
    // Keeps the shadow equal to the live array. Otherwise the next RecordUndoStep would take the
    // undo itself for an edit and throw away the steps that could be redone.
    TakeShadow(k);
}

std::string PluralOf(int16_t mode, int n) {
    const char *name = n == 1 ? GetObjectKindName(mode) : GetObjectKindPluralName(mode);
    return std::to_string(n) + " " + name;
}

// What the user did in the pass, as the Edit menu and the message say it.
std::string StepName() {
    // Counts from the state before the pass, as the command may have changed the selection since.
    // With nothing selected, the current object counts as one.
    int n = int(h.before.selection.size());
    if (n == 0 && h.before.current >= 0)
        n = 1;
    std::string objects = PluralOf(h.before.mode, n);
    // These two tests come before the key, because a drag or a drawing may end in a pass that has
    // no command key.
    if (h.drawingBefore || InsertingLineDefs)
        return "Draw LineDef";
    if (h.draggingBefore && !Dragging)
        return (h.copyingBefore ? "Copy and move " : "Move ") + objects;
    switch (h.key) {
    case 'O': return "Copy " + objects;
    case kKeyInsert: return std::string("Insert ") + GetObjectKindName(h.before.mode);
    case kKeyDelete: return "Delete " + objects;
    case kKeyEnter: return "Edit " + objects;
    case kKeyF4:
    case 'F': return "Find and replace";
    case kKeyF8: return "Misc operation on " + objects;
    case kKeyF9: return "Predefined object";
    case kKeyF10:
    case kKeyAltC: return "Check repair";
    default: break;
    }
    if (h.key == 'M' || h.key == 'D')
        return "Move " + objects;
    return "Edit " + objects;
}

// Everything counted from the front of the deque moves down by one: a saved position of 3 becomes
// 2, while 0 becomes -1, since the state before the dropped step can no longer be reached. The
// caller must make sure that position is above 0.
void DropOldest() {
    Step &old = h.steps.front();
    h.bytes -= old.bytes;
    h.steps.pop_front();
    h.position--;
    h.savedPosition = h.savedPosition > 0 ? h.savedPosition - 1 : -1;
}

// A new edit starts from the current position, so the undone steps no longer follow from it. If
// the saved state lay among them, no number of undos or redos leads back to it.
void DropRedoSteps() {
    while (h.steps.size() > h.position) {
        h.bytes -= h.steps.back().bytes;
        h.steps.pop_back();
    }
    if (h.savedPosition > long(h.position))
        h.savedPosition = -1;
}

// The change flags at the current position of the history.
void SettleFlags(bool stepTouchesMap) {
    // The position must already be moved when this runs. At the saved position the flags are those
    // of the save, however many steps were taken to get there.
    if (h.savedPosition >= 0 && long(h.position) == h.savedPosition) {
        LevelChanged = false;
        MapChanged = h.mapChangedAtSave;
        return;
    }
    LevelChanged = true;
    // With no saved position to measure from, MapChanged can only be switched on here, not off.
    if (h.savedPosition < 0) {
        MapChanged = MapChanged || stepTouchesMap;
        return;
    }
    // The steps between the two positions are what separates the level from its saved state, in
    // either direction. Saved at 2 and now at 4, steps 2 and 3 count; saved at 2 and now at 1,
    // only step 1.
    size_t from = std::min(size_t(h.savedPosition), h.position);
    size_t to = std::max(size_t(h.savedPosition), h.position);
    bool map = h.mapChangedAtSave;
    for (size_t i = from; i < to; ++i)
        map = map || h.steps[i].touchesMap;
    MapChanged = map;
}

void RepaintAfterStep() {
    RedrawMap = true;
    RedrawStatusLine = true;
}

} // namespace

void StartUndoHistory() {
    EndUndoHistory();
    h.active = true;
    for (int k = 0; k < kArrayKinds; ++k)
        TakeShadow(k);
    h.mapChangedAtSave = MapChanged;
    // A level that already has unsaved changes matches its file at no position, so even undoing
    // everything leaves it marked as changed.
    h.savedPosition = LevelChanged ? -1 : 0;
}

void EndUndoHistory() { h = History{}; }

void BeginUndoPass() {
    if (!h.active)
        return;
    h.before = LiveSide();
    h.levelChangedBefore = LevelChanged;
    h.draggingBefore = Dragging;
    h.copyingBefore = DragCopy;
    h.drawingBefore = InsertingLineDefs;
    // Without this a pass that notes no command would be named after the key of an earlier one.
    h.key = 0;
    h.shift = 0;
}

void NoteUndoCommand(uint16_t key, int16_t shift) {
    h.key = key;
    h.shift = shift;
}

void RecordUndoStep() {
    if (!h.active)
        return;
    Step step;
    for (int k = 0; k < kArrayKinds; ++k) {
        const uint8_t *live = LiveBytes(k);
        size_t size = LiveSize(k);
        const std::vector<uint8_t> &old = h.shadow[k];
        if (size == old.size() && (size == 0 || std::memcmp(live, old.data(), size) == 0))
            continue;
        size_t shorter = std::min(size, old.size()), head = 0, tail = 0;
        while (head < shorter && live[head] == old[head])
            ++head;
        // The tail may not reach into the head. Take 10-byte records, the third of five deleted:
        // if the next record starts with the same byte, head is 21 and tail stops at 19, so
        // exactly 50 - 21 - 19 = 10 old bytes are stored.
        while (tail < shorter - head && live[size - 1 - tail] == old[old.size() - 1 - tail])
            ++tail;
        // With an equal count the records can be compared one by one. A changed count shifts them,
        // so it marks the map as touched for every kind but Things.
        if (size == old.size())
            step.touchesMap =
                step.touchesMap || RangeTouchesMap(k, head, size - 1 - tail, old.data(), live);
        else
            step.touchesMap = step.touchesMap || k != 0;
        ArrayChange c{k, head, tail,
                      std::vector<uint8_t>(old.begin() + long(head), old.end() - long(tail))};
        step.bytes += c.bytes.size() + sizeof c;
        step.changes.push_back(std::move(c));
    }
    bool saved = h.levelChangedBefore && !LevelChanged;
    if (step.changes.empty()) {
        // An undo that lands on the saved position also turns LevelChanged off. It comes through
        // here harmlessly, as both values are already the ones being set.
        if (saved) {
            h.savedPosition = long(h.position);
            h.mapChangedAtSave = MapChanged;
        }
        return;
    }
    if (saved) {
        // The save read the level in again: the steps no longer fit it.
        bool changed = LevelChanged, map = MapChanged;
        StartUndoHistory();
        LevelChanged = changed;
        MapChanged = map;
        return;
    }
    // The other kinds still equal their shadow, so only the changed ones are copied.
    for (ArrayChange &c : step.changes)
        TakeShadow(c.kind);
    step.name = StepName();
    step.side = h.before;
    step.bytes += step.side.selection.size() * sizeof(int16_t) + sizeof(Step);
    DropRedoSteps();
    h.bytes += step.bytes;
    h.steps.push_back(std::move(step));
    h.position++;
    // The newest step stays even if it alone exceeds the budget, so the last edit can still be
    // undone. The redo steps are gone by now, which keeps position at the end of the deque and
    // above 0 in DropOldest.
    while (h.bytes > UndoBudget && h.steps.size() > 1)
        DropOldest();
}

bool UndoStep() {
    if (!h.active || h.position == 0)
        return false;
    Step &s = h.steps[h.position - 1];
    for (auto it = s.changes.rbegin(); it != s.changes.rend(); ++it)
        SwapChange(*it);
    // Taken before PutSide overwrites it, and kept in the step so that RedoStep can bring back the
    // selection, current object and mode that were live at the undo.
    EditorSide now = LiveSide();
    PutSide(s.side);
    s.side = now;
    h.position--;
    SettleFlags(s.touchesMap);
    RepaintAfterStep();
    return true;
}

bool RedoStep() {
    if (!h.active || h.position >= h.steps.size())
        return false;
    Step &s = h.steps[h.position];
    for (ArrayChange &c : s.changes)
        SwapChange(c);
    EditorSide now = LiveSide();
    PutSide(s.side);
    s.side = now;
    h.position++;
    SettleFlags(s.touchesMap);
    RepaintAfterStep();
    return true;
}

std::string UndoStepName() { return h.position > 0 ? h.steps[h.position - 1].name : ""; }
std::string RedoStepName() { return h.position < h.steps.size() ? h.steps[h.position].name : ""; }
int UndoStepCount() { return int(h.position); }
int RedoStepCount() { return int(h.steps.size() - h.position); }
size_t UndoHistoryBytes() { return h.bytes; }

int UndoCommand(uint16_t key, int16_t shift) {
    bool redo = (key & 0xFF) == kKeyCtrlY || (shift & (kShiftLeft | kShiftRight)) != 0;
    // Fetched before the step is taken: afterwards position has moved and the same call would name
    // the neighbouring step.
    std::string name = redo ? RedoStepName() : UndoStepName();
    if (!(redo ? RedoStep() : UndoStep())) {
        TitleMessage(redo ? "Nothing to redo" : "Nothing to undo");
        return kContinueEditing;
    }
    EndPointerActions();
    std::string text = (redo ? "Redone: " : "Undone: ") + name;
    TitleMessage(text.c_str());
    return kContinueEditing;
}
