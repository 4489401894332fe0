/*
 * These tests drive a linked list of object numbers through its public calls and compare it, from
 * the head on, with expected sequences. SelectObject puts a number at the head, UnSelectObject
 * takes one occurrence out and ClearSelection empties the list and nulls the caller's pointer. The
 * list tests also follow SelectionNodeCount, a counter shared by the whole program, to see that
 * each node added is given back.
 */
#include <vector>

#include <gtest/gtest.h>

#include "operations/selection.h"

namespace {

// The numbers of a list from its head.
std::vector<int> Numbers(ObjectSelection list) {
    std::vector<int> out;
    for (SelectionEntry *e = list; e; e = e->next)
        out.push_back(e->objnum);
    return out;
}

TEST(Selection, NewestEntryIsAtTheHeadAndEveryEntryIsCounted) {
    // The counter is global and may not start at zero here, so only differences from this value
    // are checked.
    int before = SelectionNodeCount;
    ObjectSelection list = nullptr;
    SelectObject(&list, 4);
    SelectObject(&list, 0);
    SelectObject(&list, 9);
    EXPECT_EQ(Numbers(list), (std::vector<int>{9, 0, 4}));
    EXPECT_EQ(SelectionNodeCount, before + 3);
    EXPECT_TRUE(IsInSelection(list, 0));
    EXPECT_FALSE(IsInSelection(list, 5));
    EXPECT_EQ(SelectionLength(list), 3);
    ClearSelection(&list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(SelectionNodeCount, before);
}

TEST(Selection, UnSelectRemovesOnlyTheNumberGiven) {
    struct Case {
        int remove;
        std::vector<int> left;
    } cases[] = {
        {9, {0, 4}},    // the head
        {0, {9, 4}},    // the middle
        {4, {9, 0}},    // the tail
        {5, {9, 0, 4}}, // absent: nothing changes
    };
    for (const Case &c : cases) {
        int before = SelectionNodeCount;
        ObjectSelection list = nullptr;
        SelectObject(&list, 4);
        SelectObject(&list, 0);
        SelectObject(&list, 9);
        UnSelectObject(&list, c.remove);
        EXPECT_EQ(Numbers(list), c.left) << "removing " << c.remove;
        // Removing 9, 0 or 4 leaves two nodes counted, while the absent 5 leaves three.
        EXPECT_EQ(SelectionNodeCount, before + static_cast<int>(c.left.size()));
        ClearSelection(&list);
    }
}

TEST(Selection, UnSelectFromAnEmptyListDoesNothing) {
    ObjectSelection list = nullptr;
    int before = SelectionNodeCount;
    UnSelectObject(&list, 3);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(SelectionNodeCount, before);
}

TEST(Selection, DuplicatesAreKeptAndRemovedOneAtATime) {
    ObjectSelection list = nullptr;
    SelectObject(&list, 2);
    SelectObject(&list, 2);
    UnSelectObject(&list, 2);
    EXPECT_EQ(Numbers(list), (std::vector<int>{2}));
    ClearSelection(&list);
}

} // namespace

#include "support/fatal_trap.h"

namespace {

TEST(Selection, NegativeNumbersAreProgramErrors) {
    ObjectSelection list = nullptr;
    // The list is still empty here, so the check on the number has to come before any search.
    EXPECT_FATAL(SelectObject(&list, -1), "BUG: SelectObject -1");
    EXPECT_FATAL(UnSelectObject(&list, -3), "BUG: UnSelectObject -3");
    EXPECT_EQ(list, nullptr);
}

} // namespace
