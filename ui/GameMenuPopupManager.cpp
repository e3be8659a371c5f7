/*
 * Runs the menu's popups as a chain, one at a time. Each change to the Menu state rebuilds the
 * queue according to the state that was left, and ShowPopup hands the front step a callback for
 * its answer. False moves on to the next step, while true empties the queue. The chain number is
 * raised on each rebuild and in OnDestroy, so an answer counts only for the chain that asked for
 * it.
 */
#include "ui/GameMenuPopupManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/PlayerPrefs.h"
#include "services/startup/switches/ABTest2_6_0DataManager.h"
#include "services/startup/switches/ABTest2_7_0.h"
#include "services/startup/switches/ABTest3_0_0.h"
#include "ui/ClayPop.h"
#include "ui/MenuPopupHooks.h"
#include "ui/TipsJarPopup.h"
#include "ui/UIManager.h"

using Game::GameManager;
using State = GameManager::State;

void GameMenuPopupManager::Start() {
    // A second Start must not add the handler again, or each state change would build the chain
    // twice.
    if (subscribed_) return;
    subscribed_ = true;
    GameManager::OnStateChanged.Add(this, &GameMenuPopupManager::OnStateChanged);
}

void GameMenuPopupManager::OnDestroy() {
    GameManager::OnStateChanged.RemoveAll(this);
    queue_.clear();
    ++chain_;
}

void GameMenuPopupManager::Enqueue(const char* name, PopupStep step) {
    queue_.push_back({name, std::move(step)});
    queuedNames_.emplace_back(name);
}

void GameMenuPopupManager::OnStateChanged(State state, State oldState) {
    if (state != State::Menu) return;
    // A chain still running is dropped: its popups' late answers are ignored (see ShowPopup).
    ++chain_;
    waiting_ = false;
    queue_.clear();
    queuedNames_.clear();
    ranNames_.clear();
    Enqueue("ShowTurorialShop", [this](End e) { ShowTurorialShop(std::move(e)); });
    auto tips = [this](End e) { ShowTipsJarPopup(std::move(e)); };
    auto auction = [](End e) { RunHook(MenuPopupHooks::showAuction, std::move(e)); };
    auto revenge = [](End e) { RunHook(MenuPopupHooks::showRevenge, std::move(e)); };
    auto clay = [this](End e) { ShowClayPopup(std::move(e)); };
    auto shop = [this](End e) { ShowShop(std::move(e)); };
    // The flag gives the full list on the next return to the menu after the tutorial shop,
    // whatever state was left, and is cleared so it counts once. Coming from EndOfGame queues
    // seven steps; coming from a state not tested here queues just the first and the last. Revenge
    // and Auction leave out the step that would lead straight back to them.
    const bool afterLevel = oldState == State::EndOfGame || turorialShopEnd;
    if (afterLevel) {
        turorialShopEnd = false;
        Enqueue("ShowTipsJarPopup", tips);
        Enqueue("ShowAuction", auction);
        Enqueue("ShowRevenge", revenge);
        Enqueue("ShowClayPopup", clay);
        Enqueue("ShowShop", shop);
    } else if (oldState == State::Revenge) {
        Enqueue("ShowTipsJarPopup", tips);
        Enqueue("ShowClayPopup", clay);
        Enqueue("ShowShop", shop);
    } else if (oldState == State::Auction) {
        Enqueue("ShowTipsJarPopup", tips);
        Enqueue("ShowRevenge", revenge);
        Enqueue("ShowClayPopup", clay);
        Enqueue("ShowShop", shop);
    }
    Enqueue("ShowLevelPopup", [](End e) { RunHook(MenuPopupHooks::showLevelPopup, std::move(e)); });
    ShowPopup();
}

void GameMenuPopupManager::ShowPopup() {
    if (queue_.empty()) return;
    Entry entry = std::move(queue_.front());
    // The step is removed and waiting_ set before it runs, because a step may answer inside the
    // call and so re-enter ShowPopup. Setting waiting_ afterwards would leave IsRunning true once
    // such a chain had finished.
    queue_.pop_front();
    ranNames_.push_back(entry.name);
    waiting_ = true;
    const int chain = chain_;
    // Every step answers once: a popup that reports again (or after its chain was dropped) is ignored.
    auto answered = std::make_shared<bool>(false);
    engine::Ref<GameMenuPopupManager> self(this);
    entry.step([self, chain, answered, name = entry.name](bool endChain) {
        GameMenuPopupManager* m = self.Get();
        if (*answered) {
            engine::Log::Warning("Menu popup {} answered twice; the second answer is ignored", name);
            return;
        }
        *answered = true;
        if (!m || m->chain_ != chain) return;
        m->waiting_ = false;
        if (endChain)
            m->queue_.clear();
        else
            m->ShowPopup();
    });
}

// A hook nobody has set answers false, so the chain passes over it instead of stopping.
void GameMenuPopupManager::RunHook(const std::function<void(End)>& hook, End pEnd) {
    if (hook)
        hook(std::move(pEnd));
    else
        pEnd(false);
}

void GameMenuPopupManager::ShowTurorialShop(End pEnd) {
    const GameManager* gm = GameManager::inst;
    // The day compared with GetDay is 1 under the first switch, else 2 under the second, else -1.
    // A missing ShowTurorialShop preference reads as 1 and so counts as due.
    const int tutorialDay = ABTest3_0_0::Tutorial_day2() ? 1 : (ABTest3_0_0::Tutorial_day3() ? 2 : -1);
    const bool due = ABTest3_0_0::Idle_mechanic_tutorial() && gm && gm->GetDay() == tutorialDay &&
                     engine::PlayerPrefs::GetInt("ShowTurorialShop", 1) == 1;
    if (!due || !MenuPopupHooks::showTutorialShop) {
        pEnd(false);
        return;
    }
    engine::Ref<GameMenuPopupManager> self(this);
    MenuPopupHooks::showTutorialShop([self, pEnd](bool value) {
        // Set for either answer, and before pEnd, since pEnd may run further steps at once.
        if (GameMenuPopupManager* m = self.Get()) m->turorialShopEnd = true;
        pEnd(value);
    });
}

void GameMenuPopupManager::ShowTipsJarPopup(End pEnd) {
    TipsJarPopup* jar = tipsJarPopup.Get();
    if (!jar || !jar->CanShow()) {
        pEnd(false);
        return;
    }
    // The listener of an earlier showing is dropped first; otherwise one close would also answer
    // for the old step.
    jar->OnClose.Clear();
    jar->OnClose.Add([pEnd](bool v) { pEnd(v); });
    jar->ShowPopup();
}

void GameMenuPopupManager::ShowClayPopup(End pEnd) {
    ClayPop* pop = clayPop.Get();
    // A stored index of 2 skips the popup; 3 shows it and goes back to 0, so the count has to
    // reach 3 again before the next showing.
    if (engine::PlayerPrefs::GetInt("CurClayIndex", 0) < 3 || !pop) {
        pEnd(false);
        return;
    }
    engine::PlayerPrefs::SetInt("ClayEnd", 1);
    engine::PlayerPrefs::SetInt("CurClayIndex", 0);
    pop->GetGameObject()->SetActive(true);
    pop->OnClose.Clear();
    pop->OnClose.Add([pEnd](bool v) { pEnd(v); });
    pop->Init();
    pop->ShowAfterTIpsPop();
}

void GameMenuPopupManager::ShowShop(End pEnd) {
    UIManager* ui = UIManager::inst;
    // A true answer ends the chain, so ShowLevelPopup, queued after this step, does not run.
    pEnd(ui && ui->CheckShowShopBtn());
}

ENGINE_TYPE(GameMenuPopupManager, "Game.GameMenuPopupManager", engine::Component) {
    t.Field("tipsJarPopup", &GameMenuPopupManager::tipsJarPopup);
    t.Field("clayPop", &GameMenuPopupManager::clayPop);
}
