// The rating: averages rounded up, the resemblance and colour thresholds, skipped steps, and the first
// level's skip switches.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/flow/GameManager.h"
#include "game/flow/RatingEvaluator.h"
#include "game/flow/Steps.h"
#include "services/startup/switches/ABTest2_7_0.h"

namespace {

// The test writes score directly and GetScore returns it unchanged, so an average can be built
// from chosen integers. -1 works as well as 0 to 100, and the rating reads it as a skipped step.
class ScoredStep : public Game::Step {
public:
    int score = 0;
    float GetProgression() override { return 1.f; }
    int GetScore() override { return score; }
};

// The brace lists in the tests fill these in order: resemblance, art, colour. An empty list means
// the level has no step of that type, which is logged; a list holding only -1 has a step that was
// skipped.
struct Scores {
    std::vector<int> ressemblance, art, color;
};

class RatingTest : public ::testing::Test {
protected:
    // Each call builds a separate level. Its object name is what the "steps of: Level" messages
    // end with.
    Game::Steps* Make(const Scores& s) {
        auto* go = engine::GameObject::Create("Level");
        auto* steps = go->AddComponent<Game::Steps>();
        auto add = [&](Game::ScoringType type, int score) {
            auto* child = engine::GameObject::Create("Step", go->GetTransform());
            auto* step = child->AddComponent<ScoredStep>();
            step->scoringType = type;
            step->score = score;
            steps->steps.emplace_back(step);
        };
        for (int v : s.ressemblance)
            add(Game::ScoringType::Ressemblance, v);
        for (int v : s.art)
            add(Game::ScoringType::Art, v);
        for (int v : s.color)
            add(Game::ScoringType::Color, v);
        return steps;
    }
    engine::World world;
};

// Resemblance must average above 50, art must reach 100 and colour must reach 50 to earn a star. A
// type that earns reads 1; otherwise its value is the average over 100. The first row averages 51,
// 100 and 49, so two stars and a colour value of 0.49.
TEST_F(RatingTest, StarsAndValuesFollowTheThresholds) {
    struct Case {
        Scores s;
        int stars;
        float r, a, c;
    } cases[] = {
        {{{49, 52}, {99, 100}, {49}}, 2, 1.f, 1.f, 0.49f},  // ceil(50.5) = 51 resembles; ceil(99.5) = 100
        {{{50}, {100}, {50}}, 2, 0.5f, 1.f, 1.f},           // 0.50 stays; colour 0.5 earns and reads 1
        {{{51}, {99}, {100}}, 2, 1.f, 0.99f, 1.f},          // art 0.99 earns nothing
        {{{100, -1}, {-1, 100}, {-1}}, 2, 1.f, 1.f, 0.f},   // -1 counts neither in sum nor count
        {{{0}, {0}, {0}}, 0, 0.f, 0.f, 0.f},
        {{{100}, {100}, {100}}, 3, 1.f, 1.f, 1.f},
    };
    for (const Case& k : cases) {
        // Starting at -1 makes a value that Evaluate leaves unwritten fail, even where 0 is
        // expected.
        float r = -1, a = -1, c = -1;
        engine::Log::Capture quiet;
        EXPECT_EQ(Game::RatingEvaluator::Evaluate(Make(k.s), r, a, c), k.stars);
        EXPECT_FLOAT_EQ(r, k.r);
        EXPECT_FLOAT_EQ(a, k.a);
        EXPECT_FLOAT_EQ(c, k.c);
    }
}

TEST_F(RatingTest, AMissingScoringTypeIsLoggedAndScoresZero) {
    engine::Log::Capture log;
    float r, a, c;
    EXPECT_EQ(Game::RatingEvaluator::Evaluate(Make({{100}, {}, {}}), r, a, c), 1);
    EXPECT_TRUE(log.Contains("Cannot find Art scoring type in steps of: Level"));
    EXPECT_TRUE(log.Contains("Cannot find Color scoring type in steps of: Level"));
    // This has to come before the next Evaluate, which logs that very message into the same
    // capture.
    EXPECT_FALSE(log.Contains("Cannot find Ressemblance"));
    EXPECT_EQ(Game::RatingEvaluator::Evaluate(Make({{}, {100}, {50}}), r, a, c), 2);
    EXPECT_TRUE(log.Contains("Cannot find Ressemblance scoring type in steps of: Level"));
    // A null sequencer yields an empty list, and an empty list averages to 0 instead of dividing
    // by zero.
    EXPECT_TRUE(Game::RatingEvaluator::GetStepsFor(nullptr, Game::ScoringType::Art, false).empty());
    EXPECT_FLOAT_EQ(Game::RatingEvaluator::GetAverageScoreValue({}), 0.f);
}

TEST_F(RatingTest, FirstLevelSkipSwitchesFillWhatWasSkippedOnlyWithFullResemblance) {
    auto* gmGo = engine::GameObject::Create("GameManager");
    gmGo->SetActive(false);
    auto* gm = gmGo->AddComponent<Game::GameManager>();
    // The manager is published by hand, so Evaluate finds the counters set below.
    Game::GameManager::inst = gm;
    gm->SetCountersForTests(0, 0, 0);
    ABTest2_7_0::lvl_one_skip_spray = 1;
    ABTest2_7_0::level_one_skip_accessories = 1;
    engine::Log::Capture quiet;
    float r, a, c;
    // With all counters at 0 and resemblance 60, both switches fill their missing type: one star
    // earned and two given.
    EXPECT_EQ(Game::RatingEvaluator::Evaluate(Make({{60}, {}, {}}), r, a, c), 3);
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(c, 1.f);
    // Resemblance 40 earns nothing, so neither switch fills anything.
    EXPECT_EQ(Game::RatingEvaluator::Evaluate(Make({{40}, {}, {}}), r, a, c), 0);
    ABTest2_7_0::level_one_skip_accessories = 0;
    // Only the spray switch is left: colour is still filled, art stays 0.
    EXPECT_EQ(Game::RatingEvaluator::Evaluate(Make({{60}, {}, {}}), r, a, c), 2);
    EXPECT_FLOAT_EQ(a, 0.f);
    gm->SetCountersForTests(1, 1, 1);
    // With the counters at 1 this is no longer the first level, so only the star for resemblance
    // remains.
    EXPECT_EQ(Game::RatingEvaluator::Evaluate(Make({{60}, {}, {}}), r, a, c), 1);
    // Switches and inst are static and outlive this test's world, so they are put back for the
    // tests that follow.
    ABTest2_7_0::lvl_one_skip_spray = 0;
    Game::GameManager::inst = nullptr;
}

}  // namespace
