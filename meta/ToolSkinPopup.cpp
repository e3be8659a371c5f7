/*
 * Runs the skin choice: each child button reports its tap here, and its cached state decides
 * whether the skin is equipped, a video is offered or nothing happens. A finished video unlocks
 * the skin first, then opens the reward popup, and equips the skin when that popup is done. After
 * each change of skin the buttons are refreshed from the controller.
 */
#include "meta/ToolSkinPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Selectable.h"
#include "meta/MetaPopup.h"
#include "meta/TapFeedback.h"
#include "meta/ToolSkinButton.h"
#include "meta/ToolSkinRewardPopup.h"
#include "meta/ToolSkinsController.h"
#include "meta/ToolSkinsManager.h"
#include "services/ads/AdHandler.h"
#include "ui/AndroidBackButton.h"

ToolSkinPopup* ToolSkinPopup::Create(engine::Transform* parent) {
    return MetaPopup::Open<ToolSkinPopup>("ToolSkins/ToolSkinPopup", parent);
}

void ToolSkinPopup::Awake() {
    // Passing true takes in inactive children as well, so hidden buttons are wired too.
    for (ToolSkinButton* b : GetGameObject()->GetComponentsInChildren<ToolSkinButton>(true)) {
        skinButtons.emplace_back(b);
        b->OnButtonClick = [this](ToolSkinButton* pressed) { OnSkinButtonClick(pressed); };
    }
    TapFeedback::Bind(backBtn.Get(), this, [this] { ClosePopup(); });
    // Made at run time, so the back key's scene list cannot name it.
    Game::AndroidBackButton::AddCloser(this, [this] {
        ClosePopup();
        return true;
    });
}

void ToolSkinPopup::OnDestroy() {
    // The closer and the button callbacks hold a plain pointer to this popup, so both are
    // withdrawn before it goes.
    Game::AndroidBackButton::RemoveCloser(this);
    for (auto& b : skinButtons)
        if (ToolSkinButton* x = b.Get()) x->OnButtonClick = nullptr;
}

void ToolSkinPopup::OnSkinButtonClick(ToolSkinButton* button) {
    const ToolSkinType type = button->SkinType();
    switch (button->SkinState()) {
        case ToolSkinState::Unlock:
            UseSkin(type);
            break;
        case ToolSkinState::RvLock: {
            AdHandler* ads = AdHandler::Instance();
            if (!ads) return;
            // The popup may be closed before the video ends, so the callbacks hold a Ref and check
            // it instead of using this.
            engine::Ref<ToolSkinPopup> self(this);
            ads->PlayRewardedAd(
                "toolSkinClaimRV",
                [self, type] {
                    ToolSkinPopup* p = self.Get();
                    // The video paid for the skin: it is the player's, whatever the reward popup hears.
                    ToolSkinsController::Instance().UnlockSkin(type);
                    // Opened with rv false, as the video has already been watched. It goes under
                    // this popup's parent, not the popup itself, so closing this one does not take
                    // it along.
                    ToolSkinRewardPopup* reward = ToolSkinRewardPopup::Create(
                        type, false, p ? p->GetTransform()->GetParent() : nullptr);
                    // Equipping needs this popup to be alive still; the badge is recounted either
                    // way.
                    auto done = [self, type] {
                        if (ToolSkinPopup* q = self.Get()) q->UseSkin(type);
                        if (ToolSkinsManager* m = ToolSkinsManager::Instance) m->UpdateRedDot();
                    };
                    // If the reward popup cannot open, the closing step runs at once, so the skin
                    // is still equipped and the badge updated.
                    if (reward)
                        reward->OnClosePopup = done;
                    else
                        done();
                },
                [](const std::string* why) {
                    engine::Log::Error("Tool skin video failed: {}", why ? *why : std::string("no reason"));
                });
            break;
        }
        // A skin in use or locked by day ignores the tap.
        default:
            break;
    }
}

void ToolSkinPopup::UseSkin(ToolSkinType t) {
    ToolSkinsController::Instance().setUsingSkin(t);
    // The buttons are all refreshed, since the skin just replaced must lose its mark too.
    RefreshState();
}

void ToolSkinPopup::RefreshState() {
    for (auto& b : skinButtons)
        if (ToolSkinButton* x = b.Get()) x->RefreshState();
}

void ToolSkinPopup::ClosePopup() {
    engine::Destroy(GetGameObject());
}

ENGINE_TYPE(ToolSkinPopup, "ToolSkinPopup", engine::Component) {
    t.Field("backBtn", &ToolSkinPopup::backBtn);
}
