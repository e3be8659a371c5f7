/*
 * Drives a polishing step through its two phases by moving a spray can and stepping the world:
 * shaking fills the paint load, then holding the loaded can raises the progression. Varnish builds
 * the scene and starts the step, Shake supplies the motion frame by frame, and the tests read the
 * load, the progression, the score and the piece's material slots. The world has to exist before
 * the scene is built. The step's events are static, so Varnish unhooks its counters when it goes.
 * The piece wears copies of its materials meanwhile, and the last test checks that the step keeps
 * the originals alive.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/input/Draggable.h"
#include "game/input/RotateOnDrag.h"
#include "steps/sculpting/clay/PolishStep.h"

using namespace engine;

namespace {

// A piece with a matcap slot and a plain glossy slot, a spray can in front of it and a camera on both.
struct Varnish {
    GameObject* root = nullptr;
    MeshRenderer* rend = nullptr;
    // The fixture holds the originals itself, so tests can compare them with the slots after the
    // swap.
    std::shared_ptr<Material> matcap, plain;
    Draggable* can = nullptr;
    PolishStep* step = nullptr;
    int loadingRaised = 0, loadedRaised = 0;
    EventToken a{}, b{};

    explicit Varnish(int planes) {
        GameObject* cam = GameObject::Create("Cam");
        // The can at z -2 lies between the camera at -5 and the piece at 0, so a press at the
        // can's screen position meets the can first.
        cam->GetTransform()->SetPosition(Vec3(0.f, 0.f, -5.f));
        cam->AddComponent<Camera>();
        cam->SetTag("MainCamera");
        root = GameObject::Create("Piece");
        rend = root->AddComponent<MeshRenderer>();
        matcap = std::make_shared<Material>("Sculpt/Lit");
        // Having this texture is what sets the first slot apart from the second. The two
        // glossiness values differ, so a test can tell which default a slot started from.
        matcap->SetTexture("_MatCap", std::make_shared<Texture2D>(2, 2));
        matcap->SetFloat("_Glossiness", 0.4f);
        plain = std::make_shared<Material>("Sculpt/Lit");
        plain->SetFloat("_Glossiness", 0.2f);
        rend->SetSharedMaterials(std::vector<std::shared_ptr<Material>>{matcap, plain});
        GameObject* canGo = GameObject::Create("Can");
        canGo->GetTransform()->SetPosition(Vec3(0.f, 0.f, -2.f));
        canGo->AddComponent<SphereCollider>()->radius = 0.3f;
        can = canGo->AddComponent<Draggable>();
        // The walls are identical and start active; the tests look only at which of them are still
        // active later.
        for (int i = 0; i < planes; ++i)
            can->planeConstraints.push_back({Vec3(0.f, 10.f, 0.f), Vec3(0.f, 1.f, 0.f), true});
        GameObject* holder = GameObject::Create("Step_Shine");
        // The holder stays inactive until the can is assigned, so the step already has it when it
        // becomes active.
        holder->SetActive(false);
        step = holder->AddComponent<PolishStep>();
        step->draggable = can;
        holder->SetActive(true);
        // Hooked up before InitWith, so an event raised during the start would be counted too.
        a = PolishStep::OnLoadingPaint.Add([this] { ++loadingRaised; });
        b = PolishStep::OnPaintLoaded.Add([this] { ++loadedRaised; });
        step->InitWith(nullptr, nullptr, root);
    }
    ~Varnish() {
        // The handlers capture this and the events outlive it; left in place, they would write
        // into a destroyed fixture in the next test.
        PolishStep::OnLoadingPaint.Remove(a);
        PolishStep::OnPaintLoaded.Remove(b);
    }
    Material* Slot(int i) const { return rend->GetSharedMaterial(i); }
    // Moves the can sideways by d, then runs one frame of dt.
    void Shake(World& w, float d, float dt) {
        Transform* t = can->GetTransform();
        // Moved before the frame runs, so the step sees a speed of d over dt. Alternating signs
        // keep the can near its start, and a dt of 0 plays a paused frame.
        t->SetPosition(t->GetPosition() + Vec3(d, 0.f, 0.f));
        w.Step(dt);
    }
};

}  // namespace

TEST(PolishStepTest, TheCanComesAfterItsDelayAndLoadsByItsSpeedPerFrame) {
    World world;
    Varnish v(1);
    EXPECT_FALSE(v.can->GetGameObject()->IsActiveSelf()) << "not yet grabbable";
    world.RunFor(0.8f);
    ASSERT_TRUE(v.can->GetGameObject()->IsActiveSelf());
    EXPECT_FLOAT_EQ(v.step->GetPaintLoading(), 0.f) << "a still can loads nothing";
    // 0.05 in a 1/60 s frame: 3 units/s × 0.01 = 0.03; the same move in a 1/30 s frame gives half.
    v.Shake(world, 0.05f, 1.f / 60.f);
    EXPECT_NEAR(v.step->GetPaintLoading(), 0.03f, 1e-4f);
    // Moving back counts like moving forth: 0.05 in 1/30 s is 1.5 units/s, which adds 0.015 to the
    // 0.03 already loaded.
    v.Shake(world, -0.05f, 1.f / 30.f);
    EXPECT_NEAR(v.step->GetPaintLoading(), 0.045f, 1e-4f);
    EXPECT_EQ(v.loadingRaised, 0);
    // From 0.045 the load goes to 0.075, 0.105 and 0.135. The second move passes 0.1, and the
    // third must not raise the event again.
    for (int i = 0; i < 3; ++i)
        v.Shake(world, i % 2 ? 0.05f : -0.05f, 1.f / 60.f);
    EXPECT_EQ(v.loadingRaised, 1) << "raised on passing 0.1";
    // A paused frame empties the can; passing 0.1 again raises the event again.
    v.Shake(world, 0.05f, 0.f);
    EXPECT_FLOAT_EQ(v.step->GetPaintLoading(), 0.f);
    // Five moves of 0.03 add at most 0.15: enough to pass 0.1 once, far from a full load.
    for (int i = 0; i < 5; ++i)
        v.Shake(world, i % 2 ? 0.05f : -0.05f, 1.f / 60.f);
    EXPECT_EQ(v.loadingRaised, 2);
    EXPECT_EQ(v.loadedRaised, 0);
    EXPECT_FLOAT_EQ(v.step->GetProgression(), 0.f) << "shaking is not spraying";
}

TEST(PolishStepTest, ThePieceHoldsStillWhileTheCanIsShaken) {
    World world;
    Varnish v(1);
    auto* turn = v.root->AddComponent<RotateOnDrag>();
    // The fixture started the step before the piece could turn, so it is started again to take the
    // new component into account.
    v.step->InitWith(nullptr, nullptr, v.root);
    world.RunFor(0.8f);
    // Switched on by hand after the delay, so it is the shaken frame that has to switch it off.
    turn->SetEnabled(true);
    v.Shake(world, 0.05f, 1.f / 60.f);
    ASSERT_LT(v.step->GetPaintLoading(), 1.f);
    EXPECT_FALSE(turn->IsEnabled()) << "a shake of the can must not turn the piece";
}

TEST(PolishStepTest, LoadedCanDropsItsLastTwoWallsAndSprayingNeedsADrag) {
    struct Case {
        int planes;
        int stayActive;
    };
    for (const Case c : {Case{3, 1}, Case{2, 0}, Case{1, 0}}) {
        World world;
        Varnish v(c.planes);
        world.RunFor(0.8f);
        // A move of 0.5 in 1/60 s is 30 units/s, or 0.3 of load, so a few frames are enough; 40 is
        // just a bound that ends the loop if loading fails.
        for (int i = 0; i < 40 && !v.step->IsLoaded(); ++i)
            v.Shake(world, i % 2 ? 0.5f : -0.5f, 1.f / 60.f);
        ASSERT_TRUE(v.step->IsLoaded()) << c.planes;
        EXPECT_EQ(v.loadedRaised, 1);
        int active = 0;
        // With three walls the last two go and the first stays; with two or one none is left, so
        // having fewer than two must be handled.
        for (const auto& p : v.can->planeConstraints)
            active += p.active ? 1 : 0;
        EXPECT_EQ(active, c.stayActive) << c.planes << " walls";
        if (c.stayActive == 1) {
            EXPECT_TRUE(v.can->planeConstraints.front().active) << "the first one stays";
        }
        // Loaded but not held: no progress however long it waits or moves.
        for (int i = 0; i < 30; ++i)
            v.Shake(world, 0.1f, 1.f / 60.f);
        EXPECT_FLOAT_EQ(v.step->GetProgression(), 0.f);
        EXPECT_EQ(v.step->GetScore(), 0);
    }
}

TEST(PolishStepTest, SprayingGlossesCopiesAndClearPutsTheOriginalsBack) {
    World world;
    Varnish v(1);
    world.RunFor(0.8f);
    for (int i = 0; i < 40 && !v.step->IsLoaded(); ++i)
        v.Shake(world, i % 2 ? 0.5f : -0.5f, 1.f / 60.f);
    ASSERT_TRUE(v.step->IsLoaded());
    EXPECT_NE(v.Slot(0), v.matcap.get()) << "the piece wears copies while it is varnished";
    EXPECT_NE(v.Slot(1), v.plain.get());
    // Hold the can: 2.5 s of spraying at 0.2 per second is half way.
    Camera* cam = Camera::Main();
    const Vec3 s = cam->WorldToScreenPoint(v.can->GetTransform()->GetPosition());
    InputFeed& feed = world.GetInputFeed();
    // The press gets a frame of its own before the drag starts.
    feed.PointerDown(Vec2(s.x, s.y));
    world.Step(1.f / 60.f);
    // 150 frames of 1/60 s are 2.5 s, and at 0.2 per second that gives 0.5. The tolerance leaves
    // room for the frame of the press, and the one-pixel wobble keeps the pointer moving.
    for (int i = 0; i < 150; ++i) {
        feed.PointerMove(Vec2(s.x + static_cast<float>(i % 2), s.y));
        world.Step(1.f / 60.f);
    }
    const float p = v.step->GetProgression();
    EXPECT_NEAR(p, 0.5f, 0.01f);
    // The factor reaches half the progression, so about 0.25 here. The plain slot climbs from 0.2
    // towards 1 and stands near 0.6.
    EXPECT_NEAR(v.Slot(0)->GetFloat("_MatCap2Factor"), p * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(v.Slot(0)->GetFloat("_Glossiness"), 0.4f) << "a matcap slot takes the factor only";
    EXPECT_NEAR(v.Slot(1)->GetFloat("_Glossiness"), 0.2f + 0.8f * p, 1e-5f) << "from its own default";
    EXPECT_FLOAT_EQ(v.plain->GetFloat("_Glossiness"), 0.2f) << "the original is untouched";
    // Another 200 frames would add about 0.67 and end near 1.17 without the cap.
    for (int i = 0; i < 200; ++i) {
        feed.PointerMove(Vec2(s.x + static_cast<float>(i % 2), s.y));
        world.Step(1.f / 60.f);
    }
    // Let go before Reset, so the can is no longer held when it is put back.
    feed.PointerUp(Vec2(s.x, s.y));
    world.Step(1.f / 60.f);
    EXPECT_FLOAT_EQ(v.step->GetProgression(), 1.f) << "capped at full";
    EXPECT_EQ(v.step->GetScore(), 100);
    EXPECT_FLOAT_EQ(v.Slot(1)->GetFloat("_Glossiness"), 1.f);

    v.step->Reset();
    EXPECT_FLOAT_EQ(v.step->GetProgression(), 0.f);
    EXPECT_FALSE(v.step->IsLoaded());
    EXPECT_EQ(v.can->GetTransform()->GetPosition(), Vec3(0.f, 0.f, -2.f)) << "the can is back";
    EXPECT_TRUE(v.can->planeConstraints.front().active);
    // Fresh copies of the originals, which survived the swap.
    ASSERT_NE(v.Slot(1), nullptr);
    EXPECT_NE(v.Slot(1), v.plain.get());
    EXPECT_FLOAT_EQ(v.Slot(1)->GetFloat("_Glossiness"), 0.2f);
}

TEST(PolishStepTest, AMaterialOnlyTheRendererOwnedSurvivesTheSwaps) {
    World world;
    GameObject* root = GameObject::Create("Piece");
    auto* rend = root->AddComponent<MeshRenderer>();
    {
        // This reference ends with the block, which leaves the renderer as the sole owner when the
        // step swaps materials.
        auto own = std::make_shared<Material>("Sculpt/Lit");
        own->SetName("only_owner");
        rend->SetSharedMaterial(own);
    }
    Material* original = rend->GetSharedMaterial();
    Ref<Material> watch(original);
    GameObject* holder = GameObject::Create("Step");
    // No can is assigned here, so InitWith and Reset have to work without one.
    auto* step = holder->AddComponent<PolishStep>();
    step->InitWith(nullptr, nullptr, root);
    EXPECT_NE(rend->GetSharedMaterial(), original);
    step->Reset();
    // The renderer was the only owner: the step keeps it alive through the swaps.
    ASSERT_TRUE(watch.Get());
    // The plain pointer is read only after the watch has confirmed that the material is alive.
    EXPECT_EQ(original->GetName(), "only_owner");
    // Compared by name, because after Reset the slot holds a copy and not the original itself.
    EXPECT_EQ(rend->GetSharedMaterial()->GetName(), "only_owner") << "a copy of it";
}
