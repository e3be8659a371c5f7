/*
 * Offers one skin and closes on claim or skip. Create loads the popup and hands it the skin and
 * claim mode, Start wires the buttons for that mode, and a finished video joins the free claim's
 * path. Unlocking and equipping are saved by ToolSkinsController.
 */
#include "meta/ToolSkinRewardPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "meta/MetaPopup.h"
#include "meta/TapFeedback.h"
#include "meta/ToolSkinsController.h"
#include "services/ads/AdHandler.h"

ToolSkinRewardPopup* ToolSkinRewardPopup::Create(ToolSkinType type, bool rv, engine::Transform* parent) {
    auto* p = MetaPopup::Open<ToolSkinRewardPopup>("ToolSkins/ToolSkinRewardPopup", parent);
    // Init has to come before Start, which picks the claim group from rv. Create returns null if
    // the popup could not be opened, so callers must check.
    if (p) p->Init(type, rv);
    return p;
}

void ToolSkinRewardPopup::Init(ToolSkinType type, bool withVideo) {
    toolSkinType = type;
    rv = withVideo;
    if (engine::ui::RawImage* img = toolSkinImage.Get())
        img->SetTexture(ToolSkinsController::GetToolSkinSprite(type));
    if (engine::ui::Text* t = toolSkinNameText.Get()) t->SetText(ToolSkinsController::GetToolSkinName(type));
}

void ToolSkinRewardPopup::Start() {
    // Exactly one claim group is on: the free one, or the video one when rv is set.
    if (claimGroup.Get()) claimGroup->SetActive(!rv);
    if (rvClaimGroup.Get()) rvClaimGroup->SetActive(rv);
    TapFeedback::Bind(claimBtn.Get(), this, [this] { OnClaimBtnClick(); });
    TapFeedback::Bind(rvClaimBtn.Get(), this, [this] { OnRvClaimBtnClick(); });
    TapFeedback::Bind(skipBtn.Get(), this, [this] { OnSkipBtnClick(); });
}

void ToolSkinRewardPopup::OnClaimBtnClick() {
    ToolSkinsController& c = ToolSkinsController::Instance();
    // ToolSkinPopup unlocks the skin before opening this popup, and a second UnlockSkin would log
    // an error; equipping goes ahead either way.
    if (!c.Model().IsUnlocked(toolSkinType)) c.UnlockSkin(toolSkinType);
    c.setUsingSkin(toolSkinType);
    ClosePopup();
}

void ToolSkinRewardPopup::OnRvClaimBtnClick() {
    AdHandler* ads = AdHandler::Instance();
    // With no ad handler the tap does nothing more and the offer stays open.
    if (!ads) return;
    ads->PlayRewardedAd(
        "toolSkinClaimRV",
        [self = engine::Ref<ToolSkinRewardPopup>(this)] {
            if (auto* p = self.Get()) p->OnClaimBtnClick();
        },
        [](const std::string* why) {
            engine::Log::Error("Tool skin video failed: {}", why ? *why : std::string("no reason"));
        });
}

void ToolSkinRewardPopup::ClosePopup() {
    // Claim and skip both end here, so the callback is handed over whichever the player chose.
    MetaPopup::Close(this, closed_, std::move(OnClosePopup));
}

ENGINE_TYPE(ToolSkinRewardPopup, "ToolSkinRewardPopup", engine::Component) {
    using P = ToolSkinRewardPopup;
    t.Field("toolSkinImage", &P::toolSkinImage);
    t.Field("toolSkinNameText", &P::toolSkinNameText);
    t.Field("claimGroup", &P::claimGroup);
    t.Field("rvClaimGroup", &P::rvClaimGroup);
    t.Field("claimBtn", &P::claimBtn);
    t.Field("rvClaimBtn", &P::rvClaimBtn);
    t.Field("skipBtn", &P::skipBtn);
}
