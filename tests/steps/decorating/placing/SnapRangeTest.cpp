// How near a dragged model must come to a socket on screen before it snaps, and which socket wins.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/stage/SnapReceiver.h"
#include "steps/decorating/ModelSelector.h"

using engine::Vec3;

namespace {

struct SnapRange : ::testing::Test {
    engine::World world;
    engine::Camera* cam = nullptr;
    float width = 0.f;

    void SetUp() override {
        engine::GameObject* go = engine::GameObject::Create("Cam");
        go->GetTransform()->SetPosition(Vec3(0, 0, -3));
        cam = go->AddComponent<engine::Camera>();
        width = static_cast<float>(cam->GetPixelWidth());
    }
    // A socket on the drag plane whose centre lies the given share of the screen width right of the point.
    engine::Ref<SnapReceiver> SocketAt(float share, float radius = 0.25f) {
        engine::GameObject* go = engine::GameObject::Create("Socket");
        const float step = 0.01f;
        const Vec3 o = cam->WorldToScreenPoint(Vec3(0));
        const float perStep = (cam->WorldToScreenPoint(Vec3(step, 0, 0)).x - o.x) / width;
        go->GetTransform()->SetPosition(Vec3(step * share / perStep, 0, 0));
        auto* r = go->AddComponent<SnapReceiver>();
        r->snapRadius = radius;
        return engine::Ref<SnapReceiver>(r);
    }
    float ShareOf(const engine::Ref<SnapReceiver>& r) const {
        const Vec3 a = cam->WorldToScreenPoint(Vec3(0));
        const Vec3 b = cam->WorldToScreenPoint(r->GetTransform()->GetPosition());
        return std::hypot(b.x - a.x, b.y - a.y) / width;
    }
};

TEST_F(SnapRange, TheNearestSocketInRangeWinsWhateverTheirOrder) {
    const auto nearer = SocketAt(0.05f), farther = SocketAt(0.10f);
    const float scale = 0.5f;  // the selector's radius factor with an item's own factor of 1
    using List = std::vector<engine::Ref<SnapReceiver>>;
    EXPECT_EQ(ModelSelector::NearestInRange(cam, Vec3(0), List{farther, nearer}, scale, width), nearer.Get());
    EXPECT_EQ(ModelSelector::NearestInRange(cam, Vec3(0), List{nearer, farther}, scale, width), nearer.Get());
    EXPECT_EQ(ModelSelector::NearestInRange(nullptr, Vec3(0), List{nearer}, scale, width), nullptr)
        << "no camera, no snap";
}

TEST_F(SnapRange, ASocketExactlyAtTheRadiusSnapsAndOneBeyondItDoesNot) {
    using List = std::vector<engine::Ref<SnapReceiver>>;
    const auto socket = SocketAt(0.1f);
    const float share = ShareOf(socket);
    // radius x selector factor x item factor, in shares of the screen width: 0.25 x 0.5 x 1 by default.
    struct Case {
        float radius, scale;
        bool snaps;
    } cases[] = {
        {share / 0.5f, 0.5f, true},           // exactly on the edge
        {share / 0.5f * 0.98f, 0.5f, false},  // just short of it
        {share / 0.25f, 0.5f * 0.5f, true},   // an item with half the reach, the socket twice as wide
        {0.25f, 0.5f, true},                  // the defaults reach 0.125 of the screen
        {0.1f, 0.5f, false},                  // 0.05 of the screen does not
    };
    for (const Case& c : cases) {
        socket->snapRadius = c.radius;
        EXPECT_EQ(ModelSelector::NearestInRange(cam, Vec3(0), List{socket}, c.scale, width) != nullptr,
                  c.snaps)
            << "radius " << c.radius << " scale " << c.scale << " at " << share;
    }
}

TEST_F(SnapRange, ADistanceIsAShareOfTheScreenWidth) {
    using List = std::vector<engine::Ref<SnapReceiver>>;
    const auto socket = SocketAt(0.1f, 0.25f);
    EXPECT_NE(ModelSelector::NearestInRange(cam, Vec3(0), List{socket}, 0.5f, width), nullptr);
    EXPECT_EQ(ModelSelector::NearestInRange(cam, Vec3(0), List{socket}, 0.5f, width / 2.f), nullptr)
        << "the same pixels on a screen half as wide are twice as far";
}

}  // namespace
