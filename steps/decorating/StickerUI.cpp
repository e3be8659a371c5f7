/*
 * Offers one of two ways into the step, chosen by a switch: a continue button, or a video button
 * joined after a delay by a way to skip. The panel doesn't start or skip anything itself; it calls
 * startSticker or skipSticker, which the step fills in and which may be empty.
 */
#include "steps/decorating/StickerUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Selectable.h"
#include "services/ads/AdHandler.h"
#include "services/startup/switches/ABTest2_4_0DataManager.h"

namespace {
void Show(const engine::Ref<engine::ui::Button>& b, bool on) {
    if (engine::ui::Button* button = b.Get()) button->GetGameObject()->SetActive(on);
}
}  // namespace

// Hides both start buttons, then connects and shows only those for the chosen way.
void StickerUI::Start() {
    Show(rvButton, false);
    Show(continueButton, false);
    if (ABTest2_4_0DataManager::IsStickersRvStart()) {
        if (engine::ui::Button* b = rvButton.Get()) b->onClick.Add(this, &StickerUI::OnClickRVButton);
        if (engine::ui::Button* b = noThanksButton.Get()) b->onClick.Add(this, &StickerUI::OnClickNoNeed);
        Show(rvButton, true);
    } else {
        if (engine::ui::Button* b = continueButton.Get())
            b->onClick.Add(this, &StickerUI::OnClickContinueButton);
        Show(continueButton, true);
    }
}

// The refusal button is hidden on each enable and, in the video variant, comes back after 3
// seconds.
void StickerUI::OnEnable() {
    Show(noThanksButton, false);
    if (ABTest2_4_0DataManager::IsStickersRvStart()) Invoke("ShowThanks", 3.f);
}

void StickerUI::HideUI() {
    GetGameObject()->SetActive(false);
}

void StickerUI::ShowThanks() {
    Show(noThanksButton, true);
}

// Without an ad handler nothing happens and the panel stays. A failed video is only logged, so the
// player can try again or skip.
void StickerUI::OnClickRVButton() {
    AdHandler* ads = AdHandler::Instance();
    if (!ads) return;
    // The panel may be gone when the video ends, so the callback checks the Ref before using it.
    engine::Ref<StickerUI> self(this);
    ads->PlayRewardedAd(
        "stickersStartRV",
        [self] {
            if (self.Get() && self->startSticker) self->startSticker();
        },
        [](const std::string* reason) {
            engine::Log::Error(reason ? *reason : std::string("Rewarded ad failure"));
        });
}

void StickerUI::OnClickNoNeed() {
    if (skipSticker) skipSticker();
}

void StickerUI::OnClickContinueButton() {
    if (startSticker) startSticker();
}

ENGINE_TYPE(StickerUI, "StickerUI", engine::Component) {
    t.Field("rvButton", &StickerUI::rvButton)
        .Field("continueButton", &StickerUI::continueButton)
        .Field("noThanksButton", &StickerUI::noThanksButton);
    // Invoke in OnEnable finds the method by this name, so the two strings must match.
    t.Method("ShowThanks", &StickerUI::ShowThanks);
}
