/*
 * Checks a spline component that answers length, position, tangent and nearest-point queries, in
 * local space and, through the object's transform, in world space. Its points, type and closed
 * flag are public fields that may be changed directly, and there is no refresh call: the next
 * query has to notice the change. World distances include the object's scale.
 */
#include "engine/spline/SplineContainer.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

TEST(SplineContainer, WorldQueriesGoThroughTheTransform) {
    World world;
    GameObject* go = GameObject::Create("cut line");
    go->GetTransform()->SetPosition(Vec3(10, 0, 0));
    go->GetTransform()->SetLocalScale(Vec3(2.f));
    auto* c = go->AddComponent<SplineContainer>();
    c->type = SplineType::Linear;
    c->Add(Vec3(0, 0, 0));
    c->Add(Vec3(3, 0, 0));
    EXPECT_NEAR(c->GetLength(), 3.f, 1e-5f);
    EXPECT_NEAR(c->GetLengthWorld(), 6.f, 1e-4f);
    // World distance 4 is 2 in local units at scale 2, so x = 10 + 2 * 2 = 14.
    Vec3 p = c->GetPositionAtDistanceWorld(4.f);
    EXPECT_NEAR(p.x, 14.f, 1e-3f);
    EXPECT_NEAR(c->EvaluatePosition(0.5f).x, 1.5f, 1e-5f);
    EXPECT_NEAR(c->EvaluatePositionWorld(0.5f).x, 13.f, 1e-5f);
    go->GetTransform()->SetEulerAngles(Vec3(0, 90, 0));  // +x turns to -z
    Vec3 tan = c->GetTangentAtDistanceWorld(1.f);
    EXPECT_NEAR(tan.z, -1.f, 1e-4f);
    // Still answers while the object is inactive.
    go->SetActive(false);
    EXPECT_NEAR(c->GetLengthWorld(), 6.f, 1e-4f);
    Vec3 q;
    c->GetNearestPointWorld(Vec3(10, 5, -2), &q);
    // After the turn the line runs from (10, 0, 0) to (10, 0, -6), so the nearest point is
    // straight below the query.
    EXPECT_NEAR(q.z, -2.f, 1e-3f);
}

TEST(SplineContainer, FieldsFromContentAndClosure) {
    World world;
    GameObject* go = GameObject::Create("ring");
    auto* c = go->AddComponent<SplineContainer>();
    for (int i = 0; i < 32; ++i) {
        float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / 32.f;
        c->points.push_back(Vec3(std::cos(a), std::sin(a), 0));
    }
    c->closed = true;
    // The tolerance needs a curve: 32 straight chords would fall about 0.01 short of the circle.
    EXPECT_NEAR(c->GetLengthWorld(), 2.f * std::numbers::pi_v<float>, 5e-3f);
    c->closed = false;
    // Opening the ring removes the segment from the last point to the first, about 2 pi / 32 =
    // 0.196, well over the 0.1 margin.
    EXPECT_LT(c->GetLengthWorld(), 2.f * std::numbers::pi_v<float> - 0.1f);
    c->type = SplineType::Linear;
    EXPECT_LT(c->GetLength(), 2.f * std::numbers::pi_v<float>);
    c->Clear();
    EXPECT_EQ(c->GetLength(), 0.f);
}

TEST(SplineContainer, FieldsSetByHandAreReadByTheFirstQueryOfAnyKind) {
    World world;
    GameObject* go = GameObject::Create("zigzag");
    auto* c = go->AddComponent<SplineContainer>();
    c->type = SplineType::Linear;
    c->points = {Vec3(0, 0, 0), Vec3(1, 1, 0), Vec3(2, 0, 0), Vec3(3, 1, 0)};
    EXPECT_NEAR(c->EvaluatePosition(1.f).x, 3.f, 1e-5f);
    // The world table is built by whichever world query comes first.
    EXPECT_NEAR(c->WorldDistanceToParameter(std::sqrt(2.f)), 1.f / 3.f, 1e-3f);
    const float straight = c->GetLength();
    EXPECT_NEAR(straight, 3.f * std::sqrt(2.f), 1e-4f);
    c->type = SplineType::CatmullRom;  // through the same points, but curving
    EXPECT_GT(c->GetLength(), straight + 0.01f);
    // The transform is the identity, so both lengths must agree. A world table left over from the
    // linear type would be too short.
    EXPECT_NEAR(c->GetLengthWorld(), c->GetLength(), 1e-2f);
    c->type = SplineType::Linear;
    EXPECT_NEAR(c->GetLengthWorld(), straight, 1e-4f);
}
