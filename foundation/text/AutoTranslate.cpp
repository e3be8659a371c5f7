#include "foundation/text/AutoTranslate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/Helpers.h"
#include "foundation/text/TextManager.h"

namespace Brae::UI {

void AutoTranslate::Awake() {
    if (Txt::TextManager::Instance() == nullptr) return;
    std::vector<engine::ui::Text*> texts = engine::FindObjectsOfTypeAll<engine::ui::Text>();
    Helpers::Helpers::RemoveNonSceneObjects(texts);
    for (engine::ui::Text* text : texts) {
        if (text->GetGameObject()->GetComponent<DisableAutoTranslate>() != nullptr) continue;
        text->SetText(Txt::TextManager::T(text->GetText(), "global"));
    }
}

void ForceAutoTranslate::OnEnable() {
    if (translated || Txt::TextManager::Instance() == nullptr) return;
    engine::ui::Text* text = GetComponent<engine::ui::Text>();
    if (text == nullptr || text->GetText().empty()) return;
    text->SetText(Txt::TextManager::T(text->GetText(), "global"));
    translated = true;
}

}  // namespace Brae::UI

ENGINE_TYPE(Brae::UI::DisableAutoTranslate, "Brae.UI.DisableAutoTranslate", engine::Component) {}
ENGINE_TYPE(Brae::UI::AutoTranslate, "Brae.UI.AutoTranslate", engine::Component) {}
ENGINE_TYPE(Brae::UI::ForceAutoTranslate, "Brae.UI.ForceAutoTranslate", engine::Component) {
    t.Field("translated", &Brae::UI::ForceAutoTranslate::translated);
}
