/*
 * Checks that curves, gradients and ease names can be used as data through Reflection. JSON is
 * read into an object, which is then evaluated, so the tests cover the resulting behaviour as well
 * as the stored fields.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/tween/Ease.h"

using namespace engine;

TEST(DesignerData, CurvesAndGradientsReadFromJson) {
    AnimationCurve curve;
    // Keys out of order still evaluate as a proper curve.
    Json j = Json::parse(R"({"keys": [{"time": 1, "value": 2, "inTangent": 0, "outTangent": 0},
                                      {"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}],
                             "postWrapMode": "Loop"})");
    ASSERT_TRUE(Reflection::FromJson(curve, j));
    EXPECT_EQ(curve.Length(), 2);
    // With flat tangents the curve is symmetric between 0 and 2, so it passes through 1 half way.
    EXPECT_NEAR(curve.Evaluate(0.5f), 1.f, 1e-5f);
    EXPECT_EQ(curve.postWrapMode, WrapMode::Loop);
    AnimationCurve back;
    ASSERT_TRUE(Reflection::FromJson(back, Reflection::ToJson(curve)));
    EXPECT_NEAR(back.Evaluate(0.25f), curve.Evaluate(0.25f), 1e-6f);

    Gradient g;
    Json gj = Json::parse(R"({"colorKeys": [{"color": {"r": 1, "g": 0, "b": 0, "a": 1}, "time": 1},
                                            {"color": {"r": 0, "g": 0, "b": 1, "a": 1}, "time": 0}],
                              "alphaKeys": [{"alpha": 0.5, "time": 0}], "mode": "Blend"})");
    ASSERT_TRUE(Reflection::FromJson(g, gj));
    // Sorted by time the keys run from blue at 0 to red at 1, giving red 0.75 here. The single
    // alpha key holds everywhere.
    Color c = g.Evaluate(0.75f);
    EXPECT_NEAR(c.r, 0.75f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
}

TEST(DesignerData, EaseNamesAreRegistered) {
    const EnumInfo* info = Reflection::EnumOf(typeid(Ease));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ValueOf("OutBack"), static_cast<int64_t>(Ease::OutBack));
    EXPECT_EQ(info->ValueOf("InOutFlash"), static_cast<int64_t>(Ease::InOutFlash));
}
