/*
 * Turns semicolon-separated text into a CsvGrid. SplitCsvGrid cuts the text at line feeds, hands
 * each line to the exact or the fast splitter, and stores the fields with doubled quotes reduced
 * to one. The exact splitter respects quoted fields, while the fast one discards quotes first. The
 * component itself only logs the grid of its own table.
 */
#include "foundation/text/CSVReader.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "foundation/core/FoundationLog.h"

namespace Brae::Bits {

namespace {

bool IsBreak(char c) {
    return c == ';' || c == '\r' || c == '\n';
}

// Quoted field starting at pos (a quote). On success returns the content (doubled quotes kept) and moves
// pos past the closing quote. The closing quote is the last one the content can end at.
bool MatchQuoted(std::string_view line, size_t& pos, std::string& content) {
    size_t j = pos + 1;
    // Fallback for a field with no single closing quote. In "a""b the scan reaches the end, so the
    // pair after a closes the content as a; SplitCsvLine then appends the remaining "b, and
    // Undouble changes nothing because no pair is left.
    size_t lastPairStart = std::string_view::npos;
    while (j < line.size()) {
        if (line[j] != '"') {
            ++j;
        } else if (j + 1 < line.size() && line[j + 1] == '"') {
            lastPairStart = j;
            j += 2;
        } else {
            break;
        }
    }
    size_t close;
    if (j < line.size()) {
        close = j;
    } else if (lastPairStart != std::string_view::npos) {
        close = lastPairStart;
    } else {
        return false;
    }
    // An empty quoted field fails here with pos unmoved, so SplitCsvLine reads it as plain text
    // and clears it there.
    if (close == pos + 1) return false;  // nothing between the quotes
    content.assign(line.substr(pos + 1, close - pos - 1));
    pos = close + 1;
    return true;
}

// Each pair of quotes becomes one, scanning from the left, so three in a row become two.
std::string Undouble(std::string s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        out.push_back(s[i]);
        if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
    }
    return out;
}

}  // namespace

void CSVReader::Start() {
    if (const engine::TextAsset* file = csvFile.Get()) {
        Ostrel::Core::LogInfo(DebugOutputGrid(SplitCsvGrid(file->GetText(), false)));
    }
}

// A semicolon ends the field before it, so a;;b gives a, empty, b, but a; gives just a. An empty
// line gives no fields. A carriage return left at the end of a line adds one empty field after the
// last one.
std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < line.size()) {
        const char c = line[pos];
        if (IsBreak(c)) {
            fields.emplace_back();
            ++pos;  // consumes the semicolon, or steps over the line break
            continue;
        }
        std::string field;
        if (c == '"' && MatchQuoted(line, pos, field)) {
            // Text between a closing quote and the next semicolon belongs to the same field; splitting it off
            // would shift every later column.
            while (pos < line.size() && !IsBreak(line[pos]))
                field.push_back(line[pos++]);
        } else {
            const size_t start = pos;
            while (pos < line.size() && !IsBreak(line[pos]))
                ++pos;
            field.assign(line.substr(start, pos - start));
            // An empty quoted field is empty, not a lone quote.
            if (field == "\"\"") field.clear();
        }
        // Steps over the semicolon that ended this field; left in place, it would be read as
        // another empty field.
        if (pos < line.size() && line[pos] == ';') ++pos;
        fields.push_back(std::move(field));
    }
    return fields;
}

// Quotes are gone before the split, so a semicolon inside a quoted field also separates. Unlike
// SplitCsvLine, a; gives a and an empty field, and an empty line gives one empty field.
std::vector<std::string> CSVReader::SplitCsvLineFast(std::string_view line) {
    std::string cleaned;
    cleaned.reserve(line.size());
    for (char c : line) {
        if (c != '"' && c != '\r') cleaned.push_back(c);
    }
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t semi = cleaned.find(';', start);
        if (semi == std::string::npos) {
            fields.push_back(cleaned.substr(start));
            break;
        }
        fields.push_back(cleaned.substr(start, semi - start));
        start = semi + 1;
    }
    return fields;
}

// Line feeds are cut before quotes are looked at, so a quoted field cannot span lines. Text ending
// in a line feed yields one more, empty line.
CsvGrid CSVReader::SplitCsvGrid(std::string_view text, bool fast) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        const size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    std::vector<std::vector<std::string>> split;
    split.reserve(lines.size());
    size_t width = 0;
    for (auto l : lines) {
        split.push_back(fast ? SplitCsvLineFast(l) : SplitCsvLine(l));
        width = std::max(width, split.back().size());
    }
    // The width is that of the longest line, and shorter lines leave null cells at their end. Two
    // lines a;b and c make a grid of 3 columns and 3 lines, counting the extra null ones.
    CsvGrid grid(static_cast<int>(width) + 1, static_cast<int>(lines.size()) + 1);
    for (size_t y = 0; y < split.size(); ++y) {
        for (size_t x = 0; x < split[y].size(); ++x) {
            grid.Set(static_cast<int>(x), static_cast<int>(y), Undouble(std::move(split[y][x])));
        }
    }
    return grid;
}

// Null and empty cells look the same in this output.
std::string CSVReader::DebugOutputGrid(const CsvGrid& grid) {
    std::string out;
    for (int y = 0; y < grid.Lines(); ++y) {
        for (int x = 0; x < grid.Columns(); ++x) {
            const auto& cell = grid.At(x, y);
            if (cell) out += *cell;
            out += "|";
        }
        out += "\n";
    }
    return out;
}

}  // namespace Brae::Bits

ENGINE_TYPE(Brae::Bits::CSVReader, "Brae.Bits.CSVReader", engine::Component) {
    t.Field("csvFile", &Brae::Bits::CSVReader::csvFile);
}
