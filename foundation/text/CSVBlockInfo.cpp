/*
 * Cuts one named block out of a larger grid and copies it into a grid of its own. One scan down
 * the name column finds the start, a second finds the end, and the cells to the right of that
 * column are copied.
 */
#include "foundation/text/CSVBlockInfo.h"

#include <algorithm>

namespace Brae::Bits {

// Here startX is a line and startY a column, while CsvGrid::At takes the column first.
std::optional<CSVBlockInfo> CSVBlockInfo::Create(const CsvGrid& grid, int startX, int startY,
                                                 const std::string& searchEndString) {
    if (startY < 0 || startY >= grid.Columns() || startX < 0) return std::nullopt;
    // The last line is left out of both scans, since SplitCsvGrid appends a null line there.
    const int last = grid.Lines() - 1;
    int begin = -1;
    for (int line = startX; line < last; ++line) {
        const auto& cell = grid.At(startY, line);
        if (cell && !cell->empty()) {
            begin = line;
            break;
        }
    }
    if (begin < 0) return std::nullopt;
    int end = last;  // exclusive
    for (int line = begin + 1; line < last; ++line) {
        const auto& cell = grid.At(startY, line);
        const bool stop =
            searchEndString.empty() ? (cell && !cell->empty()) : (cell && *cell == searchEndString);
        if (stop) {
            end = line;
            break;
        }
    }
    CSVBlockInfo info;
    info.name = *grid.At(startY, begin);
    info.numRow = end - begin;
    // Two columns fall away: the name column and the null column SplitCsvGrid adds. When startY is
    // above 0 the copy runs past the right edge, where At yields null and the cell stays null.
    info.numCol = std::max(0, grid.Columns() - 2);
    info.data = CsvGrid(info.numCol, info.numRow);
    for (int c = 0; c < info.numCol; ++c) {
        for (int r = 0; r < info.numRow; ++r) {
            const auto& cell = grid.At(startY + 1 + c, begin + r);
            if (cell) info.data.Set(c, r, *cell);
        }
    }
    return info;
}

}  // namespace Brae::Bits
