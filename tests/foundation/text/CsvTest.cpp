/*
 * Pins down how semicolon-separated text is cut into fields, grids and blocks. Single lines go
 * straight to the two line splitters, while the grid and block tests split whole texts first.
 * Cells are addressed column first, then line, and a missing one reads as an empty optional.
 */
#include <gtest/gtest.h>

#include "foundation/text/CSVBlockInfo.h"
#include "foundation/text/CSVReader.h"
#include "foundation/text/CsvGrid.h"

using Brae::Bits::CSVBlockInfo;
using Brae::Bits::CSVReader;
using Fields = std::vector<std::string>;

TEST(CsvLine, SplitsLikeTheTableFormat) {
    struct Case {
        const char* line;
        Fields fields;
    };
    // A trailing separator adds no field, but a trailing carriage return does: "a;" gives one
    // field, "a\r" gives two. Doubled quotes stay doubled at this stage.
    const Case cases[] = {
        {"a;;b", {"a", "", "b"}},
        {"a;", {"a"}},
        {";a", {"", "a"}},
        {"a\r", {"a", ""}},
        {"key;\"x;y\";z", {"key", "x;y", "z"}},
        {"\"say \"\"hi\"\"\";b", {"say \"\"hi\"\"", "b"}},
        // An empty quoted field is empty (not a lone quote).
        {"k;\"\";t", {"k", "", "t"}},
        // Text after a closing quote stays in its field, so later columns do not shift.
        {"k;\"ab\"cd;t", {"k", "abcd", "t"}},
        {"\"open;b", {"\"open", "b"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSVReader::SplitCsvLine(c.line), c.fields) << c.line;
}

TEST(CsvLine, FastSplitDropsQuotesAndKeepsEmptyFields) {
    EXPECT_EQ(CSVReader::SplitCsvLineFast("\"a\";b;\r"), (Fields{"a", "b", ""}));
    EXPECT_EQ(CSVReader::SplitCsvLineFast("a;;b"), (Fields{"a", "", "b"}));
}

TEST(CsvGrid, ShapeAndUndoubledQuotes) {
    const auto grid = CSVReader::SplitCsvGrid("k;english\nhi;\"say \"\"hi\"\"\"\nbye", false);
    EXPECT_EQ(grid.Columns(), 3);
    // Three lines of text plus a spare one; the column count is likewise one more than the widest
    // line.
    EXPECT_EQ(grid.Lines(), 4);
    EXPECT_EQ(*grid.At(1, 1), "say \"hi\"");
    EXPECT_EQ(*grid.At(0, 2), "bye");
    EXPECT_FALSE(grid.At(1, 2).has_value());
    EXPECT_FALSE(grid.At(2, 0).has_value());
    EXPECT_FALSE(grid.At(0, 3).has_value());
    EXPECT_FALSE(grid.At(99, 99).has_value());
    EXPECT_EQ(CSVReader::DebugOutputGrid(grid).substr(0, 11), "k|english||");
}

TEST(CsvGrid, BlockInfo) {
    const auto grid = CSVReader::SplitCsvGrid("title;1\n;2\nnext;3\n;4", false);
    auto block = CSVBlockInfo::Create(grid, 0, 0, "");
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->name, "title");
    EXPECT_EQ(block->numRow, 2);
    EXPECT_EQ(block->numCol, 1);
    EXPECT_EQ(*block->data.At(0, 1), "2");
    auto toEnd = CSVBlockInfo::Create(grid, 0, 0, "zzz");
    ASSERT_TRUE(toEnd.has_value());
    // "zzz" matches no cell, so the block runs to the last line of text; the spare fifth line is
    // not counted.
    EXPECT_EQ(toEnd->numRow, 4);
    EXPECT_FALSE(CSVBlockInfo::Create(grid, 10, 0, "").has_value());
}
