#pragma once
// A named block of a table grid: the rows from a name cell down to the next name (or end marker).

#include <optional>
#include <string>

#include "foundation/text/CsvGrid.h"

namespace Brae::Bits {

struct CSVBlockInfo {
    std::string name;
    int numRow = 0;
    int numCol = 0;
    CsvGrid data;

    // The block named by the first non-empty cell of column startY at or after line startX.
    static std::optional<CSVBlockInfo> Create(const CsvGrid& grid, int startX, int startY,
                                              const std::string& searchEndString);
};

}  // namespace Brae::Bits
