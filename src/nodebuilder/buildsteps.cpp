/*
 * Runs the build of one level in a fixed order: read the lumps, make segs, build and number the
 * node tree, then take the REJECT size and the blockmap. The steps pass their results on through
 * the shared NodeBuild, so a step relies on the fields filled before it. Screen output is
 * optional: without a screen the same work runs silently.
 */
#include "nodebuilder/buildsteps.h"

#include <algorithm>

#include "nodebuilder/blockmap.h"
#include "nodebuilder/bsp.h"
#include "nodebuilder/buildscreen.h"
#include "nodebuilder/levelio.h"

namespace {

void OverallProgress(NodeBuild &build, long percent) {
    if (build.screen)
        ProgressBar(*build.screen, kBarColumn, kOverallRow, percent);
}

template <typename T> int64_t Held(const std::vector<T> &v) {
    return static_cast<int64_t>(v.capacity() * sizeof(T));
}

} // namespace

unsigned long BudgetLeft(const NodeBuild &b, int64_t extraHeld) {
    // Counts capacity, not size, because reserved but unused room also takes memory; a vector that
    // was merely cleared would still count in full.
    int64_t held = Held(b.input) + Held(b.directory) + Held(b.things) + Held(b.lineDefs) +
                   Held(b.sideDefs) + Held(b.vertices) + Held(b.sectors) + Held(b.segPool) +
                   Held(b.tree) + Held(b.segs) + Held(b.subsectors) + Held(b.nodes) +
                   Held(b.blockmap) + extraHeld;
    // Stops at 0, since a negative rest would turn into a huge unsigned number.
    return static_cast<unsigned long>(std::max<int64_t>(kMemoryBudget - held, 0));
}

void ShowBuildMemory(NodeBuild &build) {
    if (!build.screen)
        return;
    build.screen->freeMemory = BudgetLeft(build);
    ShowFreeMemory(*build.screen);
}

void BuildLevel(NodeBuild &build) {
    BuildScreen *screen = build.screen;
    long overall = 0;
    if (screen) {
        PrintAt(*screen, 1, kOverallRow, "       Progress     ");
        ProgressBar(*screen, kBarColumn, kOverallRow, -1);
    }
    ReadLevelLumps(build);
    overall += 10;
    OverallProgress(build, overall);

    SegList all = MakeSegs(build);
    overall += 10;
    if (screen) {
        PrintAt(*screen, 1, kOverallRow, "       Progress     ");
        // Emptying the bar sets the shared bar start again; the next call then fills 20 / 2 = 10
        // cells.
        ProgressBar(*screen, kBarColumn, kOverallRow, -1);
        ProgressBar(*screen, kBarColumn, kOverallRow, overall);
    }
    build.levelBounds = SegBounds(build, all);
    // The blockmap depends on the LineDefs only: a level whose blockmap the
    // format cannot hold is refused before the node tree, whatever the tree
    // would need. (Without segs there is no tree to spare and no grid.)
    if (!all.empty())
        ComputeBlockmap(build);

    build.expectedNodes = ExpectedNodeCount(build);
    build.nodeCount = 0;
    if (screen)
        ProgressBar(*screen, kBarColumn, screen->statusRow, -1);
    // The seg list is handed over here, so it must not be used after this call.
    build.root = MakeNode(build, std::move(all));
    if (screen) {
        ProgressBar(*screen, kBarColumn, screen->statusRow, 100);
        PlainRow(*screen, screen->statusRow);
        screen->statusRow++;
    }
    // The overall value moves on, but its bar is next drawn at 100 when the
    // blockmap is done.
    overall += 40;

    ShowBuildMemory(build);
    // Reserving one place per tree entry before numbering lets the second memory display include
    // the node array.
    build.nodes.reserve(build.tree.size());
    ShowBuildMemory(build);
    NumberNodes(build, build.root);
    // The tree and the seg pool can go once NumberNodes has run; shrink_to_fit is there because
    // clear alone keeps the capacity that BudgetLeft counts.
    build.tree.clear();
    build.tree.shrink_to_fit();
    build.segPool.clear();
    build.segPool.shrink_to_fit();

    ReadReject(build);
    // Covers a level without segs, for which the earlier call was skipped.
    if (build.madeBlockmap.empty())
        ComputeBlockmap(build);
    ShowBlockmap(build);
    OverallProgress(build, 100);
}

std::vector<uint8_t> BuildWadBytes(std::vector<uint8_t> input, const std::string &name,
                                   NodeBuild *keep) {
    NodeBuild local;
    // With keep, the caller can inspect the finished build; its inputFile must be null, or the
    // bytes given here are not the ones read.
    NodeBuild &build = keep ? *keep : local;
    build.inputName = name;
    build.input = std::move(input);
    ReadWadDirectory(build);
    BuildLevel(build);
    return BuildOutputWad(build);
}
