/*
 * Decides when the lucky box appears, draws what a box holds and pays it out. A change to the Menu
 * state starts a wait, and once the menu has stayed free the day is checked and saved, so it is
 * judged once. Show resets the count, the best prize flag and the working copy of the ordinary
 * rewards. An opened box then calls GetRewardData and OpenItem, in that order, and OpenItem starts
 * the payout coroutine. The static calls reach the live component through one instance pointer,
 * set in Awake.
 */
#include "meta/MiniGameRewardUI.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/io/Format.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/items/Item.h"
#include "meta/DailyRewardUI.h"
#include "meta/GiftHandOver.h"
#include "meta/MiniGameRewardItemUI.h"
#include "meta/OfflineEarningsUI.h"
#include "meta/TapFeedback.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/ads/AdHandler.h"
#include "services/rewards/Rewarder.h"
#include "services/unlocks/UnlockManager.h"
#include "services/unlocks/Unlocks.h"
#include "ui/AndroidBackButton.h"
#include "ui/GameMenuPopupManager.h"
#include "ui/GiftDistribution.h"
#include "ui/UIManager.h"

using Game::GameManager;

namespace {
MiniGameRewardUI* instance = nullptr;
}

MiniGameRewardUI* MiniGameRewardUI::Find() {
    return instance;
}

// Days 2, 5, 8 and so on qualify: day 5 gives d = 3 and 3 % 3 = 0, while day 4 gives 2 and fails.
// The d >= 0 test is needed because -3 % 3 is also 0, which would let day -1 through.
bool MiniGameRewardUI::GetShownState(int day) {
    const int d = day - MINIGAME_START_LEVEL;
    return d >= 0 && d % EVERY_LEVEL_ENTER == 0;
}

bool MiniGameRewardUI::IsCheckDue() {
    const GameManager* gm = GameManager::inst;
    // With nothing saved the default of -1 makes day 0 and later due. A saved day equal to the
    // current one means the check was already made.
    return Luck_MiniGame_Open && gm && Find() &&
           engine::PlayerPrefs::GetInt("MiniGameShowDay", -1) < gm->GetDay();
}

bool MiniGameRewardUI::IsUpOrDue() {
    const MiniGameRewardUI* ui = Find();
    if (!ui) return false;
    if (ShowingMiniGame) return true;
    // IsCheckDue has to stand before GetDay, since it is what proves that GameManager::inst is
    // set. The wait must be running as well: without it nothing would come to open the box.
    return ui->waiting_.IsRunning() && IsCheckDue() && GetShownState(GameManager::inst->GetDay());
}

void MiniGameRewardUI::CheckShowDailyRewardPop() {
    const GameManager* gm = GameManager::inst;
    MiniGameRewardUI* ui = Find();
    // Passing this proves both gm and ui are set, so neither is tested again below.
    if (!IsCheckDue()) return;
    if (GetShownState(gm->GetDay()))
        ui->Show();
    else if (ui->popup.Get())
        ui->popup->SetActive(false);
    // Saved on skipped days too: day 3 shows nothing, stores 3, and the next check is due on day
    // 4.
    engine::PlayerPrefs::SetInt("MiniGameShowDay", gm->GetDay());
}

void MiniGameRewardUI::Awake() {
    instance = this;
    // The flag is static, so a value left by an earlier instance would otherwise carry over.
    ShowingMiniGame = false;
    // A box reaches the draw and the payout only through owner; without it ClickOpen returns at
    // once.
    for (auto& b : m_rewardItems)
        if (MiniGameRewardItemUI* box = b.Get()) box->owner = this;
    TapFeedback::Bind(m_noNeedButton.Get(), this, [this] { CloseMiniGamePop(); });
    TapFeedback::Bind(m_continueButton.Get(), this, [this] { CloseMiniGamePop(); });
    // The back key closes the box as its own buttons do, so the menu knows it is free again.
    Game::AndroidBackButton::AddCloser(this, [this] {
        if (!popup.Get() || !popup->IsActiveInHierarchy()) return false;
        CloseMiniGamePop();
        return true;
    });
    // A new customer walks in on the menu's return.
    GameManager::OnStateChanged.Add(this, [this](GameManager::State s, GameManager::State) {
        if (s != GameManager::State::Menu) return;
        // Stopping the earlier wait keeps a single one alive when the menu is entered several
        // times in a row.
        StopCoroutine(waiting_);
        waiting_ = StartCoroutine(ShowWhenTheMenuIsFree());
    });
}

engine::Coroutine MiniGameRewardUI::ShowWhenTheMenuIsFree() {
    // Never stacked on the menu's advert, the calendar, the offline earnings that greet a returning
    // player or a popup of the menu's chain (an invitation's buttons would take the taps meant for the
    // boxes); the calendar opens only as the advert ends, so the menu must stay free for a moment.
    auto busy = [] {
        const DailyRewardUI* calendar = DailyRewardUI::Find();
        const OfflineEarningsUI* offline = OfflineEarningsUI::Find();
        const GameMenuPopupManager* chain =
            UIManager::inst ? UIManager::inst->menuPopupManager.Get() : nullptr;
        return engine::PublisherSdk::Instance().IsAdvertShowing() || (calendar && calendar->IsOpen()) ||
               (offline && offline->IsPopupShown()) || (chain && chain->IsRunning());
    };
    // Counts free frames in a row: one busy frame sets the count back to 0, so ten must follow
    // each other before the loop ends.
    for (int free = 0; free < kFreeFrames;) {
        co_await engine::NextFrame();
        free = busy() ? 0 : free + 1;
    }
    const GameManager* gm = GameManager::inst;
    // The player may have left the menu during the wait. Then nothing is shown or saved, and the
    // next return to the menu starts over.
    if (gm && gm->GetState() == GameManager::State::Menu) CheckShowDailyRewardPop();
}

void MiniGameRewardUI::OnDestroy() {
    Game::AndroidBackButton::RemoveCloser(this);
    // Tested because a newer instance may already have taken the pointer, and its registration
    // must survive this one's end.
    if (instance == this) {
        instance = nullptr;
        ShowingMiniGame = false;
    }
    GameManager::OnStateChanged.RemoveAll(this);
}

// Not cached: Show, the draw and the payout each ask again, as the answer may change between them.
bool MiniGameRewardUI::HasItem() const {
    return m_unlocks.Get() && m_unlocks->GetCurrentUnlockItem();
}

void MiniGameRewardUI::Show() {
    engine::GameObject* p = popup.Get();
    if (!p) return;
    p->SetActive(true);
    ShowingMiniGame = true;
    m_openItemCount = 0;
    m_alreadyWinBestReward = false;
    // The draw erases what it hands out, so it works on a copy and the configured list stays whole
    // for the next showing.
    m_otherRewardCopy = m_rewardGroup.m_otherReward;
    const bool item = HasItem();
    if (m_bestRewardItem.Get()) m_bestRewardItem->SetActive(item);
    if (m_bestRewardCoin.Get()) m_bestRewardCoin->SetActive(!item);
    if (engine::ui::Text* t = m_bestRewardCount.Get())
        t->SetText(engine::Format::CSharp("x{0}", m_rewardGroup.m_bestPrizeReplace.m_count));
    for (auto& b : m_rewardItems)
        if (MiniGameRewardItemUI* box = b.Get()) {
            box->Show();
            box->FreshButtonState(0);
        }
    // Leaving is possible from the start; the continue button waits until three boxes have been
    // opened.
    if (m_noNeedButton.Get()) m_noNeedButton->GetGameObject()->SetActive(true);
    if (m_continueButton.Get()) m_continueButton->GetGameObject()->SetActive(false);
    if (engine::Transform* panel = p->GetTransform()->Find("Panel"))
        TapFeedback::Enter(panel->GetGameObject());
}

void MiniGameRewardUI::CloseMiniGamePop() {
    if (AdHandler* ads = AdHandler::Instance()) ads->InterstitialOpportunity("postLuckMinigame");
    if (popup.Get()) popup->SetActive(false);
    ShowingMiniGame = false;
}

// Draws one box's reward. The count still excludes this box, so it indexes the odds directly: with
// rates {0.1, 0.5} the second box finds count 1 and rate 0.5, and a roll of 0.3 wins. Past the end
// of the table the rate is 1.
MiniGameRewardData MiniGameRewardUI::GetRewardData() {
    const auto& rates = m_rewardGroup.m_bestPrizeRate;
    if (!m_alreadyWinBestReward) {
        const float rate = m_openItemCount < static_cast<int>(rates.size())
                               ? rates[static_cast<size_t>(m_openItemCount)]
                               : 1.f;
        // With no ordinary rewards left the best prize is given whatever the roll, as there is
        // nothing else to draw.
        if (rate > engine::Random::Value() || m_otherRewardCopy.empty()) {
            m_alreadyWinBestReward = true;
            return HasItem() ? m_rewardGroup.m_bestPrize : m_rewardGroup.m_bestPrizeReplace;
        }
    }
    // Reached only after the best prize has gone out and the ordinary list has run dry; without
    // this the draw below would index an empty list.
    if (m_otherRewardCopy.empty()) return m_rewardGroup.m_bestPrizeReplace;
    const int at = engine::Random::Range(0, static_cast<int>(m_otherRewardCopy.size()));
    MiniGameRewardData r = m_otherRewardCopy[static_cast<size_t>(at)];
    m_otherRewardCopy.erase(m_otherRewardCopy.begin() + at);
    // An item with none left to give pays the replacement's coins, so the box never waits for a gift.
    if (r.m_rewardType == EMiniGameRewardType::Item && !HasItem()) r = m_rewardGroup.m_bestPrizeReplace;
    return r;
}

void MiniGameRewardUI::OpenItem(const MiniGameRewardData& reward) {
    // Counted before the boxes are refreshed and the payout starts, so after the first box both
    // receive 1.
    ++m_openItemCount;
    if (m_openItemCount > 2 && m_noNeedButton.Get()) m_noNeedButton->GetGameObject()->SetActive(false);
    for (auto& b : m_rewardItems)
        if (MiniGameRewardItemUI* box = b.Get()) box->FreshButtonState(m_openItemCount);
    StartCoroutine(GainReward(reward, m_openItemCount));
}

// The reward is taken by value because the coroutine runs on after OpenItem returns; a reference
// to the box's local reward would dangle after the first co_await.
engine::Coroutine MiniGameRewardUI::GainReward(MiniGameRewardData reward, int openedAt) {
    // Asked again at payout: if no item is left by now, the reward's own count is paid as coins.
    if (reward.m_rewardType == EMiniGameRewardType::Item && HasItem()) {
        // The flag is shared with the callback, so it stays valid whichever of the two ends first.
        // If Give returns false the loop is skipped, and nothing waits for a callback.
        auto open = std::make_shared<bool>(true);
        if (GiftHandOver::Give(giftDistributionPopup.Get(), GiftDistributionType::MiniGame, m_unlocks.Get(),
                               popup.Get(), [open] { *open = false; }))
            while (*open)
                co_await engine::NextFrame();
        co_await engine::WaitForSeconds(0.5f);
    } else {
        Reward r(Currency::Coin, reward.m_count);
        if (Rewarder* rw = Rewarder::Instance()) rw->Give(&r);
        co_await engine::WaitForSeconds(1.5f);
    }
    co_await engine::NextFrame();
    if (OnMiniGameRewardClaimed.HasSubscribers())
        // Each box reports its own number, however fast the next ones were opened.
        OnMiniGameRewardClaimed.Invoke(openedAt == 1, reward.m_rewardType, openedAt);
    co_await engine::NextFrame();
    // Reads the live count, not openedAt: the payout of box 1 or 2 also brings up the button if
    // the third was opened meanwhile.
    if (m_openItemCount >= 3) {
        co_await engine::WaitForSeconds(0.5f);
        if (m_continueButton.Get()) m_continueButton->GetGameObject()->SetActive(true);
    }
}

// The numbers repeat those of the enum's declaration, so the two must change together.
ENGINE_ENUM(EMiniGameRewardType, "EMiniGameRewardType", {"Coin", 0}, {"Item", 1});
ENGINE_STRUCT(MiniGameRewardData, "MiniGameRewardData") {
    t.Field("m_rewardType", &MiniGameRewardData::m_rewardType);
    t.Field("m_count", &MiniGameRewardData::m_count);
}
ENGINE_STRUCT(MiniGameRewardDataGroup, "MiniGameRewardDataGroup") {
    t.Field("m_bestPrizeRate", &MiniGameRewardDataGroup::m_bestPrizeRate);
    t.Field("m_bestPrize", &MiniGameRewardDataGroup::m_bestPrize);
    t.Field("m_bestPrizeReplace", &MiniGameRewardDataGroup::m_bestPrizeReplace);
    t.Field("m_otherReward", &MiniGameRewardDataGroup::m_otherReward);
}
// The names are strings that nothing ties to the members, so renaming a member does not rename its
// field here.
ENGINE_TYPE(MiniGameRewardUI, "MiniGameRewardUI", engine::Component) {
    using M = MiniGameRewardUI;
    t.Field("m_rewardGroup", &M::m_rewardGroup);
    t.Field("m_unlocks", &M::m_unlocks);
    t.Field("giftDistributionPopup", &M::giftDistributionPopup);
    t.Field("popup", &M::popup);
    t.Field("m_bestRewardCount", &M::m_bestRewardCount);
    t.Field("m_bestRewardCoin", &M::m_bestRewardCoin);
    t.Field("m_bestRewardItem", &M::m_bestRewardItem);
    t.Field("m_rewardItems", &M::m_rewardItems);
    t.Field("m_noNeedButton", &M::m_noNeedButton);
    t.Field("m_continueButton", &M::m_continueButton);
}
