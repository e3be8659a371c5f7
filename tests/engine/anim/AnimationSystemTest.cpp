// The per-frame driver of animators: which clock each one follows while the game is paused.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// One state whose clip slides x from 0 to 20 over 2 s.
std::unique_ptr<AnimatorController> Ramp() {
    const char* doc = R"({"layers": [{"defaultState": "slide", "states": [
        {"name": "slide", "clip": {"length": 2,
            "curves": [{"property": "localPosition.x", "keys": [[0, 0], [2, 20]]}]}}]}]})";
    std::string error;
    auto c = AnimatorController::FromJson(nlohmann::json::parse(doc), "ramp", &error);
    EXPECT_TRUE(c) << error;
    return c;
}

struct PausedWorld : ::testing::Test {
    World world;
    // The time scale is set through a static call and outlives the fixture, so it goes back to 1
    // here even when an expectation fails mid-test. Otherwise the next test would start paused.
    ~PausedWorld() override { Time::SetTimeScale(1.f); }
};

TEST_F(PausedWorld, OnlyAnUnscaledAnimatorRunsWhileTheGameIsPaused) {
    auto controller = Ramp();
    auto make = [&](const char* name, AnimatorUpdateMode mode) {
        GameObject* go = GameObject::Create(name);
        auto* a = go->AddComponent<Animator>();
        a->runtimeAnimatorController = controller.get();
        a->updateMode = mode;
        return go->GetTransform();
    };
    Transform* popup = make("popup", AnimatorUpdateMode::UnscaledTime);
    Transform* piece = make("piece", AnimatorUpdateMode::Normal);
    // One frame at normal speed comes before the pause. The little it adds to x fits inside the
    // 0.6 tolerance below.
    world.RunFrames(1);
    Time::SetTimeScale(0.f);
    // The clip moves x by 10 a second, so a second of 0.05 s steps takes popup to 10. One step is
    // worth 0.5, just under the tolerance.
    world.RunFor(1.f, 0.05f);
    EXPECT_NEAR(popup->GetLocalPosition().x, 10.f, 0.6f);
    EXPECT_NEAR(piece->GetLocalPosition().x, 0.f, 0.6f);
    Time::SetTimeScale(1.f);
    // Half a second more brings piece to 5. Had it caught up on the paused second it would read
    // 15.
    world.RunFor(0.5f, 0.05f);
    EXPECT_NEAR(piece->GetLocalPosition().x, 5.f, 0.6f);
}

}  // namespace
}  // namespace engine
