/*
 * Puts a number into a translated text; a text without "{0}" comes back unchanged, without the
 * number.
 */
#include "ui/ScreenHelpers.h"

#include "foundation/text/TextManager.h"

namespace screens {

std::string Formatted(const std::string& key, int n) {
    std::string f = Brae::Txt::TextManager::T(key, "global");
    const auto at = f.find("{0}");
    return at == std::string::npos ? f : f.replace(at, 3, std::to_string(n));
}

}  // namespace screens
