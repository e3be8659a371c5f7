// The chisel's aim: the ray along its right axis, the markers it moves and the strike it reports.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "steps/sculpting/ice/IceBrokenSculptStep.h"
#include "steps/sculpting/ice/IceChiselRayCast.h"
#include "steps/sculpting/ice/IceLayers.h"

using engine::Vec3;

namespace {

// A chisel at the origin aiming along +x, its markers, and a slab of ice in front of it.
struct Aim {
    engine::GameObject* step = engine::GameObject::Create("Step");
    IceChiselRayCast* chisel = nullptr;
    engine::GameObject* sphere = engine::GameObject::Create("Aim");
    engine::GameObject* tick = engine::GameObject::Create("Tick");
    engine::GameObject* slab = engine::GameObject::Create("Slab");
    Aim(float slabX, int layer) {
        step->AddComponent<Game::IceBrokenSculptStep>();
        engine::GameObject* c = engine::GameObject::Create("Chisel", step->GetTransform());
        chisel = c->AddComponent<IceChiselRayCast>();
        chisel->m_sphere = sphere;
        chisel->m_tickSphere = tick;
        chisel->m_moveTowardsSpeed = 0.05f;
        sphere->SetActive(false);
        slab->GetTransform()->SetPosition(Vec3(slabX, 0, 0));
        slab->SetLayer(layer);
        slab->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.2f, 1, 1));
    }
};

}  // namespace

TEST(IceChiselAimTest, TheAimSitsOnTheIceAndTheTickEasesAfterIt) {
    engine::World world;
    Aim aim(2.f, IceLayers::Broken());
    world.RunFrames(2);
    EXPECT_TRUE(aim.chisel->HasHit());
    EXPECT_NEAR(aim.sphere->GetTransform()->GetPosition().x, 1.9f, 1e-3f) << "the slab's near face";
    // The tick steps towards the hit at 0.05 a frame at 60 frames a second, whatever the frame rate.
    const float before = aim.tick->GetTransform()->GetPosition().x;
    world.Step(1.f / 30.f);
    EXPECT_NEAR(aim.tick->GetTransform()->GetPosition().x - before, 0.1f, 1e-3f);
    world.RunFrames(60);
    EXPECT_NEAR(aim.tick->GetTransform()->GetPosition().x, 1.9f, 1e-3f) << "lands on it";
}

TEST(IceChiselAimTest, OnlyIceWithinReachIsAimedAt) {
    struct Case {
        float slabX;
        bool onIceLayer;
        bool hit;
    };
    const Case cases[] = {
        {2.f, true, true}, {2.f, false, false}, {IceChiselRayCast::kReach + 1.f, true, false}};
    for (const Case& c : cases) {
        engine::World world;
        Aim aim(c.slabX, c.onIceLayer ? IceLayers::Broken() : 0);
        aim.tick->GetTransform()->SetPosition(Vec3(0, 5, 0));
        world.RunFrames(3);
        EXPECT_EQ(aim.chisel->HasHit(), c.hit) << c.slabX << " " << c.onIceLayer;
        if (!c.hit) {
            EXPECT_EQ(aim.tick->GetTransform()->GetPosition(), Vec3(0, 5, 0)) << "a miss moves nothing";
        }
    }
}

TEST(IceChiselAimTest, HidingTheAimBeforeAnyBreakIsNoStrike) {
    engine::World world;
    Aim aim(2.f, IceLayers::Broken());
    world.RunFrames(1);
    int strikes = 0;
    auto token = Game::IceBrokenSculptStep::OnBrokenAction.Add([&] { ++strikes; });
    aim.chisel->ShowSphere();
    EXPECT_TRUE(aim.sphere->IsActiveSelf());
    aim.chisel->HideSphere();
    EXPECT_FALSE(aim.sphere->IsActiveSelf());
    EXPECT_EQ(strikes, 0) << "nothing has broken yet";
    Game::IceBrokenSculptStep::OnBrokenAction.Remove(token);
}

TEST(IceChiselAimTest, AChiselSunkIntoTheIceStillAimsAtItsFace) {
    engine::World world;
    // The chisel's tip sits inside the slab; the ray starts well behind it, so the face is found.
    Aim aim(0.3f, IceLayers::Broken());
    aim.slab->GetComponent<engine::BoxCollider>()->SetSize(Vec3(1, 1, 1));
    world.RunFrames(3);
    ASSERT_TRUE(aim.chisel->HasHit());
    EXPECT_NEAR(aim.sphere->GetTransform()->GetPosition().x, -0.2f, 1e-3f);
}
