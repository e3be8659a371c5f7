/*
 * Holds the cells in one flat array, line after line, where null means never set and differs from
 * an empty string. Reads and writes outside the grid are harmless, so callers need no bounds
 * checks.
 */
#pragma once
// Table cells indexed [column, line]; a cell no field filled is null.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Brae::Bits {

class CsvGrid {
public:
    CsvGrid() = default;
    CsvGrid(int columns, int lines)
        : columns_(columns),
          lines_(lines),
          cells_(static_cast<size_t>(columns) * static_cast<size_t>(lines)) {}

    int Columns() const { return columns_; }
    int Lines() const { return lines_; }
    // Outside the grid this returns a shared null cell. The reference to a real cell lasts only as
    // long as the grid's storage.
    const std::optional<std::string>& At(int column, int line) const {
        static const std::optional<std::string> kNull;
        if (column < 0 || line < 0 || column >= columns_ || line >= lines_) return kNull;
        return cells_[Index(column, line)];
    }
    void Set(int column, int line, std::string value) {
        if (column < 0 || line < 0 || column >= columns_ || line >= lines_) return;
        cells_[Index(column, line)] = std::move(value);
    }

private:
    size_t Index(int column, int line) const {
        return static_cast<size_t>(line) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
    }
    int columns_ = 0;
    int lines_ = 0;
    std::vector<std::optional<std::string>> cells_;
};

}  // namespace Brae::Bits
