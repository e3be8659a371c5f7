/*
 * Fills one locale's table of keys and variant texts from CSV text or a compact binary form,
 * writes that binary form, and picks variants for lookups. Both loaders clear the table before
 * filling it and pass their rows through AddText, which trims, lower-cases and folds the key, so
 * hello_v1 and hello_v2 become two variants of hello. Lookups use the key as given, so the caller
 * must lower-case it first.
 */
#include "foundation/text/TextLocale.h"
#include "engine/core/StringCase.h"
#include "engine/io/Checked.h"

#include <cctype>
#include <fstream>

#include "foundation/core/FoundationLog.h"
#include "foundation/core/RandomSource.h"
#include "foundation/text/CSVReader.h"
#include "foundation/text/CsvGrid.h"

namespace Brae::Txt {

using Ostrel::Core::LogError;
using Ostrel::Core::LogWarning;

std::string UnescapeLineBreaks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end or before another character is kept. The four characters
        // a\nb become three: a, a line break, b.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

std::string FoldVariantKey(const std::string& key) {
    // Greedy "^(.*)_v[0-9]+$": the base ends before the last such suffix.
    size_t end = key.size();
    // For "hello_v12" digits stops at 7, so key[6] is the v, key[5] the underscore, and the base
    // is the first 5 characters.
    size_t digits = end;
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(key[digits - 1])))
        --digits;
    // Without this check a key with fewer than two characters before its digits would make digits
    // - 2 wrap round.
    if (digits == end || digits < 2) return key;
    if ((key[digits - 1] == 'v' || key[digits - 1] == 'V') && key[digits - 2] == '_')
        return key.substr(0, digits - 2);
    return key;
}

// The reference points into textList or at a shared empty string, so it must not be kept across a
// reload. A single variant is returned without a random draw.
const std::string& TextLocale::TextInfo::GetText() {
    static const std::string kEmpty;
    if (textList.empty()) return kEmpty;
    if (textList.size() == 1) return textList[0];
    const int count = static_cast<int>(textList.size());
    int index;
    if (prevId < 0 || prevId >= count) {
        index = Ostrel::Core::SharedRandom().Range(0, count);
    } else {
        // A uniform pick among the other variants, in one draw.
        index = Ostrel::Core::SharedRandom().Range(0, count - 1);
        // With three variants and prevId 1 the draw is 0 or 1; 0 stays and 1 becomes 2, so variant
        // 1 cannot repeat.
        if (index >= prevId) ++index;
    }
    if (index < 0 || index >= count) index = 0;
    prevId = index;
    return textList[static_cast<size_t>(index)];
}

void TextLocale::AddText(const std::string& rawKey, std::string text) {
    const std::string key = FoldVariantKey(engine::ToLowerAscii(engine::TrimBlanks(rawKey)));
    // Creates the entry for a new key. A repeated key appends to the list instead of replacing it,
    // which is how variants collect in load order.
    TextInfo& info = textTable[key];
    if (info.textList.empty()) info.textList.reserve(16);
    info.textList.push_back(std::move(text));
}

bool TextLocale::LoadLanguageData(std::string_view text, const std::string& language,
                                  bool useDefaultLanguageIfNotFound) {
    // Cleared before any check, so a failed load leaves the locale empty rather than holding the
    // previous language.
    textTable.Clear();
    if (text.empty()) {
        LogError("DESIGN> Locale table " + localePath + " is empty");
        return false;
    }
    const Brae::Bits::CsvGrid grid = Brae::Bits::CSVReader::SplitCsvGrid(text, false);
    int languageColumn = -1;
    int defaultColumn = -1;
    for (int x = 0; x < grid.Columns(); ++x) {
        const auto& cell = grid.At(x, 0);
        if (!cell) continue;
        const std::string header = engine::ToLowerAscii(*cell);
        // Only the header is lower-cased, so language must arrive in lower case. When it is
        // "english" itself, defaultColumn stays -1, which does no harm because it is read only
        // when the language column is missing.
        if (header == language) {
            languageColumn = x;
        } else if (header == "english") {
            defaultColumn = x;
        }
    }
    if (languageColumn < 0) {
        if (!useDefaultLanguageIfNotFound) return false;
        LogWarning("DESIGN> Langage not found: " + language + ", using default");
        if (defaultColumn < 0) {
            LogError("DESIGN> Default language not found in locale table " + localePath);
            return false;
        }
        languageColumn = defaultColumn;
    }
    // Row 0 is the header and column 0 the key. A missing cell still adds an empty string, so that
    // key is found and shows nothing instead of counting as a miss.
    for (int y = 1; y < grid.Lines(); ++y) {
        const auto& key = grid.At(0, y);
        if (!key || key->empty()) continue;
        const auto& cell = grid.At(languageColumn, y);
        AddText(*key, cell ? UnescapeLineBreaks(*cell) : std::string());
    }
    if (textTable.Count() == 0) {
        LogError("DESIGN> Locale table " + localePath + " holds no texts");
        return false;
    }
    return true;
}

namespace {

// Cursor over the binary form. Each read checks the bounds first and returns false past the end;
// the caller must then stop, as pos may already have moved beyond the length bytes.
struct ByteReader {
    std::span<const uint8_t> bytes;
    size_t pos = 0;

    bool ReadInt32(int32_t& out) {
        if (!engine::Checked::Inside(pos, 4, bytes.size())) return false;
        uint32_t v = 0;
        // Lowest byte first: 2C 01 00 00 reads as 300.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(bytes[pos + static_cast<size_t>(i)]) << (8 * i);
        pos += 4;
        out = static_cast<int32_t>(v);
        return true;
    }
    bool ReadString(std::string& out) {
        uint32_t length = 0;
        // Each length byte carries 7 bits, lowest group first, and a set top bit means another
        // follows: AC 02 is 44 + (2 << 7) = 300. Five bytes at most are read.
        for (int shift = 0;; shift += 7) {
            if (shift > 28 || pos >= bytes.size()) return false;
            const uint8_t b = bytes[pos++];
            length |= static_cast<uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        if (!engine::Checked::Inside(pos, length, bytes.size())) return false;
        out.assign(reinterpret_cast<const char*>(bytes.data() + pos), length);
        pos += length;
        return true;
    }
};

void WriteString(std::vector<uint8_t>& out, const std::string& s) {
    uint32_t length = static_cast<uint32_t>(s.size());
    // Mirror of ReadString: 300 is written as AC and then 02.
    while (length >= 0x80) {
        out.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), s.begin(), s.end());
}

}  // namespace

// Empty input returns before the table is cleared. A truncated table leaves the records read so
// far, which the text loader clears when LoadLanguage falls back to it.
bool TextLocale::LoadLanguageDataBin(std::span<const uint8_t> bytes, const std::string& language) {
    if (bytes.empty()) return false;
    textTable.Clear();
    ByteReader reader{bytes};
    int32_t count = 0;
    if (!reader.ReadInt32(count) || count < 0) {
        LogError("DESIGN> Corrupt binary locale " + localeName + " (" + language + "): bad record count");
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        std::string key, text;
        if (!reader.ReadString(key) || !reader.ReadString(text)) {
            LogError("DESIGN> Corrupt binary locale " + localeName + " (" + language +
                     "): truncated at record " + std::to_string(i) + " of " + std::to_string(count));
            return false;
        }
        // Keys are folded like the text form's, so lookups (always lower-cased) reach them.
        AddText(key, std::move(text));
    }
    return true;
}

std::vector<uint8_t> TextLocale::Binarize() const {
    std::vector<uint8_t> out;
    uint32_t n = 0;
    // Counts texts, not keys: a key with three variants is written as three records with the same
    // key, and AddText groups them again on loading.
    for (const auto& [key, info] : textTable)
        n += static_cast<uint32_t>(info.textList.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(n >> (8 * i)));
    for (const auto& [key, info] : textTable) {
        for (const auto& text : info.textList) {
            WriteString(out, key);
            WriteString(out, text);
        }
    }
    return out;
}

bool TextLocale::BinarizeFile(const std::string& targetFilename, const std::string& language) const {
    const std::vector<uint8_t> bytes = Binarize();
    std::ofstream file(targetFilename, std::ios::binary | std::ios::trunc);
    if (!file) {
        LogError("DESIGN> Cannot write binary locale " + targetFilename + " (" + language + ")");
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// Not const, because the pick updates prevId. A missing key gives nullopt, while a key with an
// empty text gives an empty string.
std::optional<std::string> TextLocale::GetText(const std::string& key) {
    TextInfo* info = textTable.Find(key);
    if (info == nullptr) return std::nullopt;
    return info->GetText();
}

std::vector<std::string> TextLocale::GetAllText(const std::string& key) const {
    const TextInfo* info = textTable.Find(key);
    return info ? info->textList : std::vector<std::string>{};
}

std::optional<std::vector<std::string>> TextLocale::GetAllTexts() const {
    if (textTable.Empty()) return std::nullopt;
    std::vector<std::string> all;
    for (const auto& [key, info] : textTable)
        all.insert(all.end(), info.textList.begin(), info.textList.end());
    return all;
}

}  // namespace Brae::Txt
