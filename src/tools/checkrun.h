// The seam between the consistency checks and whoever runs them. A check
// walks the level model and tells its user, through a CheckUi, what it is
// doing, what it found and what it would repair; the editor answers with
// its dialogs, a batch run records the faults and answers every question
// "no", so the checks themselves never draw and never wait.
#pragma once

#include <cstdint>
#include <vector>

#include "level/records.h"

// A fault found by a check, as the fault dialog shows it.
struct CheckFault {
    const char *title; // the running check's title ("Checking Missing SideDefs")
    const char *line1;
    const char *line2; // "" when none
    ObjectKind kind;
    int object;
    int style;       // 0 plain, 1 fatal (the game crashes), 2 search result
    bool repairable; // "_Continue" repairs it; line2 is then the question
};

enum FaultAnswer {
    kFaultContinue, // go on, leave it
    kFaultRepair,   // go on after repairing it (only for a repairable fault)
    kFaultStop,     // end the check run; the editor shows the object
};

// A repair offered for a list of objects at once, as ConfirmYes or
// ConfirmDelete asks it; finding states the fault without the question.
struct CheckQuestion {
    const char *title;
    const char *text1;
    const char *text2;
    const char *finding;
    bool deleting; // ConfirmDelete rather than ConfirmYes
    ObjectKind kind;
    const std::vector<int> *objects;
};

struct CheckUi {
    void *user;
    // A check starts: the progress box with its title.
    void (*begin)(void *user, const char *title);
    void (*progress)(void *user, int32_t done, int32_t total);
    // The note box of the closure check (two lines).
    void (*note)(void *user, const char *line1, const char *line2);
    FaultAnswer (*fault)(void *user, const CheckFault &fault);
    // kFaultRepair when the user confirmed the repair, kFaultContinue when
    // refused, kFaultStop when the run is to end (Esc).
    FaultAnswer (*confirm)(void *user, const CheckQuestion &question);
    // A repair made by an automatic fix ("Fixed Ceiling Sector 3").
    void (*repaired)(void *user, const char *text);
};

// Each check returns 1 when it ran to its end, 0 when the user stopped it.
int CheckSectorsClosed(const CheckUi &ui);
int CheckCrossReferences(const CheckUi &ui);
int CheckMissingTextures(const CheckUi &ui, bool fixing);
int CheckTextureNames(const CheckUi &ui, bool fixing);
int CheckThingTypes(const CheckUi &ui);
int CheckLineDefTypes(const CheckUi &ui);
int CheckSectorTypes(const CheckUi &ui);

// The checks of the check menu's items 2 to 8 in their order, each run
// while the one before ran to its end; 1 when all did.
int CheckLevelThoroughly(const CheckUi &ui);

// Heights of a Sector whose ceiling the fixes set: floor + rise, formed in
// 32 bits and kept within the 16-bit field.
int16_t RaisedCeiling(int16_t floorHeight, int rise);
