/*
 * Loads scenes additively and unloads them in coroutines, keeping a list of scene names and a busy
 * count. LoadScene and UnloadScene check a request at once and then start a sequence, which
 * updates the list, holds the busy count unless told not to, and ends with the caller's callback
 * followed by the shared event. Unloads run one at a time, and a load also waits for a running
 * unload, either before or after its own work depending on fasterLoading.
 */
#include "game/scenes/SceneLoader.h"

#include <algorithm>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Game {

void SceneLoader::Awake() {
    if (inst && inst != this) {
        engine::Log::Error("Multiple SceneLoaders found");
        engine::DestroyImmediate(inst);
    }
    // Set after the older loader is destroyed, since that loader's OnDestroy clears inst while it
    // still points to it.
    inst = this;
    engine::DontDestroyOnLoad(GetGameObject());
    loadedScenes.reserve(8);
}

void SceneLoader::OnDestroy() {
    if (inst == this) inst = nullptr;
}

bool SceneLoader::LoadScene(const std::string& sceneName, bool becomesActive,
                            std::function<void()> onComplete, bool ignoreBusy) {
    // A request made while quitting counts as accepted, but no load starts and onComplete does not
    // run.
    if (quitting) {
        if (verbose) engine::Log::Warning("Quitting app, ignoring scene load: " + sceneName);
        return true;
    }
    if (isSceneLoaded(sceneName)) {
        engine::Log::Error("A scene named: " + sceneName + " is already loaded");
        return false;
    }
    // A name that is not in the build would leave the name listed and the caller waiting for ever.
    if (!engine::SceneManager::Exists(sceneName)) {
        engine::Log::Error("Scene not found: " + sceneName);
        return false;
    }
    StartCoroutine(LoadSequence(sceneName, becomesActive, std::move(onComplete), ignoreBusy));
    return true;
}

engine::Coroutine SceneLoader::LoadSequence(std::string name, bool becomesActive,
                                            std::function<void()> onComplete, bool ignoreBusy) {
    if (verbose) engine::Log::Info("Loading scene by name: " + name);
    // Listed before the first wait, so a second request for the same name is refused while this
    // one is still loading.
    loadedScenes.push_back(name);
    if (!ignoreBusy) AddBusy(1);
    if (!fasterLoading)
        while (isUnloadingScene())
            co_await engine::NextFrame();
    if (asyncLoading) {
        auto op = engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
        if (op) co_await op;
    } else {
        engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive);
        // The blocking path lets a frame pass before the scene is looked up by name below.
        co_await engine::NextFrame();
    }
    if (fasterLoading)
        while (isUnloadingScene())
            co_await engine::NextFrame();
    if (becomesActive) {
        if (engine::Scene* s = engine::SceneManager::GetSceneByName(name))
            engine::SceneManager::SetActiveScene(s);
    }
    if (!ignoreBusy) {
        // The count drops before onComplete runs, so a callback that checks isBusy no longer sees
        // this load.
        co_await engine::WaitForEndOfFrame();
        AddBusy(-1);
    }
    if (onComplete) onComplete();
    if (OnSceneLoaded.HasSubscribers()) OnSceneLoaded.Invoke();
}

bool SceneLoader::UnloadScene(const std::string& name, std::function<void()> onComplete, bool noBusy) {
    if (quitting) {
        if (onComplete) onComplete();
        return true;
    }
    // The callback runs even when there is nothing to unload, so a caller can continue from it in
    // either case.
    if (name.empty() || !isSceneLoaded(name)) {
        if (onComplete) onComplete();
        return false;
    }
    StartCoroutine(UnloadSequence(name, std::move(onComplete), noBusy));
    return true;
}

engine::Coroutine SceneLoader::UnloadSequence(std::string name, std::function<void()> onComplete,
                                              bool noBusy) {
    if (verbose) engine::Log::Info("Unloading scene: " + name);
    if (!noBusy) AddBusy(1);
    // Disable handlers run while the scene is still whole.
    for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) {
        engine::Scene* s = engine::SceneManager::GetSceneAt(i);
        if (!s || !s->IsLoaded() || s->GetName() != name) continue;
        for (engine::GameObject* root : s->GetRootGameObjects())
            if (root->IsActiveInHierarchy()) root->SetActive(false);
    }
    // There is no wait between the end of this loop and the increment, so when two sequences are
    // queued the first to resume makes the other keep waiting.
    while (isUnloadingScene())
        co_await engine::NextFrame();
    ++unloadingScene;
    // From here the name may be loaded again, even though the old scene is still going away.
    std::erase(loadedScenes, name);
    if (auto op = engine::SceneManager::UnloadSceneAsync(name)) co_await op;
    --unloadingScene;
    co_await engine::WaitForEndOfFrame();
    if (!noBusy) AddBusy(-1);
    if (onComplete) onComplete();
    if (OnSceneUnloaded.HasSubscribers()) OnSceneUnloaded.Invoke();
}

void SceneLoader::AddBusy(int toAdd) {
    busyCount += toAdd;
    // A release too many is logged and clamped: 0 plus -1 becomes 0, and subscribers are still
    // told.
    if (busyCount < 0) {
        engine::Log::Error("Programming error, busy count mismatch");
        busyCount = 0;
    }
    if (OnBusy.HasSubscribers()) OnBusy.Invoke(busyCount);
}

bool SceneLoader::isSceneLoaded(const std::string& scene) const {
    return std::find(loadedScenes.begin(), loadedScenes.end(), scene) != loadedScenes.end();
}

}  // namespace Game

ENGINE_TYPE(Game::SceneLoader, "SceneLoader", engine::Component) {
    t.Field("fasterLoading", &Game::SceneLoader::fasterLoading);
    t.Field("asyncLoading", &Game::SceneLoader::asyncLoading);
    t.Field("verbose", &Game::SceneLoader::verbose);
}
