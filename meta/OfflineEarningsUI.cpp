/*
 * Pays the player for time spent away, at an hourly rate taken from the OfflineGains skill. The
 * moment of leaving is stored, and HasFocus, run at start and on a return from anything but an
 * advert, turns the gap into an amount. An amount of at least 1 is queued in activeRewards and
 * shown by a delayed popup, whose button pays the queue and closes it. The daily reward check runs
 * when nothing was earned or after the popup closes, so the two screens follow one another.
 */
#include "meta/OfflineEarningsUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/Format.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"
#include "meta/DailyRewardUI.h"
#include "meta/StoredTime.h"
#include "meta/TapFeedback.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/rewards/Rewarder.h"
#include "services/skills/Skills.h"

// A rate of 20 for 1.5 hours gives 30, or 25 under a cap of 25. The negated test returns 0 for a
// NaN product as well, which a plain product <= 0 test would let through.
int OfflineEarningsUI::Amount(float ratePerHour, float hours, int cap) {
    const float product = ratePerHour * hours;
    if (!(product > 0.f)) return 0;
    // Limited before the conversion so years away cannot overflow.
    return static_cast<int>(std::nearbyint(std::min(product, static_cast<float>(cap))));
}

namespace {
OfflineEarningsUI* instance = nullptr;
}

OfflineEarningsUI* OfflineEarningsUI::Find() {
    return instance;
}

bool OfflineEarningsUI::IsPopupShown() const {
    const engine::GameObject* p = popup.Get();
    return p && p->IsActiveSelf();
}

void OfflineEarningsUI::Awake() {
    instance = this;
    // A popup left active in the scene would show before any reward is queued, so it is hidden
    // here.
    if (engine::GameObject* p = popup.Get(); p && p->IsActiveSelf()) {
        engine::Log::Error("Popup: {} should be disabled", p->GetName());
        p->SetActive(false);
    }
    TapFeedback::Bind(validate.Get(), this, [this] { GiveRewardsAndClosePopup(); });
}

void OfflineEarningsUI::Start() {
    // A launch is handled like a return: the time stored by the last session is measured at once.
    HasFocus();
}

void OfflineEarningsUI::OnDestroy() {
    if (instance == this) instance = nullptr;
    CancelInvoke();
    Save();
}

void OfflineEarningsUI::OnApplicationFocus(bool focus) {
    if (focus) {
        // Time spent watching an advert is not time away from the studio.
        if (leftDuringAdvert_) {
            leftDuringAdvert_ = false;
            // Moves the stored time to now, so the advert's length is not counted at a later
            // return either.
            Save();
            return;
        }
        HasFocus();
        return;
    }
    // Noted on leaving, because by the return the advert may no longer be showing.
    leftDuringAdvert_ = engine::PublisherSdk::Instance().IsAdvertShowing();
    CancelInvoke();
    Save();
}

void OfflineEarningsUI::HasFocus() {
    const auto left = StoredTime::Read(timeKey);
    // Without a stored time there is no gap to measure, so only the daily check is made.
    if (!left) {
        DailyRewardUI::CheckShowDailyRewardPop();
        return;
    }
    const double secondsAway = static_cast<double>(StoredTime::NowTicks() - *left) /
                               static_cast<double>(StoredTime::kTicksPerSecond);
    int amount = 0;
    float hours = 0.f;
    Skills::SavedSkill* skill = skills.Get() ? skills->GetSavedSkill(SkillType::OfflineGains) : nullptr;
    // Less than a minute away earns nothing, and neither does a clock set back, which makes the
    // gap negative.
    if (skill && secondsAway >= 60.0) {
        const Skills::SkillLevel* level = skill->GetSkillLevel();
        if (level && !level->modifiers.empty()) {
            hours = static_cast<float>(secondsAway / 3600.0);
            amount = Amount(level->modifiers.front().value, hours, maxReward);
        }
    }
    // Rounding can leave nothing: a rate of 10 for two minutes is 0.33, which becomes 0.
    if (amount >= 1) {
        activeRewards.push_back({Reward(earningCurrency, amount), hours});
        // Another return may come before the popup opens; cancelling first leaves one pending call
        // for all queued entries.
        CancelInvoke();
        Invoke("ShowPopupInvoke", showPopupDelay);
        // The next gap starts from this moment, so the same hours are not earned twice.
        Save();
        return;
    }
    DailyRewardUI::CheckShowDailyRewardPop();
    Save();
}

void OfflineEarningsUI::Save() {
    StoredTime::Write(timeKey, StoredTime::NowTicks());
    engine::PlayerPrefs::Save();
}

void OfflineEarningsUI::ShowPopupInvoke() {
    if (activeRewards.empty()) return;
    engine::GameObject* p = popup.Get();
    if (!p) return;
    p->SetActive(true);
    if (auto* canvas = p->GetComponent<engine::ui::Canvas>()) canvas->SetEnabled(true);
    engine::Transform* panel = p->GetTransform()->Find("Panel");
    TapFeedback::Enter(panel ? panel->GetGameObject() : p);
    const ActiveReward& first = activeRewards.front();
    if (engine::ui::Text* d = description.Get()) {
        // The casts cut fractions off: 1.5 hours reads as 1 hour, 0.5 hours as 30 minutes. Only
        // the first entry's time is described.
        if (first.hours >= 1.f)
            d->SetText(engine::Format::CSharp(Brae::Txt::TextManager::T(descriptionFormatting, "global"),
                                              static_cast<int>(first.hours)));
        else
            d->SetText(
                engine::Format::CSharp(Brae::Txt::TextManager::T(descriptionFormattingMinutes, "global"),
                                       static_cast<int>(first.hours * 60.f)));
    }
    if (engine::ui::Text* a = rewardAmount.Get()) {
        // Only entries in the first one's currency are added, as the text shows a single sum. The
        // wide type and the limit of 1 << 30 keep the final int from overflowing.
        long long sum = 0;
        for (const ActiveReward& r : activeRewards)
            if (r.reward.currency == first.reward.currency) sum += r.reward.quantity;
        a->SetText(engine::Format::CSharp(Brae::Txt::TextManager::T(rewardFormatting, "global"),
                                          static_cast<int>(std::min<long long>(sum, 1 << 30))));
    }
}

void OfflineEarningsUI::GiveRewardsAndClosePopup() {
    // Already paid (a second tap, or the close was cut short by leaving the app): just close.
    if (activeRewards.empty()) {
        DelayCall();
        return;
    }
    Rewarder* rw = rewarder.Get() ? rewarder.Get() : Rewarder::Instance();
    for (const ActiveReward& r : activeRewards)
        if (rw) rw->Give(&r.reward);
    // An empty queue is what marks the rewards as paid, so it is cleared before the delayed close.
    activeRewards.clear();
    Invoke("DelayCall", 0.8f);
}

void OfflineEarningsUI::DelayCall() {
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
    // HasFocus leaves this check out when it queues a reward, so it is made up for here.
    DailyRewardUI::CheckShowDailyRewardPop();
}

ENGINE_TYPE(OfflineEarningsUI, "OfflineEarningsUI", engine::Component) {
    t.Field("skills", &OfflineEarningsUI::skills);
    t.Field("rewarder", &OfflineEarningsUI::rewarder);
    t.Field("popup", &OfflineEarningsUI::popup);
    t.Field("validate", &OfflineEarningsUI::validate);
    t.Field("description", &OfflineEarningsUI::description);
    t.Field("descriptionFormatting", &OfflineEarningsUI::descriptionFormatting);
    t.Field("descriptionFormattingMinutes", &OfflineEarningsUI::descriptionFormattingMinutes);
    t.Field("rewardAmount", &OfflineEarningsUI::rewardAmount);
    t.Field("rewardFormatting", &OfflineEarningsUI::rewardFormatting);
    t.Field("showPopupDelay", &OfflineEarningsUI::showPopupDelay);
    t.Field("earningCurrency", &OfflineEarningsUI::earningCurrency);
    t.Field("maxReward", &OfflineEarningsUI::maxReward);
    // Invoke is given these names as strings, so a renamed method needs the same change here and
    // at the Invoke call.
    t.Method("ShowPopupInvoke", &OfflineEarningsUI::ShowPopupInvoke);
    t.Method("DelayCall", &OfflineEarningsUI::DelayCall);
    t.Method("HasFocus", &OfflineEarningsUI::HasFocus);
}
