/*
 * Keeps the player's current level and results, stores them in PlayerPrefs and decides when the
 * level screen opens. Awake sets inst and loads the record, and Start then connects the manager to
 * the game's events and to the menu hooks. OnStateChanged notes that a level has ended; the next
 * ShowScreen uses up that note and opens the screen through OpenWhenFree once other popups are
 * gone. NewLevelIsList chooses between switching a Screen object on and off and creating and
 * destroying a LevelMainUIView.
 */
#include "meta/LevelSelectionManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/JsonRead.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/stage/Customers.h"
#include "meta/DailyRewardUI.h"
#include "meta/LevelMainUIView.h"
#include "meta/LevelUnitManger.h"
#include "meta/MiniGameRewardUI.h"
#include "meta/OfflineEarningsUI.h"
#include "services/startup/switches/ABTest2_4_0DataManager.h"
#include "services/startup/switches/ABTest_3_2_0.h"
#include "ui/GuideView.h"
#include "ui/LevelSelectionHooks.h"
#include "ui/MenuPopupHooks.h"

using Game::GameManager;
using State = GameManager::State;

namespace {
bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

void LevelSelectionManager::Awake() {
    if (!ABTest2_4_0DataManager::IsLevelSelection()) {
        // Without level selection the game plays its levels in order: nothing of the record is used.
        for (engine::GameObject* go : {Screen.Get(), vipScreen.Get()})
            if (go) engine::Destroy(go);
        if (engine::ui::Button* b = levelsButton.Get()) engine::Destroy(b->GetGameObject());
        // inst is not set on this path, so Start does nothing should it still run for this object.
        engine::Destroy(GetGameObject());
        return;
    }
    inst = this;
    LoadData();
}

// subscribed_ keeps a second call from registering the handlers twice.
void LevelSelectionManager::Start() {
    if (subscribed_ || inst != this) return;
    subscribed_ = true;
    GameManager::OnStateChanged.Add(this, &LevelSelectionManager::OnStateChanged);
    GameManager::OnLevelFailed.Add(this, &LevelSelectionManager::OnLevelFailed);
    if (engine::ui::Button* b = levelsButton.Get()) {
        b->onClick.Add(this, [this] { OnLevelsButton(); });
        // An assigned dot is kept together with its text; otherwise both are looked up by child
        // name under the levels button.
        if (!redDot.Get())
            if (engine::Transform* dot = b->GetTransform()->Find("redDot")) {
                redDot = dot->GetGameObject();
                if (engine::Transform* n = dot->Find("number"))
                    unlockNoRvVip = n->GetGameObject()->GetComponent<engine::ui::Text>();
            }
    }
    engine::Ref<LevelSelectionManager> self(this);
    // The hook is global, so it holds a reference that can turn null instead of this. The caller
    // gets its pEnd answer even when the manager is gone.
    MenuPopupHooks::showLevelPopup = [self](MenuPopupHooks::End pEnd) {
        if (LevelSelectionManager* s = self.Get())
            s->ShowScreen(std::move(pEnd));
        else
            pEnd(false);
    };
    InstallMenuHooks();
}

// Each hook checks its reference when called, and a question asked without a manager is answered
// with false.
void LevelSelectionManager::InstallMenuHooks() {
    engine::Ref<LevelSelectionManager> self(this);
    LevelSelectionHooks::selectPlayedLevel = [self] {
        if (LevelSelectionManager* s = self.Get()) {
            // SelectionScreenLevel is an index into the game's levels, while the map works with
            // level ids, hence the conversion.
            LevelUnitManger* map = LevelUnitManger::Instance();
            map->SetSelectLevelId(map->GetLevelIdByLevelIndex(s->SelectionScreenLevel));
        }
    };
    LevelSelectionHooks::vipRvComplete = [self] {
        LevelSelectionManager* s = self.Get();
        return s && s->VipRvComplete();
    };
    LevelSelectionHooks::addVipRvComplete = [self] {
        // A watched video is paid for: kept at once, not at the next level's save.
        if (LevelSelectionManager* s = self.Get()) {
            s->AddVipRvComplete(s->SelectionScreenLevel);
            s->SaveData();
        }
    };
    LevelSelectionHooks::stopShowingScreen = [self] {
        if (LevelSelectionManager* s = self.Get()) s->showScreen = false;
    };
}

void LevelSelectionManager::OnDestroy() {
    GameManager::OnStateChanged.RemoveAll(this);
    GameManager::OnLevelFailed.RemoveAll(this);
    // Only the current instance clears the shared hooks and saves; a duplicate going away must not
    // cut off the live one.
    if (inst == this) {
        inst = nullptr;
        MenuPopupHooks::showLevelPopup = nullptr;
        LevelSelectionHooks::Clear();
        if (ABTest2_4_0DataManager::IsLevelSelection()) SaveData();
    }
}

// A mobile system can end an app in the background without OnDestroy, so losing focus is the
// moment to save.
void LevelSelectionManager::OnApplicationFocus(bool focus) {
    if (!focus) SaveData();
}

// With nothing stored, the game starts at level 0 with the screen enabled and an empty record.
void LevelSelectionManager::LoadData() {
    SelectionScreenLevel = engine::PlayerPrefs::GetInt("SelectionScreenLevel", 0);
    showScreen = engine::PlayerPrefs::GetInt("showLevelSelectionScreen", 1) == 1;
    levelCompleteData = {};
    std::string text = engine::PlayerPrefs::GetString("SelectionScreenComplete", "");
    if (text.empty()) return;
    auto json = engine::JsonRead::ParseOrderedLimited(text).value_or(nlohmann::ordered_json());
    if (json.is_null() || !engine::Reflection::FromJson(levelCompleteData, json))
        engine::Log::Error("SelectionScreenComplete could not be read");
}

// A level already recorded returns early and leaves levelType unchanged.
void LevelSelectionManager::AddCompleteLevel(int index) {
    auto& done = levelCompleteData.levelComplete;
    if (Contains(done, index)) return;
    done.push_back(index);
    levelCompleteData.levelType[SelectionScreenLevel] = "replay";
}

// In list mode the level map names the next main level. Otherwise the search goes forward from
// index, wraps round, and takes the first level not completed, or simply the following one when
// all are. With 5 levels, index 3 and 0, 3 and 4 done, it tries 4 and 0 and returns 1.
int LevelSelectionManager::GetNextLevel(int index) const {
    int n = GameManager::inst ? static_cast<int>(GameManager::inst->GetLevels().size()) : 0;
    if (n <= 0) return 0;
    if (ABTest_3_2_0::NewLevelIsList) {
        const int next = LevelUnitManger::Instance()->GetNextMainLevelIndex(index);
        // A next main level that the game cannot build starts the list again.
        return next >= 0 && next < n ? next : 0;
    }
    const auto& done = levelCompleteData.levelComplete;
    bool allDone = true;
    for (int i = 0; i < n && allDone; ++i)
        allDone = Contains(done, i);
    // Brings a negative index into range: -1 with 5 levels becomes 4, so the search begins at
    // level 0.
    int start = ((index % n) + n) % n;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        if (allDone || !Contains(done, i)) return i;
    }
    return (start + 1) % n;
}

// Writes the same three keys that LoadData reads; they have to change together.
void LevelSelectionManager::SaveData() {
    engine::PlayerPrefs::SetString("SelectionScreenComplete",
                                   engine::Reflection::ToOrderedJson(levelCompleteData).dump());
    engine::PlayerPrefs::SetInt("SelectionScreenLevel", SelectionScreenLevel);
    engine::PlayerPrefs::SetInt("showLevelSelectionScreen", showScreen ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void LevelSelectionManager::ShowLevelsButton(bool on) {
    if (engine::ui::Button* b = levelsButton.Get()) b->GetGameObject()->SetActive(on);
}

// pEnd is called on both paths, with false on day 0. It does not wait for the level screen, which
// opens later from the coroutine.
void LevelSelectionManager::ShowScreen(std::function<void(bool)> pEnd) {
    GameManager* gm = GameManager::inst;
    if (!gm || gm->GetDay() == 0) {
        ShowLevelsButton(false);
        pEnd(false);
        return;
    }
    // The screen opens by itself on a return from a level; at a start the levels button leads to it.
    const bool open = showScreen && levelJustEnded_;
    // Used up here, so one finished level opens the screen once.
    levelJustEnded_ = false;
    if (open) StartCoroutine(OpenWhenFree(oneDayEnd ? 1.f : 0.f));
    if (engine::GameObject* v = vipScreen.Get()) v->SetActive(false);
    ShowLevelsButton(!open);
    RedDot();
    pEnd(true);
}

// Waits out the delay and a further frame, then polls until no other menu popup is up.
engine::Coroutine LevelSelectionManager::OpenWhenFree(float delay) {
    co_await engine::WaitForSeconds(delay);
    co_await engine::NextFrame();
    while (MenuPopupUp())
        co_await engine::NextFrame();
    // The player may have left the menu during the wait, and the screen must not open over a
    // running level.
    if (!GameManager::inst || GameManager::inst->GetState() != State::Menu) co_return;
    // showScreen is read again because the stopShowingScreen hook can clear it during the wait.
    ShowLevelScreen(showScreen);
    oneDayEnd = false;
}

bool LevelSelectionManager::MenuPopupUp() {
    if (DailyRewardUI* d = DailyRewardUI::Find())
        if (d->IsOpen()) return true;
    if (MiniGameRewardUI::IsUpOrDue()) return true;
    OfflineEarningsUI* o = engine::FindObjectOfType<OfflineEarningsUI>();
    return o && o->popup.Get() && o->popup->IsActiveInHierarchy();
}

// Counts the VIP levels unlocked whose video has not been watched: 3 unlocked and 1 watched show
// the dot with 2. A negative difference hides the dot and reads 0.
void LevelSelectionManager::RedDot() {
    const int n = static_cast<int>(levelCompleteData.unLockVip.size()) -
                  static_cast<int>(levelCompleteData.vipRvComplete.size());
    if (engine::GameObject* d = redDot.Get()) d->SetActive(n > 0);
    if (engine::ui::Text* t = unlockNoRvVip.Get()) t->SetText(std::to_string(std::max(0, n)));
}

void LevelSelectionManager::OnStateChanged(State state, State) {
    GameManager* gm = GameManager::inst;
    const int day = gm ? gm->GetDay() : 0;
    // These three states mark the end of a level; ShowScreen reads the flag later, back in the
    // menu.
    if (state == State::EndOfGame || state == State::Auction || state == State::Revenge)
        levelJustEnded_ = true;
    if (state == State::EndOfGame) {
        if (day == 0) oneDayEnd = true;
    } else if (state == State::Playing) {
        if (gm)
            if (Game::Customers* c = gm->GetCustomers())
                if (engine::GameObject* snow = c->snowFX.Get())
                    snow->SetActive(gm->GetLevelData() &&
                                    gm->GetLevelData()->levelMode == Game::ELevelMode::Ice_Sculpt);
        ShowLevelScreen(false);
        // A level started some other way (the debug panel, a popup's offer) leaves no guide over it to
        // swallow its taps; the guide comes back with the next level screen.
        CloseGuide(false);
        if (engine::GameObject* v = vipScreen.Get()) v->SetActive(false);
    } else if (state == State::Menu) {
        if (day == 0) {
            ShowLevelsButton(false);
            return;
        }
        isSelected = false;
        if (engine::GameObject* v = vipScreen.Get()) v->SetActive(false);
        ShowLevelsButton(!showScreen);
        RedDot();
    }
}

// followed is true only when the player pressed the levels button as guided. That marks the guide
// as finished; closing it for other reasons lets it return.
void LevelSelectionManager::CloseGuide(bool followed) {
    GuideView* g = levelGuideView.Get();
    if (!g) return;
    g->CloseGuide();
    levelGuideView = nullptr;
    if (followed) LevelUnitManger::Instance()->SetGuideFinish();
}

void LevelSelectionManager::OnLevelsButton() {
    // Comes first, so that the finished guide is recorded before ShowLevelScreen asks whether to
    // show it.
    CloseGuide(true);
    ShowLevelScreen(true);
    // A first visit lifts the button under the guide instead: hidden, it would leave no way on.
    if (!levelGuideView.Get()) ShowLevelsButton(false);
}

// In list mode, opening has two outcomes: the map when the guide is finished, otherwise the guide
// over the levels button. A map already open is reused, and ShowLevelUI rebuilds its rows.
void LevelSelectionManager::ShowLevelScreen(bool isShow) {
    if (!ABTest_3_2_0::NewLevelIsList) {
        if (engine::GameObject* s = Screen.Get()) s->SetActive(isShow);
        return;
    }
    if (!isShow) {
        CloseLevelScreen();
        return;
    }
    if (LevelUnitManger::Instance()->isFinishGuide) {
        if (!levelMainUIView.Get()) levelMainUIView = LevelMainUIView::Create();
        if (LevelMainUIView* m = levelMainUIView.Get()) m->ShowLevelUI();
        ShowLevelsButton(false);
        return;
    }
    ShowLevelsButton(true);
    engine::ui::Button* b = levelsButton.Get();
    // One guide at a time: a repeated call while it is up changes nothing more.
    if (!b || levelGuideView.Get()) return;
    GuideView* g = GuideView::Create();
    if (!g) return;
    levelGuideView = g;
    g->SetTopTarget(b->GetTransform(), true)
        ->SetGuideText("Browse the level list!", b->GetTransform(), {140.f, 100.f});
}

// Returns early when no map is open. The call made on entering Playing therefore does not bring
// the levels button back unless a map was really closed.
void LevelSelectionManager::CloseLevelScreen() {
    LevelMainUIView* m = levelMainUIView.Get();
    if (!m) return;
    engine::Destroy(m->GetGameObject());
    levelMainUIView = nullptr;
    ShowLevelsButton(true);
}

// A completed level keeps its type, so failing a replay does not turn it into a retry.
void LevelSelectionManager::OnLevelFailed(int) {
    if (!Contains(levelCompleteData.levelComplete, SelectionScreenLevel))
        levelCompleteData.levelType[SelectionScreenLevel] = "retry";
}

// An index outside the list or an empty slot counts as not VIP.
bool LevelSelectionManager::IsVipLevel(int index) const {
    GameManager* gm = GameManager::inst;
    if (!gm) return false;
    auto& levels = gm->GetLevels();
    return index >= 0 && index < static_cast<int>(levels.size()) && levels[static_cast<size_t>(index)] &&
           levels[static_cast<size_t>(index)]->vip;
}

// Only asks and changes nothing: true for a VIP level not yet recorded as unlocked. ShowVipUnlock
// records it, after which the answer is false.
bool LevelSelectionManager::UnLockVip() const {
    return IsVipLevel(SelectionScreenLevel) && !Contains(levelCompleteData.unLockVip, SelectionScreenLevel);
}

void LevelSelectionManager::ShowVipUnlock() {
    if (!Contains(levelCompleteData.unLockVip, SelectionScreenLevel))
        levelCompleteData.unLockVip.push_back(SelectionScreenLevel);
    if (engine::GameObject* v = vipScreen.Get()) v->SetActive(true);
}

// Each level is kept once, because RedDot works from the sizes of the lists.
void LevelSelectionManager::AddVipRvComplete(int value) {
    if (!Contains(levelCompleteData.vipRvComplete, value)) levelCompleteData.vipRvComplete.push_back(value);
}

bool LevelSelectionManager::VipRvComplete() const {
    return Contains(levelCompleteData.vipRvComplete, SelectionScreenLevel);
}

// "continue" is passed through without touching the record. Otherwise the first call for a level
// stores "new", which stays until a failure makes it "retry" or a completion "replay".
std::string LevelSelectionManager::GetMissionStartedType(const std::string& missionStartedType) {
    if (missionStartedType == "continue") return "continue";
    auto it = levelCompleteData.levelType.find(SelectionScreenLevel);
    if (it == levelCompleteData.levelType.end())
        it = levelCompleteData.levelType.emplace(SelectionScreenLevel, "new").first;
    return it->second;
}

// SaveData and LoadData pass the record through this table, so a field must be listed here to be
// kept.
ENGINE_STRUCT(LevelCompleteData, "LevelCompleteData") {
    t.Field("levelComplete", &LevelCompleteData::levelComplete);
    t.Field("vipRvComplete", &LevelCompleteData::vipRvComplete);
    t.Field("unLockVip", &LevelCompleteData::unLockVip);
    t.Field("dayToLevel", &LevelCompleteData::dayToLevel);
    t.Field("levelType", &LevelCompleteData::levelType);
}
ENGINE_TYPE(LevelSelectionManager, "LevelSelectionManager", engine::Component) {
    t.Field("SelectionScreenLevel", &LevelSelectionManager::SelectionScreenLevel);
    t.Field("Screen", &LevelSelectionManager::Screen);
    t.Field("vipScreen", &LevelSelectionManager::vipScreen);
    t.Field("levelsButton", &LevelSelectionManager::levelsButton);
}
