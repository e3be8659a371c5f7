/*
 * Carries the app from its start scene to the main scene. Main and GameInit set up the SDK, frame
 * rate, random seed and logging. RemoteConfigHelper subscribes to the SDK's remote fetch and
 * starts a timer; whichever finishes first sets the static ready flag and raises OnRemoteReady.
 * WaitForRemoteConfigReady reacts by applying the remote values, holding on the debug panel in
 * debug mode, and loading the main scene. The typed getters turn the SDK's text into values, and
 * GetInt also saves its last parsed result in PlayerPrefs.
 */
#include "services/startup/gate/Startup.h"

#include <cctype>
#include <climits>
#include <cmath>

#include "engine/content/BuildList.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/DateTime.h"
#include "engine/io/Parse.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "foundation/core/DebugSettings.h"
#include "foundation/text/GLDManager.h"
#include "game/flow/Steps.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/startup/gate/VantorRemoteConfig.h"
#include "services/startup/switches/ABTests.h"

namespace {
const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}
bool DevelopmentLogging() {
    return engine::Application::IsDebugBuild() || engine::Application::IsEditor();
}

// Text of nothing but white space gives an empty string. The casts matter because isspace is
// undefined for negative char values.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// A 32-bit decimal integer: optional sign, digits only, white space around allowed.
std::optional<int> ParseInt32(const std::string& text) {
    std::string s = Trim(text);
    size_t i = 0;
    bool neg = false;
    // Either sign is consumed, but only a minus sets neg. A lone sign leaves no digits and is
    // rejected below.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i == s.size()) return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        v = v * 10 + (s[i] - '0');
        // Checking after each digit keeps v from overflowing on long input. One past INT_MAX is
        // let through so that -2147483648 can be built from its digits; the range check after the
        // sign is applied rejects a positive 2147483648.
        if (v > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (neg) v = -v;
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// Letter case and surrounding white space do not matter, so " TRUE " is true. Digits give nullopt
// and are left to the callers.
std::optional<bool> ParseBool(const std::string& text) {
    std::string s = Trim(text);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}
}  // namespace

bool GameDebug::IsDebugMode() {
    auto* settings = Ostrel::Core::DebugSettings::Instance();
    // Missing settings count as debug mode off.
    return settings && settings->isEnabled;
}

// ---- Main

void Main::Awake() {
    engine::PublisherSdk::Instance().Initialize();
    if (onlyWarningsAndErrorLogOnAppStore && engine::Application::IsStoreInstall())
        engine::Log::SetWarningsAndErrorsOnly(true);
    if (!GetTransform()->GetParent()) engine::DontDestroyOnLoad(GetGameObject());
    engine::Application::SetTargetFrameRate(targetFPS);
    engine::Application::SetBackgroundLoadingPriority(backgroundLoadingPriority);
    // Seeds from milliseconds since start-up, so 2.5 seconds gives 2500 and the sequence varies
    // with launch time.
    engine::Random::InitState(
        static_cast<uint32_t>(static_cast<int>(engine::Time::RealtimeSinceStartup() * 1000.0)));
}

// ---- GameInit

void GameInit::Awake() {
    // The log switch is global. RemoteConfigHelper sets it too, by its own test, so the last call
    // wins.
    engine::Log::SetEnabled(GameDebug::IsDebugMode() || engine::Application::IsEditor());
    engine::PublisherSdk::Instance().OnPromotionReady.Add(this, &GameInit::OnPromotionReady);
}

void GameInit::OnPromotionReady(bool ready) {
    engine::Log::Error(std::string("GameInit QuorPromotion.ReadyEvent ：") + TrueFalse(ready));
    // Stored before the callback runs, so a listener that reads MoreAppsReady sees the new value.
    ABTest3_0_0::MoreAppsReady = ready;
    if (ABTest3_0_0::onMoreAppsReady) ABTest3_0_0::onMoreAppsReady();
}

// ---- RemoteConfigHelper

void RemoteConfigHelper::DebugLog(const std::string& text) {
    if (engine::Application::IsDebugBuild()) engine::Log::Info("RemoteConfigHelper:: " + text);
}

// The static ready flag would otherwise stay true and make OnRemoteConfigReady return at once in
// the next run. Listeners are dropped as well, so a gate has to subscribe after this call.
void RemoteConfigHelper::ResetForTests() {
    isRemoteReady = false;
    Instance = engine::Ref<RemoteConfigHelper>();
    OnRemoteReady.Clear();
}

void RemoteConfigHelper::Awake() {
    DebugLog("Created");
    // A duplicate leaves before it subscribes or starts a timer, so the first helper keeps
    // Instance and its wait goes on undisturbed.
    if (Instance.Get() && Instance.Get() != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(GetGameObject());
    engine::PublisherSdk::Instance().OnRemoteFetchCompleted.Add(this,
                                                                &RemoteConfigHelper::OnRemoteConfigReady);
    // Logging is forced on so the start time is written whatever the current setting, then set to
    // DevelopmentLogging rather than to its earlier state.
    engine::Log::SetEnabled(true);
    engine::Log::Error("ABTEST Remote => Start time:" + engine::DateTime::Now().ToString());
    engine::Log::SetEnabled(DevelopmentLogging());
    StartCoroutine(TimeOutRemoteConfig());
}

// Nothing cancels this timer when the fetch completes. With the default of 8 seconds and a fetch
// at 3, it still calls OnRemoteConfigReady at 8 and is turned away by the ready flag.
engine::Coroutine RemoteConfigHelper::TimeOutRemoteConfig() {
    co_await engine::WaitForSeconds(RemoteTimeOut);
    DebugLog("TimeOutRemoteConfig -> QUOR_ANALYTICS is not implemented");
    OnRemoteConfigReady(false);
}

void RemoteConfigHelper::OnRemoteConfigReady(bool isReady) {
    if (isRemoteReady) return;
    engine::Log::SetEnabled(true);
    engine::Log::Error(std::string("ABTEST Remote => End IsRemoteFetchComplete：") + TrueFalse(isReady) +
                       "  time：" + engine::DateTime::Now().ToString());
    engine::Log::SetEnabled(DevelopmentLogging());
    DebugLog(std::string("OnRemoteConfigReady -> isReady = ") + TrueFalse(isReady));
    // Set before the event goes out, so listeners that ask IsRemoteReady get true and a nested
    // call returns early.
    isRemoteReady = true;
    // Listeners receive true even after a time-out: the event means the wait is over, not that
    // values arrived. isReady goes only to the log.
    if (OnRemoteReady.HasSubscribers()) OnRemoteReady.Invoke(true);
}

std::string RemoteConfigHelper::QuorAnalytics_GetStringValue(const std::string& key) {
    return engine::PublisherSdk::Instance().GetRemoteValue(key, "");
}

// Tries the text as an integer, then as true or false, and saves whichever parses. Unlike the
// other getters, it can answer from an earlier run when no text comes.
int RemoteConfigHelper::GetInt(const std::string& key, int def) {
    const std::string s = QuorAnalytics_GetStringValue(key);
    DebugLog("GetInt -> key = " + key + ", received stringVal = " + s);
    const std::string cacheKey = "abtest" + key;
    if (s.empty()) {
        DebugLog(
            "GetInt -> stringVal IsNullOrEmpty -> can't find firebase value for key, return default value "
            "= " +
            std::to_string(def));
        // A saved value outranks def: with 30 saved earlier and a def of 50, an empty result gives
        // 30.
        return engine::PlayerPrefs::HasKey(cacheKey) ? engine::PlayerPrefs::GetInt(cacheKey, def) : def;
    }
    int value = 0;
    if (auto i = ParseInt32(s)) {
        value = *i;
        DebugLog("GetInt -> return result = " + std::to_string(value));
    } else if (auto b = ParseBool(s)) {
        // Lets a number be set with a word: "true" is returned and saved as 1, "false" as 0.
        value = *b ? 1 : 0;
        DebugLog("GetInt -> [bool.TryParse] return booVal = " + std::to_string(value));
    } else {
        DebugLog("GetInt -> can't parse firebase value, return default value = " + std::to_string(def));
        // Unparsable text such as "abc" goes straight to def; the saved value is neither read nor
        // replaced.
        return def;
    }
    engine::PlayerPrefs::SetInt(cacheKey, value);
    engine::PlayerPrefs::Save();
    return value;
}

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
    if (auto b = ParseBool(s)) {
        DebugLog(std::string("GetBool -> return result = ") + TrueFalse(*b));
        return *b;
    }
    // ParseBool knows only words, so the digits are matched here; "2" falls through to def.
    if (s == "1" || s == "0") {
        DebugLog("GetBool -> Returning remote string value : " + key + " , " + s);
        return s == "1";
    }
    DebugLog(std::string("GetBool -> can't parse firebase value, return default value = ") + TrueFalse(def));
    return def;
}

// Empty and unparsable text both end in def, and no result is saved for later runs.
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

// The text is handed back untrimmed; only an empty result brings def.
std::string RemoteConfigHelper::GetString(const std::string& key, const std::string& def) {
    const std::string s = QuorAnalytics_GetStringValue(key);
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

// ---- WaitForRemoteConfigReady

void WaitForRemoteConfigReady::Awake() {
    m_remoteReady = false;
    // Starts out true, so remote readiness alone is enough to open the gate.
    m_askAdsTrackingReady = true;
    RemoteConfigHelper::OnRemoteReady.Add(this, &WaitForRemoteConfigReady::OnRemoteReady);
}

void WaitForRemoteConfigReady::Start() {
    // Readiness reported before this gate existed (or held by an older helper) still opens it.
    if (RemoteConfigHelper::IsRemoteReady() && !m_remoteReady) OnRemoteReady(true);
}

// The event is static and outlives this component, so a left-over subscription would call into a
// destroyed object.
void WaitForRemoteConfigReady::OnDestroy() {
    RemoteConfigHelper::OnRemoteReady.RemoveAll(this);
}

void WaitForRemoteConfigReady::OnRemoteReady(bool) {
    m_remoteReady = true;
    CheckSceneLoad();
}

void WaitForRemoteConfigReady::AskTracing() {
    m_askAdsTrackingReady = true;
    CheckSceneLoad();
}

void WaitForRemoteConfigReady::CheckSceneLoad() {
    // Reached from both signals, in whichever order they come. The flag set next, before the
    // coroutine begins, keeps a second signal from starting another load during the panel wait.
    if (!m_remoteReady || !m_askAdsTrackingReady || m_started) return;
    m_started = true;
    const std::string scene = mainScene;
    StartCoroutine(InitSome([scene] {
        if (!engine::SceneManager::LoadScene(scene))
            engine::Log::Error("The main scene could not be loaded: " + scene);
    }));
}

// Remote values are applied first, so the switches are set before the level-table sources are
// installed and the scene loads. Outside debug mode no co_await is reached, and the body runs
// straight through to action.
engine::Coroutine WaitForRemoteConfigReady::InitSome(std::function<void()> action) {
    if (VantorRemoteConfig* config = VantorRemoteConfig::Instance()) config->Retain();
    if (GameDebug::IsDebugMode()) {
        engine::DebugPanel::Instance().Initialize();
        engine::DebugPanel::Instance().Show();
        co_await engine::NextFrame();
        // Looked up again after the frame; with no panel the wait is skipped, otherwise start-up
        // holds until it is hidden.
        if (engine::DebugPanel* panel = engine::DebugPanel::Find())
            while (panel->IsVisible())
                co_await engine::NextFrame();
    }
    ABTest_3_2_0::InstallLevelTableSources();
    if (GLDManager* gld = GLDManager::Instance()) gld->Retain();
    action();
}

// Loads each scene whose path contains "steps" in turn, notes its index, name and step types, then
// unloads it. listing_ is replaced only at the end, so LastStepsListing keeps the earlier text
// while this runs.
engine::Coroutine WaitForRemoteConfigReady::Test_ShowSteps() {
    const int count = engine::BuildList::Count();
    engine::Log::Error("Scene Count: " + std::to_string(count));
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string path = engine::BuildList::NameAt(i).value_or("");
        std::string lower = path;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.find("steps") == std::string::npos) continue;
        // Cuts folder and extension: "Levels/Steps_02.unity" becomes "Steps_02", the form used to
        // find and unload the scene.
        std::string name =
            path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
        if (auto dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
        text += std::to_string(i) + "," + name + ",";
        auto load = engine::SceneManager::LoadSceneAsync(path, engine::LoadSceneMode::Additive);
        if (!load) continue;
        co_await load;
        if (engine::Scene* scene = engine::SceneManager::GetSceneByName(name)) {
            for (Game::Steps* steps : engine::FindObjectsOfType<Game::Steps>(true)) {
                // The search is not limited to one scene, so Steps from other scenes are skipped;
                // the first match ends the loop.
                if (steps->GetGameObject()->GetScene() != scene) continue;
                for (auto& step : steps->steps)
                    if (const auto* type = step.Get() ? engine::Reflection::TypeOf(step.Get()) : nullptr)
                        text += type->name + ",";
                break;
            }
        }
        text += "\n";
        if (auto unload = engine::SceneManager::UnloadSceneAsync(name)) co_await unload;
    }
    listing_ = text;
    engine::Log::Error(text);
}

ENGINE_TYPE(Main, "Main", engine::Component) {
    t.Field("onlyWarningsAndErrorLogOnAppStore", &Main::onlyWarningsAndErrorLogOnAppStore);
    t.Field("targetFPS", &Main::targetFPS);
}
ENGINE_TYPE(GameInit, "GameInit", engine::Component) {}
ENGINE_TYPE(RemoteConfigHelper, "RemoteConfigHelper", engine::Component) {
    t.Field("RemoteTimeOut", &RemoteConfigHelper::RemoteTimeOut);
}
// The two methods are registered by name along with the fields.
ENGINE_TYPE(WaitForRemoteConfigReady, "WaitForRemoteConfigReady", engine::Component) {
    t.Field("mainScene", &WaitForRemoteConfigReady::mainScene);
    t.Field("m_askAdsTracking", &WaitForRemoteConfigReady::m_askAdsTracking);
    t.Method("AskTracing", &WaitForRemoteConfigReady::AskTracing);
    t.Method("Test_ShowSteps", &WaitForRemoteConfigReady::Test_ShowSteps);
}
ENGINE_TYPE(RemoteConfigHelperTest, "RemoteConfigHelperTest", engine::Component) {}
