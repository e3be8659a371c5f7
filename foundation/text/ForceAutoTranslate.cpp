/*
 * Translates the text on its own object once, using the authored text as the key.
 */
#include "foundation/text/ForceAutoTranslate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"

namespace Brae::UI {

void ForceAutoTranslate::OnEnable() {
    if (translated || Txt::TextManager::Instance() == nullptr) return;
    engine::ui::Text* text = GetComponent<engine::ui::Text>();
    if (text == nullptr || text->GetText().empty()) return;
    text->SetText(Txt::TextManager::T(text->GetText(), "global"));
    // Set only after a translation, so an enable without manager, text component or content is
    // tried again next time. Once set, it keeps the translated text from being used as a key.
    translated = true;
}

}  // namespace Brae::UI

ENGINE_TYPE(Brae::UI::ForceAutoTranslate, "Brae.UI.ForceAutoTranslate", engine::Component) {
    t.Field("translated", &Brae::UI::ForceAutoTranslate::translated);
}
