/*
 * Turns signals from the game flow, ads, shop and map into named analytics events. Start
 * subscribes the handlers; they build parameters and pass them to SendAnalyticsEvent, some through
 * Report, and it separates mission events from custom ones before queueing them in
 * AnalyticsSender. Auction events skip that step and go straight to the queue. Level signals run
 * through NewLevelEvent, which picks dry run, regular mission or VIP level; lastMissionStartedType
 * carries the kind of start over to the completion event. SendAnalyticsEvent, Report,
 * NewLevelEvent and AuctionEvent log standard exceptions instead of passing them on to the game.
 */
#include "analytics/VantorAnalyticsLinker.h"

#include <stdexcept>

#include "analytics/AnalyticsSender.h"
#include "analytics/SimpleAndroidNotifications.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/PlayerPrefs.h"
#include "foundation/core/BuildFlags.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelData.h"
#include "game/flow/Steps.h"
#include "meta/DailyRewardUI.h"
#include "meta/DisplayShelfUtility.h"
#include "meta/GameAuctionManager.h"
#include "meta/LevelMainUIView.h"
#include "meta/LevelSelectionManager.h"
#include "meta/MiniGameRewardUI.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/ads/AdHandler.h"
#include "services/ads/RVLocation.h"
#include "services/startup/switches/ABTest2_4_0DataManager.h"
#include "services/wallet/CurrencyCounter.h"
#include "ui/UIManager.h"

using engine::AnalyticsParams;
using Game::GameManager;

namespace {

// A missing controller becomes an exception, which Report and NewLevelEvent turn into a log line;
// code that has to cope without one, such as GetAdImpressionMissionID, reads GameManager::inst
// itself.
GameManager& Gm() {
    if (!GameManager::inst) throw std::runtime_error("no game controller");
    return *GameManager::inst;
}

// SendMission takes the id as its own argument, so it is removed from the parameters and not sent
// twice. The id is copied before Remove, since v points into p. From missionID = 5 and missionType
// = regular it returns 5 and leaves missionType.
int TakeMissionId(AnalyticsParams& p) {
    const engine::AnalyticsValue* v = p.Get("missionID");
    if (!v || !std::holds_alternative<int32_t>(*v)) throw std::runtime_error("the event has no missionID");
    const int id = std::get<int32_t>(*v);
    p.Remove("missionID");
    return id;
}

bool IsSelected() {
    // The selection record does not yet remember whether the player picked the level himself.
    return false;
}

// The start type stored for the selected level ("continue" stays as it is).
std::string MissionStartedType(const std::string& type) {
    if (type == "continue") return type;
    const int level = LevelSelectionManager::inst ? LevelSelectionManager::inst->SelectionScreenLevel : 0;
    const std::string key = "missionStartedType_" + std::to_string(level);
    // Apart from "continue", the passed type is not used: the stored value decides. Level 4 reads
    // missionStartedType_4, and a level without that key stores and reports "new".
    if (!engine::PlayerPrefs::HasKey(key)) engine::PlayerPrefs::SetString(key, "new");
    return engine::PlayerPrefs::GetString(key);
}

// Changes the event only while level selection is on. missionStartedType must be present, though
// it may be null: null is read as an empty text, and the stored type replaces it. A missing record
// or key throws, and SendAnalyticsEvent then logs and drops the event.
void AddSelection(AnalyticsParams& p) {
    if (!ABTest2_4_0DataManager::IsLevelSelection()) return;
    if (!LevelSelectionManager::inst) throw std::runtime_error("no level selection record");
    p.Set("missionIndex", LevelSelectionManager::inst->SelectionScreenLevel + 1);
    const engine::AnalyticsValue* t = p.Get("missionStartedType");
    if (!t) throw std::runtime_error("the event has no missionStartedType");
    const std::string old = std::holds_alternative<std::string>(*t) ? std::get<std::string>(*t) : "";
    p.Set("missionStartedType", MissionStartedType(old));
}

}  // namespace

void VantorAnalyticsLinker::Start() {
    Subscribe();
}

void VantorAnalyticsLinker::OnDestroy() {
    // The handlers hold this, so they have to be gone before the component is.
    subs_.Clear();
}

void VantorAnalyticsLinker::Subscribe() {
    subs_.On(GameManager::OnPrePlay, [this](int i) { OnPrePlay(i); });
    subs_.On(GameManager::OnLevelComplete, [this](int) { NewLevelEvent(LevelEvent::Completed); });
    subs_.On(GameManager::OnLevelFailed, [this](int) { NewLevelEvent(LevelEvent::Failed); });
    subs_.On(GameManager::clayBarFull, [this] {
        SendAnalyticsEvent("clayBarFull", AnalyticsParams{{"missionID", MissionNumber()}}, true);
    });
    subs_.On(GameManager::clayPopShown, [this](std::string action) {
        SendAnalyticsEvent(
            "clayPopupShown",
            AnalyticsParams{
                {"missionID", MissionNumber()}, {"clayLevelID", ClayLevelNumber()}, {"popup_action", action}},
            true);
    });
    subs_.On(GameManager::clayLevelStarted, [this](std::string source) {
        SendAnalyticsEvent(
            "clayLevelStarted",
            AnalyticsParams{
                {"source", source}, {"missionID", MissionNumber()}, {"clayLevelID", ClayLevelNumber()}},
            true);
    });
    subs_.On(GameManager::clayLevelCompleted, [this](std::string source) {
        SendAnalyticsEvent(
            "clayLevelCompleted",
            AnalyticsParams{
                {"source", source}, {"user_level", MissionNumber()}, {"clayLevelID", ClayLevelNumber()}},
            true);
    });
    subs_.On(GameManager::glowSelectedEvent, [this](std::string glow, std::string claim) {
        SendAnalyticsEvent(
            "glowSelected",
            AnalyticsParams{{"missionID", MissionNumber()}, {"glowType", glow}, {"claimType", claim}}, true);
    });
    subs_.On(GameManager::coinsGainedEvent, [this](int coins, int balance) {
        SendAnalyticsEvent("coinsGained", AnalyticsParams{{"coins", coins}, {"credit", balance}}, true);
    });
    subs_.On(GameManager::storeDecorationEvent, [this](std::string type, std::string unlock, int level,
                                                       int spent) {
        SendAnalyticsEvent(
            "storeDecoration",
            AnalyticsParams{
                {"type", type}, {"unlock_type", unlock}, {"upgrade_level", level}, {"credit_spent", spent}},
            true);
    });
    subs_.On(Game::Steps::OnStepActivated, [this](Game::Steps* s, int i) { OnLevelStep(s, i, true); });
    subs_.On(Game::Steps::OnStepDeactivated, [this](Game::Steps* s, int i) { OnLevelStep(s, i, false); });
    subs_.On(RVLocation::OnClicked, [this](std::string placement) {
        // Asked at the click and sent as 1 or 0, so it tells whether a video was ready for that
        // placement at that moment.
        const int ready = engine::PublisherSdk::Instance().IsRewardedVideoReady(placement) ? 1 : 0;
        SendAnalyticsEvent(
            "rvClicked",
            AnalyticsParams{
                {"adReady", ready}, {"lastMissionID", GetAdImpressionMissionID()}, {"location", placement}},
            true);
    });
    subs_.On(AdHandler::OnRewardReceived, [this](AdHandler::AdType, std::string, std::string placement) {
        SendAnalyticsEvent(
            "rvWatched",
            AnalyticsParams{{"lastMissionID", GetAdImpressionMissionID()}, {"location", placement}}, true);
    });
    subs_.On(DailyRewardUI::OnDailyRewardClaimed, [this](int day, bool withoutVideo, int coins) {
        // One below the ad mission number: when GetAdImpressionMissionID gives 8, the event
        // carries 7.
        SendAnalyticsEvent("dailyRewardClaimed",
                           AnalyticsParams{{"missionID", GetAdImpressionMissionID() - 1},
                                           {"day", day},
                                           {"type", withoutVideo ? "return" : "RV"},
                                           {"coins", coins},
                                           {"credit", Coins()}},
                           true);
    });
    SubscribeFeatures();
}

// Takes a function rather than finished parameters, because arguments are evaluated in the caller,
// outside the try below. build runs before Report returns, which is why the handlers may capture
// their locals by reference.
void VantorAnalyticsLinker::Report(const std::string& eventID,
                                   const std::function<engine::AnalyticsParams()>& build,
                                   bool addOnlineStatus) {
    // The values read the game controller; a report must never break the screen that raised it.
    try {
        SendAnalyticsEvent(eventID, build(), addOnlineStatus);
    } catch (const std::exception& e) {
        engine::Log::Error("{}", e.what());
    }
}

void VantorAnalyticsLinker::SubscribeFeatures() {
    subs_.On(UIManager::OnTryOnLoseClick, [this](bool accepted) {
        Report("iceLevelPopUp", [&] {
            return AnalyticsParams{{"user_level", MissionNumber()},
                                   {"challengeLevelID", Gm().IceLevel() + 1},
                                   {"popup_action", accepted ? "start_level" : "skip"}};
        });
    });
    subs_.On(
        MiniGameRewardUI::OnMiniGameRewardClaimed, [this](bool first, EMiniGameRewardType type, int opened) {
            Report("luckGameClaim", [&] {
                return AnalyticsParams{{"missionID", GetAdImpressionMissionID() - 1},
                                       {"claimType", first ? "free" : "RV"},
                                       {"prizeType", type == EMiniGameRewardType::Item ? "item" : "coins"},
                                       {"attemptNumber", opened}};
            });
        });
    subs_.On(DisplayShelfUtility::OnShelfOpenEvent, [this] {
        Report(
            "onShelfOpen",
            [] {
                return AnalyticsParams{{"missionID", Gm().GetCurrentLevel() + 1}};
            },
            false);
    });
    SubscribeMap();
    subs_.On(GameAuctionManager::AuctionEvent,
             [](std::string name, AnalyticsParams values) { AuctionEvent(name, values); });
}

void VantorAnalyticsLinker::SubscribeMap() {
    using V = LevelMainUIView;
    subs_.On(V::OnLevelCloundUnlockEvent, [this](int cloud, bool byProgress, int level) {
        Report("cloudUnlock", [&] {
            return AnalyticsParams{{"cloudId", cloud},
                                   {"cloudUnlockType", byProgress ? "auto" : "rv_cloud"},
                                   {"missionID", level}};
        });
    });
    // Makes one handler per event name. The name is captured as a pointer, so it must outlive the
    // subscription, as the string literals below do.
    auto method = [this](const char* name) {
        return [this, name](std::string tool, int level) {
            Report(name, [&] { return AnalyticsParams{{"toolName", tool}, {"missionID", level}}; });
        };
    };
    subs_.On(V::ProcessesPopup, method("newProcessesPopup"));
    subs_.On(V::ProcessesKeepOn, method("newProcessesKeepOn"));
    subs_.On(V::ProcessesBreakOff, method("newProcessesBreakOff"));
    subs_.On(V::CloudNewLevelSelection, [this](int cloud, int level) {
        Report("cloudNewLevelSelection", [&] {
            return AnalyticsParams{{"cloudID", cloud}, {"levelID", level}};
        });
    });
    subs_.On(V::BranchNewLevelSelection, [this](int level, std::string where) {
        Report("branchNewLevelSelection", [&] {
            return AnalyticsParams{{"levelID", level}, {"levelStartWhere", where}};
        });
    });
    subs_.On(V::IconNewLevelSelection, [this](int level) {
        Report("iconNewLevelSelection", [&] { return AnalyticsParams{{"levelID", level}}; });
    });
}

// Leads to a mission start of type "continue" when the player comes back in the middle of a level.
// Returns after the permission question or an ad, and VIP levels, are left out.
void VantorAnalyticsLinker::OnApplicationFocus(bool focused) {
    if (!focused) {
        // The reminder permission question takes the front; its answer gives it back.
        if (SimpleAndroidNotifications::permissionQuestionOpen) ignoreNextFocus = true;
        return;
    }
    // A separate flag, because the answer may clear permissionQuestionOpen before the focus comes
    // back. It is used up by one return.
    if (ignoreNextFocus) {
        ignoreNextFocus = false;
        return;
    }
    GameManager* gm = GameManager::inst;
    if (!gm || gm->GetState() != GameManager::State::Playing) return;
    // A full-screen ad also takes the focus and gives it back.
    if (AdHandler* ads = AdHandler::Instance())
        if (ads->wasInterstitialActive() || ads->wasRewardedAdActive()) return;
    if (gm->GetLevelData() && gm->GetLevelData()->vip) return;
    NewLevelEvent(LevelEvent::Continue);
}

std::string VantorAnalyticsLinker::GetEventNameSuffix(LevelEvent e) {
    switch (e) {
        case LevelEvent::New:
        case LevelEvent::Continue:
        case LevelEvent::Retry:
            return "Started";
        case LevelEvent::Completed:
            return "Completed";
        default:
            return "Failed";
    }
}

std::string VantorAnalyticsLinker::ParametersToReadableString(const AnalyticsParams* p) {
    if (!p) return "null";
    if (p->Empty()) return "empty";
    std::string out;
    for (const auto& [key, value] : *p)
        out += key + " = " + AnalyticsParams::ValueText(value) + " ";
    return out;
}

void VantorAnalyticsLinker::AuctionEvent(const std::string& eventID, const AnalyticsParams& parameters) {
    // Caught here too: a failing report must never break the auction screen that sends it.
    try {
        // SendEvent copies the parameters into the queue, so the handler's local may go out of
        // scope afterwards.
        AnalyticsSender::Get().SendEvent(eventID, &parameters);
    } catch (const std::exception& e) {
        engine::Log::Error("{}", e.what());
    }
}

// The parameters come by value because they are edited on the way: online is added, missionID
// taken out, credit and the selection put in. The event name decides the route, so the names
// tested below must match those built in RegularMission and VipLevel. A standard exception drops
// the event with a log line.
void VantorAnalyticsLinker::SendAnalyticsEvent(const std::string& eventID,
                                               std::optional<AnalyticsParams> parameters,
                                               bool addOnlineStatus) {
    try {
        if (parameters && addOnlineStatus)
            parameters->Set("online", engine::PublisherSdk::Instance().IsInternetAvailable() ? 1 : 0);
        // Logged before the mission branches, so credit, isSelected and the selection values do
        // not show up in this line.
        if (verboseInRelease || Ostrel::Core::BuildFlags::developmentBuild)
            engine::Log::Info("Vantor Sending event: {} with params: {}", eventID,
                              ParametersToReadableString(parameters ? &*parameters : nullptr));
        AnalyticsSender& sender = AnalyticsSender::Get();
        using Kind = AnalyticsSender::Kind;
        if (eventID == "optionalMissionStarted") {
            // Built anew from the loaded level; whatever the caller passed is ignored, and the
            // callers here pass nullopt.
            AnalyticsParams p{{"missionName", Gm().GetLevelData() ? Gm().GetLevelData()->GetName() : ""},
                              {"isSelected", IsSelected()}};
            sender.SendEvent(eventID, &p);
        } else if (eventID == "missionStarted" || eventID == "missionCompleted") {
            if (!parameters) throw std::runtime_error("a mission event needs its parameters");
            const int id = TakeMissionId(*parameters);
            parameters->Set("credit", Coins());
            parameters->Set("isSelected", IsSelected());
            AddSelection(*parameters);
            sender.SendMission(eventID == "missionStarted" ? Kind::MissionStarted : Kind::MissionCompleted,
                               id, *parameters);
        } else if (eventID == "missionFailed") {
            if (!parameters) throw std::runtime_error("a mission event needs its parameters");
            // A failed mission goes out without credit, isSelected or selection values.
            const int id = TakeMissionId(*parameters);
            sender.SendMission(Kind::MissionFailed, id, *parameters);
        } else {
            // VipLevel puts vipMissionName into one list for start, completion and failure alike;
            // the failure event goes without it.
            if (eventID == "vipLevelFailed" && parameters) parameters->Remove("vipMissionName");
            sender.SendEvent(eventID, parameters ? &*parameters : nullptr);
        }
    } catch (const std::exception& e) {
        engine::Log::Error("{}", e.what());
    }
}

int VantorAnalyticsLinker::Coins() {
    return CurrencyCounter::GetCurrency(Currency::Coin);
}

// Counts from 1: continuous index 7 is mission 8. In price offer board mode the index comes from
// GetNoneVipMissionID instead of the loaded level. Throws without a controller.
int VantorAnalyticsLinker::MissionNumber() const {
    GameManager& gm = Gm();
    const int base = GameManager::PriceOfferBoardMode ? gm.GetNoneVipMissionID()
                                                      : gm.GetContinuousIndex(gm.GetLoadedLevel(), false);
    return base + 1;
}

// Runs through 1 to 6 and starts over. A stored index of 0, or none, gives 1; 4 gives 5; 5 gives 6
// % 6 = 0, which is turned into 6; 6 gives 1 again.
int VantorAnalyticsLinker::ClayLevelNumber() {
    const int c = (engine::PlayerPrefs::GetInt("ClayLevelsIndex", 0) + 1) % 6;
    return c == 0 ? 6 : c;
}

// Unlike MissionNumber it does not throw for a missing controller: -1 stands for that or, outside
// level selection, for missing level data. With level selection the current level is returned as
// it is, without adding 1.
int VantorAnalyticsLinker::GetAdImpressionMissionID() const {
    GameManager* gm = GameManager::inst;
    if (ABTest2_4_0DataManager::IsLevelSelection()) return gm ? gm->GetCurrentLevel() : -1;
    if (!gm || !gm->GetLevelData()) return -1;
    int x;
    if (gm->GetLevelData()->vip)
        x = gm->GetContinuousIndex(gm->GetFirstPreviousGlobalIndex(gm->GetLoadedLevel(), false) + 1, false);
    else
        x = gm->GetContinuousIndex(gm->GetLoadedLevel(), false) + 1;
    // In the shop the number is one lower but never negative: 8 gives 7, and 0 stays 0.
    if (gm->GetState() == GameManager::State::Shop) return std::max(x - 1, 0);
    return x;
}

// The stored key lives on between runs, so a level counts as New once and as Retry from then on.
// The key is tested before it is set; the other order would turn the first play into a retry.
void VantorAnalyticsLinker::OnPrePlay(int levelIndex) {
    const std::string key = kPlayedPrefix + std::to_string(levelIndex);
    if (engine::PlayerPrefs::HasKey(key)) {
        NewLevelEvent(LevelEvent::Retry);
    } else {
        NewLevelEvent(LevelEvent::New);
        engine::PlayerPrefs::SetInt(key, 1);
    }
}

// Picks the route for a level signal: auction levels report nothing here, dry runs come before the
// VIP test, and with level selection on, VIP levels are reported as regular missions.
void VantorAnalyticsLinker::NewLevelEvent(LevelEvent e) {
    if (GameManager::isAuctionLevel) return;
    try {
        GameManager& gm = Gm();
        const bool vip = gm.GetLevelData() && gm.GetLevelData()->vip;
        const std::string suffix = GetEventNameSuffix(e);
        if (gm.isDryRun()) {
            // Clears the start type so that one left from an earlier mission cannot appear in a
            // later completion event.
            lastMissionStartedType.reset();
            lastLevelState = ELevelState::Locked;
            if (e == LevelEvent::Continue) return;
            SendAnalyticsEvent("dryRun" + suffix, AnalyticsParams{{"dryRunID", gm.GetLoadedLevel() + 1}},
                               true);
            if (e == LevelEvent::Retry) SendAnalyticsEvent("optionalMissionStarted", std::nullopt, true);
        } else if (!vip || ABTest2_4_0DataManager::IsLevelSelection()) {
            RegularMission(e, suffix);
        } else {
            VipLevel(e, suffix);
        }
    } catch (const std::exception& ex) {
        engine::Log::Error("{}", ex.what());
    }
}

// One mission is a start followed by a completion or failure. A New start stores "new" and sends
// it; Completed sends "new" again and clears it, so a second Completed would carry null. The
// stored type is the one chosen here: the replacement in AddSelection changes only the sent copy.
void VantorAnalyticsLinker::RegularMission(LevelEvent e, const std::string& /*suffix*/) {
    GameManager& gm = Gm();
    if (GameManager::isClayLevel) return;
    const int missionId = MissionNumber();
    const std::string name = gm.GetLevelData() ? gm.GetLevelData()->GetName() : "";
    AnalyticsParams p{{"missionID", missionId}, {"missionType", "regular"}};
    auto type = [this]() -> engine::AnalyticsValue {
        return lastMissionStartedType ? engine::AnalyticsValue(*lastMissionStartedType)
                                      : engine::AnalyticsValue(nullptr);
    };
    switch (e) {
        case LevelEvent::New:
        case LevelEvent::Continue:
        case LevelEvent::Retry:
            lastMissionStartedType = e == LevelEvent::New        ? "new"
                                     : e == LevelEvent::Continue ? "continue"
                                                                 : "retry";
            p.Set("missionStartedType", type());
            p.Set("missionName", name);
            SendAnalyticsEvent("missionStarted", p, true);
            break;
        case LevelEvent::Completed:
            p.Set("missionStartedType", type());
            p.Set("missionName", name);
            SendAnalyticsEvent("missionCompleted", p, true);
            lastMissionStartedType.reset();
            break;
        case LevelEvent::Failed:
            p.Set("missionName", name);
            SendAnalyticsEvent("missionFailed", p, true);
            lastMissionStartedType.reset();
            break;
    }
}

// Forgets the regular start type first, so a VIP level does not pass for part of a regular
// mission. vipLevelID uses the VIP count (true) and lastMissionID the regular one (false), both
// worked out from the same loaded level.
void VantorAnalyticsLinker::VipLevel(LevelEvent e, const std::string& suffix) {
    GameManager& gm = Gm();
    lastMissionStartedType.reset();
    lastLevelState = ELevelState::Locked;
    const int loaded = gm.GetLoadedLevel();
    AnalyticsParams p{
        {"vipLevelID", gm.GetContinuousIndex(loaded, true) + 1},
        {"lastMissionID", gm.GetContinuousIndex(gm.GetFirstPreviousGlobalIndex(loaded, false) + 1, false)},
        {"vipMissionName", gm.GetLevelData() ? gm.GetLevelData()->GetName() : ""}};
    SendAnalyticsEvent("vipLevel" + suffix, p, true);
    if (e == LevelEvent::New) SendAnalyticsEvent("optionalMissionStarted", std::nullopt, true);
}

// Steps of dry runs and clay levels are not reported. For the rest the level number comes from the
// VIP or the regular count, depending on the loaded level.
void VantorAnalyticsLinker::OnLevelStep(Game::Steps* steps, int index, bool start) {
    GameManager* gm = GameManager::inst;
    if (!gm || gm->isDryRun() || GameManager::isClayLevel) return;
    try {
        // The size is tested before the slot is read: with 3 steps, index 2 passes and 3 throws.
        // The exception ends up as the log line below.
        if (!steps || index < 0 || index >= static_cast<int>(steps->steps.size()) || !steps->steps[index])
            throw std::runtime_error("no step at index " + std::to_string(index));
        const std::string name = steps->steps[index]->GetReadableName();
        const bool vip = gm->GetLevelData() && gm->GetLevelData()->vip;
        const int level = gm->GetContinuousIndex(gm->GetLoadedLevel(), vip) + 1;
        SendAnalyticsEvent(
            start ? "miniLevelStarted" : "miniLevelCompleted",
            AnalyticsParams{{"missionID", level}, {"miniMissionID", index + 1}, {"miniMissionName", name}},
            false);
    } catch (const std::exception& e) {
        engine::Log::Error("{}", e.what());
    }
}

ENGINE_TYPE(VantorAnalyticsLinker, "Game.VantorAnalyticsLinker", engine::Component) {
    // When set, SendAnalyticsEvent logs its events outside development builds too.
    t.Field("verboseInRelease", &VantorAnalyticsLinker::verboseInRelease);
}
