#include "operations/selection.h"

#include "app/messages.h"
#include "memory/farmemory.h"

int16_t SelectionNodeCount = 0;

void SelectObject(ObjectSelection *list, int n)
{
    if (n < 0)
        FatalError("BUG: SelectObject %d", n);
    SelectionEntry *entry =
        static_cast<SelectionEntry *>(AllocFar(sizeof(SelectionEntry)));
    entry->objnum = static_cast<int16_t>(n);
    entry->next = *list;
    *list = entry;
    SelectionNodeCount = static_cast<int16_t>(SelectionNodeCount + 1);
}

void UnSelectObject(ObjectSelection *list, int n)
{
    if (n < 0)
        FatalError("BUG: UnSelectObject %d", n);
    for (SelectionEntry **link = list; *link; link = &(*link)->next) {
        SelectionEntry *entry = *link;
        if (entry->objnum == n) {
            *link = entry->next;
            FreeFar(entry);
            SelectionNodeCount = static_cast<int16_t>(SelectionNodeCount - 1);
            return;
        }
    }
}

bool IsInSelection(ObjectSelection list, int n)
{
    for (SelectionEntry *entry = list; entry; entry = entry->next)
        if (entry->objnum == n)
            return true;
    return false;
}

void ClearSelection(ObjectSelection *list)
{
    while (*list) {
        SelectionEntry *entry = *list;
        *list = entry->next;
        FreeFar(entry);
        SelectionNodeCount = static_cast<int16_t>(SelectionNodeCount - 1);
    }
}

int SelectionLength(ObjectSelection list)
{
    int n = 0;
    for (SelectionEntry *entry = list; entry; entry = entry->next)
        n++;
    return n;
}
