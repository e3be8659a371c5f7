#pragma once
// The remote values: waits for them (or a time-out) and reports ready once.

#include <string>
#include "engine/async/Coroutine.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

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
