/*
 * Fills the text component beside it on Start, and offers the same lookup, with fallback and line
 * breaks, to other code through the static Resolve.
 */
#include "ui/TextLocation.h"

#include <optional>

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"

namespace {
// Replaces each backslash followed by 'n' with one newline, so the four characters a\nb become
// three. Any other backslash, also one at the very end, is kept.
std::string WithLineBreaks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}
}  // namespace

std::string TextLocation::Resolve(const std::string& key, const std::string& fallback) {
    std::optional<std::string> found;
    // Asked for no marker on a miss, so a translation that happens to contain "global" is still shown.
    if (Brae::Txt::TextManager* tm = Brae::Txt::TextManager::Instance(); tm && tm->IsInitialized())
        found = tm->GetText("global", key, true, false);
    // An empty translation counts as missing, just like an uninitialized text manager.
    return WithLineBreaks(found && !found->empty() ? *found : fallback);
}

void TextLocation::Start() {
    if (auto* t = GetComponent<engine::ui::Text>()) t->SetText(Resolve(location, oldMessage));
}

ENGINE_TYPE(TextLocation, "TextLocation", engine::Component) {
    t.Field("location", &TextLocation::location);
    t.Field("oldMessage", &TextLocation::oldMessage);
}
