#pragma once
// One locale's texts: lower-cased key -> variant texts, loaded from the CSV table or its binary form.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/OrderedMap.h"
#include "foundation/text/SystemLanguage.h"

namespace Brae::Txt {

// Backslash-n pairs become line breaks.
std::string UnescapeLineBreaks(std::string_view s);
// "hello_v2" -> "hello" (any letter case of the v); other keys unchanged.
std::string FoldVariantKey(const std::string& key);

class TextLocale {
public:
    struct TextInfo {
        std::vector<std::string> textList;
        int prevId = -1;
        // One variant, never the same index twice in a row when there are two or more.
        const std::string& GetText();
    };

    TextLocale() : textTable(2048) {}

    // Loads the resource at path (the binary form first when forceBinary and it exists).
    bool LoadLanguage(const std::string& path, SystemLanguage language, const std::string& name,
                      bool forceBinary);
    bool ReloadLanguage(SystemLanguage language, bool forceBinary);
    // Reads the CSV text; the language column, else the english one (when useDefaultLanguageIfNotFound).
    bool LoadLanguageData(std::string_view text, const std::string& language,
                          bool useDefaultLanguageIfNotFound);
    // Reads the binary form; a truncated or corrupt table is reported and gives false.
    bool LoadLanguageDataBin(std::span<const uint8_t> bytes, const std::string& language);
    // The binary form of the loaded table.
    std::vector<uint8_t> Binarize() const;
    bool BinarizeFile(const std::string& targetFilename, const std::string& language) const;

    std::optional<std::string> GetText(const std::string& key);
    std::vector<std::string> GetAllText(const std::string& key) const;
    bool HasText(const std::string& key) const { return textTable.ContainsKey(key); }
    std::optional<std::vector<std::string>> GetAllTexts() const;

    Ostrel::Core::OrderedMap<std::string, TextInfo> textTable;
    std::string localeName;
    std::string localePath;

private:
    void AddText(const std::string& rawKey, std::string text);
};

}  // namespace Brae::Txt
