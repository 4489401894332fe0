// The 16 logical colours. In 16-colour modes a logical colour is the device
// colour; in 256-colour modes it is mapped through the palette colour map.
#pragma once

#include <cstdint>

enum LogicalColor : int16_t {
    BLACK = 0,
    BLUE,
    GREEN,
    CYAN,
    RED,
    MAGENTA,
    BROWN,
    LIGHTGRAY,
    DARKGRAY,
    LIGHTBLUE,
    LIGHTGREEN,
    LIGHTCYAN,
    LIGHTRED,
    LIGHTMAGENTA,
    YELLOW,
    WHITE = 15,
};
