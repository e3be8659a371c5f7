/*
 * Waits for the SDK's remote values and reads them as typed settings. Awake starts two routes to
 * OnRemoteConfigReady, the SDK's fetch event and a timeout; the first to arrive sets isRemoteReady
 * and tells the listeners, the later one is ignored. The getters fetch a value as text and parse
 * it, falling back to the caller's default when it is absent or unreadable. GetInt also remembers
 * its last good value in PlayerPrefs.
 */
#include "services/startup/gate/RemoteConfigHelper.h"

#include <cctype>
#include <climits>
#include <cmath>
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/DateTime.h"
#include "engine/io/Parse.h"
#include "engine/io/PlayerPrefs.h"
#include "platform/sdk/PublisherSdk.h"

namespace {
const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}
bool DevelopmentLogging() {
    return engine::Application::IsDebugBuild() || engine::Application::IsEditor();
}
}  // namespace

void RemoteConfigHelper::DebugLog(const std::string& text) {
    if (engine::Application::IsDebugBuild()) engine::Log::Info("RemoteConfigHelper:: " + text);
}

// Clears the ready flag, the kept instance and the listeners, so the next Awake starts as if for
// the first time.
void RemoteConfigHelper::ResetForTests() {
    isRemoteReady = false;
    Instance = engine::Ref<RemoteConfigHelper>();
    OnRemoteReady.Clear();
}

void RemoteConfigHelper::Awake() {
    DebugLog("Created");
    // A second helper removes itself and returns before subscribing or starting a timer, so the
    // first one stays in charge.
    if (Instance.Get() && Instance.Get() != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(GetGameObject());
    engine::PublisherSdk::Instance().OnRemoteFetchCompleted.Add(this,
                                                                &RemoteConfigHelper::OnRemoteConfigReady);
    // Logging is forced on for this one line, so the start time is written in release builds too,
    // then set by the kind of build.
    engine::Log::SetEnabled(true);
    engine::Log::Info("ABTEST Remote => Start time:" + engine::DateTime::Now().ToString());
    engine::Log::SetEnabled(DevelopmentLogging());
    StartCoroutine(TimeOutRemoteConfig());
}

// Ends the wait when the SDK gives no answer in time, so listeners are not held up forever. It
// also runs after a successful fetch, where OnRemoteConfigReady returns at once.
engine::Coroutine RemoteConfigHelper::TimeOutRemoteConfig() {
    co_await engine::WaitForSeconds(RemoteTimeOut);
    DebugLog("TimeOutRemoteConfig -> QUOR_ANALYTICS is not implemented");
    OnRemoteConfigReady(false);
}

void RemoteConfigHelper::OnRemoteConfigReady(bool isReady) {
    if (isRemoteReady) return;
    engine::Log::SetEnabled(true);
    engine::Log::Info(std::string("ABTEST Remote => End IsRemoteFetchComplete：") + TrueFalse(isReady) +
                      "  time：" + engine::DateTime::Now().ToString());
    engine::Log::SetEnabled(DevelopmentLogging());
    DebugLog(std::string("OnRemoteConfigReady -> isReady = ") + TrueFalse(isReady));
    // Set before the event, so a listener that checks the flag sees it ready, and a repeated call
    // returns at the top.
    isRemoteReady = true;
    // Listeners get true after a timeout as well: it tells them the wait is over. isReady goes
    // only to the log.
    if (OnRemoteReady.HasSubscribers()) OnRemoteReady.Invoke(true);
}

// The getters share this lookup and treat an empty text as no value.
std::string RemoteConfigHelper::QuorAnalytics_GetStringValue(const std::string& key) {
    return engine::PublisherSdk::Instance().GetRemoteValue(key, "");
}

// Accepts a whole number or a boolean, where true becomes 1 and false 0. Text that is neither
// gives def and leaves the remembered value as it was.
int RemoteConfigHelper::GetInt(const std::string& key, int def) {
    const std::string s = QuorAnalytics_GetStringValue(key);
    DebugLog("GetInt -> key = " + key + ", received stringVal = " + s);
    const std::string cacheKey = "abtest" + key;
    if (s.empty()) {
        DebugLog(
            "GetInt -> stringVal IsNullOrEmpty -> can't find firebase value for key, return default value "
            "= " +
            std::to_string(def));
        // The last good value comes before def. If "3" was received once, a later run without an
        // answer still returns 3, even with a def of 0.
        return engine::PlayerPrefs::HasKey(cacheKey) ? engine::PlayerPrefs::GetInt(cacheKey, def) : def;
    }
    int value = 0;
    if (auto i = engine::Parse::Int(s)) {
        value = *i;
        DebugLog("GetInt -> return result = " + std::to_string(value));
    } else if (auto b = engine::Parse::Bool(s)) {
        value = *b ? 1 : 0;
        DebugLog("GetInt -> [bool.TryParse] return booVal = " + std::to_string(value));
    } else {
        DebugLog("GetInt -> can't parse firebase value, return default value = " + std::to_string(def));
        return def;
    }
    // Stored under its own prefix and saved at once, so it is there for a run that gets no remote
    // value.
    engine::PlayerPrefs::SetInt(cacheKey, value);
    engine::PlayerPrefs::Save();
    return value;
}

// Takes whatever the boolean parser accepts, plus "1" and "0"; "2" gives def. Unlike GetInt it
// stores nothing, so a missing value goes straight to def.
bool RemoteConfigHelper::GetBool(const std::string& key, bool def) {
    const std::string s = QuorAnalytics_GetStringValue(key);
    DebugLog("GetBool -> key = " + key + ", received stringVal = " + s);
    if (s.empty()) {
        DebugLog(
            std::string("GetBool -> stringVal IsNullOrEmpty -> can't find firebase value for key, return "
                        "default value = ") +
            TrueFalse(def));
        return def;
    }
    if (auto b = engine::Parse::Bool(s)) {
        DebugLog(std::string("GetBool -> return result = ") + TrueFalse(*b));
        return *b;
    }
    if (s == "1" || s == "0") {
        DebugLog("GetBool -> Returning remote string value : " + key + " , " + s);
        return s == "1";
    }
    DebugLog(std::string("GetBool -> can't parse firebase value, return default value = ") + TrueFalse(def));
    return def;
}

// Missing and unreadable text both return def, and nothing is remembered between runs.
float RemoteConfigHelper::GetFloat(const std::string& key, float def) {
    const std::string s = QuorAnalytics_GetStringValue(key);
    DebugLog("GetFloat -> key = " + key + ", received stringVal = " + s);
    if (s.empty()) {
        DebugLog(
            "GetFloat -> stringVal IsNullOrEmpty -> can't find firebase value for key, return default value "
            "= " +
            std::to_string(def));
        return def;
    }
    // Read the same way on every device, whatever its number format.
    if (auto f = engine::Parse::Float(s)) {
        DebugLog("GetFloat -> return result = " + std::to_string(*f));
        return *f;
    }
    DebugLog("GetFloat -> can't parse firebase value, return default value = " + std::to_string(def));
    return def;
}

std::string RemoteConfigHelper::GetString(const std::string& key, const std::string& def) {
    const std::string s = QuorAnalytics_GetStringValue(key);
    // An empty remote text cannot be told from a missing one, so a setting cannot be blanked
    // remotely: def is returned.
    if (s.empty()) {
        DebugLog(
            "GetString -> stringVal IsNullOrEmpty -> can't find firebase value for key, return default value "
            "= " +
            def);
        return def;
    }
    DebugLog("GetString -> return result = " + s);
    return s;
}

// Exposes the timeout, in seconds, as the one adjustable value.
ENGINE_TYPE(RemoteConfigHelper, "RemoteConfigHelper", engine::Component) {
    t.Field("RemoteTimeOut", &RemoteConfigHelper::RemoteTimeOut);
}
