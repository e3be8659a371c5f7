/*
 * Applies the start-up settings in a single Awake: publisher SDK, log level, object lifetime,
 * frame rate, loading priority and random seed.
 */
#include "services/startup/gate/Main.h"

#include <cctype>
#include <climits>
#include <cmath>
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "platform/sdk/PublisherSdk.h"

void Main::Awake() {
    engine::PublisherSdk::Instance().Initialize();
    if (onlyWarningsAndErrorLogOnAppStore && engine::Application::IsStoreInstall())
        engine::Log::SetWarningsAndErrorsOnly(true);
    // A Main under a parent is left to share that parent's lifetime.
    if (!GetTransform()->GetParent()) engine::DontDestroyOnLoad(GetGameObject());
    engine::Application::SetTargetFrameRate(targetFPS);
    engine::Application::SetBackgroundLoadingPriority(backgroundLoadingPriority);
    // Seeds from the milliseconds since start, so 2.5 seconds gives 2500 and runs differ with
    // their start-up time.
    engine::Random::InitState(
        static_cast<uint32_t>(static_cast<int>(engine::Time::RealtimeSinceStartup() * 1000.0)));
}

ENGINE_TYPE(Main, "Main", engine::Component) {
    t.Field("onlyWarningsAndErrorLogOnAppStore", &Main::onlyWarningsAndErrorLogOnAppStore);
    t.Field("targetFPS", &Main::targetFPS);
}
