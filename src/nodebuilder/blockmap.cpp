/*
 * Builds the blockmap of a level: four header words, one offset per block, then a list of LineDef
 * numbers for each block. ComputeBlockmap lays the grid over the level bounds, sorts the LineDefs
 * into rows and then columns by their bounding boxes, and lets LineTouchesBlock decide which of
 * them really meet a block. Its result waits in build.madeBlockmap until ShowBlockmap has drawn
 * the progress and moved it to build.blockmap. ShowBlockmap needs the block count and header that
 * ComputeBlockmap leaves, so the order is fixed, as in MakeMap.
 */
#include "nodebuilder/blockmap.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "nodebuilder/buildfail.h"
#include "nodebuilder/buildscreen.h"
#include "nodebuilder/buildsteps.h"

namespace {

// One bit for each side of the block a point lies beyond: 1 above, 2 below, 4 right, 8 left. A
// point on an edge counts as inside and gives 0.
int OutCode(int32_t x, int32_t y, int32_t left, int32_t bottom, int32_t right, int32_t top) {
    int code = y > top ? 1 : y < bottom ? 2 : 0;
    code += x > right ? 4 : x < left ? 8 : 0;
    return code;
}

// Rounds down where plain division rounds toward zero; b must be positive. With blocks of 128, -1
// gives -1 and not 0, so a line just left of the grid is not put into the first column.
int32_t FloorDiv(int32_t a, int32_t b) {
    int32_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The range of block numbers along one axis that [lo, hi] meets.
bool BlockRange(int32_t lo, int32_t hi, int32_t origin, int32_t count, int32_t &first,
                int32_t &last) {
    // Clamped to the grid. A range wholly outside it ends with first above last, which is the
    // false result.
    first = std::max(FloorDiv(lo - origin, kBlockSize), 0);
    last = std::min(FloorDiv(hi - origin, kBlockSize), count - 1);
    return first <= last;
}

} // namespace

int LineTouchesBlock(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t left, int32_t bottom,
                     int32_t right, int32_t top) {
    for (;;) {
        int c1 = OutCode(x1, y1, left, bottom, right, top);
        int c2 = OutCode(x2, y2, left, bottom, right, top);
        if (c1 & c2)
            return 0;
        if (c1 == 0 && c2 == 0)
            return 1;
        // From here on the first end is the one outside, so only that one has to be moved.
        if (c1 == 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(c1, c2);
        }
        // 64-bit products: a line across the whole map cannot overflow.
        if (c1 & 1) {
            // The divisor cannot be 0: the second end does not share this bit, so it lies at or
            // below top while y1 is above it. The same reasoning holds for the other three sides.
            x1 = static_cast<int16_t>(x1 + int64_t{x2 - x1} * (top - y1) / (y2 - y1));
            y1 = top;
        } else if (c1 & 2) {
            x1 = static_cast<int16_t>(x1 + int64_t{x2 - x1} * (bottom - y1) / (y2 - y1));
            y1 = bottom;
        } else if (c1 & 4) {
            y1 = static_cast<int16_t>(y1 + int64_t{y2 - y1} * (right - x1) / (x2 - x1));
            x1 = right;
        } else {
            y1 = static_cast<int16_t>(y1 + int64_t{y2 - y1} * (left - x1) / (x2 - x1));
            x1 = left;
        }
    }
}

BlockGrid BlockGridFor(const Bounds &b) {
    // The origin and limits follow the 16-bit rules: the multiple of 8 at or
    // below the bound minus 7, and at or above the bound.
    BlockGrid g;
    // A minX of 100 gives 93, rounded down to 88; with a maxX of 1000 the right limit is 1000
    // itself.
    g.originX = static_cast<int16_t>((b.minX - 7) & 0xFFF8);
    g.originY = static_cast<int16_t>((b.minY - 7) & 0xFFF8);
    int16_t rightLimit = static_cast<int16_t>((b.maxX + 7) & 0xFFF8);
    int16_t topLimit = static_cast<int16_t>((b.maxY + 7) & 0xFFF8);
    int32_t spanX = rightLimit - g.originX, spanY = topLimit - g.originY;
    // Near the ends of the 16-bit range the rounding wraps: a minX of -32768 gives an origin of
    // 32760, which is above minX and stops the build here.
    if (spanX < 0 || spanY < 0 || g.originX > b.minX || g.originY > b.minY)
        AbortBuild("Level reaches the edge of the 16-bit map (%d..%d x %d..%d): no blockmap grid",
                   b.minX, b.maxX, b.minY, b.maxY);
    // The division gives the number of the block that holds the limit, so one more is needed for
    // the count: with blocks of 128 a span of 912 gives 7 + 1 = 8 columns. A span of 0 still has
    // one block.
    g.columns = spanX / kBlockSize + 1;
    g.rows = spanY / kBlockSize + 1;
    return g;
}

namespace {

// The words a blockmap of this many blocks reserves before its lists grow.
size_t ReservedWords(int32_t blocks) { return 4 + static_cast<size_t>(blocks) * 7; }

} // namespace

void ComputeBlockmap(NodeBuild &build) {
    BlockGrid g = BlockGridFor(build.levelBounds);
    int32_t blocks = g.columns * g.rows;
    // The first list starts at word blocks + 4, so that offset must already be below the limit.
    if (blocks + 4 >= kMaxBlockmapWords)
        AbortBuild("Blockmap needs %d blocks, more than %d (offsets are 16-bit)", blocks,
                   kMaxBlockmapWords - 5);
    build.blockCount = blocks;
    std::vector<uint16_t> &map = build.madeBlockmap;
    map.assign(4 + static_cast<size_t>(blocks), 0);
    map[0] = static_cast<uint16_t>(g.originX);
    map[1] = static_cast<uint16_t>(g.originY);
    map[2] = static_cast<uint16_t>(g.columns);
    map[3] = static_cast<uint16_t>(g.rows);
    map.reserve(ReservedWords(blocks));

    // A LineDef whose bounding box misses a block has out-codes that share a
    // bit, so the clipping test would refuse it at once: only LineDefs whose
    // box meets the block are tested, in ascending order as before.
    int32_t lineCount = static_cast<int32_t>(build.lineDefs.size());
    struct LineBox {
        int32_t x1, y1, x2, y2;
        int32_t firstColumn, lastColumn;
    };
    std::vector<LineBox> boxes(lineCount);
    // Has one entry more than there are rows: counts are gathered one place up, so that after
    // summing, row r owns the entries from rowStart[r] up to, not including, rowStart[r + 1].
    std::vector<int32_t> rowStart(g.rows + 1, 0);
    std::vector<int32_t> firstRow(lineCount), lastRow(lineCount);
    for (int32_t i = 0; i < lineCount; i++) {
        const LineDef &ld = build.lineDefs[i];
        const Vertex &a = build.vertices[ld.startVertex];
        const Vertex &b = build.vertices[ld.endVertex];
        LineBox &box = boxes[i];
        box = {a.x, a.y, b.x, b.y, 0, -1};
        int32_t r0, r1;
        if (!BlockRange(std::min(a.y, b.y), std::max(a.y, b.y), g.originY, g.rows, r0, r1) ||
            !BlockRange(std::min(a.x, b.x), std::max(a.x, b.x), g.originX, g.columns,
                        box.firstColumn, box.lastColumn)) {
            // An empty range, first above last, makes the filling loop below skip this LineDef.
            firstRow[i] = 1;
            lastRow[i] = 0;
            continue;
        }
        firstRow[i] = r0;
        lastRow[i] = r1;
        for (int32_t r = r0; r <= r1; r++)
            rowStart[r + 1]++;
    }
    // Turns counts into starts: rows with 2, 0 and 3 LineDefs are held as 0, 2, 0, 3 and become 0,
    // 2, 2, 5.
    for (int32_t r = 0; r < g.rows; r++)
        rowStart[r + 1] += rowStart[r];
    std::vector<int32_t> rowLines(rowStart[g.rows]);
    {
        // A copy serves as the write positions, as rowStart itself is still needed to find each
        // row's end. Going through the LineDefs in number order keeps every row ascending.
        std::vector<int32_t> fill(rowStart.begin(), rowStart.end() - 1);
        for (int32_t i = 0; i < lineCount; i++)
            for (int32_t r = firstRow[i]; r <= lastRow[i]; r++)
                rowLines[fill[r]++] = i;
    }

    std::vector<int32_t> columnStart(g.columns + 1);
    std::vector<int32_t> columnLines;
    for (int32_t row = 0; row < g.rows; row++) {
        // Bucket this row's LineDefs by column, keeping ascending order.
        std::fill(columnStart.begin(), columnStart.end(), 0);
        for (int32_t k = rowStart[row]; k < rowStart[row + 1]; k++) {
            const LineBox &box = boxes[rowLines[k]];
            for (int32_t c = box.firstColumn; c <= box.lastColumn; c++)
                columnStart[c + 1]++;
        }
        for (int32_t c = 0; c < g.columns; c++)
            columnStart[c + 1] += columnStart[c];
        columnLines.resize(columnStart[g.columns]);
        {
            std::vector<int32_t> fill(columnStart.begin(), columnStart.end() - 1);
            for (int32_t k = rowStart[row]; k < rowStart[row + 1]; k++) {
                const LineBox &box = boxes[rowLines[k]];
                for (int32_t c = box.firstColumn; c <= box.lastColumn; c++)
                    columnLines[fill[c]++] = rowLines[k];
            }
        }
        // The upper edge is one unit short of the next block, so a whole-number coordinate belongs
        // to one row only; right does the same for columns.
        int32_t bottom = g.originY + row * kBlockSize, top = bottom + kBlockSize - 1;
        for (int32_t column = 0; column < g.columns; column++) {
            // Only the start of a list must fit in 16 bits, so it is checked before each list and
            // not after each word.
            int32_t offset = static_cast<int32_t>(map.size());
            if (offset >= kMaxBlockmapWords)
                AbortBuild("Blockmap needs more than %d words (offsets are 16-bit)",
                           kMaxBlockmapWords - 1);
            map[4 + row * g.columns + column] = static_cast<uint16_t>(offset);
            // Every list opens with 0 and closes with 0xFFFF, so a block without LineDefs still
            // takes two words.
            map.push_back(0);
            int32_t left = g.originX + column * kBlockSize, right = left + kBlockSize - 1;
            // The box may cover blocks that a slanting line passes by, hence the exact test for
            // each candidate.
            for (int32_t k = columnStart[column]; k < columnStart[column + 1]; k++) {
                int32_t i = columnLines[k];
                const LineBox &box = boxes[i];
                if (LineTouchesBlock(box.x1, box.y1, box.x2, box.y2, left, bottom, right, top))
                    map.push_back(static_cast<uint16_t>(i));
            }
            map.push_back(0xFFFF);
        }
    }
}

int32_t ShowBlockmap(NodeBuild &build) {
    int32_t blocks = build.blockCount;
    int32_t columns = build.madeBlockmap[2], rows = build.madeBlockmap[3];
    BuildScreen *screen = build.screen;
    // Without a screen only the drawing is skipped; the map is handed over and its size returned
    // all the same.
    if (screen) {
        // The free memory as it was when the lists began to grow.
        build.screen->freeMemory =
            BudgetLeft(build, static_cast<int64_t>(ReservedWords(blocks) * sizeof(uint16_t)));
        ShowFreeMemory(*build.screen);
        char text[32];
        std::snprintf(text, sizeof text, "%5ld", static_cast<long>(blocks));
        PrintAt(*screen, 1, screen->statusRow, "Making Map ....");
        MoveCursor(*screen, 16, screen->statusRow);
        WriteText(*screen, text);
        ProgressBar(*screen, kBarColumn, screen->statusRow, -1);
        // The bar as it grows row by row while the lists are made.
        int32_t lastPercent = 100;
        // The lists are finished by now and the loop only draws. Starting lastPercent at 100 makes
        // row 0 draw its 0, and later rows draw only when the figure changes: four rows give 0,
        // 25, 50 and 75.
        for (int32_t row = 0; row < rows; row++) {
            int32_t percent = static_cast<int32_t>(int64_t{row} * columns * 100 / blocks);
            if (percent != lastPercent) {
                ProgressBar(*screen, kBarColumn, screen->statusRow, percent);
                lastPercent = percent;
            }
        }
        ProgressBar(*screen, kBarColumn, screen->statusRow, 100);
        PlainRow(*screen, screen->statusRow);
        screen->statusRow++;
    }
    build.blockmap = std::move(build.madeBlockmap);
    build.madeBlockmap = std::vector<uint16_t>();
    // The size of the lists in bytes, without header and offsets: two empty blocks make 10 words,
    // and (10 - 4 - 2) * 2 is 8.
    return static_cast<int32_t>((build.blockmap.size() - 4 - blocks) * 2);
}

int32_t MakeMap(NodeBuild &build) {
    ComputeBlockmap(build);
    return ShowBlockmap(build);
}
