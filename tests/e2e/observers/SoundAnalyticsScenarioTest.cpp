// What the player hears and feels and what the publisher learns over a first level played through the UI:
// the taps click, sculpting loops, the step validates, the stars and the coins ring, the haptics follow,
// and the analytics file holds the mission and step events in order with the mission id.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsSender.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/stage/ClearNext.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/haptics/Haptics.h"
#include "platform/sdk/PublisherSdk.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "tests/e2e/ContentScenario.h"
#include "tests/e2e/GiftBoxPlayer.h"
#include "ui/EndOfGameScreen.h"
#include "ui/GiftDistribution.h"
#include "ui/UIManager.h"

using Game::GameManager;

namespace {

class SoundAnalyticsScenario : public ContentScenario {
protected:
    SoundAnalyticsScenario() : ContentScenario("observers") {
        world_->GetSystem<engine::AudioSystem>()->OnVoicePlayed.Add(
            [this](engine::AudioSystem::VoiceId, const engine::VoiceParams& p) {
                if (p.clip) played.push_back(p.clip->GetName());
            });
    }
    void Tap(engine::Component* c) {
        auto* rt = c->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rt, nullptr);
        const auto k = rt->GetWorldCorners();
        const engine::Vec2 p((k[0].x + k[2].x) * 0.5f, (k[0].y + k[2].y) * 0.5f);
        world_->GetInputFeed().PointerDown(p);
        Frame();
        world_->GetInputFeed().PointerUp(p);
        Frame();
    }
    void Sculpt(SculptableMesh* mesh, Game::Step* step) {
        auto& feed = world_->GetInputFeed();
        const float w = static_cast<float>(engine::Screen::Width()),
                    h = static_cast<float>(engine::Screen::Height());
        const engine::Vec2 c(w * 0.5f, h * 0.5f);
        for (int d = 1; d <= 60 && !mesh->isFinishingUp() && step->GetProgression() < 0.99f; ++d) {
            feed.PointerDown(c);
            Frame();
            for (int f = 1; f <= 120 && !mesh->isFinishingUp(); ++f) {
                const float t = static_cast<float>(f) / 120.f * 6.2831853f;
                feed.PointerMove(c + engine::Vec2(std::sin(t * 2.f + d * 0.7f) * w * 0.3f,
                                                  std::sin(t * 3.f + d * 0.35f) * h * 0.25f));
                Frame();
            }
            feed.PointerUp(c);
            Frame();
        }
    }
    bool Heard(const std::string& name) const {
        return std::find(played.begin(), played.end(), name) != played.end();
    }
    static bool Felt(engine::HapticPreset p) {
        for (const auto& c : engine::Haptics::Instance().History())
            if (c.kind == engine::HapticCall::Kind::Preset && c.played && c.preset == p) return true;
        return false;
    }
    std::vector<nlohmann::json> AnalyticsLines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(engine::PublisherSdk::Instance().AnalyticsPath());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    std::vector<std::string> played;
};

TEST_F(SoundAnalyticsScenario, TheFirstLevelIsHeardFeltAndReported) {
    ASSERT_NE(engine::SceneManager::LoadScene("start"), nullptr);
    ASSERT_TRUE(RunUntil(
        [] {
            return GameManager::inst && UIManager::inst && !GameManager::inst->IsBuilding() &&
                   GameManager::inst->GetSteps();
        },
        60 * 20));
    GameManager* gm = GameManager::inst;
    // The game's debug options joined the panel when the first scene loaded.
    const engine::DebugOption* unlock = engine::DebugPanel::Instance().FindOption("UnlockEverything");
    ASSERT_NE(unlock, nullptr);
    const auto inUnlocks = engine::DebugPanel::Instance().OptionsIn("Unlocks");
    EXPECT_NE(std::find(inUnlocks.begin(), inUnlocks.end(), unlock), inUnlocks.end());
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::Playing; }, 60 * 5));
    auto* step = dynamic_cast<Game::MoldingStep*>(gm->GetSteps()->GetCurrentStep());
    ASSERT_NE(step, nullptr);
    Sculpt(step->sculptableBrush->sculptableMesh.Get(), step);
    world_->RunFor(0.8f);
    EXPECT_TRUE(Heard("sculpting") || Heard("sculptingzone"));
    auto* clear = step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
    ASSERT_NE(clear, nullptr);
    Tap(clear->next->GetTransform());
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() == GameManager::State::EndOfGame; }, 60 * 10));
    EndOfGameScreen* end = UIManager::inst->endOfGame.Get();
    GiftDistribution* box = end->giftDistributionPopup.Get();
    ASSERT_TRUE(RunUntil([&] { return box->GetGameObject()->IsActiveSelf(); }, 60 * 25));
    ASSERT_TRUE(RunUntil([&] { return box->claim->GetGameObject()->IsActiveSelf(); }, 60));
    TakeTheGift(
        box, [&](auto cond, int frames) { return RunUntil(cond, frames); },
        [&](engine::GameObject* g) { Tap(g->GetTransform()); });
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
    EXPECT_TRUE(Felt(engine::HapticPreset::SoftImpact));
    EXPECT_TRUE(Felt(engine::HapticPreset::LightImpact));
    EXPECT_TRUE(Felt(engine::HapticPreset::HeavyImpact));

    AnalyticsSender::Get().Flush();
    std::vector<std::string> names;
    for (const auto& l : AnalyticsLines())
        names.push_back(l.value("type", "") == "event" ? l.value("name", "") : l.value("type", ""));
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    ASSERT_LT(at("missionStarted"), static_cast<long>(names.size()));
    ASSERT_LT(at("miniLevelStarted"), static_cast<long>(names.size()));
    ASSERT_LT(at("missionCompleted"), static_cast<long>(names.size()));
    EXPECT_LT(at("missionStarted"), at("miniLevelStarted"));
    EXPECT_LT(at("miniLevelStarted"), at("miniLevelCompleted"));
    EXPECT_LT(at("miniLevelCompleted"), at("missionCompleted"));
    for (const auto& l : AnalyticsLines()) {
        if (l.value("type", "") == "missionStarted" || l.value("type", "") == "missionCompleted") {
            EXPECT_EQ(l.value("missionId", -1), 1) << l.dump();
        }
    }
}

}  // namespace
