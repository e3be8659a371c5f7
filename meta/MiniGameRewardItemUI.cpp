/*
 * Runs one box of the lucky box row by switching its child objects between a closed and an opened
 * look. Both buttons lead to ClickOpen, the video one only through the advert's success callback.
 * ClickOpen draws the reward from the owner, shows it and hands it back for counting and payment.
 * The opened flag holds a box to one draw until Show closes it again.
 */
#include "meta/MiniGameRewardItemUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/Format.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "meta/TapFeedback.h"
#include "services/ads/AdHandler.h"

// Looks the child up afresh on each call; the callers test for null, so a missing part is simply
// left out.
engine::GameObject* MiniGameRewardItemUI::Part(const char* path) const {
    engine::Transform* t = GetTransform()->Find(path);
    return t ? t->GetGameObject() : nullptr;
}

void MiniGameRewardItemUI::Awake() {
    auto button = [this](const char* path) {
        engine::GameObject* go = Part(path);
        return go ? go->GetComponent<engine::ui::Button>() : nullptr;
    };
    TapFeedback::Bind(button("UnClaimed/ClaimButton_DONTAPPLY"), this, [this] { ClickOpen(); });
    TapFeedback::Bind(button("UnClaimed/ClaimRVButton_DONTAPPLY"), this, [this] { ClickRvButton(); });
}

void MiniGameRewardItemUI::Show() {
    opened_ = false;
    auto set = [this](const char* p, bool on) {
        if (engine::GameObject* g = Part(p)) g->SetActive(on);
    };
    set("UnClaimed", true);
    set("Claimed", false);
}

void MiniGameRewardItemUI::FreshButtonState(int openedCount) {
    // The count is that of the whole row: at 0 the free button shows, from 1 on the video button
    // replaces it.
    if (engine::GameObject* g = Part("UnClaimed/ClaimRVButton_DONTAPPLY")) g->SetActive(openedCount > 0);
    if (engine::GameObject* g = Part("UnClaimed/ClaimButton_DONTAPPLY")) g->SetActive(openedCount == 0);
}

void MiniGameRewardItemUI::ClickOpen() {
    MiniGameRewardUI* ui = owner.Get();
    if (!ui || opened_) return;
    // Set before the draw, so a second click or a late video callback cannot draw again.
    opened_ = true;
    const MiniGameRewardData reward = ui->GetRewardData();
    const bool coins = reward.m_rewardType == EMiniGameRewardType::Coin;
    auto set = [this](const char* p, bool on) {
        if (engine::GameObject* g = Part(p)) g->SetActive(on);
    };
    set("UnClaimed", false);
    set("Claimed", true);
    set("Claimed/RewardCoin", coins);
    set("Claimed/boxopen", coins);
    set("Claimed/RewardItem", !coins);
    if (engine::GameObject* t = Part("Claimed/RewardCoin/ItemCountText"))
        if (auto* text = t->GetComponent<engine::ui::Text>())
            text->SetText(engine::Format::CSharp("x{0}", reward.m_count));
    engine::DOPunchScale(GetTransform(), engine::Vec3(0.25f), 0.4f, 6, 0.6f);
    // Must come after GetRewardData, because OpenItem raises the count that the draw uses as its
    // index into the odds.
    ui->OpenItem(reward);
}

void MiniGameRewardItemUI::ClickRvButton() {
    AdHandler* ads = AdHandler::Instance();
    if (!ads) return;
    ads->PlayRewardedAd(
        "moreLuckBox",
        [self = engine::Ref<MiniGameRewardItemUI>(this)] {
            // The box may be gone when the video ends, so it is reached through a Ref and tested.
            if (auto* b = self.Get()) b->ClickOpen();
        },
        [](const std::string* why) {
            engine::Log::Error("Lucky box video failed: {}", why ? *why : std::string("no reason"));
        });
}

ENGINE_TYPE(MiniGameRewardItemUI, "MiniGameRewardItemUI", engine::Component) {}
