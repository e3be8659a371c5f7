#pragma once
// Splits semicolon-separated table text into a grid of cells.

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/TextAsset.h"
#include "engine/core/Component.h"
#include "foundation/text/CsvGrid.h"

namespace Brae::Bits {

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
