/*
 * Samples clips built from inline JSON onto fresh game objects and checks the rotation, the
 * wrapped time and the event calls that result. Clip() turns a document into a clip and records a
 * failure with the parser's message when none comes back. The cases then call the clip or
 * FireClipEvents directly, so no world frame is stepped, and a counter on a small component shows
 * how many events arrived.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace cliptest {

class Bell : public engine::Component {
public:
    int rings = 0;
    void Ring() { ++rings; }
};

}  // namespace cliptest

// Clip events name their target as text, so Ring has to be registered under the same string that
// the events' "function" field uses.
ENGINE_TYPE(cliptest::Bell, "ClipTest.Bell", engine::Component) {
    t.Method("Ring", &cliptest::Bell::Ring);
}

namespace engine {
namespace {

using Json = nlohmann::json;

std::unique_ptr<AnimationClip> Clip(const Json& doc) {
    std::string error;
    auto clip = AnimationClip::FromJson(doc, "clip", &error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

class ClipSamplingTest : public ::testing::Test {
protected:
    World world_;
};

TEST_F(ClipSamplingTest, PartlyWeightedAnglesTurnTheShortWayRound) {
    struct Case {
        float from, to, expected;
    };
    // A plain average fails where the arc crosses 0: 350 and 10 would give 180 instead of 0, and
    // 270 and 0 would give 135 instead of 315.
    for (const Case c : {Case{350, 10, 0}, Case{10, 350, 0}, Case{0, 90, 45}, Case{270, 0, 315}}) {
        // Both keys hold the target angle, so the sample time has no effect and only the weight of
        // 0.5 decides the result.
        auto clip =
            Clip({{"curves", {{{"property", "localEulerAngles.y"}, {"keys", {{0, c.to}, {1, c.to}}}}}}});
        GameObject* go = GameObject::Create("dial");
        go->GetTransform()->SetLocalEulerAngles(Vec3(0, c.from, 0));
        clip->SampleAnimation(go, 0.5f, 0.5f);
        const float y = go->GetTransform()->GetLocalEulerAngles().y;
        // The difference is taken round the circle, so a reading of 359.999 counts as 0.
        EXPECT_NEAR(Mathf::DeltaAngle(y, c.expected), 0.f, 1e-2f)
            << c.from << " -> " << c.to << " gave " << y;
    }
}

// A lid opening about X past 90 degrees keeps turning about X: no frame flips to another triple of the
// same rotation, whether the clip drives only X or all three angles.
TEST_F(ClipSamplingTest, EulerCurvesTurnSmoothlyPastNinetyDegrees) {
    const Json x = {{"property", "localEulerAngles.x"}, {"keys", {{0, 0}, {1, -120}}}};
    const Json y = {{"property", "localEulerAngles.y"}, {"keys", {{0, 0}, {1, 0}}}};
    const Json z = {{"property", "localEulerAngles.z"}, {"keys", {{0, 0}, {1, 0}}}};
    for (const Json& curves : {Json::array({x}), Json::array({x, y, z})}) {
        auto clip = Clip({{"length", 1}, {"curves", curves}});
        GameObject* go = GameObject::Create("lid");
        Transform* t = go->GetTransform();
        Quat last = t->GetLocalRotation();
        bool passed95 = false;
        for (int step = 0; step <= 40; ++step) {
            clip->SampleAnimation(go, static_cast<float>(step) / 40.f);
            const Quat q = t->GetLocalRotation();
            // 120 degrees over 40 steps is 3 degrees a step, so a limit of 8 passes smooth motion
            // and still catches a jump.
            EXPECT_LT(Quaternion::Angle(q, last), 8.f) << curves.size() << " curves, step " << step;
            const Vec3 right = q * Vec3(1, 0, 0);
            // A turn about X alone leaves the X axis where it is, so any stray turn about Y or Z
            // shows up here.
            EXPECT_NEAR(right.x, 1.f, 1e-4f) << curves.size() << " curves, step " << step;
            const Vec3 e = t->GetLocalEulerAngles();
            // Step 32 is at -96 degrees, inside this window. Angles folded back at 90 would read
            // about -84 there and never enter it.
            if (std::fabs(Mathf::DeltaAngle(e.x, -95.f)) < 3.f) passed95 = true;
            last = q;
        }
        EXPECT_TRUE(passed95) << curves.size() << " curves";
        EXPECT_NEAR(Mathf::DeltaAngle(t->GetLocalEulerAngles().x, -120.f), 0.f, 1e-2f);
    }
}

TEST_F(ClipSamplingTest, AClipOfNoLengthWrapsEveryTimeToZero) {
    for (const char* mode : {"Once", "Loop", "PingPong", "ClampForever"}) {
        auto clip = Clip({{"wrapMode", mode}, {"length", 0}});
        // A remainder by a length of 0 would be NaN, so every mode has to answer a plain 0
        // instead.
        EXPECT_EQ(clip->WrapTime(2.5f), 0.f) << mode;
    }
}

TEST_F(ClipSamplingTest, EventsPastTheStepBudgetAreDroppedWithAWarning) {
    // The limit is a static shared by all tests. It is put back right after the call, before any
    // expectation is checked.
    const int saved = AnimationLimits::maxEventsPerStep;
    AnimationLimits::maxEventsPerStep = 2;
    auto clip = Clip({{"length", 1},
                      {"events",
                       {{{"time", 0.1}, {"function", "Ring"}},
                        {{"time", 0.2}, {"function", "Ring"}},
                        {{"time", 0.3}, {"function", "Ring"}}}}});
    GameObject* go = GameObject::Create("bell");
    auto* bell = go->AddComponent<cliptest::Bell>();
    Log::Capture cap;
    // All three events lie between 0 and 1 s, so the budget of 2 lets two rings through and the
    // third is dropped.
    FireClipEvents(*clip, go, 0.f, 1.f);
    AnimationLimits::maxEventsPerStep = saved;
    EXPECT_EQ(bell->rings, 2);
    EXPECT_TRUE(cap.Contains(Log::Level::Warning, "more than 2 events"));
}

}  // namespace
}  // namespace engine
