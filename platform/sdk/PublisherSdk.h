#pragma once
// Stand-in for the publisher's SDK: set-up, remote values, interstitials, rewarded videos, banners,
// analytics, rate-us, cross-promotion, tracking consent, privacy settings, the pause-music event, back-key
// pre-emption and the internet check.
//
// Its behaviour is scripted by SdkSettings (readiness, outcomes, delays), so tests are deterministic. Time
// runs through Update(unscaled seconds), called once a frame by the world; delays count frames and seconds.
// In the desktop game (interactive adverts) an advert is a full-screen Dear ImGui overlay with a countdown
// and a close button, and a rewarded video rewards only when watched to the end.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "platform/sdk/AnalyticsParams.h"

namespace engine {

// Due once at least `frames` updates and `seconds` of unscaled time have passed.
struct SdkDelay {
    int frames = 0;
    float seconds = 0.f;
};

enum class BannerStatus { Loaded, Failed, Shown, Hidden };
const char* BannerStatusName(BannerStatus s);

enum class AdvertKind { Interstitial, Rewarded };
// How a scripted rewarded video ends: watched to the end, closed early by the player, or broken.
enum class RewardedOutcome { Watched, ClosedEarly, Failed };
enum class TrackingStatus { NotDetermined, Granted, Denied };

struct SdkSettings {
    // Remote values: read from remoteConfigPath (empty: "remote_config.json" in the data folder) when the
    // fetch completes.
    SdkDelay remoteFetchDelay{0, 0.5f};
    bool remoteFetchFails = false;
    bool remoteFetchNeverCompletes = false;
    std::string remoteConfigPath;

    bool interstitialReady = true;
    bool rewardedReady = true;
    std::map<std::string, bool> placementReady;  // overrides by placement
    // The network's frequency cap: unscaled seconds after set-up and after each interstitial closes before
    // another one is shown (a refused one still continues). 0: none. The desktop game uses
    // kDesktopInterstitialPacing.
    float interstitialPacingSeconds = 0.f;
    RewardedOutcome rewardedOutcome = RewardedOutcome::Watched;
    SdkDelay advertLength{0, 3.f};
    // The player closes adverts and answers dialogs (desktop); otherwise the script does.
    bool interactive = false;

    bool bannerLoads = true;
    int bannerHeight = 50;
    SdkDelay bannerDelay{1, 0.f};

    bool promotionReady = true;
    SdkDelay promotionDelay{1, 0.f};

    bool shouldAskForTracking = false;
    bool trackingGranted = true;
    bool privacySettingsAvailable = true;

    bool online = true;

    std::string analyticsPath;              // empty: "analytics.jsonl" in the data folder
    std::function<int64_t()> utcNowMillis;  // time stamps of analytics lines; empty: the system clock
    // Past this size the analytics file moves to "<file>.1" (replacing an older one) and starts again.
    uint64_t analyticsMaxBytes = 8u << 20;

    // Applies the members of a JSON object over these settings (the same names; delays as
    // {"frames": n, "seconds": s}; rewardedOutcome "watched", "closedEarly" or "failed"). File paths and
    // clocks are not taken from outside. A member of the wrong type is reported and skipped.
    void Apply(const std::string& jsonText, std::vector<std::string>* problems = nullptr);
};

// A modal question of the SDK (rate-us, tracking consent, privacy settings, promotion stand).
struct SdkDialog {
    std::string kind;  // "rateUs", "tracking", "privacy", "promotion"
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    std::function<void(int)> onAnswer;  // -1: dismissed
};

// One analytics call as the SDK received it (kept in memory for tests, newest last).
struct AnalyticsRecord {
    std::string type;  // "event", "missionStarted", "missionCompleted", "missionFailed"
    std::string name;  // events only
    std::optional<int> missionId;
    std::string missionType;                // mission reports only
    std::optional<AnalyticsParams> params;  // none: sent without a dictionary
};

struct ShowingAdvert {
    AdvertKind kind = AdvertKind::Interstitial;
    std::string placement;
    int frames = 0;
    float seconds = 0.f;
};

class PublisherSdk {
public:
    static constexpr const char* kRemoteConfigFile = "remote_config.json";
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    // Optional, in the data folder: script for the desktop game's SDK (see SdkSettings::Apply).
    static constexpr const char* kSettingsFile = "sdk_settings.json";
    // Keeps a person at the window from meeting an advert at every step's end.
    static constexpr float kDesktopInterstitialPacing = 90.f;

    // The current world's SDK, pumped by the world's frame (unscaled time, so adverts run while the game
    // is paused). Made interactive when the ImGui layer is up. ResetInstance replaces it with new settings.
    static PublisherSdk& Instance();
    static PublisherSdk& ResetInstance(SdkSettings settings = {});

    explicit PublisherSdk(SdkSettings settings = {});
    ~PublisherSdk();
    PublisherSdk(const PublisherSdk&) = delete;
    PublisherSdk& operator=(const PublisherSdk&) = delete;

    SdkSettings& Settings() { return settings_; }

    // Set-up. Starts the remote fetch, the promotion and the tracking question. A second call does nothing.
    void Initialize();
    bool IsInitialized() const { return initialized_; }
    Event<> OnInitialized;

    // Advances delays and a scripted advert by one frame of `unscaledSeconds`.
    void Update(float unscaledSeconds);

    // Remote values.
    bool IsRemoteFetchComplete() const { return fetchComplete_; }
    std::string GetRemoteValue(std::string_view key, std::string_view def = "") const;
    const std::map<std::string, std::string, std::less<>>& RemoteValues() const { return remote_; }
    Event<bool> OnRemoteFetchCompleted;  // once, after the fetch delay; false when it failed

    // Interstitials: true when one started. The continue callback always runs once, after the advert or
    // (when none could be shown) on the next update, so a flow waiting for it never stalls.
    bool IsInterstitialReady(std::string_view placement = "") const;
    bool ShowInterstitial(std::string_view placement, std::function<void()> onContinue);

    // Rewarded videos: the callback always runs once, with true only for a video watched to the end.
    bool IsRewardedVideoReady(std::string_view placement = "") const;
    bool ShowRewardedVideo(std::string_view placement, std::function<void(bool shouldReward)> onComplete);

    bool IsAdvertShowing() const { return advert_.has_value(); }
    const std::optional<ShowingAdvert>& CurrentAdvert() const { return advert_; }
    // The player's close button; false when no advert is showing.
    bool CloseAdvert();
    Event<bool> OnPauseMusic;  // true when an advert starts, false when it ends

    // Banners.
    void ShowBanners();
    void HideBanners();
    bool IsBannerShown() const { return bannerShown_; }
    int BannerHeight() const { return bannerShown_ ? settings_.bannerHeight : 0; }
    Event<BannerStatus, int> OnBannerStatusChanged;  // status, height in pixels

    // Analytics: one JSON line per call in the analytics file, and a log line.
    void SendCustomEvent(std::string_view name, const AnalyticsParams* params = nullptr);
    void SendCustomEvent(std::string_view name, const AnalyticsParams& params) {
        SendCustomEvent(name, &params);
    }
    // The mission type is the given one, or else the "missionType" parameter (empty when neither).
    void ReportMissionStarted(int missionId, const AnalyticsParams& params,
                              std::string_view missionType = {});
    void ReportMissionCompleted(int missionId, const AnalyticsParams& params,
                                std::string_view missionType = {});
    void ReportMissionFailed(int missionId, const AnalyticsParams& params, std::string_view missionType = {});
    const std::string& AnalyticsPath() const { return analyticsPath_; }
    int AnalyticsLineCount() const { return analyticsLines_; }
    const std::deque<AnalyticsRecord>& AnalyticsHistory() const { return analyticsHistory_; }
    static constexpr size_t kAnalyticsHistoryLimit = 4096;

    // Rate-us dialog.
    void ShowRateUs();
    int RateUsCount() const { return rateUsCount_; }

    // Cross-promotion stand.
    bool IsPromotionReady() const { return promotionReady_; }
    bool ShowPromotion(std::string_view stand);
    int PromotionShownCount() const { return promotionShown_; }
    Event<bool> OnPromotionReady;

    // Tracking consent.
    Event<bool> OnShouldAskForTracking;
    void RequestTrackingAuthorization(std::function<void(bool granted)> onResult = {});
    TrackingStatus GetTrackingStatus() const { return tracking_; }

    // Privacy settings.
    bool ShouldShowPrivacySettings() const { return settings_.privacySettingsAvailable; }
    void ShowPrivacySettings();
    int PrivacySettingsShownCount() const { return privacyShown_; }

    // Dialogs the player answers (interactive mode); tests answer through AnswerDialog.
    const std::optional<SdkDialog>& CurrentDialog() const { return dialog_; }
    bool AnswerDialog(int button);

    // True when the SDK takes the back key (an advert or one of its dialogs is open).
    bool OnBackPressed();

    bool IsInternetAvailable() const { return settings_.online; }

    // Draws adverts, banners and dialogs; call inside an ImGui frame.
    void DrawImGui();

private:
    struct Pending {
        SdkDelay delay;
        int frames = 0;
        float seconds = 0.f;
        std::function<void()> action;
    };

    void After(SdkDelay delay, std::function<void()> action);
    void CompleteFetch();
    void StartAdvert(AdvertKind kind, std::string_view placement);
    void FinishAdvert(bool watchedToEnd);
    bool AdvertDue(const SdkDelay& d) const;
    bool PlacementReady(std::string_view placement, bool general) const;
    void OpenDialog(SdkDialog d);
    void WriteAnalytics(std::string_view type, std::string_view name, const AnalyticsParams* params,
                        std::optional<int> missionId, std::string_view missionType = {});
    int64_t NowMillis() const;

    SdkSettings settings_;
    std::string analyticsPath_;
    bool initialized_ = false;
    bool fetchComplete_ = false;
    std::map<std::string, std::string, std::less<>> remote_;
    std::vector<Pending> pending_;
    std::optional<ShowingAdvert> advert_;
    float sinceInterstitial_ = 0.f;
    std::function<void()> advertContinue_;
    std::function<void(bool)> advertReward_;
    bool bannerShown_ = false;
    bool bannerRequested_ = false;
    bool promotionReady_ = false;
    TrackingStatus tracking_ = TrackingStatus::NotDetermined;
    std::optional<SdkDialog> dialog_;
    int rateUsCount_ = 0;
    int promotionShown_ = 0;
    int privacyShown_ = 0;
    int analyticsLines_ = 0;
    std::deque<AnalyticsRecord> analyticsHistory_;
    int drawerToken_ = 0;
};

}  // namespace engine
