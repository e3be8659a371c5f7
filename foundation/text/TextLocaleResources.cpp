/*
 * Loads one locale from its resources: the binary for the language first if asked, otherwise or on
 * failure the CSV table. ReloadLanguage reuses the name and path stored by LoadLanguage, which
 * must therefore have run before.
 */
#include <span>

#include "foundation/core/FoundationLog.h"
#include "foundation/core/ResourceText.h"
#include "foundation/text/TextLocale.h"

namespace Brae::Txt {

using Ostrel::Core::LogError;
using Ostrel::Core::LogWarning;

bool TextLocale::LoadLanguage(const std::string& path, SystemLanguage language, const std::string& name,
                              bool forceBinary) {
    localeName = name;
    localePath = path;
    const std::string lang = LanguageKey(language);
    if (forceBinary) {
        // For path "lockit/global" in English this asks for "lockit/global_english_bin". If there
        // is none, the text form is used without a warning.
        if (auto bin = Ostrel::Core::LoadResourceText(path + "_" + lang + "_bin")) {
            const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(bin->data()), bin->size());
            if (LoadLanguageDataBin(bytes, lang)) return true;
            LogWarning("DESIGN> Binary locale " + path + "_" + lang +
                       "_bin is unreadable, using the text form");
        }
    }
    auto text = Ostrel::Core::LoadResourceText(path);
    if (!text) {
        LogError("DESIGN> Locale file not found: " + path);
        return false;
    }
    return LoadLanguageData(*text, lang, true);
}

bool TextLocale::ReloadLanguage(SystemLanguage language, bool forceBinary) {
    return LoadLanguage(localePath, language, localeName, forceBinary);
}

}  // namespace Brae::Txt
