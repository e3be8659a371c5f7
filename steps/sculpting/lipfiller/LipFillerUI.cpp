/*
 * Runs the offer panel in its two variants, of which SetLipFillerType shows at most one. Both try
 * buttons lead to AskForVideo, which calls TryLipFiller only from the ad handler's first callback,
 * and both refusals lead to Skip. The owner supplies TryLipFiller and SkipLipFiller; one that is
 * not set is passed over.
 */
#include "steps/sculpting/lipfiller/LipFillerUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"
#include "services/ads/AdHandler.h"

using Brae::Txt::TextManager;

void LipFillerUI::Start() {
    FreshUI();
    // The texts are refreshed on each call, but the handlers are added once; added twice, one
    // click would ask for two videos.
    if (bound) return;
    bound = true;
    if (auto* b = m_rv1TryButton.Get()) b->onClick.Add(this, &LipFillerUI::OnClickRV1Button);
    if (auto* b = m_rv1NoNeedButton.Get()) b->onClick.Add(this, &LipFillerUI::OnClickRV1NoNeed);
    if (auto* b = m_rv2TryButton.Get()) b->onClick.Add(this, &LipFillerUI::OnClickRV2Button);
    if (auto* b = m_rv2NoNeedButton.Get()) b->onClick.Add(this, &LipFillerUI::OnClickRV2NoNeed);
}

void LipFillerUI::FreshUI() {
    const std::string tryText = TextManager::T("letstry", "global");
    const std::string skipText = TextManager::T("noneed", "global");
    for (auto* t : {m_buttonText.Get(), m_button1Text.Get()})
        if (t) t->SetText(tryText);
    for (auto* t : {m_noneedRV1.Get(), m_noneedRV2.Get()})
        if (t) t->SetText(skipText);
}

// A type other than these two hides both variants.
void LipFillerUI::SetLipFillerType(Game::ELipFillerLogicType type) {
    if (engine::GameObject* a = m_rv1.Get()) a->SetActive(type == Game::ELipFillerLogicType::LipFiller_RV);
    if (engine::GameObject* b = m_rv2.Get())
        b->SetActive(type == Game::ELipFillerLogicType::LipFiller_FullScreen);
}

void LipFillerUI::AskForVideo() {
    AdHandler* ads = AdHandler::Instance();
    if (!ads) {
        engine::Log::Error("No advert handler for the lip filler's video");
        return;
    }
    // The panel may be gone when the video ends, so the callback holds a Ref and checks it again
    // instead of using this.
    engine::Ref<LipFillerUI> self(this);
    ads->PlayRewardedAd(
        kPlacement,
        [self] {
            if (LipFillerUI* ui = self.Get(); ui && ui->TryLipFiller) ui->TryLipFiller();
        },
        [](const std::string* error) {
            engine::Log::Error(error ? *error : std::string("Rewarded video refused"));
        });
}

void LipFillerUI::Skip() {
    // The callback runs before the event, so listeners of RejectLipFiller are told after the owner
    // has handled the skip.
    if (SkipLipFiller) SkipLipFiller();
    RejectLipFiller.Invoke();
}

ENGINE_TYPE(LipFillerUI, "LipFillerUI", engine::Component) {
    t.Field("m_rv1", &LipFillerUI::m_rv1);
    t.Field("m_rv2", &LipFillerUI::m_rv2);
    t.Field("m_buttonText", &LipFillerUI::m_buttonText);
    t.Field("m_button1Text", &LipFillerUI::m_button1Text);
    t.Field("m_noneedRV1", &LipFillerUI::m_noneedRV1);
    t.Field("m_noneedRV2", &LipFillerUI::m_noneedRV2);
    t.Field("m_rv1TryButton", &LipFillerUI::m_rv1TryButton);
    t.Field("m_rv1NoNeedButton", &LipFillerUI::m_rv1NoNeedButton);
    t.Field("m_rv2TryButton", &LipFillerUI::m_rv2TryButton);
    t.Field("m_rv2NoNeedButton", &LipFillerUI::m_rv2NoNeedButton);
}
