// Building a level: environment and step scenes, the level bundle and copy, and the studio set-up.

#include <algorithm>

#include "engine/content/AssetBundle.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StringCase.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Light.h"
#include "foundation/core/NativeBinding.h"
#include "foundation/helpers/Helpers.h"
#include "foundation/text/GLDManager.h"
#include "game/flow/ClayHooks.h"
#include "game/flow/Desk.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/GameManager.h"
#include "game/flow/Instructions.h"
#include "game/flow/Level.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelFeatureDataSO.h"
#include "game/flow/MetaHooks.h"
#include "game/flow/Steps.h"
#include "game/items/ModelItem.h"
#include "game/scenes/ManageBundle.h"
#include "game/scenes/SceneLoader.h"
#include "game/stage/Customers.h"
#include "game/stage/Portrait.h"
#include "game/stage/Shop.h"
#include "services/rewards/Rewarder.h"
#include "services/skills/Skills.h"
#include "services/startup/switches/ABTest2_4_0DataManager.h"
#include "services/startup/switches/ABTest_3_2_0.h"

namespace Game {

namespace {
// Brings an index into 0 to n-1, also for negative input, where C++ remainders are negative: for n
// = 5, 7 gives 2 and -1 gives 4. An n of 0 gives 0, so callers must rule out an empty list before
// indexing.
int Wrap(int i, int n) {
    return n <= 0 ? 0 : ((i % n) + n) % n;
}
}  // namespace

// Null for an empty list; otherwise an index past either end wraps round. CreateLevelCR leaves
// early on an empty list, so its own calls get an entry.
LevelData* GameManager::BaseEntry(int index) {
    auto& L = GetLevels();
    if (L.empty()) return nullptr;
    return L[static_cast<size_t>(Wrap(index, static_cast<int>(L.size())))];
}

// Can be called again without harm to the busy count: the flag is cleared after the count is given
// back, so a second call subtracts nothing.
void GameManager::EndBuild() {
    if (buildHoldsBusy_ && SceneLoader::inst) SceneLoader::inst->AddBusy(-1);
    buildHoldsBusy_ = false;
    SetBuilding(false);
}

// Gives back the busy count before the alert and the menu appear. It runs inside CreateLevelCR,
// which ends itself with co_return right after, so SetState is not asked to stop coroutines here.
void GameManager::AbandonBuild(const std::string& why) {
    engine::Content::ReportFatalError(why);
    EndBuild();
    Ostrel::Native::NativeBinding::Instance()->ShowAlertView(
        "Level unavailable", "This level could not be loaded. Please try again later.", "OK", "", "",
        nullptr);
    SetState(State::Menu, true, false);
}

// Runs over several frames: clears away the previous level, picks levelData, loads the step scene,
// loads and copies the level, sets up the studio, then changes state. The level kind flags must be
// set before it starts. Each early exit has to end the building state, or IsBuilding() would stay
// true.
engine::Coroutine GameManager::CreateLevelCR(int levelToCreate, SequenceMode sequenceMode, bool doDryRun) {
    // However the last level was left (claimed, sold, kept, skipped), the new one may show its clay bar.
    FlowHooks::Call(FlowHooks::Get().restartClayBar);
    // Off for every kind of build at first; the ordinary selected level further down turns it back
    // on if it qualifies.
    ClayHooks::AllowRecordingCustomer(false);
    isRepairSculptures = false;
    auto& levels = GetLevels();
    // Checked before the busy count is taken, so clearing the building flag is enough here.
    if (levels.empty()) {
        engine::Log::Error("Cannot build a level: the level list is empty");
        SetBuilding(false);
        co_return;
    }
    if (SceneLoader::inst) {
        SceneLoader::inst->AddBusy(1);
        buildHoldsBusy_ = true;
    }
    dryRun = doDryRun;
    loadedLevel = levelToCreate;
    LoadEnvironmentSceneIfNeeded(environmentScene);

    int loopAmount = 0;
    // With a start level by name, loopAmount stays 0, so the level is set up as on a first pass,
    // with its own customer.
    if (DEBUGStartLevel.empty()) {
        GetLevelIndex(levelToCreate, loadedLevelIndex, loopAmount);
    } else {
        const std::string want = engine::ToLowerAscii(DEBUGStartLevel);
        auto it = std::find_if(levels.begin(), levels.end(),
                               [&](LevelData* d) { return engine::ToLowerAscii(d->GetName()) == want; });
        if (it == levels.end()) {
            engine::Log::Error("DEBUGStartLevel names no level: " + DEBUGStartLevel);
            loadedLevelIndex = 0;
        } else {
            loadedLevelIndex = static_cast<int>(it - levels.begin());
        }
    }

    if (!loadedScene.empty()) {
        // Must come before the unload, while the objects of the old scene still exist.
        if (OnDestroyLevel.HasSubscribers()) OnDestroyLevel.Invoke();
        if (SceneLoader::inst) {
            SceneLoader::inst->UnloadScene(loadedScene);
            // The loader is tested again on each frame, because it may be gone by the time the
            // coroutine resumes.
            while (SceneLoader::inst && SceneLoader::inst->isUnloadingScene())
                co_await engine::NextFrame();
        }
        loadedScene.clear();
    }

    // The old bundles are noted in bundlesToUnload before the fields are cleared; the other way
    // round, the references would be lost.
    if (engine::AssetBundle* b = levelBundle.Get()) bundlesToUnload.emplace_back(b);
    for (auto& b : levelAdditionalBundles)
        if (b.Get()) bundlesToUnload.push_back(b);
    levelBundle = engine::Ref<engine::AssetBundle>();
    levelAdditionalBundles.clear();
    // Destroys the copy made by the last build, not the asset in its bundle.
    if (engine::Object* copy = level.Get()) engine::DestroyImmediate(copy);
    level = engine::Ref<Level>();

    LevelFeatureDataSO* features = levelFeatureData.Get();
    if (isAuctionLevel) {
        std::vector<LevelData>* list = features ? features->auction_levels() : nullptr;
        if (list && !list->empty()) {
            const int idx = MetaHooks::Ask(MetaHooks::Get().auctionIndex, 0, *this);
            levelData = &(*list)[static_cast<size_t>(Wrap(idx, static_cast<int>(list->size())))];
        } else {
            engine::Log::Error("No auction levels; building the base level");
            levelData = BaseEntry(loadedLevelIndex);
        }
    } else if (isRevengeLevel) {
        // Keeps the entry chosen before the build and falls back to the base list when there is
        // none.
        if (!levelData) levelData = BaseEntry(loadedLevelIndex);
        nextLevelData = GetNextLevelData(levels, levelToCreate);
    } else if (isClayLevel) {
        std::vector<LevelData>* list = features ? features->clay_levels() : nullptr;
        if (list && !list->empty()) {
            // The saved index is read and not advanced here. It wraps, so with 4 clay levels a
            // saved 5 builds the one at index 1.
            int idx = engine::PlayerPrefs::GetInt("ClayLevelsIndex", 0);
            levelData = &(*list)[static_cast<size_t>(Wrap(idx, static_cast<int>(list->size())))];
        } else {
            engine::Log::Error("No clay levels; building the base level");
            levelData = BaseEntry(loadedLevelIndex);
        }
        nextLevelData = GetNextLevelData(levels, levelToCreate);
    } else if (!ABTest2_4_0DataManager::IsLevelSelection()) {
        // Without level selection the entry follows directly from the global level number.
        levelData = BaseEntry(loadedLevelIndex);
        nextLevelData = GetNextLevelData(levels, levelToCreate);
    } else if (dryRun) {
        const std::optional<int> played =
            MetaHooks::Ask(MetaHooks::Get().levelOfDay, std::optional<int>(), loadedLevel);
        // If no entry is known for that level, the index worked out from the global level is used.
        levelData = BaseEntry(played.value_or(loadedLevelIndex));
        nextLevelData = GetNextLevelData(levels, levelToCreate);
    } else if (std::optional<ClayHooks::RepeatVisit> visit;
               ClayHooks::RepeatCustomerReady() && (visit = ClayHooks::Visit()) &&
               sequenceMode == SequenceMode::Menu && features && features->repairSculptures()) {
        // Reached when a returning customer is ready, a stored visit exists, the build leads to
        // the menu and a repair entry is configured. Visit() is asked after the readiness test has
        // passed.
        const int stored = visit->levelIndex;
        LevelData* base = BaseEntry(stored);
        // Logged but not fatal, since BaseEntry has already wrapped the index: a stored 12 in a
        // list of 10 uses entry 2.
        if (stored < 0 || stored >= static_cast<int>(levels.size()))
            engine::Log::Error("Stored repair piece names level {} outside the list", stored);
        // A deep copy, because the next lines change the scene and resource, and writing those
        // into the shared list would alter the ordinary level too.
        repairEntry_ = std::make_unique<LevelData>(base->DeepCopy());
        repairEntry_->scene = features->repairSculptures()->scene;
        repairEntry_->levelResource = visit->levelResource;
        levelData = repairEntry_.get();
        isRepairSculptures = true;
        nextLevelData = GetNextLevelData(levels, levelToCreate);
    } else {
        int idx = loadedLevelIndex;
        // A developer's start level wins over the selection.
        if (DEBUGStartLevel.empty())
            idx = MetaHooks::Ask(MetaHooks::Get().selectedLevel, std::optional<int>(),
                                 static_cast<int>(levels.size()))
                      .value_or(loadedLevelIndex);
        levelData = BaseEntry(idx);
        isRepairSculptures = false;
        // Just normal sculpt levels that are not VIP may be recorded for a later visit.
        if (levelData->levelMode == ELevelMode::Normal_Sculpt && !levelData->vip)
            ClayHooks::AllowRecordingCustomer(true);
        nextLevelData = GetNextLevelData(levels, levelToCreate);
    }

    // The override is written into the entry that levelData points to, not into a copy, so later
    // builds of that entry see it as well.
    if ((ABTest_3_2_0::NewLevelIsList || ABTest_3_2_0::NewSculptingGems) && loadedLevelIndex == 0 &&
        levelData->name == "hulk") {
        std::vector<LevelData>* first = features ? features->newLevelOne_levels() : nullptr;
        if (first && !first->empty())
            levelData->levelOverride = first->front().levelOverride;
        else
            engine::Log::Error("No first-level override list; level one keeps its own override");
    }

    // Needs levelData to be settled, as CheckNeedLipFiller reads it. A scene X then loads as
    // X_LipFiller, so each scene used this way needs that second variant.
    std::string stepScene = levelData->scene;
    if (CheckNeedLipFiller()) stepScene = stepScene + "_LipFiller";

    // Shared with the callback, so the flag outlives this coroutine if it is stopped before the
    // scene has finished loading.
    auto loaded = std::make_shared<bool>(false);
    if (!SceneLoader::inst || !SceneLoader::inst->LoadScene(stepScene, false, [loaded] { *loaded = true; })) {
        AbandonBuild("Couldn't load step scene: " + stepScene);
        co_return;
    }
    // Recorded at once, so a build abandoned in the next frame still unloads it.
    loadedScene = stepScene;
    // Waits one frame even if the scene has already reported itself loaded, then goes on waiting
    // until it has.
    co_await engine::NextFrame();
    while (!*loaded)
        co_await engine::NextFrame();

    engine::AssetBundle* bundle = nullptr;
    Level* asset = LoadLevelBundle(levelData->levelResource, bundle);
    // Stored before the asset is checked, so a bundle that lacks the level is still picked up by
    // the next build's clean-up.
    levelBundle = bundle;
    if (!asset) {
        AbandonBuild("Couldn't load level bundle:" + levelData->levelResource);
        co_return;
    }
    // The override and SetupLevel change fields freely, so they work on a copy and the bundle's
    // asset stays as loaded.
    level = engine::Instantiate(asset);
    if (levelData->levelOverride.active) {
        for (engine::AssetBundle* b : level->ApplyOverride(&levelData->levelOverride, false))
            levelAdditionalBundles.emplace_back(b);
    }
    // Finds Steps, Customers and Shop among the loaded objects, so it has to wait until the scenes
    // are in place.
    SetupLevel(loopAmount);
    if (OnShowLevel.HasSubscribers()) OnShowLevel.Invoke(levelToCreate);
    // Comes before the state change, which asks for coroutines to be stopped; by then the busy
    // count has been returned.
    EndBuild();

    switch (sequenceMode) {
        case SequenceMode::Shop:
            SetState(State::Shop, true, true);
            break;
        case SequenceMode::Menu:
            SetState(State::Menu, true, true);
            if (day > 0) MetaHooks::Tell(MetaHooks::Get().checkDailyReward);
            break;
        case SequenceMode::Play:
            SetState(State::Playing, true, true);
            break;
        case SequenceMode::None:
            break;
    }
}

// The same name means nothing to do, so the environment stays loaded from level to level. A
// different name unloads the old scene first.
void GameManager::LoadEnvironmentSceneIfNeeded(const std::string& environment) {
    if (environment == loadedEnvironment) return;
    if (SceneLoader::inst) {
        if (!loadedEnvironment.empty()) SceneLoader::inst->UnloadScene(loadedEnvironment);
        SceneLoader::inst->LoadScene(environment, true);
    }
    loadedEnvironment = environment;
}

// The level asset must carry the same name as its bundle. `bundle` is set even when null is
// returned for a missing asset, so the caller still has to keep track of it.
Level* GameManager::LoadLevelBundle(const std::string& name, engine::AssetBundle*& bundle) {
    bundle = ManageBundle::LoadFromFile(ModelItem::GetAssetBundlePath(name));
    if (!bundle) return nullptr;
    Level* asset = bundle->LoadAsset<Level>(name);
    if (!asset) engine::Log::Error("Level bundle " + name + " holds no level named " + name);
    return asset;
}

// Rules are tried in order and the first that applies decides: a returning customer, an exempt
// entry or an ice level says no, the three unconditional modes say yes, and the day count is used
// for LipFiller_Free_2.
bool GameManager::CheckNeedLipFiller() {
    if (ClayHooks::RepeatCustomerReady()) return false;
    if (!levelData || levelData->ignoreLipFiller || levelData->levelMode == ELevelMode::Ice_Sculpt)
        return false;
    if (NeedLipFiller == ELipFillerLogicType::LipFiller_Free ||
        NeedLipFiller == ELipFillerLogicType::LipFiller_RV ||
        NeedLipFiller == ELipFillerLogicType::LipFiller_FullScreen)
        return true;
    if (ABTest_3_2_0::NewLevelIsList && levelData->GetName() == GLDManager::Instance()->InjectUnlockLevelName)
        return true;
    if (NeedLipFiller != ELipFillerLogicType::LipFiller_Free_2) return false;
    // Counts from the start day, whose level index is one lower. With start day 5 and every 3
    // levels, index 4 gives 0 and index 7 gives 3, so both have it, while index 5 gives 1 and does
    // not.
    const int a = unSkippedLevelIndex - LipFillerStartDay + 1;
    // Zero means the start day alone, and this test also keeps the remainder below from dividing
    // by zero.
    if (LipFillerEveryLevel == 0) return a == 0;
    return a % LipFillerEveryLevel == 0;
}

void GameManager::SetupPortraitAndInstructions() {
    Level* copy = level.Get();
    if (!copy) return;
    for (Portrait* p : Brae::Helpers::Helpers::FindComponents<Portrait>(false)) {
        if (!p) continue;
        // Shows the portrait objects whose kind matches displayNotepad and hides the rest; with
        // showPortrait off, all those found are hidden.
        const bool on = copy->showPortrait && p->HasRawImage() == copy->displayNotepad;
        p->GetGameObject()->SetActive(on);
        if (on) p->InitWith(copy->portrait.Get(), copy->portraitBorderColor);
    }
    for (Instructions* i : Brae::Helpers::Helpers::FindComponents<Instructions>(false)) {
        if (!i) continue;
        if (copy->todo.empty()) {
            i->GetGameObject()->SetActive(false);
        } else {
            i->GetGameObject()->SetActive(true);
            i->SetInstructions(copy->todo);
        }
    }
}

void GameManager::SetupLevel(int loopAmount) {
    Level* copy = level.Get();
    // With level selection on, the copy keeps its own customer, portrait and texts, even on a
    // repeated pass.
    if (copy && !ABTest2_4_0DataManager::IsLevelSelection()) {
        // For example, global level 23 with 5 loop customers takes the one at index 3.
        if (loopAmount > 0 && !loopCustomers.empty() && !levelData->vip)
            copy->customerResource =
                loopCustomers[static_cast<size_t>(Wrap(loadedLevel, static_cast<int>(loopCustomers.size())))];
        if (AlwaysSurprise || (loopAmount > 0 && surpriseLoops)) {
            copy->portrait = engine::Ref<engine::Texture2D>();
            // Ice levels lose their portrait and texts completely; the others show the notepad
            // with the looped texts.
            if (copy->levelMode == ELevelMode::Ice_Sculpt) {
                copy->displayNotepad = false;
                copy->showPortrait = false;
                copy->request.clear();
                copy->todo.clear();
            } else {
                copy->displayNotepad = true;
                copy->showPortrait = true;
                copy->request = loopedLevelRequest;
                copy->todo = loopedLevelTodo;
            }
        }
    }
    SetupPortraitAndInstructions();

    // Lights outside the environment and main scenes are switched off together with their whole
    // object, so a light in a step scene should not share an object with anything that is needed.
    // Scene names are compared without regard to case.
    const std::string env = engine::ToLowerAscii(loadedEnvironment), main = engine::ToLowerAscii(mainScene);
    for (engine::Light* light : engine::FindObjectsOfType<engine::Light>()) {
        engine::Scene* s = light->GetGameObject()->GetScene();
        if (!s) continue;
        const std::string name = engine::ToLowerAscii(s->GetName());
        if (name != env && name != main) light->GetGameObject()->SetActive(false);
    }

    steps = engine::FindObjectOfType<Steps>();
    customers = engine::FindObjectOfType<Customers>(true);
    if (!customers.Get())
        engine::Log::Error("Cannot find customers component in environment scene");
    else if (PriceOfferBoardMode)
        customers->DisableCustomers();
    else
        customers->GetGameObject()->SetActive(false);

    shop = engine::FindObjectOfType<Shop>(true);
    if (Shop* s = shop.Get()) {
        // Skills are handed over before Init, and the shop is hidden afterwards.
        s->skills = skills;
        s->Init();
        s->GetGameObject()->SetActive(false);
    } else {
        engine::Log::Error("Cannot find shop component in environment scene");
    }

    if (Steps* s = steps.Get()) {
        // An inactive override is passed as null, so Steps sees one exactly when it was also
        // applied to the copy.
        s->InitWith(copy, levelData->levelOverride.active ? &levelData->levelOverride : nullptr);
    } else {
        engine::Log::Error("Cannot find Steps component in steps scene");
    }
    if (Desk* desk = engine::FindObjectOfType<Desk>()) desk->Fresh();
}

}  // namespace Game
