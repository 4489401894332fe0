// The state a graphics test starts from: graphics closed, the built-in
// settings and options, no display choice yet, keyboard and mouse afresh
// (a mouse present), the text screen captured into console.
#pragma once

#include <string>

#include "app/settings.h"
#include "platform/console.h"
#include "platform/inputscript.h"
#include "platform/mouse.h"
#include "screen/graphics.h"

inline void StartAfresh(std::string *console) {
    TermGraphic();
    ResetSettings();
    ResetOptions();
    ForgetDisplayChoice();
    ResetInputDevices();
    SetMouseDriverPresent(true);
    console->clear();
    SetConsoleCapture(console);
}
