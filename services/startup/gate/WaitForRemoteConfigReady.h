#pragma once
// Holds the start scene until the remote values are ready.

#include <functional>
#include <string>
#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"

namespace engine {
class Scene;
}

class WaitForRemoteConfigReady : public engine::Component {
public:
    std::string mainScene = "main";
    engine::Ref<engine::Component> m_askAdsTracking;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnRemoteReady(bool ready);
    void AskTracing();
    void CheckSceneLoad();
    bool HasStarted() const { return m_started; }
    // Developer routine: lists the steps of every step scene in the build (nothing starts it).
    engine::Coroutine Test_ShowSteps();
    const std::string& LastStepsListing() const { return listing_; }
    // "Type,Type," for the steps of a loaded step scene; the step sequencer's module installs it.
    static inline std::function<std::string(engine::Scene*)> StepNamesOf;

private:
    engine::Coroutine InitSome(std::function<void()> action);
    bool m_remoteReady = false;
    bool m_askAdsTrackingReady = true;
    // The gate opens once, however often both flags come up.
    bool m_started = false;
    std::string listing_;
};
