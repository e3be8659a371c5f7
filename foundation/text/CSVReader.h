#pragma once
// Splits semicolon-separated table text into a grid of cells.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/TextAsset.h"
#include "engine/core/Component.h"

namespace Brae::Bits {

// Cells indexed [column, line]; a cell no field filled is null.
class CsvGrid {
public:
    CsvGrid() = default;
    CsvGrid(int columns, int lines)
        : columns_(columns),
          lines_(lines),
          cells_(static_cast<size_t>(columns) * static_cast<size_t>(lines)) {}

    int Columns() const { return columns_; }
    int Lines() const { return lines_; }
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

struct CSVBlockInfo {
    std::string name;
    int numRow = 0;
    int numCol = 0;
    CsvGrid data;

    // The block named by the first non-empty cell of column startY at or after line startX.
    static std::optional<CSVBlockInfo> Create(const CsvGrid& grid, int startX, int startY,
                                              const std::string& searchEndString);
};

// Debug component: logs the grid of its table at start. The splitting functions serve every table reader.
class CSVReader : public engine::Component {
public:
    engine::Ref<engine::TextAsset> csvFile;
    void Start() override;

    // Lines split at line feeds; the grid has one extra null column and one extra null line.
    static CsvGrid SplitCsvGrid(std::string_view text, bool fast);
    // Fields of one line: empty fields between semicolons, quoted fields with doubled quotes kept doubled.
    static std::vector<std::string> SplitCsvLine(std::string_view line);
    // Drops every quote and carriage return and splits at every semicolon.
    static std::vector<std::string> SplitCsvLineFast(std::string_view line);
    // Each line's cells followed by "|", lines separated by line feeds.
    static std::string DebugOutputGrid(const CsvGrid& grid);
};

}  // namespace Brae::Bits
