#pragma once
// The bridge between the game and the publisher's analytics: it listens to the game's events, turns each
// into an event name with parameters and hands it to the sender, which routes the mission names to the
// SDK's mission reports. Nothing in the game waits for it.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "platform/sdk/AnalyticsParams.h"
#include "services/feedback/FeedbackBindings.h"
#include "services/feedback/FeedbackSubscriptions.h"

namespace Game {
class Steps;
}

class VantorAnalyticsLinker : public engine::Component {
public:
    enum class LevelEvent { New = 0, Continue = 1, Retry = 2, Completed = 3, Failed = 4 };
    // Level-map states as the level map records them.
    enum class ELevelState { Locked = 0, UnlockAni = 1, Unlocked = 2, Completed = 3 };

    bool verboseInRelease = false;
    std::optional<std::string> lastMissionStartedType;
    ELevelState lastLevelState = ELevelState::Locked;

    static constexpr const char* kPlayedPrefix = "played_";

    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

    void SendAnalyticsEvent(const std::string& eventID, std::optional<engine::AnalyticsParams> parameters,
                            bool addOnlineStatus);
    static void AuctionEvent(const std::string& eventID, const engine::AnalyticsParams& parameters);
    static std::string GetEventNameSuffix(LevelEvent e);
    static std::string ParametersToReadableString(const engine::AnalyticsParams* parameters);
    int GetAdImpressionMissionID() const;

    void OnPrePlay(int levelIndex);
    void NewLevelEvent(LevelEvent e);
    void OnLevelStep(Game::Steps* steps, int index, bool start);
    // Set while the reminder permission question is open: the focus it gives back is not a return.
    static inline bool ignoreNextFocus = false;

private:
    void Subscribe();
    void SubscribeFeatures();
    void SubscribeMap();
    void Report(const std::string& eventID, const std::function<engine::AnalyticsParams()>& build,
                bool addOnlineStatus = true);
    void RegularMission(LevelEvent e, const std::string& suffix);
    void VipLevel(LevelEvent e, const std::string& suffix);
    int MissionNumber() const;
    static int ClayLevelNumber();
    static int Coins();

    FeedbackSubscriptions subs_;
};
