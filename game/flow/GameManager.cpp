/*
 * Runs the life of a level: it picks the level, starts its build, moves between menu, play and the
 * end states, and saves progress. Requests to play or restart stop running sequences and hand over
 * to StartBuild, which launches the build coroutine. Once in play, the step sequence reports its
 * end through OnFinished, and EndOfGame chooses where to go next. Progress lives in several
 * counters that MoveToNextLevel advances together and SaveLevel writes out. After the first pass
 * through the level list, a seeded shuffled sequence decides the order, so it must exist before
 * level numbers are resolved.
 */
#include "game/flow/GameManager.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/MetaHooks.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/StringCase.h"
#include "engine/core/Transform.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/time/Time.h"
#include "foundation/helpers/Helpers.h"
#include "foundation/text/GLDManager.h"
#include "game/flow/Desk.h"
#include "game/flow/EconomySeams.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelFeatureDataSO.h"
#include "game/flow/Steps.h"
#include "game/items/ItemsFiller.h"
#include "game/items/ModelItem.h"
#include "game/scenes/ManageBundle.h"
#include "game/scenes/SceneLoader.h"
#include "game/stage/Customers.h"
#include "game/stage/Shop.h"
#include "services/feedback/SoundManagerPlayer.h"
#include "services/startup/switches/ABTest2_4_0DataManager.h"
#include "services/startup/switches/ABTest2_9_0.h"
#include "services/startup/switches/ABTest_3_2_0.h"
#include "services/unlocks/UnlockManager.h"

namespace Game {

namespace {
// A modulo that is never negative and never divides by zero.
int Wrap(int i, int n) {
    // For example, Wrap(-1, 5) is (-1 + 5) % 5 = 4, and Wrap(7, 5) is 2. An empty list gives 0, so
    // callers must still check for emptiness before indexing.
    return n <= 0 ? 0 : ((i % n) + n) % n;
}
}  // namespace

// ---- lifetime

void GameManager::Awake() {
    // The newcomer wins. The earlier controller goes first, so what its OnDestroy clears is set
    // again below.
    if (inst && inst != this) {
        engine::Log::Error("There was another GameManager in the scene");
        engine::DestroyImmediate(inst);
    }
    inst = this;
    if (!StartLevelOverride.empty()) DEBUGStartLevel = StartLevelOverride;
    // Looks up inst at each call instead of capturing this, so it answers false when there is no
    // controller or no level data.
    ABTest2_9_0::CurrentLevelIsVipSource = [] { return inst && inst->levelData && inst->levelData->vip; };
    ItemsFiller::LevelResourceSource = []() -> std::optional<std::string> {
        if (!inst || !inst->levelData) return std::nullopt;
        return inst->levelData->levelResource;
    };
    InstallEconomySeams(this);
    // Must come before a build asks for a level number: GetLevelIndex falls back to plain list
    // order while the sequence is empty.
    GenerateLoopSequence();
    engine::DontDestroyOnLoad(GetGameObject());

    const std::string sharedPath = ModelItem::GetAssetBundlePath(sharedAssetBundle);
    sharedBundle = engine::AssetBundle::LoadFromFile(sharedPath);
    // A missing bundle is logged and startup goes on, so GetSharedBundle can return null.
    if (!sharedBundle.Get()) engine::Log::Error("Couldn't load shared asset bundle: " + sharedAssetBundle);

    MetaHooks::Run(MetaHooks::Get().awake, *this);
}

void GameManager::Start() {
    MetaHooks::Run(MetaHooks::Get().start, *this);
    ReadSavedCounters();
    // Bound to this controller, so a destroyed controller is never called.
    Steps::OnFinished.Add(this, &GameManager::OnFinished);
    // Clears whatever may already be running, so the first build does not share the controller
    // with another.
    StopSequences();
    // A saved level of 0, which is also the value with no save, goes straight into play; later
    // levels open on the menu.
    StartBuild(currentLevel, currentLevel == 0 ? SequenceMode::Play : SequenceMode::Menu, false);
}

void GameManager::OnDestroy() {
    // Gives back the busy count a running build holds. The flag keeps the balance: the count drops
    // once per hold, however the build was cut off.
    if (buildHoldsBusy_ && SceneLoader::inst) SceneLoader::inst->AddBusy(-1);
    buildHoldsBusy_ = false;
    // A build cut off with its manager still ends for whoever showed it.
    SetBuilding(false);
    // A newcomer loads the shared bundle again from its file.
    if (engine::AssetBundle* b = sharedBundle.Get()) b->Unload(false);
    if (engine::Object* copy = level.Get()) engine::DestroyImmediate(copy);
    // A controller that has been replaced must leave inst and the VIP source alone, since they
    // then belong to its successor.
    if (inst == this) {
        inst = nullptr;
        ABTest2_9_0::CurrentLevelIsVipSource = nullptr;
    }
}

// ---- states

void GameManager::SetState(State newState, bool force, bool stopCoroutines) {
    // Repeating the current state does nothing unless forced; a forced repeat runs the play steps
    // and the event again.
    if (newState == state && !force) return;
    if (stopCoroutines) StopSequences();
    if (newState == State::Playing) {
        // References to old bundles are dropped before unused assets are unloaded, so that what
        // they alone held can go in the same pass.
        for (auto& b : bundlesToUnload)
            ManageBundle::AddRef(b.Get(), -1);
        bundlesToUnload.clear();
        engine::Resources::UnloadUnusedAssets();
        // The state still has its old value while these listeners and Play run. OnFinished and
        // GoToNextStep, which check for Playing, therefore ignore calls made during this stretch
        // when coming from another state.
        if (OnPrePlay.HasSubscribers()) OnPrePlay.Invoke(loadedLevel);
        if (Steps* s = steps.Get()) s->Play();
        if (OnLevelStart.HasSubscribers()) OnLevelStart.Invoke(loadedLevel);
    }
    State old = state;
    state = newState;
    if (OnStateChanged.HasSubscribers()) OnStateChanged.Invoke(newState, old);
}

// Stops every coroutine on this controller and undoes what a cut-off build leaves behind: its busy
// count and the building flag. It can be called with nothing running.
void GameManager::StopSequences() {
    StopAllCoroutines();
    if (buildHoldsBusy_) {
        if (SceneLoader::inst) SceneLoader::inst->AddBusy(-1);
        buildHoldsBusy_ = false;
    }
    SetBuilding(false);
}

// Asks whether a new request would be refused, without starting the wait as Debounced does.
bool GameManager::BuildDebouncing() const {
    return lastLevelCreationTime &&
           engine::Time::RealtimeSinceStartup() - *lastLevelCreationTime < kBuildDebounceSeconds;
}

bool GameManager::Debounced() {
    const double now = engine::Time::RealtimeSinceStartup();
    // A refused request leaves the stored time alone, so repeated taps do not prolong the wait; it
    // runs from the last accepted one.
    if (lastLevelCreationTime && now - *lastLevelCreationTime < kBuildDebounceSeconds) return true;
    lastLevelCreationTime = now;
    return false;
}

void GameManager::SetBuilding(bool on) {
    // Listeners hear changes only. Replacing a running build therefore tells them false, from
    // StopSequences, then true, from StartBuild.
    if (building_ == on) return;
    building_ = on;
    if (OnBuildingChanged.HasSubscribers()) OnBuildingChanged.Invoke(on);
}

void GameManager::StartBuild(int levelToCreate, SequenceMode mode, bool doDryRun) {
    // Raised before the coroutine starts, so listeners know of the build before its first step.
    // Callers stop older sequences first, as this does not.
    SetBuilding(true);
    StartCoroutine(CreateLevelCR(levelToCreate, mode, doDryRun));
}

void GameManager::CreateLevel(SequenceMode sequenceMode) {
    // The check comes before the stop, so a refused request leaves a running build untouched.
    if (Debounced()) return;
    StopSequences();
    StartBuild(currentLevel, sequenceMode, false);
}

void GameManager::CreateLevel(int lvl, bool immediatePlay, bool doDryRun) {
    if (Debounced()) return;
    StopSequences();
    StartBuild(lvl, immediatePlay ? SequenceMode::Play : SequenceMode::None, doDryRun);
}

void GameManager::CreateLevelAndGoToMenu() {
    FlowHooks::Call(FlowHooks::Get().leaveClayBar);
    SoundManagerPlayer::StopLoopSFX();
    // The kinds of special level are cleared before the build, so it starts with none of them set.
    isClayLevel = false;
    isAuctionLevel = false;
    isRevengeLevel = false;
    is_ice_level = false;
    isRepairSculptures = false;
    CreateLevel(SequenceMode::Menu);
}

void GameManager::Restart() {
    FlowHooks::ResetLevel();
    // A one-time request: it is copied to isClayLevel and cleared, so the next restart is ordinary
    // unless it is set again.
    if (RestartIsCLayLevel) {
        isClayLevel = true;
        RestartIsCLayLevel = false;
        if (clayLevelStarted.HasSubscribers()) clayLevelStarted.Invoke(ClayLevelStartType);
    } else {
        isClayLevel = false;
        RestartIsCLayLevel = false;
    }
    if (OnRestartLevel.HasSubscribers()) OnRestartLevel.Invoke(currentLevel);
    StopSequences();
    // Rebuilds the level that was loaded, not currentLevel, which may have moved on, and keeps its
    // dry-run setting. There is no debounce here.
    StartBuild(loadedLevel, SequenceMode::Play, dryRun);
}

void GameManager::Skip() {
    MoveToNextLevel(false);
    StopSequences();
    StartBuild(currentLevel, SequenceMode::Play, false);
}

// These start a build of their own; one still running is abandoned first so two never overlap.
void GameManager::PlayAuction() {
    isAuctionLevel = true;
    StopSequences();
    StartBuild(currentLevel, SequenceMode::Play, false);
}

void GameManager::PlayRevenge() {
    isRevengeLevel = true;
    // The customers are sent off before the old sequences stop and the new build begins.
    if (Customers* c = customers.Get()) c->SayByeAndGo(true, true, true, true, true, true);
    StopSequences();
    StartBuild(currentLevel, SequenceMode::Play, false);
}

void GameManager::PlayClay() {
    isClayLevel = true;
    StopSequences();
    StartBuild(currentLevel, SequenceMode::Play, false);
}

void GameManager::PlayRepairSculptures() {
    isRepairSculptures = true;
    StopSequences();
    // Builds level 1 whatever the player's progress is, and leaves currentLevel as it was.
    StartBuild(1, SequenceMode::Menu, false);
}

void GameManager::SetCurrentIceLevel() {
    is_ice_level = true;
    CreateLevel(SequenceMode::Play);
}

void GameManager::GoToNextStep() {
    if (state == State::Playing)
        if (Steps* s = steps.Get()) s->GoToNextStep();
}

void GameManager::GotoDailyReward() {
    FlowHooks::Call(FlowHooks::Get().showDailyReward);
}

void GameManager::PlayHap(bool play) {
    if (OnHapEvent.HasSubscribers()) OnHapEvent.Invoke(play);
}

void GameManager::OnFinished(Steps* finishedSteps) {
    // The event is shared by all step sequences. One that is not this controller's, or an end
    // reported outside play, must not end the level.
    if (finishedSteps != steps.Get() || state != State::Playing) return;
    EndOfGame();
}

void GameManager::EndOfGame() {
    // The order sets the priority when several flags are up: auction, then repair, then revenge.
    // Repair has no end state of its own and goes back to the menu.
    if (isAuctionLevel)
        SetState(State::Auction, false, true);
    else if (isRepairSculptures)
        CreateLevelAndGoToMenu();
    else if (isRevengeLevel)
        SetState(State::Revenge, false, true);
    else
        SetState(State::EndOfGame, false, true);
}

// ---- progress

void GameManager::ReadSavedCounters() {
    currentLevel = engine::PlayerPrefs::GetInt("lev", 0);
    day = engine::PlayerPrefs::GetInt("day", 0);
    unSkippedLevelIndex = engine::PlayerPrefs::GetInt("unskippedlevelindex", 0);
    none_vip_missionid = engine::PlayerPrefs::GetInt("none_vip_missionid", 0);
    ice_level = engine::PlayerPrefs::GetInt("ice_level", -1);
    is_ice_level = engine::PlayerPrefs::GetInt("is_ice_level", 0) == 1;
    // Clamped on reading, so a stored value outside the range cannot stretch the wait beyond
    // MAX_ICE_IGNORE_TIME.
    ice_ignore_time = std::clamp(engine::PlayerPrefs::GetInt("ice_ignore_time", 0), 0, MAX_ICE_IGNORE_TIME);
    is_ice_try = engine::PlayerPrefs::GetInt("is_ice_try", 0) == 1;
    // A damaged save must not send the player to a negative level.
    if (currentLevel < 0) {
        engine::Log::Error("Saved level {} is negative; starting from level 0", currentLevel);
        currentLevel = 0;
    }
}

// Writes the progress counters and flushes them once at the end. is_ice_try is not among them;
// SetIceTry stores that one itself.
void GameManager::SaveLevel() {
    engine::PlayerPrefs::SetInt("lev", currentLevel);
    engine::PlayerPrefs::SetInt("day", day);
    engine::PlayerPrefs::SetInt("none_vip_missionid", none_vip_missionid);
    engine::PlayerPrefs::SetInt("unskippedlevelindex", unSkippedLevelIndex);
    engine::PlayerPrefs::SetInt("ice_level", ice_level);
    engine::PlayerPrefs::SetInt("is_ice_level", is_ice_level ? 1 : 0);
    engine::PlayerPrefs::SetInt("ice_ignore_time", ice_ignore_time);
    engine::PlayerPrefs::Save();
    if (ABTest2_4_0DataManager::IsLevelSelection()) MetaHooks::Tell(MetaHooks::Get().saveSelection);
}

void GameManager::SetIceTry() {
    is_ice_try = true;
    engine::PlayerPrefs::SetInt("is_ice_try", 1);
}

void GameManager::SetCurrentLevel(int lvl) {
    // Puts all five counters on the same number, dropping any lead one had over another through
    // skips, VIP levels or ice levels.
    currentLevel = day = unSkippedLevelIndex = none_vip_missionid = ice_level = lvl;
    SaveLevel();
}

void GameManager::LevelCompleted(int starNums) {
    if (ABTest_3_2_0::NewLevelIsList) MetaHooks::Tell(MetaHooks::Get().levelListCompleted, starNums);
    if (OnLevelComplete.HasSubscribers()) OnLevelComplete.Invoke(loadedLevel);
}

void GameManager::LevelFailed() {
    if (OnLevelFailed.HasSubscribers()) OnLevelFailed.Invoke(loadedLevel);
}

// Advances the counters that fit the finished level, then saves. An ice level moves ice_level
// alone, apart from the countdown, so the main progress stays where it was. A dry run must not
// touch progress and is refused.
void GameManager::MoveToNextLevel(bool isSkip) {
    if (dryRun) {
        engine::Log::Error("Trying to move to next level on a dry run");
        return;
    }
    ice_ignore_time = std::clamp(ice_ignore_time - 1, 0, MAX_ICE_IGNORE_TIME);
    // Taken from levelData, which still describes the finished level at this point.
    const bool finishedVip = levelData && levelData->vip;
    const bool ignoreLip = levelData && levelData->ignoreLipFiller;
    if (PriceOfferBoardMode) {
        if (is_ice_level) {
            is_ice_level = false;
            ++ice_level;
        } else {
            if (!isSkip) {
                // A VIP level coming next is stepped over: from level 7 with a VIP level 8, this
                // and the increment below lead to 9, while the day grows by one.
                if (nextLevelData && nextLevelData->vip) ++currentLevel;
                ++day;
                ++unSkippedLevelIndex;
                if (!finishedVip) ++none_vip_missionid;
            }
            ++currentLevel;
        }
    } else if (is_ice_level) {
        is_ice_level = false;
        ++ice_level;
    } else if (!ABTest2_4_0DataManager::IsLevelSelection()) {
        ++currentLevel;
        ++day;
        ++none_vip_missionid;
        // This counter stands still for skipped levels and for those marked to ignore the lip
        // filler, so it can fall behind currentLevel.
        if (!isSkip && !ignoreLip) ++unSkippedLevelIndex;
    } else {
        if (isSkip) {
            // In level selection a skip leaves the counters alone and just tells the hook.
            MetaHooks::Tell(MetaHooks::Get().selectionLevelDone, currentLevel, true);
        } else {
            // The old number is kept because the hook is told which level was finished after
            // currentLevel has moved on.
            const int old = currentLevel;
            ++currentLevel;
            ++day;
            ++none_vip_missionid;
            MetaHooks::Tell(MetaHooks::Get().selectionLevelDone, old, false);
            if (!ignoreLip) ++unSkippedLevelIndex;
        }
    }
    SaveLevel();
    // Comes after the counters have moved, so unlocks are judged by the new level.
    UnlockManager::CheckForAutomaticUnlocksIfAny(currentLevel);
}

// ---- level list and loop sequence

std::vector<LevelData*>& GameManager::GetLevels() {
    if (levelsBuilt_) return _CacheLevel;
    // Set before the work, so a failed build is not retried: later calls return the empty list
    // without logging again.
    levelsBuilt_ = true;
    LevelFeatureDataSO* features = levelFeatureData.Get();
    std::vector<LevelData>* designer = features ? features->levels() : nullptr;
    if (!designer) {
        engine::Log::Error("GameManager has no level lists; the level list is empty");
        return _CacheLevel;
    }
    for (LevelConfigData& row : GLDManager::Instance()->AllLevelConfig()) {
        auto it = std::find_if(designer->begin(), designer->end(),
                               [&](const LevelData& d) { return d.GetName() == row.name; });
        if (it == designer->end()) {
            engine::Log::Error("找不到{}对应的LevelData", row.id);
            // A row without matching level data is left out, so a position in this list need not
            // equal its row in the table.
            continue;
        }
        // The table has the last word on the scene, and the change is written into the designer's
        // entry itself.
        if (it->scene != row.scene) {
            engine::Log::Error("{}的场景从{}修改为{}", row.id, it->scene, row.scene);
            it->scene = row.scene;
        }
        it->ignoreLipFiller = row.ignoreLipFiller;
        it->isSticker = row.isSticker;
        _CacheLevel.push_back(&*it);
    }
    return _CacheLevel;
}

// Fills the order used after the first pass. It starts as whole passes, so 3 levels and 2 loops
// give 0 1 2 0 1 2, then swaps entries at random. Swaps only move entries, so each level keeps its
// number of appearances. With no levels the total is 0 and neither loop runs.
void GameManager::GenerateLoopSequence() {
    auto& L = GetLevels();
    const int n = static_cast<int>(L.size());
    // The fixed seed gives the same order on each run for the same list. The generator's state is
    // put back at the end so that other random draws are not affected.
    const engine::RandomGenerator::State saved = engine::Random::GetState();
    engine::Random::InitState(static_cast<uint32_t>(loopSequenceSeed));
    const int total = n * std::max(0, numSequenceLoops);
    loopSequence.assign(static_cast<size_t>(total), 0);
    for (int i = 0; i < total; ++i)
        loopSequence[static_cast<size_t>(i)] = i % n;
    for (int k = 0; k < total * 10; ++k) {
        int a = engine::Random::Range(0, total);
        int b = engine::Random::Range(0, total);
        // Asked both ways, because CanSwap judges just one half of the exchange: the entry at the
        // second position moving to the first.
        if (a != b && CanSwap(a, b) && CanSwap(b, a)) std::swap(loopSequence[a], loopSequence[b]);
    }
    engine::Random::SetState(saved);
}

// Tells whether the entry at b may stand at a. It must not share a resource with its new
// neighbours or with the entry it replaces, and must not put two VIP levels side by side. Adjacent
// positions are always refused, since b is then its own neighbour.
bool GameManager::CanSwap(int a, int b) {
    auto& L = GetLevels();
    auto& S = loopSequence;
    const int len = static_cast<int>(S.size());
    if (L.empty() || a < 0 || b < 0 || a >= len || b >= len) return false;
    auto entry = [&](int pos) { return L[static_cast<size_t>(S[static_cast<size_t>(pos)])]; };
    // Position 0 follows the first pass through the plain list, so its predecessor is the last
    // level of that list.
    LevelData* pred = a > 0 ? entry(a - 1) : L.back();
    const std::string& resB = entry(b)->levelResource;
    if (pred->levelResource == resB) return false;
    if (entry(a)->levelResource == resB) return false;
    const bool aIsLast = a == len - 1;
    if (!aIsLast && entry(a + 1)->levelResource == resB) return false;
    if (!entry(b)->vip) return true;
    // Replacing one VIP level with another adds no new VIP neighbours.
    if (entry(a)->vip) return true;
    if (pred->vip) return false;
    return aIsLast || !entry(a + 1)->vip;
}

// Turns an ever-growing level number into a list index and a count of finished passes. With 10
// levels and a sequence of 30, number 7 gives index 7 and loop 0; number 12 gives loopSequence[2]
// and loop 1; number 45 gives loopSequence[5], as 35 % 30 is 5, and loop 4. An empty list gives 0
// and 0.
void GameManager::GetLevelIndex(int g, int& levelIndex, int& loopAmount) {
    const int n = static_cast<int>(GetLevels().size());
    const int len = static_cast<int>(loopSequence.size());
    if (g < 0) g = 0;
    if (g < n || n < 2 || len == 0)
        levelIndex = Wrap(g, n);
    else
        levelIndex = loopSequence[static_cast<size_t>((g - n) % len)];
    loopAmount = (g < n || n <= 0) ? 0 : g / n;
}

LevelData* GameManager::GetNextLevelData(std::vector<LevelData*>& levels, int levelToCreate) {
    if (levels.empty()) return nullptr;
    if (DEBUGStartLevel.empty()) {
        int idx = 0, loops = 0;
        GetLevelIndex(levelToCreate + 1, idx, loops);
        return levels[static_cast<size_t>(Wrap(idx, static_cast<int>(levels.size())))];
    }
    // With a debug start level, the next one is whatever follows that name in the list, ignoring
    // case. The last level leads back to the first, and so does an unknown name.
    const std::string want = engine::ToLowerAscii(DEBUGStartLevel);
    for (size_t i = 0; i < levels.size(); ++i) {
        if (engine::ToLowerAscii(levels[i]->GetName()) == want)
            return i + 1 < levels.size() ? levels[i + 1] : levels.front();
    }
    return levels.front();
}

// Counts the levels before g that have the given VIP flag. If the first four are normal, normal,
// VIP, normal, then g = 4 gives 3 for normal and 1 for VIP. The loop runs through all earlier
// numbers, so its cost grows with g.
int GameManager::GetContinuousIndex(int g, bool vip) {
    if (ABTest2_4_0DataManager::IsLevelSelection()) return currentLevel;
    auto& L = GetLevels();
    const int n = static_cast<int>(L.size());
    const int len = static_cast<int>(loopSequence.size());
    if (n == 0) return 0;
    int count = 0;
    for (int i = 0; i < g; ++i) {
        // The same mapping as GetLevelIndex: list order for the first pass, then the shuffled
        // sequence.
        LevelData* d = (i < n || len == 0)
                           ? L[static_cast<size_t>(i % n)]
                           : L[static_cast<size_t>(loopSequence[static_cast<size_t>((i - n) % len)])];
        if (d->vip == vip) ++count;
    }
    return count;
}

int GameManager::GetFirstPreviousGlobalIndex(int g, bool vip) {
    auto& L = GetLevels();
    if (L.empty()) return 0;
    for (int gi = g - 1; gi >= 0; --gi) {
        int idx = 0, loops = 0;
        GetLevelIndex(gi, idx, loops);
        if (L[static_cast<size_t>(idx)]->vip == vip) return gi;
    }
    // Zero also means that nothing was found, so a caller cannot tell that apart from a match at
    // number 0.
    return 0;
}

void GameManager::ShuffleLoopCustomers() {
    Brae::Helpers::Helpers::Shuffle(loopCustomers, static_cast<int>(loopCustomers.size()));
}

// ---- accessors

Steps* GameManager::GetSteps() const {
    return steps.Get();
}
Customers* GameManager::GetCustomers() const {
    return customers.Get();
}
Shop* GameManager::GetShop() const {
    return shop.Get();
}
engine::AssetBundle* GameManager::GetSharedBundle() const {
    return sharedBundle.Get();
}
engine::AssetBundle* GameManager::GetLevelBundle() const {
    return levelBundle.Get();
}

bool GameManager::IsIgnoreAdjustLevel() {
    return levelData && GLDManager::Instance()->IsIgnoreAdjustLevel(levelData->GetName());
}

void GameManager::SetDebugLevelData() {
    auto& L = GetLevels();
    const std::optional<int> selected = MetaHooks::Ask(MetaHooks::Get().selectionLevel, std::optional<int>());
    // Without an answer from the selection hook, the current levelData stays in place.
    if (L.empty() || !selected) return;
    levelData = L[static_cast<size_t>(Wrap(*selected, static_cast<int>(L.size())))];
}

namespace {
// Searches depth first below t and stops at the first match; any one of the names is enough. The
// name of t itself is not checked.
bool HasDescendant(engine::Transform* t, const std::vector<std::string>& names) {
    for (int i = 0; i < t->GetChildCount(); ++i) {
        engine::Transform* c = t->GetChild(i);
        if (std::find(names.begin(), names.end(), c->GetGameObject()->GetName()) != names.end()) return true;
        if (HasDescendant(c, names)) return true;
    }
    return false;
}
}  // namespace

// A check of the customer bundles that reports to the log: each must load, hold an animator and
// contain one of the look-at bones. A failure is logged and the loop goes on, so one run covers
// the whole list.
void GameManager::VerifyCustomers() {
    // Without a customers component in the scene, two built-in bone names stand in.
    Customers* stage = customers.Get() ? customers.Get() : engine::FindObjectOfType<Customers>(true);
    const std::vector<std::string> bones =
        stage ? stage->lookAtResultTransform : std::vector<std::string>{"TP Neck", "TK Neck"};
    for (size_t i = 0; i < loopCustomers.size(); ++i) {
        const std::string& name = loopCustomers[i];
        const std::string prefix = "Customer " + std::to_string(i) + " " + name;
        engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(ModelItem::GetAssetBundlePath(name));
        if (!bundle) {
            engine::Log::Error(prefix + " LOAD ERROR");
            continue;
        }
        auto templates = bundle->LoadAllAssets<engine::GameObject>();
        engine::GameObject* instance = templates.empty() ? nullptr : engine::Instantiate(templates.front());
        engine::Animator* animator =
            instance ? instance->GetComponentInChildren<engine::Animator>(true) : nullptr;
        if (!animator)
            engine::Log::Error(prefix + " ANIMATOR INSTANCING ERROR");
        else if (!HasDescendant(animator->GetTransform(), bones))
            engine::Log::Error(prefix + " MISSING LOOKAT TRANSFORM ERROR");
        else
            engine::Log::Info(prefix + " OK!");
        // The copy goes before its bundle, because Unload(true) also takes away the loaded assets
        // the copy still uses.
        if (instance) engine::DestroyImmediate(instance);
        bundle->Unload(true);
    }
}

}  // namespace Game
