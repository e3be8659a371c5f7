#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace cliptest {

class Bell : public engine::Component {
public:
    int rings = 0;
    void Ring() { ++rings; }
};

}  // namespace cliptest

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
    for (const Case c : {Case{350, 10, 0}, Case{10, 350, 0}, Case{0, 90, 45}, Case{270, 0, 315}}) {
        auto clip =
            Clip({{"curves", {{{"property", "localEulerAngles.y"}, {"keys", {{0, c.to}, {1, c.to}}}}}}});
        GameObject* go = GameObject::Create("dial");
        go->GetTransform()->SetLocalEulerAngles(Vec3(0, c.from, 0));
        clip->SampleAnimation(go, 0.5f, 0.5f);
        const float y = go->GetTransform()->GetLocalEulerAngles().y;
        EXPECT_NEAR(Mathf::DeltaAngle(y, c.expected), 0.f, 1e-2f)
            << c.from << " -> " << c.to << " gave " << y;
    }
}

TEST_F(ClipSamplingTest, AClipOfNoLengthWrapsEveryTimeToZero) {
    for (const char* mode : {"Once", "Loop", "PingPong", "ClampForever"}) {
        auto clip = Clip({{"wrapMode", mode}, {"length", 0}});
        EXPECT_EQ(clip->WrapTime(2.5f), 0.f) << mode;
    }
}

TEST_F(ClipSamplingTest, EventsPastTheStepBudgetAreDroppedWithAWarning) {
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
    FireClipEvents(*clip, go, 0.f, 1.f);
    AnimationLimits::maxEventsPerStep = saved;
    EXPECT_EQ(bell->rings, 2);
    EXPECT_TRUE(cap.Contains(Log::Level::Warning, "more than 2 events"));
}

}  // namespace
}  // namespace engine
