/*
 * Keeps the start scene up until remote readiness arrives, either through the static event joined
 * in Awake or by Start asking the flag. Both routes go to CheckSceneLoad, which launches InitSome
 * once: apply the remote values, wait on the debug panel in debug mode, install the level-table
 * sources, retain GLDManager, then load the main scene. AskTracing is another way into the same
 * check.
 */
#include "services/startup/gate/WaitForRemoteConfigReady.h"

#include <cctype>
#include <climits>
#include <cmath>
#include "engine/content/BuildList.h"
#include "engine/content/Content.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "foundation/text/GLDManager.h"
#include "platform/debugpanel/DebugPanel.h"
#include "services/startup/gate/GameDebug.h"
#include "services/startup/gate/RemoteConfigHelper.h"
#include "services/startup/gate/VantorRemoteConfig.h"
#include "services/startup/switches/ABTest_3_2_0.h"

void WaitForRemoteConfigReady::Awake() {
    m_remoteReady = false;
    m_askAdsTrackingReady = true;
    RemoteConfigHelper::OnRemoteReady.Add(this, &WaitForRemoteConfigReady::OnRemoteReady);
}

void WaitForRemoteConfigReady::Start() {
    // Readiness reported before this gate existed (or held by an older helper) still opens it.
    if (RemoteConfigHelper::IsRemoteReady() && !m_remoteReady) OnRemoteReady(true);
}

// Needed because the event is static and would keep calling a component that is gone.
void WaitForRemoteConfigReady::OnDestroy() {
    RemoteConfigHelper::OnRemoteReady.RemoveAll(this);
}

// The argument is ignored, so the gate opens after a time-out as well as after a fetch.
void WaitForRemoteConfigReady::OnRemoteReady(bool) {
    m_remoteReady = true;
    CheckSceneLoad();
}

void WaitForRemoteConfigReady::AskTracing() {
    m_askAdsTrackingReady = true;
    CheckSceneLoad();
}

void WaitForRemoteConfigReady::CheckSceneLoad() {
    if (!m_remoteReady || !m_askAdsTrackingReady || m_started) return;
    // Set before the coroutine starts, since InitSome may wait many frames on the panel and a
    // second call must not start another load.
    m_started = true;
    const std::string scene = mainScene;
    StartCoroutine(InitSome([scene] {
        if (!engine::SceneManager::LoadScene(scene))
            engine::Log::Error("The main scene could not be loaded: " + scene);
    }));
}

// Retain comes first so the ABTest_3_2_0 switches hold their remote values before the level-table
// sources are installed.
engine::Coroutine WaitForRemoteConfigReady::InitSome(std::function<void()> action) {
    if (VantorRemoteConfig* config = VantorRemoteConfig::Instance()) config->Retain();
    if (GameDebug::IsDebugMode()) {
        engine::DebugPanel::Instance().Initialize();
        engine::DebugPanel::Instance().Show();
        co_await engine::NextFrame();
        if (engine::DebugPanel* panel = engine::DebugPanel::Find())
            while (panel->IsVisible())
                co_await engine::NextFrame();
    }
    ABTest_3_2_0::InstallLevelTableSources();
    if (GLDManager* gld = GLDManager::Instance()) gld->Retain();
    action();
}

engine::Coroutine WaitForRemoteConfigReady::Test_ShowSteps() {
    const int count = engine::BuildList::Count();
    engine::Log::Error("Scene Count: " + std::to_string(count));
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string path = engine::BuildList::NameAt(i).value_or("");
        if (engine::ToLowerAscii(path).find("steps") == std::string::npos) continue;
        // Gives the bare scene name, so "A/MySteps.unity" becomes "MySteps"; the lookup and unload
        // below use that form.
        std::string name =
            path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
        if (auto dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
        text += std::to_string(i) + "," + name + ",";
        // Additive, so the scene that owns this coroutine stays loaded.
        auto load = engine::SceneManager::LoadSceneAsync(path, engine::LoadSceneMode::Additive);
        if (!load) continue;
        co_await load;
        // Step names come through the StepNamesOf hook; with none installed the row has just index
        // and name.
        if (engine::Scene* scene = engine::SceneManager::GetSceneByName(name))
            if (StepNamesOf) text += StepNamesOf(scene);
        text += "\n";
        if (auto unload = engine::SceneManager::UnloadSceneAsync(name)) co_await unload;
    }
    listing_ = text;
    engine::Log::Error(text);
}

ENGINE_TYPE(WaitForRemoteConfigReady, "WaitForRemoteConfigReady", engine::Component) {
    t.Field("mainScene", &WaitForRemoteConfigReady::mainScene);
    t.Field("m_askAdsTracking", &WaitForRemoteConfigReady::m_askAdsTracking);
    t.Method("AskTracing", &WaitForRemoteConfigReady::AskTracing);
    t.Method("Test_ShowSteps", &WaitForRemoteConfigReady::Test_ShowSteps);
}
