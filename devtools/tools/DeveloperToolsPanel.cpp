/*
 * Builds the debug panel's developer options and hooks them up at static initialisation, with no
 * explicit call from game code. Each option forwards to a static method that finds or creates the
 * component or camera it needs. The hook waits for a scene load because the panel is fetched while
 * a world is current.
 */
#include "devtools/tools/DeveloperToolsPanel.h"

#include "devtools/tools/GameResCalculate.h"
#include "devtools/tools/MainSceneTest.h"
#include "devtools/tools/ScreenCaptureUtility.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/render/Camera.h"
#include "game/flow/GameManager.h"

engine::DebugOptionContainer DeveloperToolsPanel::Options() {
    engine::DebugOptionContainer c("DeveloperTools");
    c.AddAction(kCategory, "UnusedBundles", [] { UnusedBundles(); });
    c.AddAction(kCategory, "CaptureScreen", [] { CaptureScreen(); });
    c.AddAction(kCategory, "ShelfModel", [] { ShelfModel(); });
    return c;
}

void DeveloperToolsPanel::UnusedBundles() {
    Game::GameManager* gm = Game::GameManager::inst;
    if (!gm) {
        engine::Log::Error("No game controller: the bundle report needs its levels");
        return;
    }
    // The report component must share the game manager's object, since it finds the levels with
    // GetComponent on its own object. A second run reuses the component already added.
    engine::GameObject* go = gm->GetGameObject();
    auto* calc = go->GetComponent<GameResCalculate>();
    if (!calc) calc = go->AddComponent<GameResCalculate>();
    calc->CalculateUnusedAsset();
}

void DeveloperToolsPanel::CaptureScreen() {
    const std::string path = engine::Paths::PersistentDataPath() + "/" + kCaptureFile;
    if (ScreenCaptureUtility::CaptureScreen(engine::Camera::Main(), 1.f, 1.f, path))
        engine::Log::Info("Screen captured to {}", path);
}

void DeveloperToolsPanel::ShelfModel() {
    engine::GameObject* go = engine::GameObject::Create("MainSceneTest");
    go->AddComponent<MainSceneTest>()->CreateShelfModel();
    // Destroys just the helper object; the "Shelf" object it made is separate and stays in the
    // scene.
    engine::Destroy(go);
}

namespace {

// Joins each world's panel once, after its first scene has loaded.
const bool registered = [] {
    using Loaded = engine::Event<engine::Scene&, engine::LoadSceneMode>::Function;
    engine::SceneManager::sceneLoaded.Add(Loaded([](engine::Scene&, engine::LoadSceneMode) {
        if (!engine::World::Current()) return;
        auto& panel = engine::DebugPanel::Instance();
        // The event fires on each scene load, so without this lookup the options would be added
        // again every time.
        if (!panel.FindOption("DeveloperTools/CaptureScreen"))
            panel.AddOptionContainer(DeveloperToolsPanel::Options());
    }));
    return true;
}();

}  // namespace
