/*
 * Plays the part of a publisher SDK on the local machine: remote values come from a JSON file,
 * analytics go to a file as JSON lines, and adverts, banners and dialogs are drawn with ImGui or
 * run on timers. Update drives it by ageing the current advert and the queue filled by After, then
 * running what is due, so many callbacks arrive on a later frame. One advert and one dialog can be
 * open at a time. Initialize has to come before adverts and banners, and listeners must be
 * attached before it to hear OnInitialized.
 */
#include "platform/sdk/PublisherSdk.h"
#include "engine/io/JsonRead.h"

#include <imgui.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "platform/common/ImGuiLayer.h"
#include "platform/common/PlatformLog.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Owns the world's SDK and advances it once a frame.
class SdkSystem : public WorldSystem {
public:
    void OnUpdate() override {
        if (sdk) sdk->Update(Time::UnscaledDeltaTime());
    }
    std::unique_ptr<PublisherSdk> sdk;
};

// The SDK belongs to the world that is current when it is made. Without a world the static
// fallback is used; SdkSystem doesn't reach it, so its timers move only when Update is called
// directly.
std::unique_ptr<PublisherSdk>& InstanceSlot() {
    if (World* w = World::Current()) return w->GetSystem<SdkSystem>()->sdk;
    static std::unique_ptr<PublisherSdk> fallback;
    return fallback;
}

// A clock passed in by the caller wins. Otherwise, with a world present, analytics times follow
// the engine's Time, read afresh at each call; with neither, NowMillis uses the system clock.
SdkSettings WithWorldClock(SdkSettings s) {
    if (!s.utcNowMillis && World::Current()) {
        s.utcNowMillis = [] { return static_cast<int64_t>(Time::UtcNowSeconds() * 1000.0); };
    }
    return s;
}

// Strings lose their JSON quotes and bools are lower case, unlike in AnalyticsParams::ValueText.
// Other values keep their JSON text, so 2.50 in the file becomes "2.5".
std::string RemoteText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return v.dump();
}

Json ParamsJson(const AnalyticsParams* params) {
    // No parameters at all gives JSON null, while an empty set gives {}, so the two stay distinct
    // in the file.
    if (!params) return nullptr;
    Json o = Json::object();
    for (const auto& entry : *params) {
        const auto& key = entry.first;  // named, not a structured binding: lambdas may capture it
        std::visit(
            [&](auto&& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::nullptr_t>) {
                    o[key] = nullptr;
                } else {
                    o[key] = v;
                }
            },
            entry.second);
    }
    return o;
}

std::string ReadableParams(const AnalyticsParams* params) {
    if (!params) return "null";
    if (params->Empty()) return "empty";
    std::string s;
    for (auto& [key, value] : *params)
        s += key + " = " + AnalyticsParams::ValueText(value) + " ";
    return s;
}

// Whole seconds go through gmtime_r and the remainder becomes the fraction: 86400123 splits into
// 86400 and 123 and gives 1970-01-02T00:00:00.123Z.
std::string IsoUtc(int64_t millis) {
    const std::time_t secs = static_cast<std::time_t>(millis / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis % 1000));
    return buf;
}

}  // namespace

// Lays the settings found in the text over the current ones. Keys are checked one by one: a bad
// value or an unknown key is reported and changes nothing, while the rest still apply. With
// problems null the messages are dropped.
void SdkSettings::Apply(const std::string& jsonText, std::vector<std::string>* problems) {
    auto report = [&](std::string p) {
        if (problems) problems->push_back(std::move(p));
    };
    const nlohmann::json doc = engine::JsonRead::ParseLimited(jsonText).value_or(nlohmann::json());
    if (!doc.is_object()) {
        report("not a JSON object");
        return;
    }
    auto flag = [&](const nlohmann::json& v, const std::string& key, bool& out) {
        if (v.is_boolean()) {
            out = v.get<bool>();
        } else {
            report(key + ": expected true or false");
        }
    };
    auto delay = [&](const nlohmann::json& v, const std::string& key, SdkDelay& out) {
        // The types are checked first because value() throws when a present key has the wrong
        // type. A missing part counts as 0, so {"frames": 3} gives 3 frames and 0 seconds.
        const bool typed = v.is_object() && (!v.contains("frames") || v["frames"].is_number_integer()) &&
                           (!v.contains("seconds") || v["seconds"].is_number());
        if (!typed || v.value("frames", 0) < 0 || v.value("seconds", 0.0) < 0.0) {
            report(key + ": expected {\"frames\": n, \"seconds\": s} with values of 0 or more");
            return;
        }
        out = {v.value("frames", 0), static_cast<float>(v.value("seconds", 0.0))};
    };
    for (auto& [key, v] : doc.items()) {
        if (key == "remoteFetchDelay")
            delay(v, key, remoteFetchDelay);
        else if (key == "remoteFetchFails")
            flag(v, key, remoteFetchFails);
        else if (key == "remoteFetchNeverCompletes")
            flag(v, key, remoteFetchNeverCompletes);
        else if (key == "interstitialReady")
            flag(v, key, interstitialReady);
        else if (key == "rewardedReady")
            flag(v, key, rewardedReady);
        else if (key == "advertLength")
            delay(v, key, advertLength);
        else if (key == "interactive")
            flag(v, key, interactive);
        else if (key == "bannerLoads")
            flag(v, key, bannerLoads);
        else if (key == "bannerDelay")
            delay(v, key, bannerDelay);
        else if (key == "promotionReady")
            flag(v, key, promotionReady);
        else if (key == "promotionDelay")
            delay(v, key, promotionDelay);
        else if (key == "shouldAskForTracking")
            flag(v, key, shouldAskForTracking);
        else if (key == "trackingGranted")
            flag(v, key, trackingGranted);
        else if (key == "privacySettingsAvailable")
            flag(v, key, privacySettingsAvailable);
        else if (key == "online")
            flag(v, key, online);
        else if (key == "bannerHeight") {
            // The range is tested in 64 bits before narrowing, so 3000000000 is refused and not
            // wrapped into an int.
            if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 1000) {
                bannerHeight = v.get<int>();
            } else {
                report(key + ": expected a whole number of pixels, 0 to 1000");
            }
        } else if (key == "interstitialPacingSeconds") {
            if (v.is_number() && v.get<double>() >= 0.0) {
                interstitialPacingSeconds = v.get<float>();
            } else {
                report(key + ": expected a number of seconds, 0 or more");
            }
        } else if (key == "rewardedOutcome") {
            const std::string o = v.is_string() ? v.get<std::string>() : "";
            if (o == "watched")
                rewardedOutcome = RewardedOutcome::Watched;
            else if (o == "closedEarly")
                rewardedOutcome = RewardedOutcome::ClosedEarly;
            else if (o == "failed")
                rewardedOutcome = RewardedOutcome::Failed;
            else
                report(key + ": expected \"watched\", \"closedEarly\" or \"failed\"");
        } else if (key == "placementReady") {
            if (!v.is_object()) {
                report(key + ": expected an object of placement names and true or false");
                continue;
            }
            for (auto& [placement, ready] : v.items()) {
                if (ready.is_boolean()) {
                    placementReady[placement] = ready.get<bool>();
                } else {
                    report(key + "." + placement + ": expected true or false");
                }
            }
        } else {
            report(key + ": unknown setting");
        }
    }
}

const char* BannerStatusName(BannerStatus s) {
    switch (s) {
        case BannerStatus::Loaded:
            return "loaded";
        case BannerStatus::Failed:
            return "failed";
        case BannerStatus::Shown:
            return "shown";
        case BannerStatus::Hidden:
            return "hidden";
    }
    return "unknown";
}

PublisherSdk& PublisherSdk::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) {
        SdkSettings s;
        // These defaults come before Apply, so the settings file can override both. Turning
        // interactive off in the file doesn't undo the desktop pacing, which has its own key.
        s.interactive = ImGuiLayer::IsActive();
        if (s.interactive) s.interstitialPacingSeconds = PublisherSdk::kDesktopInterstitialPacing;
        const std::string path = Paths::Combine(Paths::PersistentDataPath(), kSettingsFile);
        if (File::Exists(path)) {
            std::vector<std::string> problems;
            s.Apply(File::ReadAllText(path).value_or(""), &problems);
            for (auto& p : problems)
                platform_detail::LogError("Sdk: " + path + ": " + p);
        }
        ResetInstance(std::move(s));
    }
    return *slot;
}

PublisherSdk& PublisherSdk::ResetInstance(SdkSettings settings) {
    auto& slot = InstanceSlot();
    // The old SDK goes before the new one is built, so its drawer is removed first. References
    // from an earlier Instance call dangle after this, and actions still queued in the old SDK
    // don't run.
    slot.reset();
    slot = std::make_unique<PublisherSdk>(WithWorldClock(std::move(settings)));
    PublisherSdk* self = slot.get();
    // The drawer holds a raw pointer. It stays good because the object lives on the heap and its
    // destructor removes the drawer.
    self->drawerToken_ = ImGuiLayer::AddDrawer([self] { self->DrawImGui(); });
    return *self;
}

PublisherSdk::PublisherSdk(SdkSettings settings) : settings_(std::move(settings)) {
    analyticsPath_ = settings_.analyticsPath.empty()
                         ? Paths::Combine(Paths::PersistentDataPath(), kAnalyticsFile)
                         : settings_.analyticsPath;
}

PublisherSdk::~PublisherSdk() {
    if (drawerToken_) ImGuiLayer::RemoveDrawer(drawerToken_);
}

// Queues the start-up events, then raises OnInitialized before returning. Actions that fall due
// together run in the order they are queued here.
void PublisherSdk::Initialize() {
    if (initialized_) {
        platform_detail::LogInfo("Sdk: already initialised");
        return;
    }
    initialized_ = true;
    // Time counted before set-up is thrown away, so the first interstitial also waits for the full
    // pacing.
    sinceInterstitial_ = 0.f;
    platform_detail::LogInfo("Sdk: initialised");
    // With remoteFetchNeverCompletes nothing is queued, so no completion event comes from here, as
    // with a fetch that hangs.
    if (!settings_.remoteFetchNeverCompletes) After(settings_.remoteFetchDelay, [this] { CompleteFetch(); });
    After(settings_.promotionDelay, [this] {
        promotionReady_ = settings_.promotionReady;
        OnPromotionReady.Invoke(promotionReady_);
    });
    // Update counts a frame before it compares, so a delay of 1 is met by the next Update.
    After({1, 0.f}, [this] { OnShouldAskForTracking.Invoke(settings_.shouldAskForTracking); });
    OnInitialized.Invoke();
}

void PublisherSdk::After(SdkDelay delay, std::function<void()> action) {
    pending_.push_back({delay, 0, 0.f, std::move(action)});
}

void PublisherSdk::Update(float unscaledSeconds) {
    // Written as a negation so that NaN is caught as well as negative time; either would spoil the
    // running totals.
    if (!(unscaledSeconds >= 0.f)) unscaledSeconds = 0.f;
    // The pacing clock stands still while an advert is up, so watching doesn't count towards the
    // gap between interstitials.
    if (!advert_) sinceInterstitial_ += unscaledSeconds;
    if (advert_) {
        advert_->frames += 1;
        advert_->seconds += unscaledSeconds;
        // In interactive mode the advert stays up until CloseAdvert; otherwise it ends here by
        // itself as the settings say.
        if (!settings_.interactive) {
            const SdkDelay full = settings_.advertLength;
            if (advert_->kind == AdvertKind::Rewarded &&
                settings_.rewardedOutcome == RewardedOutcome::Failed) {
                FinishAdvert(false);
            } else if (advert_->kind == AdvertKind::Rewarded &&
                       settings_.rewardedOutcome == RewardedOutcome::ClosedEarly) {
                // Closing early happens at half length, with frames rounded down: {5, 3.0} is
                // reached at 2 frames and 1.5 seconds.
                if (AdvertDue({full.frames / 2, full.seconds * 0.5f})) FinishAdvert(false);
            } else if (AdvertDue(full)) {
                FinishAdvert(true);
            }
        }
    }
    // Actions added while running wait for the next update.
    std::vector<std::function<void()>> due;
    // An advert that ended above has already run its callbacks, so an action they queued is
    // counted in this pass and can run in this same Update if it has no delay.
    for (auto& p : pending_) {
        p.frames += 1;
        p.seconds += unscaledSeconds;
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->frames >= it->delay.frames && it->seconds >= it->delay.seconds) {
            // Due actions are taken out before the first one runs, since an action may call After
            // and grow pending_, which would invalidate the iterators.
            due.push_back(std::move(it->action));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& a : due) {
        if (a) a();
    }
}

// ---- remote values

void PublisherSdk::CompleteFetch() {
    // Old values go first, so a failed fetch leaves none behind and GetRemoteValue returns its
    // defaults.
    remote_.clear();
    bool ok = true;
    if (settings_.remoteFetchFails) {
        ok = false;
        platform_detail::LogWarning("Sdk: remote fetch failed");
    } else {
        const std::string path = settings_.remoteConfigPath.empty()
                                     ? Paths::Combine(Paths::PersistentDataPath(), kRemoteConfigFile)
                                     : settings_.remoteConfigPath;
        // A missing file counts as success with no values; one that can't be read or isn't a JSON
        // object counts as failure.
        if (!File::Exists(path)) {
            platform_detail::LogInfo("Sdk: no " + path + "; remote fetch completed with no values");
        } else {
            const auto text = File::ReadAllText(path);
            const nlohmann::json doc =
                text ? engine::JsonRead::ParseLimited(*text).value_or(nlohmann::json()) : nlohmann::json();
            if (!doc.is_object()) {
                ok = false;
                platform_detail::LogError("Sdk: " + path +
                                          " is not a JSON object of remote values; fetch failed");
            } else {
                for (auto& [key, value] : doc.items()) {
                    // A null is left out, so asking for that key gives the caller's default.
                    if (!value.is_null()) remote_[key] = RemoteText(value);
                }
                platform_detail::LogInfo("Sdk: remote fetch completed with " +
                                         std::to_string(remote_.size()) + " values");
            }
        }
    }
    fetchComplete_ = true;
    OnRemoteFetchCompleted.Invoke(ok);
}

std::string PublisherSdk::GetRemoteValue(std::string_view key, std::string_view def) const {
    const auto it = remote_.find(key);
    return it == remote_.end() ? std::string(def) : it->second;
}

// ---- adverts

bool PublisherSdk::PlacementReady(std::string_view placement, bool general) const {
    // An entry for the placement overrides the general setting in both directions: with
    // interstitialReady false and {"menu": true}, "menu" is ready and names without an entry are
    // not.
    const auto it = settings_.placementReady.find(std::string(placement));
    return it == settings_.placementReady.end() ? general : it->second;
}

// Needs set-up, no advert on screen and the pacing time since set-up or since the last
// interstitial closed. Rewarded videos have no such pacing test.
bool PublisherSdk::IsInterstitialReady(std::string_view placement) const {
    return initialized_ && !advert_ && sinceInterstitial_ >= settings_.interstitialPacingSeconds &&
           PlacementReady(placement, settings_.interstitialReady);
}

bool PublisherSdk::IsRewardedVideoReady(std::string_view placement) const {
    return initialized_ && !advert_ && PlacementReady(placement, settings_.rewardedReady);
}

// onContinue is called on both paths and may be empty. When no advert is ready it is queued for a
// later Update and not run inside this call; otherwise it waits in advertContinue_ for
// FinishAdvert.
bool PublisherSdk::ShowInterstitial(std::string_view placement, std::function<void()> onContinue) {
    if (!IsInterstitialReady(placement)) {
        platform_detail::LogInfo("Sdk: no interstitial for \"" + std::string(placement) + "\"");
        After({}, std::move(onContinue));
        return false;
    }
    advertContinue_ = std::move(onContinue);
    StartAdvert(AdvertKind::Interstitial, placement);
    return true;
}

bool PublisherSdk::ShowRewardedVideo(std::string_view placement, std::function<void(bool)> onComplete) {
    if (!IsRewardedVideoReady(placement)) {
        platform_detail::LogInfo("Sdk: no rewarded video for \"" + std::string(placement) + "\"");
        // Wrapped because queued actions take no argument. The empty test belongs inside, as
        // Update sees only the wrapper.
        After({}, [cb = std::move(onComplete)] {
            if (cb) cb(false);
        });
        return false;
    }
    advertReward_ = std::move(onComplete);
    StartAdvert(AdvertKind::Rewarded, placement);
    return true;
}

// The caller must have checked readiness, since a showing advert would be overwritten. advert_ is
// set before the music event, so listeners already see the advert as running.
void PublisherSdk::StartAdvert(AdvertKind kind, std::string_view placement) {
    advert_ = ShowingAdvert{kind, std::string(placement), 0, 0.f};
    platform_detail::LogInfo(std::string("Sdk: ") +
                             (kind == AdvertKind::Rewarded ? "rewarded video" : "interstitial") + " \"" +
                             std::string(placement) + "\" started");
    OnPauseMusic.Invoke(true);
}

bool PublisherSdk::AdvertDue(const SdkDelay& d) const {
    return advert_ && advert_->frames >= d.frames && advert_->seconds >= d.seconds;
}

// Closing before the full length is allowed but doesn't count as watched to the end, so a rewarded
// video then gives no reward.
bool PublisherSdk::CloseAdvert() {
    if (!advert_) return false;
    FinishAdvert(AdvertDue(settings_.advertLength));
    return true;
}

// advert_ must hold a value, since it is read without a test. The advert and both callbacks are
// taken out before the events and callbacks run, so one of those may start the next advert without
// this call wiping it.
void PublisherSdk::FinishAdvert(bool watchedToEnd) {
    const ShowingAdvert ad = *advert_;
    advert_.reset();
    if (ad.kind == AdvertKind::Interstitial) sinceInterstitial_ = 0.f;
    auto onContinue = std::move(advertContinue_);
    auto onReward = std::move(advertReward_);
    // A moved-from std::function has no guaranteed state, so both are emptied by hand.
    advertContinue_ = nullptr;
    advertReward_ = nullptr;
    const bool reward = ad.kind == AdvertKind::Rewarded && watchedToEnd;
    platform_detail::LogInfo(std::string("Sdk: ") +
                             (ad.kind == AdvertKind::Rewarded ? "rewarded video" : "interstitial") + " \"" +
                             ad.placement + "\" closed" +
                             (ad.kind == AdvertKind::Rewarded ? (reward ? ", reward" : ", no reward") : ""));
    // Music comes back before the callback, so if the callback starts another advert, its pause
    // comes last and holds.
    OnPauseMusic.Invoke(false);
    if (ad.kind == AdvertKind::Interstitial) {
        if (onContinue) onContinue();
    } else if (onReward) {
        onReward(reward);
    }
}

// ---- banners

void PublisherSdk::ShowBanners() {
    if (!initialized_) {
        platform_detail::LogWarning("Sdk: banners asked for before set-up");
        return;
    }
    if (bannerRequested_ || bannerShown_) return;
    bannerRequested_ = true;
    After(settings_.bannerDelay, [this] {
        if (!bannerRequested_) return;  // hidden in the meantime
        // Cleared on failure as well, so ShowBanners can be called again to retry.
        bannerRequested_ = false;
        if (!settings_.bannerLoads) {
            platform_detail::LogInfo("Sdk: banner failed to load");
            OnBannerStatusChanged.Invoke(BannerStatus::Failed, 0);
            return;
        }
        OnBannerStatusChanged.Invoke(BannerStatus::Loaded, settings_.bannerHeight);
        bannerShown_ = true;
        platform_detail::LogInfo("Sdk: banner shown, " + std::to_string(settings_.bannerHeight) + " px");
        OnBannerStatusChanged.Invoke(BannerStatus::Shown, settings_.bannerHeight);
    });
}

void PublisherSdk::HideBanners() {
    const bool was = bannerShown_ || bannerRequested_;
    // Clearing this also cancels a load still waiting, because the queued action tests it and
    // stops.
    bannerRequested_ = false;
    bannerShown_ = false;
    // Hidden is also announced for a banner that was only requested, but not when there was
    // nothing to hide.
    if (was) OnBannerStatusChanged.Invoke(BannerStatus::Hidden, 0);
}

// ---- analytics

int64_t PublisherSdk::NowMillis() const {
    if (settings_.utcNowMillis) return settings_.utcNowMillis();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A missionId selects the shape: with one the line carries missionId and missionType, without one
// it carries name. The event enters the history before the file is touched, so a failed write
// still leaves it there.
void PublisherSdk::WriteAnalytics(std::string_view type, std::string_view name, const AnalyticsParams* params,
                                  std::optional<int> missionId, std::string_view missionType) {
    Json line{{"utc", IsoUtc(NowMillis())}, {"type", type}};
    if (missionId) {
        line["missionId"] = *missionId;
        // The missionType argument wins, then a string parameter of that name, then empty text.
        const AnalyticsValue* t = params ? params->Get("missionType") : nullptr;
        if (!missionType.empty()) {
            line["missionType"] = missionType;
        } else {
            line["missionType"] =
                (t && std::holds_alternative<std::string>(*t)) ? std::get<std::string>(*t) : "";
        }
    } else {
        line["name"] = name;
    }
    line["params"] = ParamsJson(params);
    // An indent of -1 keeps the object on one line. Bytes that aren't valid UTF-8 are replaced,
    // since the default handler would throw.
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    analyticsHistory_.push_back({std::string(type), std::string(name), missionId,
                                 missionId ? line["missionType"].get<std::string>() : std::string(),
                                 params ? std::optional<AnalyticsParams>(*params) : std::nullopt});
    while (analyticsHistory_.size() > kAnalyticsHistoryLimit)
        analyticsHistory_.pop_front();

    platform_detail::LogInfo("Analytics: " + std::string(type) + " " +
                             (missionId ? std::to_string(*missionId) : std::string(name)) +
                             " with params: " + ReadableParams(params));
    const auto slash = analyticsPath_.find_last_of('/');
    if (slash != std::string::npos) File::CreateDirectory(analyticsPath_.substr(0, slash));
    std::error_code ec;
    const auto size = std::filesystem::file_size(analyticsPath_, ec);
    // ec is set when the file doesn't exist yet, and the test is skipped. With a limit of 1000 and
    // 950 bytes present, a 60-byte line first moves the file to ".1", replacing an older one,
    // while a 50-byte line still fits.
    if (!ec && size + text.size() > settings_.analyticsMaxBytes) {
        std::filesystem::rename(analyticsPath_, analyticsPath_ + ".1", ec);
        if (ec)
            platform_detail::LogWarning("Sdk: could not move " + analyticsPath_ + " aside: " + ec.message());
    }
    std::ofstream out(analyticsPath_, std::ios::app | std::ios::binary);
    out << text;
    // Flushing before the test brings write errors out here; a failed open is caught by the same
    // test.
    out.flush();
    if (!out) {
        platform_detail::LogError("Sdk: could not append to " + analyticsPath_);
        return;
    }
    ++analyticsLines_;
}

void PublisherSdk::SendCustomEvent(std::string_view name, const AnalyticsParams* params) {
    if (name.empty()) {
        platform_detail::LogError("Sdk: analytics event without a name dropped");
        return;
    }
    WriteAnalytics("event", name, params, std::nullopt);
}

// The id is passed as a present optional, so even 0 selects the mission shape.
void PublisherSdk::ReportMissionStarted(int id, const AnalyticsParams& p, std::string_view type) {
    WriteAnalytics("missionStarted", "", &p, id, type);
}
void PublisherSdk::ReportMissionCompleted(int id, const AnalyticsParams& p, std::string_view type) {
    WriteAnalytics("missionCompleted", "", &p, id, type);
}
void PublisherSdk::ReportMissionFailed(int id, const AnalyticsParams& p, std::string_view type) {
    WriteAnalytics("missionFailed", "", &p, id, type);
}

// ---- dialogs

void PublisherSdk::OpenDialog(SdkDialog d) {
    // Dialogs aren't stacked: the later one is dropped and its onAnswer gets -1 on a later Update,
    // the same answer as a dismissal, so its caller isn't left waiting.
    if (dialog_) {
        platform_detail::LogInfo("Sdk: \"" + d.kind + "\" ignored, \"" + dialog_->kind + "\" is open");
        if (d.onAnswer) After({}, [cb = std::move(d.onAnswer)] { cb(-1); });
        return;
    }
    dialog_ = std::move(d);
}

bool PublisherSdk::AnswerDialog(int button) {
    // Valid answers run from -1, for dismissed, to the last button index: two buttons accept -1, 0
    // and 1.
    if (!dialog_ || button < -1 || button >= static_cast<int>(dialog_->buttons.size())) return false;
    // Moved out and cleared first, so onAnswer may open the next dialog.
    SdkDialog d = std::move(*dialog_);
    dialog_.reset();
    if (d.onAnswer) d.onAnswer(button);
    return true;
}

void PublisherSdk::ShowRateUs() {
    ++rateUsCount_;
    platform_detail::LogInfo("Sdk: rate-us dialog");
    if (settings_.interactive) {
        OpenDialog({"rateUs",
                    "Enjoying the studio?",
                    "Tell others what you think with a rating in the store.",
                    {"Rate now", "Not now"},
                    {}});
    }
}

bool PublisherSdk::ShowPromotion(std::string_view stand) {
    if (!promotionReady_) {
        platform_detail::LogInfo("Sdk: promotion \"" + std::string(stand) + "\" not ready");
        return false;
    }
    ++promotionShown_;
    platform_detail::LogInfo("Sdk: promotion \"" + std::string(stand) + "\" shown");
    if (settings_.interactive) OpenDialog({"promotion", "More games", "Our other games.", {"Close"}, {}});
    return true;
}

void PublisherSdk::RequestTrackingAuthorization(std::function<void(bool)> onResult) {
    platform_detail::LogInfo("Sdk: tracking authorisation requested");
    auto answer = [this, cb = std::move(onResult)](bool granted) {
        // Stored before cb runs, so code called from cb already sees the new status.
        tracking_ = granted ? TrackingStatus::Granted : TrackingStatus::Denied;
        platform_detail::LogInfo(granted ? "Sdk: tracking granted" : "Sdk: tracking denied");
        if (cb) cb(granted);
    };
    if (tracking_ != TrackingStatus::NotDetermined) {
        // Asked once per install: later requests get the stored answer.
        After({}, [answer, granted = tracking_ == TrackingStatus::Granted] { answer(granted); });
        return;
    }
    if (settings_.interactive) {
        // Only the first button grants; a -1 from the back key counts as a refusal.
        OpenDialog({"tracking",
                    "Allow tracking?",
                    "Allow this game to track your activity across other companies' apps and websites?",
                    {"Allow", "Ask App Not to Track"},
                    [answer](int i) { answer(i == 0); }});
    } else {
        After({}, [this, answer] { answer(settings_.trackingGranted); });
    }
}

void PublisherSdk::ShowPrivacySettings() {
    ++privacyShown_;
    platform_detail::LogInfo("Sdk: privacy settings");
    if (settings_.interactive) {
        OpenDialog({"privacy",
                    "Privacy settings",
                    "Personalised adverts and analytics can be changed here.",
                    {"Close"},
                    {}});
    }
}

// Returns true when the key was used up. The advert is tested first, so a dialog open beneath it
// stays open.
bool PublisherSdk::OnBackPressed() {
    if (advert_) return true;  // the overlay swallows the back key
    if (dialog_) {
        AnswerDialog(-1);
        return true;
    }
    return false;
}

// ---- drawing

void PublisherSdk::DrawImGui() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    const ImGuiWindowFlags fixed = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    if (bannerShown_ && !advert_) {
        const float h = static_cast<float>(settings_.bannerHeight);
        ImGui::SetNextWindowPos(ImVec2(0, screen.y - h));
        ImGui::SetNextWindowSize(ImVec2(screen.x, h));
        ImGui::Begin("##banner", nullptr, fixed | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoInputs);
        ImGui::TextUnformatted("Advert banner");
        ImGui::End();
    }
    // While an advert or a question is up, no click reaches the game underneath.
    if (advert_ || dialog_) ImGui::CaptureMouseFromApp(true);
    if (advert_) {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(screen);
        ImGui::SetNextWindowBgAlpha(0.97f);
        ImGui::Begin("##advert", nullptr, fixed | ImGuiWindowFlags_NoTitleBar);
        const bool rewarded = advert_->kind == AdvertKind::Rewarded;
        // The remainder is rounded up for display, so 2.1 seconds reads as 3 and the figure stays
        // at 1 until the time is up.
        const float left = std::max(0.f, settings_.advertLength.seconds - advert_->seconds);
        ImGui::SetWindowFontScale(2.f);
        ImGui::Text("%s", rewarded ? "Rewarded video" : "Advert");
        ImGui::Text("%s", advert_->placement.c_str());
        if (left > 0.f) {
            ImGui::Text(rewarded ? "Reward in %d" : "%d", static_cast<int>(std::ceil(left)));
        } else {
            ImGui::TextUnformatted(rewarded ? "Reward earned" : "");
        }
        ImGui::SetCursorPos(ImVec2(screen.x - 80.f, 20.f));
        const bool close = ImGui::Button("X", ImVec2(60, 60));
        ImGui::End();
        // Done after End because CloseAdvert clears advert_, which the window code reads, and runs
        // callbacks that may open something else.
        if (close) CloseAdvert();
        return;
    }
    if (dialog_) {
        // A 1280 by 720 screen meets the caps and gives 520 by 260 at (380, 230); 400 by 300 gives
        // 320 by 150.
        const ImVec2 size(std::min(screen.x * 0.8f, 520.f), std::min(screen.y * 0.5f, 260.f));
        ImGui::SetNextWindowPos(ImVec2((screen.x - size.x) * 0.5f, (screen.y - size.y) * 0.5f));
        ImGui::SetNextWindowSize(size);
        const std::string name = dialog_->title + "##sdkdialog";
        // -2 stands for no button pressed, since -1 already means dismissed.
        int pressed = -2;
        ImGui::Begin(name.c_str(), nullptr, fixed);
        ImGui::TextWrapped("%s", dialog_->message.c_str());
        for (size_t i = 0; i < dialog_->buttons.size(); ++i) {
            if (i > 0) ImGui::SameLine();
            if (ImGui::Button(dialog_->buttons[i].c_str())) pressed = static_cast<int>(i);
        }
        ImGui::End();
        // Waits until the loop is over, since AnswerDialog empties dialog_, whose buttons the loop
        // reads.
        if (pressed >= 0) AnswerDialog(pressed);
    }
}

}  // namespace engine
