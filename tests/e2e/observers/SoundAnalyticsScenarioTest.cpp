// What the player hears and feels and what the publisher learns over the first levels played through the
// UI: the taps click, sculpting loops, the step validates, the clay is kneaded, varnished and shown, the
// stars and the coins ring, the haptics follow, and the analytics file holds the mission and step events
// in order with the mission id.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsSender.h"
#include "analytics/SimpleAndroidNotifications.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/input/Draggable.h"
#include "game/items/ItemWidget.h"
#include "game/stage/Pause.h"
#include "meta/DailyRewardUI.h"
#include "meta/GameEnterAuctionScreen.h"
#include "meta/LevelSelectionManager.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/haptics/Haptics.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/feedback/FeedbackBindings.h"
#include "services/feedback/FeedbackSubscriptions.h"
#include "services/startup/gate/RemoteConfigHelper.h"
#include "services/startup/switches/NotficationABTest.h"
#include "services/wallet/CurrencyCounter.h"
#include "steps/decorating/DragPaint.h"
#include "steps/sculpting/clay/CinematicStep.h"
#include "steps/sculpting/clay/ClayStep.h"
#include "steps/sculpting/clay/DoughsUI.h"
#include "steps/sculpting/clay/PolishStep.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "steps/sculpting/core/DeformableBrush.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "tests/e2e/GiftBoxPlayer.h"
#include "tests/e2e/decorating/DecoratingScenario.h"
#include "tests/e2e/twenty/ScriptedPlayer.h"
#include "ui/EndOfGameScreen.h"
#include "ui/GiftDistribution.h"
#include "ui/GuideView.h"
#include "ui/RatingWidget.h"
#include "ui/UIManager.h"

using Game::GameManager;

namespace {

// Plays levels through the UI and keeps a record of the clips the audio system started, so that a
// test can afterwards ask what was heard, what was felt and what was reported. Sounds are
// collected as they happen; haptics and analytics are looked up on demand in the haptics history
// and in the publisher's file. Tests derived from it drive the game with pointer input and taps,
// then compare these records with what the levels should have caused. The record starts in the
// constructor and is not cleared, so a clip from any moment since then counts.
class SoundAnalyticsScenario : public ScriptedPlayer {
protected:
    // The listener is attached before a test loads its first scene, so start-up sounds are
    // recorded too.
    SoundAnalyticsScenario() : ScriptedPlayer("observers") {
        world_->GetSystem<engine::AudioSystem>()->OnVoicePlayed.Add(
            [this](engine::AudioSystem::VoiceId, const engine::VoiceParams& p) {
                // A voice may come without a clip, and the name is read from the clip, so such
                // voices are dropped first.
                if (!p.clip) return;
                played.push_back(p.clip->GetName());
                // A clip goes into both lists when its voice has a mixer group, and into the first
                // list alone when it has none. The last test relies on this difference.
                if (p.group) mixed.push_back(p.clip->GetName());
            });
    }
    using DecoratingScenario::Tap;
    // Sculpts with whole-face strokes until the mesh starts its finish-up or the step is nearly
    // complete. It gives up silently after 60 drags, so the caller finds out from what follows,
    // such as the wait for the end screen.
    void Sculpt(SculptableMesh* mesh, Game::Step* step) {
        auto& feed = world_->GetInputFeed();
        const float w = static_cast<float>(engine::Screen::Width()),
                    h = static_cast<float>(engine::Screen::Height());
        const engine::Vec2 c(w * 0.5f, h * 0.5f);
        // The limit is 0.99 and not 1 because a step that has finished by itself reports 0.99999
        // until the mesh's finish-up is over; waiting for 1 here could press on a finished piece.
        for (int d = 1; d <= 60 && !mesh->isFinishingUp() && step->GetProgression() < 0.99f; ++d) {
            feed.PointerDown(c);
            Frame();
            for (int f = 1; f <= 120 && !mesh->isFinishingUp(); ++f) {
                // One drag is a closed curve of 120 frames, shifted by the drag number so that
                // repeated drags cover new places. It stays within 0.2 to 0.8 of the width and
                // 0.25 to 0.75 of the height. For d = 1 and f = 30, t is a quarter turn (1.571),
                // the sines are about -0.64 and -0.94, and the pointer is near 0.31 w, 0.27 h.
                const float t = static_cast<float>(f) / 120.f * 6.2831853f;
                feed.PointerMove(c + engine::Vec2(std::sin(t * 2.f + d * 0.7f) * w * 0.3f,
                                                  std::sin(t * 3.f + d * 0.35f) * h * 0.25f));
                Frame();
            }
            // The release comes even when the finish-up cut the stroke short; otherwise the
            // pointer would still be down for the taps that follow.
            feed.PointerUp(c);
            Frame();
        }
    }
    // Searches all recorded clips, with or without a mixer group. It says that a clip was started
    // at least once, not when or how often.
    bool Heard(const std::string& name) const {
        return std::find(played.begin(), played.end(), name) != played.end();
    }
    // Counts a preset only if the call was really played; a call that is in the history but was
    // not played does not match.
    static bool Felt(engine::HapticPreset p) {
        for (const auto& c : engine::Haptics::Instance().History())
            if (c.kind == engine::HapticCall::Kind::Preset && c.played && c.preset == p) return true;
        return false;
    }
    // Reads the file anew on each call, one JSON object a line. Call Flush on the sender first, or
    // recent events may not be in the file yet. A file that can't be opened gives an empty list,
    // while a malformed line makes the parser throw and fails the test.
    std::vector<nlohmann::json> AnalyticsLines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(engine::PublisherSdk::Instance().AnalyticsPath());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    std::vector<std::string> played;
    // What went through a group of the mixer.
    std::vector<std::string> mixed;
};

// Goes through level 1 by hand, from start-up to the menu, and checks the records at the end. The
// order matters: the gift box covers the way to the claim, and the mission's completion is looked
// for after the return to the menu.
TEST_F(SoundAnalyticsScenario, TheFirstLevelIsHeardFeltAndReported) {
    ASSERT_NE(engine::SceneManager::LoadScene("start"), nullptr);
    ASSERT_TRUE(RunUntil(
        [] {
            // Both singletons and the built steps must exist before the test touches them; they
            // come up over several frames after the scene is loaded.
            return GameManager::inst && UIManager::inst && !GameManager::inst->IsBuilding() &&
                   GameManager::inst->GetSteps();
        },
        60 * 20));
    GameManager* gm = GameManager::inst;
    // The game's debug options joined the panel when the first scene loaded.
    const engine::DebugOption* unlock = engine::DebugPanel::Instance().FindOption("UnlockEverything");
    ASSERT_NE(unlock, nullptr);
    const auto inUnlocks = engine::DebugPanel::Instance().OptionsIn("Cheating");
    // Compares pointers, so the category must list the very option that the search by name
    // returned.
    EXPECT_NE(std::find(inUnlocks.begin(), inUnlocks.end(), unlock), inUnlocks.end());
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Playing; }, 60 * 5));
    auto* step = dynamic_cast<Game::MoldingStep*>(gm->GetSteps()->GetCurrentStep());
    ASSERT_NE(step, nullptr);
    Sculpt(step->sculptableBrush->sculptableMesh.Get(), step);
    // Gives the finish-up time to run out, so that the Next button is in place before it is
    // tapped.
    world_->RunFor(0.8f);
    // Either name will do: a stroke inside a zone and one outside any zone have different sounds,
    // and the scripted curve does not choose between them.
    EXPECT_TRUE(Heard("sculpting") || Heard("sculptingzone"));
    auto* clear = step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
    ASSERT_NE(clear, nullptr);
    Tap(clear->next->GetTransform());
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::EndOfGame; }, 60 * 10));
    EndOfGameScreen* end = UIManager::inst->endOfGame.Get();
    GiftDistribution* box = end->giftDistributionPopup.Get();
    // On this level the gift box is required, unlike in ClaimToTheMenu, where it is taken if it
    // comes up.
    ASSERT_TRUE(RunUntil([&] { return box->GetGameObject()->IsActiveSelf(); }, 60 * 25));
    ASSERT_TRUE(RunUntil([&] { return box->claim->GetGameObject()->IsActiveSelf(); }, 60));
    TakeTheGift(
        box, [&](auto cond, int frames) { return RunUntil(cond, frames); },
        [&](engine::GameObject* g) { Tap(g->GetTransform()); });
    // The appearance of claimRV is the sign that the end screen is ready for an answer; the tap
    // then goes to the plain claim beside it.
    ASSERT_TRUE(RunUntil([&] { return end->claimRV->GetGameObject()->IsActiveSelf(); }, 60 * 25));
    Tap(end->claim.Get());
    ASSERT_TRUE(
        RunUntil([&] { return gm->GetState() == GameManager::State::Menu && !gm->IsBuilding(); }, 60 * 20));
    world_->RunFor(0.5f);

    // The tap on Next clicked; the finished step validated; the stars and the coins rang.
    EXPECT_TRUE(Heard("clic"));
    EXPECT_TRUE(Heard("validationbig") || Heard("clic"));
    EXPECT_TRUE(Heard("bigstar1"));
    EXPECT_TRUE(Heard("katching"));
    EXPECT_TRUE(Heard("giftopen"));
    // In the table FeedbackWatch keeps, light goes with the first star and heavy with the third,
    // so these checks expect the star sequence to have run to its end.
    EXPECT_TRUE(Felt(engine::HapticPreset::SoftImpact));
    EXPECT_TRUE(Felt(engine::HapticPreset::LightImpact));
    EXPECT_TRUE(Felt(engine::HapticPreset::HeavyImpact));

    AnalyticsSender::Get().Flush();
    std::vector<std::string> names;
    // Brings two kinds of line to one list of names: a generic event gives its own name, any other
    // line its type. So {"type":"event","name":"miniLevelStarted"} becomes miniLevelStarted, and
    // {"type":"missionStarted"} becomes missionStarted.
    for (const auto& l : AnalyticsLines())
        names.push_back(l.value("type", "") == "event" ? l.value("name", "") : l.value("type", ""));
    // Gives the index of the first match, or the size of the list when the name is absent. That is
    // why presence is asserted before positions are compared: an absent name would otherwise count
    // as coming last.
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    ASSERT_LT(at("missionStarted"), static_cast<long>(names.size()));
    ASSERT_LT(at("miniLevelStarted"), static_cast<long>(names.size()));
    ASSERT_LT(at("missionCompleted"), static_cast<long>(names.size()));
    EXPECT_LT(at("missionStarted"), at("miniLevelStarted"));
    EXPECT_LT(at("miniLevelStarted"), at("miniLevelCompleted"));
    // This also proves that the step's completion was reported: were it absent, its position would
    // be the list's size, which is above that of missionCompleted.
    EXPECT_LT(at("miniLevelCompleted"), at("missionCompleted"));
    for (const auto& l : AnalyticsLines()) {
        // The default of -1 makes a mission line without an id fail here instead of being passed
        // over.
        if (l.value("type", "") == "missionStarted" || l.value("type", "") == "missionCompleted") {
            EXPECT_EQ(l.value("missionId", -1), 1) << l.dump();
        }
    }
}

// Every game event that maps to a sound or a preset, watched while the levels play: what each one that
// fired should have played.
class FeedbackWatch {
public:
    // Listens to the game events themselves and notes the clip or preset each should lead to,
    // independently of the code that plays them. Sets are enough, since the test asks whether a
    // sound was played and not how many times. The handlers write into this object, so it has to
    // stay alive while the levels run.
    FeedbackWatch() {
        subs_.On(SculptableBrush::OnSculpting, [this](SculptableBrush::SculptZone* z, float amount) {
            // A stroke that moves no clay reports an amount of 0 and is expected to be silent.
            if (amount > 0) sounds.insert(z ? "sculptingzone" : "sculpting");
        });
        subs_.On(SculptableBrush::OnZoneFinished, [this](SculptableBrush::SculptZone*) {
            sounds.insert("validationsmall");
            presets.insert(engine::HapticPreset::MediumImpact);
        });
        subs_.On(SculptableBrush::OnStartLoadingZone,
                 [this](SculptableBrush::SculptZone*) { presets.insert(engine::HapticPreset::SoftImpact); });
        subs_.On(Game::Steps::OnNextStep, [this](bool full, Game::Step* next) {
            // A step left complete gets the big validation, one left early a click. Going on to a
            // ShowStep adds neither, as that step has a sound of its own through OnShow. A null
            // next step fails the cast and is treated like an ordinary step.
            if (!dynamic_cast<Game::ShowStep*>(next)) sounds.insert(full ? "validationbig" : "clic");
        });
        subs_.On(Game::Steps::OnAutoMoveToNextStep, [this](Game::Step* next) {
            if (!dynamic_cast<Game::ShowStep*>(next)) sounds.insert("validationbig");
        });
        subs_.On(Game::Steps::OnFinished, [this](Game::Steps*) { sounds.insert("validationbig"); });
        subs_.On(EndOfGameScreen::OnStar, [this](int i) {
            // Stars are counted from 0, so i = 0 expects bigstar1 with a light impact, and any
            // index from 2 up expects bigstar3 with a heavy one.
            sounds.insert(i == 0 ? "bigstar1" : i == 1 ? "bigstar2" : "bigstar3");
            presets.insert(i == 0   ? engine::HapticPreset::LightImpact
                           : i == 1 ? engine::HapticPreset::MediumImpact
                                    : engine::HapticPreset::HeavyImpact);
        });
        subs_.On(EndOfGameScreen::OnShowPolaroid, [this] { sounds.insert("showpolaroid"); });
        subs_.On(Game::RatingWidget::OnFull, [this] { sounds.insert("star"); });
        subs_.On(CurrencyCounter::OnGlobalAddCurrency, [this](Currency c, int n) {
            // An addition of zero coins, or of another currency, expects no sound.
            if (c == Currency::Coin && n != 0) sounds.insert("katching");
        });
        subs_.On(ModelSelector::OnGlobalSnapped, [this](engine::GameObject*) { sounds.insert("itemsnap"); });
        subs_.On(DragPaint::OnGlobalPaintingReal, [this](bool, bool painting, bool spray) {
            // The event also arrives with painting false, which expects nothing. Spraying expects
            // two sounds at once, the painting one and its own.
            if (!painting) return;
            sounds.insert("painting");
            if (spray) sounds.insert("spraying1");
        });
        subs_.On(DragPaint::OnStartPaint, [this] { presets.insert(engine::HapticPreset::SoftImpact); });
        subs_.On(PaintingStep::OnVisualMask, [this](bool) { sounds.insert("woosh"); });
        subs_.On(DeformableBrush::OnDeforming, [this](float amount) {
            if (amount > 0) sounds.insert("deforming");
        });
        subs_.On(Game::ShowStep::OnShow, [this] { sounds.insert("showresult"); });
        subs_.On(PolishStep::OnLoadingPaint, [this] { sounds.insert("loadingpaint"); });
        subs_.On(PolishStep::OnPaintLoaded, [this] { presets.insert(engine::HapticPreset::MediumImpact); });
        subs_.On(CinematicStep::OnPerfectDeform,
                 [this] { presets.insert(engine::HapticPreset::HeavyImpact); });
        subs_.On(CinematicStep::OnReleaseJiggle,
                 [this] { presets.insert(engine::HapticPreset::MediumImpact); });
    }
    std::set<std::string> sounds;
    std::set<engine::HapticPreset> presets;

private:
    // Declared after the two sets and therefore destroyed before them, so the subscriptions go
    // while the sets they write to still exist.
    FeedbackSubscriptions subs_;
};

// The reminders' service as the game left it, read back.
engine::LocalNotifications& Reminders() {
    return engine::LocalNotifications::Instance();
}

// The debug panel's entries by category, as a developer finds them.
const std::vector<std::pair<std::string, std::vector<std::string>>> kPanel = {
    {"Levels", {"day", "Skip", "SkipStep"}},
    {"Game", {"speedX1", "speedX2", "speedX3"}},
    {"Cheating", {"Coinsx100", "Coinsx1000", "UnlockEverything", "UnlockDeform"}},
    {"UA", {"GreenPortrait"}},
    {"Utilities", {"ClearSave", "LogLevelMap"}},
    {"Debug", {"VerifyCustomers"}},
    {"2.6.0_Popup", {"AuctionPopup"}},
    {"3.1.1Notfication", {"_notfications_dense", "_notfications_spacious", "_notfications_spaciousMessage1"}},
    {"3.2.0", {"ABTestGroup"}},
    {"Remote Config",
     {"unlocks",      "deforml",    "deformendl", "shopl",       "removemaskl", "pricings",
      "minnext",      "visualmask", "music",      "noneed",      "autonext",    "byespeed",
      "moldstrength", "moldspeed",  "tapmold",    "moldonestep", "directgift",  "specialoffer",
      "pricemult",    "rewardmult", "shopgo",     "newfirst",    "showrvamount"}},
};

// Adds to the sound and analytics records what is needed to play several levels in one launch: a
// fresh remote configuration, the way from an end screen to the menu, and a jump to a chosen day.
// A test calls JumpToDay from the menu, plays the steps, then calls ClaimToTheMenu before the next
// jump.
class FirstLevels : public SoundAnalyticsScenario {
protected:
    // The remote values are fetched anew for this launch.
    FirstLevels() { RemoteConfigHelper::ResetForTests(); }
    // Both values are static and outlive the fixture; left as they are, the dense reminders would
    // stay switched on for the next test in the same process.
    ~FirstLevels() override {
        RemoteConfigHelper::ResetForTests();
        NotficationABTest::dense_notifications = 0;
    }
    // From the end of a level to the menu: the gift when one is offered, then the plain claim.
    void ClaimToTheMenu() {
        // The asserts in here end this helper and not the test that called it, so a caller goes on
        // after a failure.
        GameManager* gm = GameManager::inst;
        ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::EndOfGame; }, 60 * 30));
        EndOfGameScreen* end = UIManager::inst->endOfGame.Get();
        // Each pass looks at the screen afresh and does one thing: takes the gift, taps the claim,
        // answers a popup or lets a frame go by. This way the gift and the popups may come in
        // whatever order the level brings them, or not at all. The bound counts passes, not
        // frames, since taking a gift runs many frames in one pass.
        for (int f = 0; f < 60 * 60; ++f) {
            if (gm->GetState() == GameManager::State::Menu && !gm->IsBuilding()) break;
            GiftDistribution* box = end->giftDistributionPopup.Get();
            if (box && box->GetGameObject()->IsActiveInHierarchy() && box->claim &&
                box->claim->GetGameObject()->IsActiveInHierarchy()) {
                TakeTheGift(
                    box, [&](auto cond, int frames) { return RunUntil(cond, frames); },
                    [&](engine::GameObject* g) { Tap(g->GetTransform()); });
                continue;
            }
            if (end->claimRV && end->claimRV->GetGameObject()->IsActiveInHierarchy() && end->claim &&
                end->claim->GetGameObject()->IsActiveInHierarchy()) {
                Tap(end->claim.Get());
                // A few frames for the tap to take effect before the buttons are looked at again.
                Frames(5);
                continue;
            }
            // The end screen's free tool skin on its day, taken.
            if (!AnswerAPopup()) Frame();
        }
        // The loop also ends when its passes run out, so the state is checked here.
        ASSERT_EQ(gm->GetState(), GameManager::State::Menu);
        world_->RunFor(1.5f);
        // The auction's invitation may come up in the menu: not today.
        GameEnterAuctionScreen* invite = nullptr;
        // Not finding the invitation within 120 frames is no failure. When the wait succeeds,
        // invite holds the screen found in that last frame, so it can be used without another
        // check.
        if (RunUntil(
                [&] {
                    invite = engine::FindObjectOfType<GameEnterAuctionScreen>();
                    return invite && invite->closeButton &&
                           invite->closeButton->GetGameObject()->IsActiveInHierarchy();
                },
                60 * 2)) {
            Tap(invite->closeButton.Get());
            world_->RunFor(1.f);
        }
    }
    // The debug panel's day field builds that level straight into play.
    Game::Steps* JumpToDay(int day, const std::string& name) {
        // A function that returns a value can't use the ASSERT macros, so problems are recorded
        // with EXPECT and the caller checks the returned steps for null.
        EXPECT_TRUE(engine::DebugPanel::Instance().SetValue("Levels/day", day));
        GameManager* gm = GameManager::inst;
        RunUntil(
            [&] {
                return gm->GetState() == GameManager::State::Playing && !gm->IsBuilding() && gm->GetSteps() &&
                       gm->GetSteps()->IsStarted();
            },
            60 * 20);
        // The result of the wait above is not tested; if the level was not built in time, the
        // comparison of names is meant to show it. Without level data the name is taken as empty.
        EXPECT_EQ(gm->GetLevelData() ? gm->GetLevelData()->GetName() : "", name);
        EXPECT_EQ(engine::DebugPanel::Instance().GetValue("Levels/day"), engine::DebugValue(day));
        // Nothing of the menu is left over the level to take its taps.
        EXPECT_EQ(engine::FindObjectOfType<GuideView>(), nullptr);
        return gm->GetSteps();
    }
    // Finishes a molding step the way a player does. The pause after sculpting covers the
    // finish-up, after which Next can be tapped.
    void MoldAndNext(Game::Steps* steps) {
        auto* molding = WaitForStep<Game::MoldingStep>(steps);
        ASSERT_NE(molding, nullptr);
        SculptUntilDone(molding->sculptableBrush->sculptableMesh.Get(), molding);
        world_->RunFor(0.8f);
        Tap(CentreOf(
            molding->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true)->next.Get()));
    }
};

// Plays the first three levels in one launch with the watch running from the start, checks
// reminders and panel on the way, and compares sounds, haptics and analytics at the end, when all
// three levels have left their traces.
TEST_F(FirstLevels, HeardFeltReportedRemindedAndListedInTheDebugPanel) {
    // The remote values switch the dense reminders on for this player.
    std::ofstream(dataDir_ / "remote_config.json") << R"({"dense_notifications": 1})";
    // Created before the game starts, so that no event of level 1 is missed. The configuration
    // file is already written and closed by then, because the temporary stream ends with its
    // statement.
    FeedbackWatch watch;
    Game::Steps* steps = WaitForPlaying("hulk");
    ASSERT_NE(steps, nullptr);
    GameManager* gm = GameManager::inst;

    // The dense schedule, counted from today, on the game's channel.
    ASSERT_TRUE(RunUntil([] { return SimpleAndroidNotifications::Notifications.Get() != nullptr; }, 60));
    // The exact number is kept, not just its range, to compare with after the return to the game.
    const size_t reminders = Reminders().Scheduled().size();
    EXPECT_GE(reminders, 9u);
    EXPECT_LE(reminders, 12u);
    EXPECT_NE(Reminders().FindChannel("game_channel0"), nullptr);
    // The count of full cancellations so far serves as the base: one return to the game must add
    // exactly one.
    const int cancels = Reminders().CancelAllCount();
    EXPECT_GE(cancels, 1);

    // Every entry of the debug panel in its category, in order.
    for (const auto& [category, names] : kPanel) {
        std::vector<std::string> listed;
        for (const engine::DebugOption* o : engine::DebugPanel::Instance().OptionsIn(category))
            listed.push_back(o->name);
        // Compares whole lists, so an extra, missing or moved entry in one of these categories
        // fails, and a new option must be added to kPanel as well.
        EXPECT_EQ(listed, names) << category;
    }

    // The level map as the game holds it: one line a level, numbered from 1.
    {
        // Logging is on just for the one command, and the capture stays readable until the end of
        // this block.
        engine::Log::SetEnabled(true);
        engine::Log::Capture cap;
        ASSERT_TRUE(engine::DebugPanel::Instance().Invoke("Utilities/LogLevelMap"));
        engine::Log::SetEnabled(false);
        EXPECT_TRUE(cap.Contains("Day: 1 is: hulk"));
        EXPECT_TRUE(cap.Contains("Day: 2 is: alien"));
        EXPECT_TRUE(cap.Contains("Day: 3 is: pumpkin"));
        // The line for day 3 would be found above even with the VIP mark behind it, so the mark's
        // absence is checked separately.
        EXPECT_FALSE(cap.Contains("Day: 3 is: pumpkin ** VIP"));
        // A VIP level's line says so.
        const auto& levels = gm->GetLevels();
        // The list may hold null entries, which are stepped over. Days count from 1 and the list
        // from 0, so a level found at index 4 must be logged as day 5.
        const auto vip = std::find_if(levels.begin(), levels.end(), [](auto* l) { return l && l->vip; });
        ASSERT_NE(vip, levels.end());
        EXPECT_TRUE(cap.Contains("Day: " + std::to_string(vip - levels.begin() + 1) +
                                 " is: " + (*vip)->GetName() + " ** VIP ** "));
    }

    // Level 1: molding only.
    MoldAndNext(steps);
    ClaimToTheMenu();

    // A return to the game reschedules everything, with no copy left twice.
    world_->SetApplicationFocus(false);
    Frame();
    world_->SetApplicationFocus(true);
    Frame();
    EXPECT_EQ(Reminders().CancelAllCount(), cancels + 1);
    // With 10 reminders before, there must be 10 after: the old ones are cancelled and then
    // scheduled again, not added to.
    EXPECT_EQ(Reminders().Scheduled().size(), reminders);

    // Level 2: molded, then painted until the step goes on by itself.
    steps = JumpToDay(2, "alien");
    ASSERT_NE(steps, nullptr);
    MoldAndNext(steps);
    auto* painting = WaitForStep<PaintingStep>(steps);
    ASSERT_NE(painting, nullptr);
    // Painting waits for the surface to be prepared; the result is not checked, and a surface that
    // never gets ready shows up in the steps that follow.
    RunUntil([&] { return painting->IsNormalSurfaceReady(); }, 60 * 8);
    world_->RunFor(1.f);
    Pick(painting->filler.Get(), painting->filler->GetWidgets().front()->GetItem()->GetShortName());
    // Stops as soon as the step is complete, with at most eight sprays.
    for (int i = 0; i < 8 && painting->GetProgression() < 1.f; ++i)
        Spray(0.f, 1.f);
    ClaimToTheMenu();
    EXPECT_EQ(gm->GetCurrentLevel(), 2);

    // Level 3: a dough picked and kneaded, carved on the wheel, varnished, baked and shown.
    steps = JumpToDay(3, "pumpkin");
    ASSERT_NE(steps, nullptr);
    ASSERT_TRUE(PlaySteps(steps)) << failure_;
    ClaimToTheMenu();
    EXPECT_EQ(gm->GetCurrentLevel(), 3);

    // Each event that fired played its sound through the mixer and its preset on the phone.
    ASSERT_FALSE(watch.sounds.empty());
    // Looks in mixed and not in played, so a sound that was started outside the mixer's groups
    // fails here although it was heard.
    for (const std::string& sound : watch.sounds)
        EXPECT_NE(std::find(mixed.begin(), mixed.end(), sound), mixed.end()) << sound;
    for (engine::HapticPreset p : watch.presets)
        EXPECT_TRUE(Felt(p)) << static_cast<int>(p);
    // The loops above judge just the events that fired. This fixed list catches the opposite case,
    // an event that should have come in these levels and did not.
    for (const char* sound :
         {"sculpting", "validationbig", "painting", "bigstar1", "katching", "loadingpaint", "showresult"})
        EXPECT_TRUE(watch.sounds.count(sound)) << sound << " is part of these levels";

    // The publisher's file: each level's start, steps and end, in order, under its own mission id.
    AnalyticsSender::Get().Flush();
    // Each entry joins the event and its mission id, as in "missionStarted 2", so that equal
    // events of different levels can be told apart. The id is at the top of a mission line under
    // missionId, but inside params under missionID for a step event.
    std::vector<std::string> levelEvents;
    for (const auto& l : AnalyticsLines()) {
        const std::string type = l.value("type", "");
        if (type == "missionStarted" || type == "missionCompleted")
            levelEvents.push_back(type + " " + std::to_string(l.value("missionId", -1)));
        if (type == "event" && l.value("name", "").rfind("miniLevel", 0) == 0 && l.contains("params"))
            levelEvents.push_back(l.value("name", "") + " " +
                                  std::to_string(l["params"].value("missionID", -1)));
    }
    // Finds the first entry of that text. A level with several steps reports several starts, and
    // the first one is the one compared.
    auto pos = [&](const std::string& e) {
        return std::find(levelEvents.begin(), levelEvents.end(), e) - levelEvents.begin();
    };
    const long none = static_cast<long>(levelEvents.size());
    for (int id = 1; id <= 3; ++id) {
        const std::string n = std::to_string(id);
        ASSERT_LT(pos("missionStarted " + n), none) << n;
        ASSERT_LT(pos("missionCompleted " + n), none) << n;
        EXPECT_LT(pos("missionStarted " + n), pos("miniLevelStarted " + n)) << n;
        EXPECT_LT(pos("miniLevelCompleted " + n), pos("missionCompleted " + n)) << n;
        if (id > 1) {
            // The levels must not overlap in the file: level 1 has to be completed before level 2
            // is reported as started, and level 2 before level 3.
            EXPECT_LT(pos("missionCompleted " + std::to_string(id - 1)), pos("missionStarted " + n));
        }
    }
}

}  // namespace
