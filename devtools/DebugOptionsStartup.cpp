// The game's debug options join the debug panel once per world, when its first scene has loaded.

#include "devtools/DebugOptions.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"

namespace {

const bool registered = [] {
    using Loaded = engine::Event<engine::Scene&, engine::LoadSceneMode>::Function;
    engine::SceneManager::sceneLoaded.Add(Loaded([](engine::Scene&, engine::LoadSceneMode) {
        if (!engine::World::Current()) return;
        // Each world has its own panel; ours joins it once.
        if (!engine::DebugPanel::Instance().FindOption("Utilities/ClearSave")) DebugOptions::OnStartup();
    }));
    return true;
}();

}  // namespace
