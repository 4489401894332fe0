// Helpers shared by the consistency checks (not for their callers).
#pragma once

#include <cstdint>
#include <string>

#include "level/records.h"
#include "platform/text.h"
#include "tools/checkrun.h"

// Asks the user about a fault through ui.fault.
FaultAnswer ReportFault(const CheckUi &ui, const char *title, ObjectKind kind, int object,
                        int style, const std::string &line1, const std::string &line2 = "",
                        bool repairable = false);
// Tells a repair's message through ui.repaired.
void TellRepair(const CheckUi &ui, const std::string &text);

// The Sector of a SideDef, or null when the SideDef or its Sector number
// names nothing (a SideDef edited to a Sector that does not exist).
const Sector *SectorOfSideDef(int sideDef);
bool IsSideDef(int n);
// Both Vertex numbers of every LineDef name a Vertex.
bool LineDefVerticesExist();

// Copies at most 8 characters of name into an 8-character texture field.
void SetTextureField(char field[8], const char *name);
// A texture field that begins with "-".
inline bool IsNoTexture(const char field[8]) { return field[0] == '-'; }
