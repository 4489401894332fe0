// Repaint requests: anyone who covers or changes the editor's screen sets
// them; the editing loop serves them once per pass.
#pragma once

extern bool RedrawMap;
extern bool RedrawMenuBar;
extern bool RedrawStatusLine;
