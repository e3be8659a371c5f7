/*
 * Declares the controller that carries one level from request to play. A build request names a
 * global level number; the coroutine behind it picks a LevelData entry, loads scenes and bundles,
 * makes a private copy of the Level asset and then lets the SequenceMode choose the state that
 * follows. The private fields hold what the last build produced, and the next build reads them to
 * tear it down. Settings and level kind flags are static references into two shared groups, and
 * the events are static too, so they do not belong to one controller object.
 */
#pragma once
// The game controller of the main scene: states, level list and loop sequence, level building, saved
// progress and the game's static events.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/flow/FlowTuning.h"
#include "game/flow/Level.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelFeatureDataSO.h"
#include "game/flow/LevelKind.h"

namespace engine {
class AssetBundle;
}
class GameAuctionManager;
class RevengeManager;
class Rewarder;
class Skills;
class Shop;

namespace Game {

class Customers;

class Steps;

class GameManager : public engine::Component {
public:
    // The numbers are repeated in the reflection table of this enum in Level.cpp, so a state added
    // or renumbered here must be changed there as well.
    enum class State { Menu = 0, Playing = 1, EndOfGame = 2, Shop = 3, Auction = 4, Revenge = 5 };
    // What follows once a build has landed: CreateLevelCR switches to the matching state, and None
    // leaves the current state as it is.
    enum class SequenceMode { None = 0, Play = 1, Menu = 2, Shop = 3 };
    using LevelData = Game::LevelData;

    // Scene values.
    engine::Ref<GameAuctionManager> auctionManager;
    engine::Ref<RevengeManager> revengeManager;
    engine::Ref<Rewarder> rewarder;
    std::vector<LevelData> ClayTurningLevels;
    engine::Ref<Game::LevelFeatureDataSO> levelFeatureData;
    int loopSequenceSeed = 12345;
    int numSequenceLoops = 10;
    std::vector<std::string> loopCustomers;
    std::string environmentScene;
    engine::Ref<Skills> skills;
    std::string mainScene = "main";
    std::string sharedAssetBundle = "shared";
    // Matched against level names without regard to case. When set, it replaces the index worked
    // out from the global level and also beats the player's selection; a name that matches nothing
    // is logged and gives index 0.
    std::string DEBUGStartLevel;
    // A developer's start level by name (the app's --level, scenario tests); empty: none.
    static inline std::string StartLevelOverride;
    // On repeated passes, clears the portrait of the level copy and swaps its texts.
    // AlwaysSurprise does the same on the first pass too.
    bool surpriseLoops = false;
    // Used for surprise levels of the normal sculpt mode; an ice level in the same situation gets
    // empty texts instead.
    std::string loopedLevelRequest;
    std::string loopedLevelTodo;

    // Grouped so a test resets them with `tuning = {}` and `levelKind = {}`; the names below are
    // what the rest of the game reads.
    static inline FlowTuning tuning;
    static inline LevelKind levelKind;
    // Bound to the member inside the group, so assigning a fresh group changes the value seen
    // through this name without rebinding it. The same holds for the references below.
    static inline bool& PriceOfferBoardMode = tuning.PriceOfferBoardMode;
    static inline ELipFillerLogicType& NeedLipFiller = tuning.NeedLipFiller;
    static inline int& LipFillerStartDay = tuning.LipFillerStartDay;
    static inline int& LipFillerEveryLevel = tuning.LipFillerEveryLevel;
    static inline bool& IceSculptCheckMode = tuning.IceSculptCheckMode;
    static inline bool& IgnoreNextInterstitial = tuning.IgnoreNextInterstitial;
    static inline bool& AlwaysSurprise = tuning.AlwaysSurprise;
    static inline float& speedScale = tuning.speedScale;
    static constexpr int MAX_ICE_IGNORE_TIME = 3;
    static inline int& clay_feature_active = tuning.clay_feature_active;
    static inline int& start_rv = tuning.start_rv;
    static inline int& include_rvs = tuning.include_rvs;
    static inline GameManager* inst = nullptr;
    // The build tests auction first, then revenge, then clay, so with more than one flag set the
    // earlier kind wins.
    static inline bool& isAuctionLevel = levelKind.isAuctionLevel;
    static inline bool& isRevengeLevel = levelKind.isRevengeLevel;
    static inline bool& isClayLevel = levelKind.isClayLevel;
    static inline std::string& ClayLevelStartType = levelKind.ClayLevelStartType;
    static inline bool& RestartIsCLayLevel = levelKind.RestartIsCLayLevel;
    // Cleared at the start of a build and set again when the build takes the entry of a returning
    // customer's visit.
    static inline bool& isRepairSculptures = levelKind.isRepairSculptures;
    // Seconds of real time within which a second build request is dropped.
    static constexpr double kBuildDebounceSeconds = 0.3;

    // Raised with the global level number after SetupLevel, while the build still counts as
    // running and before the state changes.
    static inline engine::Event<int> OnShowLevel;
    static inline engine::Event<int> OnRestartLevel;
    static inline engine::Event<int> OnLevelStart;
    static inline engine::Event<int> OnLevelComplete;
    static inline engine::Event<int> OnLevelFailed;
    static inline engine::Event<int> OnPrePlay;
    static inline engine::Event<> clayBarFull;
    static inline engine::Event<std::string> clayPopShown;
    static inline engine::Event<std::string> clayLevelStarted;
    static inline engine::Event<std::string> clayLevelCompleted;
    static inline engine::Event<std::string, std::string> glowSelectedEvent;
    static inline engine::Event<int, int> coinsGainedEvent;
    static inline engine::Event<std::string, std::string, int, int> storeDecorationEvent;
    // Raised before the old step scene is unloaded, so listeners can still reach its objects. A
    // build that finds no recorded step scene does not raise it.
    static inline engine::Event<> OnDestroyLevel;
    static inline engine::Event<State, State> OnStateChanged;
    static inline engine::Event<bool> OnHapEvent;
    // True when a level build starts, false when it ends (landed, abandoned or stopped).
    static inline engine::Event<bool> OnBuildingChanged;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // States.
    void SetState(State newState, bool force, bool stopCoroutines);
    void Play(bool force) { SetState(State::Playing, force, true); }
    void Play() { SetState(State::Playing, false, true); }
    void GoToMenu() { SetState(State::Menu, false, true); }
    void GoToShop() { SetState(State::Shop, false, true); }
    State GetState() const { return state; }
    State CurState() const { return state; }
    bool isPlaying() const { return state == State::Playing; }
    bool isInEndOfGame() const { return state == State::EndOfGame; }
    bool isInShop() const { return state == State::Shop; }

    // Builds.
    void CreateLevel(SequenceMode sequenceMode);
    void CreateLevel(int level, bool immediatePlay, bool dryRun);
    void CreateLevel(bool /*immediatePlay*/) {}
    void CreateLevelAndGoToMenu();
    void Restart();
    void Skip();
    void PlayAuction();
    void PlayRevenge();
    void PlayClay();
    void PlayRepairSculptures();
    void SetCurrentIceLevel();
    void GoToNextStep();
    void GotoDailyReward();
    void PlayHap(bool play);
    // A build is running (started and not yet landed).
    bool IsBuilding() const { return building_; }
    // A build asked for now would be dropped as a repeat of the last one.
    bool BuildDebouncing() const;

    // Progress.
    void LevelCompleted(int starNums);
    void LevelFailed();
    void MoveToNextLevel(bool isSkip);
    void SaveLevel();
    void SetCurrentLevel(int level);
    void ReadSavedCounters();
    int IceIgnoreTime() const { return ice_ignore_time; }
    void SetIceIgnoreTime() { ice_ignore_time = MAX_ICE_IGNORE_TIME; }
    void SetIceTry();
    bool IsIceLevel() const { return is_ice_level; }
    bool IsIceTry() const { return is_ice_try; }
    // One above the stored index: a stored 4 reads as 5, and the starting value of -1 reads as 0.
    int IceLevel() const { return ice_level + 1; }

    // Level list and loop sequence.
    std::vector<LevelData*>& GetLevels();
    void GenerateLoopSequence();
    bool CanSwap(int indexA, int indexB);
    // Splits a global level number into a place in the level list and the number of the pass.
    // SetupLevel treats a loopAmount above 0 as a repeated pass.
    void GetLevelIndex(int globalIndex, int& levelIndex, int& loopAmount);
    // Asks for the following global level instead of adding one to the list index, so the step
    // from one pass into the next obeys the same rule. For global level 7 it resolves 8.
    void GetNextLevelIndex(int globalIndex, int& levelIndex, int& loopAmount) {
        GetLevelIndex(globalIndex + 1, levelIndex, loopAmount);
    }
    LevelData* GetNextLevelData(std::vector<LevelData*>& levels, int levelToCreate);
    int GetContinuousIndex(int globalIndex, bool vip);
    int GetFirstPreviousGlobalIndex(int globalIndex, bool vip);
    void ShuffleLoopCustomers();
    const std::vector<int>& GetLoopSequence() const { return loopSequence; }

    // Building blocks.
    Level* LoadLevelBundle(const std::string& levelBundleName, engine::AssetBundle*& bundle);
    void LoadEnvironmentSceneIfNeeded(const std::string& environment);
    bool CheckNeedLipFiller();
    void SetupLevel(int loopAmount);
    bool IsIgnoreAdjustLevel();
    void SetDebugLevelData();
    // Debug check that every loop customer's bundle loads, animates and has its neck bone.
    void VerifyCustomers();

    // Accessors.
    int GetCurrentLevel() const { return currentLevel; }
    int GetDay() const { return day; }
    int GetUnSkippedLevelIndex() const { return unSkippedLevelIndex; }
    int GetNoneVipMissionID() const { return none_vip_missionid; }
    int GetLoadedLevel() const { return loadedLevel; }
    int GetLoadedLevelIndex() const { return loadedLevelIndex; }
    // The copy made for the current build. The next build destroys it at once, so don't hold this
    // pointer across builds.
    Level* GetLevel() const { return level.Get(); }
    // Not owned by the caller. It points into a level list, a feature list or the private repair
    // entry, depending on the branch the build took.
    LevelData* GetLevelData() const { return levelData; }
    LevelData* GetNextLevelData() const { return nextLevelData; }
    Steps* GetSteps() const;
    Customers* GetCustomers() const;
    Shop* GetShop() const;
    engine::AssetBundle* GetSharedBundle() const;
    const std::string& GetLoadedEnvironment() const { return loadedEnvironment; }
    const std::string& GetLoadedScene() const { return loadedScene; }
    bool isDryRun() const { return dryRun; }
    LevelData* IceLevelData() const { return iceLevelData; }
    const std::vector<engine::Ref<engine::AssetBundle>>& BundlesToUnload() const { return bundlesToUnload; }
    engine::AssetBundle* GetLevelBundle() const;

    // Tests: the counters as if read from a save.
    void SetCountersForTests(int lev, int d, int unskipped) {
        // Sets these three fields and nothing else: the ice counters and the mission id keep their
        // values, and nothing is saved.
        currentLevel = lev;
        day = d;
        unSkippedLevelIndex = unskipped;
    }

private:
    ENGINE_REFLECTED;
    engine::Coroutine CreateLevelCR(int levelToCreate, SequenceMode sequenceMode, bool doDryRun);
    void StartBuild(int levelToCreate, SequenceMode mode, bool doDryRun);
    // Stops the controller's sequences; an abandoned build gives back the busy count it holds.
    void StopSequences();
    void EndBuild();
    void SetBuilding(bool on);
    // A level that cannot be built: one clear error, a message to the player, and back to the menu.
    void AbandonBuild(const std::string& why);
    bool Debounced();
    void EndOfGame();
    void OnFinished(Steps* finishedSteps);
    LevelData* BaseEntry(int index);
    void SetupPortraitAndInstructions();

    bool removeIceLevelsFromAllLevels = true;
    std::vector<LevelData*> _CacheLevel;
    bool levelsBuilt_ = false;
    std::string loadedEnvironment;
    // Still -1 until a counter is set. The menu sequence asks for the daily reward check when this
    // is above 0, so day 0 gets none.
    int day = -1;
    int none_vip_missionid = -1;
    int currentLevel = -1;
    // The global level number given to the last build, which keeps growing over repeated passes.
    int loadedLevel = -1;
    // The place in the level list worked out for loadedLevel. With level selection on, levelData
    // may come from a different index.
    int loadedLevelIndex = -1;
    int unSkippedLevelIndex = -1;
    int ice_level = -1;
    bool is_ice_level = false;
    int ice_ignore_time = 3;
    bool is_ice_try = false;
    std::vector<int> loopSequence;
    std::string loadedScene;
    // The argument of the last build. With level selection on, it makes the build look up the
    // entry played for that level instead of the one selected now.
    bool dryRun = false;
    engine::Ref<engine::AssetBundle> sharedBundle;
    engine::Ref<Steps> steps;
    engine::Ref<Customers> customers;
    engine::Ref<Shop> shop;
    engine::Ref<Level> level;
    // Does not own its target. A revenge build keeps the entry already here, so whoever starts one
    // can set it beforehand.
    LevelData* levelData = nullptr;
    LevelData* nextLevelData = nullptr;
    // Owns the altered deep copy used for a repair visit. levelData points into it, so replacing
    // it while that level is in use would leave levelData dangling.
    std::unique_ptr<LevelData> repairEntry_;
    engine::Ref<engine::AssetBundle> levelBundle;
    std::vector<engine::Ref<engine::AssetBundle>> levelAdditionalBundles;
    // Bundles of earlier levels, moved here when the next build begins. The build adds to this
    // list and unloads nothing from it.
    std::vector<engine::Ref<engine::AssetBundle>> bundlesToUnload;
    LevelData* iceLevelData = nullptr;
    State state = State::Menu;
    std::optional<double> lastLevelCreationTime;
    bool building_ = false;
    // True while this build has one count added to SceneLoader's busy number, so that EndBuild
    // gives back exactly what was taken.
    bool buildHoldsBusy_ = false;
};

}  // namespace Game
