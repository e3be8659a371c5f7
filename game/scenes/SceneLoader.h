/*
 * Declares the shared loader, its requests, and the state that other code can poll or subscribe
 * to. Requests return at once with whether they were accepted; completion arrives later through
 * the callback and the static events, which outlive any single loader.
 */
#pragma once
// Persistent additive scene loader with a busy count.

#include <functional>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Game {

class SceneLoader : public engine::Component {
public:
    static inline SceneLoader* inst = nullptr;
    // When true, a load starts during a running unload and waits for it afterwards; when false, it
    // waits first.
    bool fasterLoading = true;
    bool asyncLoading = false;
    bool verbose = false;

    // Carries the new total after each change, not the amount added.
    static inline engine::Event<int> OnBusy;
    static inline engine::Event<> OnSceneLoaded;
    static inline engine::Event<> OnSceneUnloaded;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { quitting = true; }

    // False (and an error) when the scene is already loaded, or when it does not exist; OnComplete
    // then never runs.
    bool LoadScene(const std::string& sceneName, bool loadedSceneBecomesActive,
                   std::function<void()> OnComplete = {}, bool ignoreBusy = false);
    // Returns false for an empty or unlisted name, yet OnComplete still runs, before the call
    // returns.
    bool UnloadScene(const std::string& sceneToUnload, std::function<void()> OnComplete = {},
                     bool noBusy = false);
    // Each positive call needs a matching negative one, or isBusy stays true.
    void AddBusy(int toAdd);

    bool isSceneLoaded(const std::string& scene) const;
    const std::vector<std::string>& GetLoadedScenes() const { return loadedScenes; }
    bool isUnloadingScene() const { return unloadingScene > 0; }
    bool isBusy() const { return busyCount != 0; }
    int GetBusyCount() const { return busyCount; }

private:
    engine::Coroutine LoadSequence(std::string name, bool becomesActive, std::function<void()> onComplete,
                                   bool ignoreBusy);
    engine::Coroutine UnloadSequence(std::string name, std::function<void()> onComplete, bool noBusy);

    std::vector<std::string> loadedScenes;
    int busyCount = 0;
    // Counts unloads under way, not those still waiting their turn.
    int unloadingScene = 0;
    bool quitting = false;
};

}  // namespace Game
