#include "foundation/text/SystemLanguage.h"

namespace Brae::Txt {

std::string LanguageKey(SystemLanguage language) {
    return engine::Application::LanguageName(language);
}

SystemLanguage LanguageFromIsoCode(std::string_view code) {
    // The tables keep a plain "Chinese" column for a bare "zh"; the engine reads it as simplified.
    if (code.size() == 2 && (code[0] == 'z' || code[0] == 'Z') && (code[1] == 'h' || code[1] == 'H'))
        return SystemLanguage::Chinese;
    return engine::Application::LanguageFromCode(code);
}

}  // namespace Brae::Txt
