// A fixture for the object operations: an empty test level, the settings'
// initial values, and the operations' dialogs answered by a script. Every
// message and question is recorded as "text1 | text2"; questions take their
// answers from `answers` in order (no answer left: "no", and the test
// fails). At the end every selection entry must have been freed and every
// reference in the level must name an object that exists.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "operations/operationdialogs.h"
#include "operations/selection.h"
#include "support/levelbuild.h"
#include "support/levelconsistency.h"

struct DialogScript {
    std::vector<std::string> messages;  // pressAnyKey and notices
    std::vector<std::string> questions; // confirmYes
    std::vector<std::string> boxes;     // messageBox
    std::vector<std::string> titles;    // titleMessage
    std::deque<bool> answers;
    int menuChoice = -1;
    std::vector<std::string> menuItems;
    std::string menuTitle;
    bool offsetAccepted = false;
    int16_t offset = 0;
    int offsetMaximum = 0;
    int textureWidth = -1;
    std::string widthAskedFor;
    int repaints = 0;
};
extern DialogScript Script;

void InstallScriptedDialogs();

struct OperationsTest : ::testing::Test {
    int16_t selectionEntries = 0;
    bool brokenOnPurpose = false; // the test ends on a level built faulty
    void SetUp() override {
        ResetSettings();
        BuildEmptyTestLevel();
        Script = DialogScript{};
        InstallScriptedDialogs();
        selectionEntries = SelectionNodeCount;
    }
    void TearDown() override {
        EXPECT_EQ(SelectionNodeCount, selectionEntries) << "selection entries left behind";
        if (!brokenOnPurpose) {
            EXPECT_TRUE(LevelIsConsistent()) << "the level the test ended with";
        }
        DiscardLevel();
        ResetOperationDialogs();
        ResetSettings();
    }
};

// A list from numbers given head first.
ObjectSelection ListOf(std::initializer_list<int> headFirst);
// The numbers of a list, head first.
std::vector<int> Numbers(ObjectSelection list);
// Texture field as a string (up to 8 characters).
std::string Name8(const char field[8]);
