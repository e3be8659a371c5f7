#pragma once
// Loads scene documents (scenes/<name>.json) into the world's scenes.
//   SceneManager::LoadScene("main");                                   // replaces the loaded scenes
//   auto op = SceneManager::LoadSceneAsync("Auction", LoadSceneMode::Additive);
//   op->SetAllowSceneActivation(false);  ...  co_await op;

#include <memory>
#include <optional>
#include <string>

#include "engine/content/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    // Loads at once; objects get Awake/OnEnable inside the call. Single first unloads every loaded scene
    // (persistent objects stay). Null with a logged error when the scene does not exist, and then
    // nothing is unloaded.
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over the next frames (progress up to 0.9), then waits for allowSceneActivation before the
    // objects go live. Operations run one after the other in request order. Null (logged) when missing.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects on a coming frame. Null (logged) for a scene that is not loaded, or
    // for the last loaded scene.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    // Loaded or loading scenes by name; null when none.
    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static Scene* GetSceneAt(int index);
    static int SceneCount();
    static int SceneCountInBuildSettings();
    // "scenes/<name>.json" of the build list's entry, or empty when out of range.
    static std::string GetScenePathByBuildIndex(int buildIndex);
    // True when a document for the scene exists.
    static bool Exists(const std::string& name);

    static inline Event<Scene&, LoadSceneMode> sceneLoaded;
    static inline Event<Scene&> sceneUnloaded;
    static inline Event<Scene*, Scene*> activeSceneChanged;
};

}  // namespace engine
