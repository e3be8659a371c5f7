/*
 * Runs the daily reward calendar: when it appears by itself, what its cards show, and how a day is
 * claimed. CheckShowDailyRewardPop decides between opening the calendar and showing only its
 * button; Open binds the buttons and FreshUI fills the cards and picks the current day's data.
 * Both claim buttons end in OnTapClaim, which pays, stores the claim time and moves the day on. A
 * box gift defers the refresh until AfterGift. The day, the last claim and the last showing are
 * stored values, so they outlast the component.
 */
#include "meta/DailyRewardUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "game/items/Item.h"
#include "game/stage/Pause.h"
#include "meta/DailyRewardItemUI.h"
#include "meta/GiftHandOver.h"
#include "meta/StoredTime.h"
#include "meta/TapFeedback.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/ads/AdHandler.h"
#include "services/rewards/Rewarder.h"
#include "services/unlocks/UnlockManager.h"
#include "services/unlocks/Unlocks.h"
#include "ui/GiftDistribution.h"
#include "ui/UIManager.h"

namespace {
// For box days the name is also the key of the payout record that the cards read back.
const char* TypeName(EDailyRewaradType t) {
    switch (t) {
        case EDailyRewaradType::Surprise_Box_Small:
            return "Surprise_Box_Small";
        case EDailyRewaradType::Surprise_Box_Big:
            return "Surprise_Box_Big";
        default:
            return "Coin_Reward";
    }
}
// Absent times count as long ago, so a first visit may claim at once.
int64_t StoredOrLongAgo(const char* key) {
    const int64_t now = StoredTime::NowTicks();
    // Five days back is well past the one-day waits tested below.
    return StoredTime::ReadOr(key, now - 5 * StoredTime::kTicksPerDay);
}
int64_t DaysSince(const char* key) {
    return StoredTime::WholeDays(StoredOrLongAgo(key), StoredTime::NowTicks());
}
}  // namespace

DailyRewardUI* DailyRewardUI::Find() {
    // The UI root keeps the calendar's object without naming the meta type.
    engine::Component* c = UIManager::inst ? UIManager::inst->dailyRewardUI.Get() : nullptr;
    return c ? c->GetGameObject()->GetComponent<DailyRewardUI>() : nullptr;
}

int DailyRewardUI::CurrentDay() {
    return engine::PlayerPrefs::GetInt(kDayKey, 0);
}

// 0 means the calendar may open by itself, 1 means only its button is offered, and 2 means it is
// not offered: there is no game manager, or its day is still 0 or less.
int DailyRewardUI::GetShownState() {
    const Game::GameManager* gm = Game::GameManager::inst;
    if (!gm || gm->GetDay() <= 0) return 2;
    // A clock set back reads as less than a day since, so it never opens a claim twice.
    if (DaysSince(kClaimTimeKey) < 1) return 1;
    // FreshUI stores the showing time, so a calendar that was closed without claiming does not
    // open by itself again for a day.
    if (DaysSince(kShownTimeKey) < 1) return 1;
    return 0;
}

void DailyRewardUI::CheckShowDailyRewardPop() {
    ++checkCalls;
    if (engine::Time::TimeScale() == 0.f) return;
    DailyRewardUI* ui = Find();
    if (!ui) return;
    engine::GameObject* button = ui->dailyButton.Get() ? ui->dailyButton->GetGameObject() : nullptr;
    if (!Daily_Reward_Open) {
        ui->Hide();
        ui->Show(button, false);
        return;
    }
    switch (GetShownState()) {
        case 1:
            ui->Show(button, true);
            // In this state a claim may still be due, when the calendar was shown but not used;
            // the anchor marks that.
            ui->Show(ui->dailyCanClaimAnchor.Get(), DaysSince(kClaimTimeKey) >= 1);
            break;
        case 0: {
            // UIManager::inst needs no check, because Find has already returned a calendar through
            // it.
            engine::GameObject* menu = UIManager::inst->menu.Get();
            if (!menu || !menu->IsActiveInHierarchy()) return;
            if (ui->IsOpen())
                ui->FreshUI();
            else
                ui->Open();
            // The button is hidden while the calendar is up; NoNeedButton brings it back by
            // running this check again.
            ui->Show(button, false);
            break;
        }
        default:
            ui->Show(button, false);
            break;
    }
}

void DailyRewardUI::Awake() {
    Hide();
    // The end of a pause is what triggers the check here; the callback needs no instance, since
    // the check finds the calendar itself.
    Pause::OnPaused.Add(this, [](bool paused) {
        if (!paused) CheckShowDailyRewardPop();
    });
    // The calendar belongs to the menu.
    Game::GameManager::OnStateChanged.Add(this, [this](Game::GameManager::State s, Game::GameManager::State) {
        if (s != Game::GameManager::State::Menu) Hide();
    });
    TapFeedback::Bind(dailyButton.Get(), this, [this] { Open(); });
}

// The handlers are registered under this object and one captures it, so they must go before it
// does.
void DailyRewardUI::OnDestroy() {
    Pause::OnPaused.RemoveAll(this);
    Game::GameManager::OnStateChanged.RemoveAll(this);
}

void DailyRewardUI::Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

bool DailyRewardUI::IsOpen() const {
    const engine::GameObject* c = calendar.Get();
    return c && c->IsActiveSelf();
}

void DailyRewardUI::Bind() {
    // Without a calendar bound_ stays false, so a later Open can try again. Once bound, the
    // handlers and items are not added a second time.
    if (bound_ || !calendar.Get()) return;
    bound_ = true;
    engine::Transform* root = calendar->GetTransform();
    auto button = [root](const char* path) -> engine::ui::Button* {
        engine::Transform* t = root->Find(std::string("Panel/") + path);
        return t ? t->GetGameObject()->GetComponent<engine::ui::Button>() : nullptr;
    };
    m_claimButton = button("ClaimButton");
    m_claimRvButton = button("ClaimRVButton_DONTAPPLY");
    TapFeedback::Bind(m_claimButton.Get(), this, [this] { OnClaimReward(); });
    TapFeedback::Bind(m_claimRvButton.Get(), this, [this] { OnClaimRvReward(); });
    TapFeedback::Bind(button("ClaimButton/NoNeedButton"), this, [this] { NoNeedButton(); });
    TapFeedback::Bind(button("ClaimRVButton_DONTAPPLY/NoNeedButton"), this, [this] { NoNeedButton(); });
    // Inactive items are included because Open binds before it activates the calendar. The order
    // found here is the day index in FreshUI, so the cards must stand in the order of the reward
    // table.
    for (DailyRewardItemUI* item : calendar->GetComponentsInChildren<DailyRewardItemUI>(true))
        items_.emplace_back(item);
}

void DailyRewardUI::Open() {
    engine::GameObject* c = calendar.Get();
    // While a box day's gift is up, the calendar waits behind it.
    if (!c || claiming_) return;
    Bind();
    c->SetActive(true);
    FreshUI();
    TapFeedback::Enter(c->GetTransform()->Find("Panel") ? c->GetTransform()->Find("Panel")->GetGameObject()
                                                        : c);
    // The menu's currency display gives way while the calendar is open, and Hide puts it back.
    Show(menuCurrencyGo.Get(), false);
}

void DailyRewardUI::Hide() {
    if (engine::GameObject* c = calendar.Get()) c->SetActive(false);
    Show(menuCurrencyGo.Get(), true);
}

bool DailyRewardUI::FreeClaimReady() const {
    return DaysSince(kClaimTimeKey) >= 1;
}

// Refills the cards and takes m_data from the one that reports itself as current. It does nothing
// while a gift is up; AfterGift calls it again.
void DailyRewardUI::FreshUI() {
    if (claiming_) return;
    const auto& days = m_rewardGroups.dailyRewards;
    const int n = static_cast<int>(days.size());
    // With no item left to unlock, box days show their replacement. OpenGift makes the same test,
    // so card and payout agree.
    const bool noItem = !unlocks.Get() || !unlocks->GetCurrentUnlockItem();
    hasData_ = false;
    // Stops at the shorter of cards and table. The table's size is the cycle length: with 7
    // entries, day 7 is the first card again.
    for (int i = 0; i < static_cast<int>(items_.size()) && i < n; ++i) {
        DailyRewardItemUI* item = items_[static_cast<size_t>(i)].Get();
        if (!item) continue;
        const DailyRewardData& d = days[static_cast<size_t>(i)];
        const DailyRewardReplaceData* replace = noItem && d.rewardType != EDailyRewaradType::Coin_Reward
                                                    ? m_rewardGroups.GetReplaceData(d.rewardType)
                                                    : nullptr;
        if (item->SetRewardData(i, CurrentDay(), n, d, replace)) {
            m_data = d;
            hasData_ = true;
        }
    }
    const bool free = FreeClaimReady();
    // One of the two buttons shows at a time: the free claim when a day has passed since the last
    // one, the video claim until then.
    if (m_claimButton.Get()) m_claimButton->GetGameObject()->SetActive(free);
    if (m_claimRvButton.Get()) m_claimRvButton->GetGameObject()->SetActive(!free);
    // Every refresh counts as a showing and restarts the one-day wait before the calendar opens by
    // itself.
    StoredTime::Write(kShownTimeKey, StoredTime::NowTicks());
}

void DailyRewardUI::OnClaimReward() {
    // A second tap before the calendar refreshed must not claim the next day for free.
    if (!FreeClaimReady()) return;
    // The rating prompt comes with the first free claim only; the stored flag keeps it from
    // returning.
    if (engine::PlayerPrefs::GetInt(kRateShownKey, 0) == 0) {
        engine::PublisherSdk::Instance().ShowRateUs();
        engine::PlayerPrefs::SetInt(kRateShownKey, 1);
    }
    OnTapClaim(true);
}

void DailyRewardUI::OnClaimRvReward() {
    AdHandler* ads = AdHandler::Instance();
    if (!ads) {
        engine::Log::Error("Daily reward video: no advert handler");
        return;
    }
    // The video claims the next day without waiting for the free one, so FreeClaimReady is not
    // asked. The component may be gone by the time the advert ends, hence the checked reference.
    ads->PlayRewardedAd(
        "nextDailyAward",
        [ref = engine::Ref<DailyRewardUI>(this)] {
            if (DailyRewardUI* ui = ref.Get()) ui->OnTapClaim(false);
        },
        [](const std::string* reason) {
            engine::Log::Error("Daily reward video failed: {}", reason ? *reason : std::string("no reason"));
        });
}

// Returns true when the calendar can refresh at once, and false when a gift is up and AfterGift
// will do it.
bool DailyRewardUI::OpenGift(const DailyRewardData& data) {
    const char* key = TypeName(data.rewardType);
    engine::DataAsset* item = unlocks.Get() ? unlocks->GetCurrentUnlockItem() : nullptr;
    if (!item) {
        if (const DailyRewardReplaceData* r = m_rewardGroups.GetReplaceData(data.rewardType)) {
            Reward coins(Currency::Coin, r->itemCount);
            // A rewarder assigned to the field comes before the global one.
            if (Rewarder* rw = rewarder.Get() ? rewarder.Get() : Rewarder::Instance()) rw->Give(&coins);
        } else {
            engine::Log::Error("Daily reward: box day {} has no replacement; nothing to pay", key);
        }
        // 0 records that the box was paid as coins. Box types are numbered 1 and 2, so it cannot
        // be mistaken for either.
        engine::PlayerPrefs::SetInt(key, 0);
        return true;
    }
    engine::PlayerPrefs::SetInt(key, static_cast<int>(data.rewardType));
    engine::Ref<DailyRewardUI> self(this);
    // While claiming_ is set, Open and FreshUI do nothing, so the calendar stays as it was until
    // the gift is done.
    claiming_ = GiftHandOver::Give(giftDistributionPopup.Get(), GiftDistributionType::DailyReward,
                                   unlocks.Get(), calendar.Get(), [self] {
                                       if (DailyRewardUI* ui = self.Get()) ui->AfterGift();
                                   });
    return !claiming_;
}

// The flag must be cleared first, or FreshUI would return without refilling the cards.
void DailyRewardUI::AfterGift() {
    claiming_ = false;
    FreshUI();
}

// Shared end of the free and the video claim. The reward is read before the day moves on, and the
// refresh comes last because it depends on the new day and claim time.
void DailyRewardUI::OnTapClaim(bool isFree) {
    const DailyRewardData* data = CurrentData();
    bool refresh = true;
    int coins = 0;
    if (data && data->rewardType == EDailyRewaradType::Coin_Reward) {
        coins = data->itemCount;
        Reward r(Currency::Coin, coins);
        if (Rewarder* rw = rewarder.Get() ? rewarder.Get() : Rewarder::Instance()) rw->Give(&r);
    } else if (data) {
        refresh = OpenGift(*data);
    }
    // Restarts the one-day wait after a video claim as well as a free one.
    StoredTime::Write(kClaimTimeKey, StoredTime::NowTicks());
    engine::PlayerPrefs::Save();
    const int day = CurrentDay();
    // Listeners get the day just claimed, counted from 1 to 7: a stored day of 9 is reported as 3,
    // and 10 is stored afterwards. The coin amount is filled in for coin days and is 0 for box
    // days.
    if (OnDailyRewardClaimed.HasSubscribers()) OnDailyRewardClaimed.Invoke(day % 7 + 1, isFree, coins);
    engine::PlayerPrefs::SetInt(kDayKey, day + 1);
    engine::PlayerPrefs::Save();
    // The glow goes off even when a gift holds back the refresh.
    for (auto& item : items_)
        if (DailyRewardItemUI* it = item.Get()) it->HideEffects();
    if (refresh) FreshUI();
}

// Closes the calendar and checks again. The showing time is fresh by now, so the check normally
// offers the button instead of reopening it.
void DailyRewardUI::NoNeedButton() {
    Hide();
    CheckShowDailyRewardPop();
}

// The numbers must match the enum, and changing them would also change the meaning of the payout
// records already stored.
ENGINE_ENUM(EDailyRewaradType, "EDailyRewaradType", {"Coin_Reward", 0}, {"Surprise_Box_Small", 1},
            {"Surprise_Box_Big", 2});
ENGINE_STRUCT(DailyRewardData, "DailyRewardData") {
    t.Field("rewardType", &DailyRewardData::rewardType);
    t.Field("itemCount", &DailyRewardData::itemCount);
}
ENGINE_STRUCT(DailyRewardReplaceData, "DailyRewardReplaceData") {
    t.Field("originType", &DailyRewardReplaceData::originType);
    t.Field("replacedType", &DailyRewardReplaceData::replacedType);
    t.Field("itemCount", &DailyRewardReplaceData::itemCount);
}
ENGINE_STRUCT(DailyRewardGroups, "DailyRewardGroups") {
    t.Field("dailyRewards", &DailyRewardGroups::dailyRewards);
    t.Field("replacedDailyRewards", &DailyRewardGroups::replacedDailyRewards);
}
// Registers the reward table and the scene links by name; the claim state kept at run time is not
// registered.
ENGINE_TYPE(DailyRewardUI, "DailyRewardUI", engine::Component) {
    t.Field("m_rewardGroups", &DailyRewardUI::m_rewardGroups);
    t.Field("rewarder", &DailyRewardUI::rewarder);
    t.Field("unlocks", &DailyRewardUI::unlocks);
    t.Field("giftDistributionPopup", &DailyRewardUI::giftDistributionPopup);
    t.Field("menuCurrencyGo", &DailyRewardUI::menuCurrencyGo);
    t.Field("calendar", &DailyRewardUI::calendar);
    t.Field("dailyButton", &DailyRewardUI::dailyButton);
    t.Field("dailyCanClaimAnchor", &DailyRewardUI::dailyCanClaimAnchor);
}
