// The editor's commands that other subsystems supply, plugged into the map
// editor's hook table at start-up.
#pragma once

// Fills EditorHooks with the commands built so far.
void InstallEditorCommands();
