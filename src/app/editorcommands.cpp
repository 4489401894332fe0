// A command joins the editor by one line here and its work in its own
// subsystem; the keys that reach it are bound in the map editor.
#include "app/editorcommands.h"

#include "level/testcommand.h"
#include "mapedit/editstate.h"

void InstallEditorCommands() {
    EditorHooks.testLevel = TestLevel; // Shift-F1
}
