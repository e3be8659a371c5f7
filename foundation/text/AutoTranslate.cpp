/*
 * Swaps the text of scene labels for its translation in one pass, with the current text itself
 * serving as the key. Labels whose object carries DisableAutoTranslate keep their text.
 */
#include "foundation/text/AutoTranslate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/Helpers.h"
#include "foundation/text/DisableAutoTranslate.h"
#include "foundation/text/TextManager.h"

namespace Brae::UI {

void AutoTranslate::Awake() {
    // Without a text manager the pass is skipped and not repeated here, so the manager has to
    // exist before this component awakes.
    if (Txt::TextManager::Instance() == nullptr) return;
    std::vector<engine::ui::Text*> texts = engine::FindObjectsOfTypeAll<engine::ui::Text>();
    Helpers::Helpers::RemoveNonSceneObjects(texts);
    for (engine::ui::Text* text : texts) {
        if (text->GetGameObject()->GetComponent<DisableAutoTranslate>() != nullptr) continue;
        text->SetText(Txt::TextManager::T(text->GetText(), "global"));
    }
}

}  // namespace Brae::UI

ENGINE_TYPE(Brae::UI::AutoTranslate, "Brae.UI.AutoTranslate", engine::Component) {}
