#include "steps/decorating/PlacingStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"
#include "game/stage/SnapReceiver.h"

void PlacingStep::Awake() {
    eyeToken = SnapReceiver::OnShowEyeTutorial.Add(this, &PlacingStep::ShowEyeFtue);
}

void PlacingStep::OnDestroy() {
    SnapReceiver::OnShowEyeTutorial.Remove(eyeToken);
    Game::Step::OnDestroy();
}

void PlacingStep::ShowEyeFtue() {
    engine::GameObject* tutorial = eyeTutorial.Get();
    if (!tutorial) return;
    tutorial->SetActive(true);
    if (auto* text = tutorial->GetComponentInChildren<engine::ui::Text>(true))
        if (text->GetText().find("txt") != std::string::npos && Brae::Txt::TextManager::Instance())
            text->SetText(Brae::Txt::TextManager::T(text->GetText(), "global"));
}

ENGINE_TYPE(PlacingStep, "PlacingStep", Game::Step) {
    t.Field("eyeTutorial", &PlacingStep::eyeTutorial);
}
