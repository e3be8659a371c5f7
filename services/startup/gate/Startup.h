#pragma once
// The start scene's components: set-up, the wait for the remote values, and the gate to the main scene.

#include <functional>
#include <string>

#include "engine/async/Coroutine.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class GameDebug {
public:
    // The debug settings' isEnabled flag.
    static bool IsDebugMode();
};

class Main : public engine::Component {
public:
    bool onlyWarningsAndErrorLogOnAppStore = true;
    int targetFPS = 60;
    engine::ThreadPriority backgroundLoadingPriority = engine::ThreadPriority::High;
    void Awake() override;
};

class GameInit : public engine::Component {
public:
    void Awake() override;

private:
    void OnPromotionReady(bool ready);
};

class RemoteConfigHelper : public engine::Component {
public:
    float RemoteTimeOut = 8.f;
    static inline engine::Ref<RemoteConfigHelper> Instance;
    static inline engine::Event<bool> OnRemoteReady;

    static bool IsRemoteReady() { return isRemoteReady; }
    static void DebugLog(const std::string& text);

    void Awake() override;
    void OnRemoteConfigReady(bool isReady);

    // Typed remote values with their fallbacks.
    static int GetInt(const std::string& key, int def);
    static bool GetBool(const std::string& key, bool def);
    static float GetFloat(const std::string& key, float def);
    static std::string GetString(const std::string& key, const std::string& def);
    static std::string QuorAnalytics_GetStringValue(const std::string& key);

    // Tests: a fresh run.
    static void ResetForTests();

private:
    engine::Coroutine TimeOutRemoteConfig();
    static inline bool isRemoteReady = false;
};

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

private:
    engine::Coroutine InitSome(std::function<void()> action);
    bool m_remoteReady = false;
    bool m_askAdsTrackingReady = true;
    // The gate opens once, however often both flags come up.
    bool m_started = false;
    std::string listing_;
};

class RemoteConfigHelperTest : public engine::Component {
public:
    std::string _intKey = "_intKey";
    std::string _stringKey = "_stringKey";
    std::string _boolKey = "_boolKey";
    std::string _floatKey = "_floatKey";
    void Test() {}
};
