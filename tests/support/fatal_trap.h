// Testing fatal paths in-process: EXPECT_FATAL runs a statement with
// FatalError trapped (it throws instead of cleaning up and exiting) and
// checks that it failed with a message containing the given text.
//
//     EXPECT_FATAL(FindEntry(&wad, "NOPE"), "NOPE not found");
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "app/messages.h"

struct FatalErrorThrown {
    std::string message;
};

inline void ThrowFatalError(const char *message) { throw FatalErrorThrown{message}; }

#define EXPECT_FATAL(statement, substring)                                                         \
    do {                                                                                           \
        void (*savedTrap_)(const char *) = FatalTrap;                                              \
        FatalTrap = ThrowFatalError;                                                               \
        try {                                                                                      \
            statement;                                                                             \
            FatalTrap = savedTrap_;                                                                \
            ADD_FAILURE() << "no fatal error from: " #statement;                                   \
        } catch (const FatalErrorThrown &fatal_) {                                                 \
            FatalTrap = savedTrap_;                                                                \
            EXPECT_NE(fatal_.message.find(substring), std::string::npos)                           \
                << "fatal error \"" << fatal_.message << "\" lacks \"" << (substring) << "\"";     \
        }                                                                                          \
    } while (0)
