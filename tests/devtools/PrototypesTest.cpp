// The prototype and sample scripts: the first sculpt idea pushes only the touched colour zone, the
// animation tester's keys, the spawner's picks, the kill zone, the walkers, and the character demo played
// through its keys with its animation controllers.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "devtools/prototypes/DESTROYER.h"
#include "devtools/prototypes/PlayerControllrFP.h"
#include "devtools/prototypes/PlayerKey.h"
#include "devtools/prototypes/SPAWNER.h"
#include "devtools/prototypes/SculptLoigc.h"
#include "devtools/prototypes/camerarotate.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/e2e/ContentScenario.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// The strong channel sits in the first, second and third argument in turn, so each of the three
// can decide. The order red, green, blue counts, not the strength: 0.51 green beats 0.9 blue.
// Black is the answer when no channel passes a half, so it stands for a zone of its own, as the
// dragging test below relies on.
TEST(SculptLoigc, ThePressedZoneIsTheFirstChannelOverAHalf) {
    const Color black(0, 0, 0, 1), red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    struct Case {
        Color a, b, c, want;
    } cases[] = {
        {Color(0.6f, 0.9f, 0, 1), black, black, red},       // red wins over a stronger green
        {black, Color(0, 0.51f, 0.9f, 1), black, green},    // then green
        {black, black, Color(0.2f, 0.2f, 0.8f, 1), blue},   // then blue
        {Color(0.5f, 0.5f, 0.5f, 1), black, black, black},  // exactly a half is not over it
        {Color(0.1f, 0.2f, 0.3f, 1), Color(0.4f, 0, 0, 1), black, black},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SculptLoigc::ChooseModifyColor(c.a, c.b, c.c), c.want);
}

// Sets a flat piece under a camera that looks straight down from y = 3, with the component fully
// set up before its first frame. The lump and the finished mesh are built with the same arguments,
// so vertex i is the same point in both, and the finished mesh's colours can be looked up by the
// lump's index.
class SculptPrototype : public ::testing::Test {
protected:
    SculptPrototype() {
        engine::Screen::SetSize(600, 600);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        cam->GetTransform()->SetPosition(Vec3(0, 3, 0));
        cam->GetTransform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
        // A flat piece facing the camera; the finished mesh colours its left half black, the right red.
        lump_ = engine::Primitives::Plane(2.f, 4);
        complete_ = engine::Primitives::Plane(2.f, 4);
        std::vector<Color> colours;
        // The limit lies a little left of the middle, so vertices at x = 0 go to the red side even
        // with a small rounding error.
        for (const Vec3& v : complete_->GetVertices())
            colours.push_back(v.x < -0.01f ? Color(0, 0, 0, 1) : Color(1, 0, 0, 1));
        complete_->SetColors(colours);
        piece_ = engine::GameObject::Create("Piece");
        // The piece stays inactive while its parts are added and their fields filled in, so the
        // component can't start with half of its settings. Switching it on and running one frame
        // then lets it build its working object.
        piece_->SetActive(false);
        piece_->AddComponent<engine::SkinnedMeshRenderer>()->SetSharedMesh(lump_);
        sculpt_ = piece_->AddComponent<SculptLoigc>();
        // The component is handed a bare pointer, so the fixture's shared pointer has to keep the
        // finished mesh alive.
        sculpt_->m_completeMesh = complete_.get();
        // A curve flat at 1 and a range far wider than the 2-unit plane take distance out of the
        // question: whether a vertex moves then depends on its colour alone.
        sculpt_->m_curve = engine::AnimationCurve::Constant(0.f, 1.f, 1.f);
        sculpt_->m_range = 100.f;
        sculpt_->m_deformLerp = 1000.f;
        piece_->SetActive(true);
        world.RunFrames(1);
    }
    // Screen point over a world point of the piece.
    static Vec2 Over(Vec3 p) {
        const Vec3 s = engine::Camera::Main()->WorldToScreenPoint(p);
        return Vec2(s.x, s.y);
    }
    // The release gets a frame of its own, so the component sees the pointer go up before a test
    // goes on to check or press again.
    void Hold(Vec2 at, int frames) {
        world.GetInputFeed().PointerDown(at);
        world.RunFrames(frames);
        world.GetInputFeed().PointerUp(at);
        world.RunFrames(1);
    }
    engine::World world;
    std::shared_ptr<engine::Mesh> lump_, complete_;
    engine::GameObject* piece_ = nullptr;
    SculptLoigc* sculpt_ = nullptr;
};

TEST_F(SculptPrototype, DraggingOnAZoneSwellsThatZoneOnly) {
    ASSERT_NE(sculpt_->WorkingObject(), nullptr);
    EXPECT_EQ(sculpt_->WorkingObject()->GetName(), SculptLoigc::kWorkingName);
    EXPECT_FALSE(piece_->GetComponent<engine::SkinnedMeshRenderer>()->IsEnabled()) << "the lump is hidden";
    // The point at x = -0.6 is well inside the black half, away from the border between the
    // colours.
    Hold(Over(Vec3(-0.6f, 0, 0.1f)), 10);
    EXPECT_EQ(sculpt_->PressColor(), Color(0, 0, 0, 1));
    const auto& v = sculpt_->WorkingVertices();
    const auto& colours = complete_->GetColors();
    // Counted so that the test can't pass through the loop without having met a single black
    // vertex.
    int moved = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (colours[i] == Color(0, 0, 0, 1)) {
            EXPECT_GT(v[i].y, 0.05f) << i;
            ++moved;
        } else {
            // Compared exactly with zero: a red vertex must not be touched at all, not merely
            // moved less.
            EXPECT_EQ(v[i].y, 0.f) << "a red vertex moved: " << i;
        }
    }
    EXPECT_GT(moved, 0);
    // The drawn mesh is the worked one.
    const engine::Mesh* shown = sculpt_->WorkingObject()->GetComponent<engine::MeshFilter>()->GetSharedMesh();
    // The list of worked vertices could change without reaching the screen, so the mesh of the
    // shown object is read back as well.
    EXPECT_EQ(shown->GetVertices(), v);
}

TEST_F(SculptPrototype, ResetStartsAgainFromTheLump) {
    Hold(Over(Vec3(0.6f, 0, 0.1f)), 5);
    EXPECT_EQ(sculpt_->PressColor(), Color(1, 0, 0, 1));
    // The reset destroys this object, which would leave a plain pointer dangling; the reference
    // turns null instead and can still be checked.
    engine::Ref<engine::GameObject> before(sculpt_->WorkingObject());
    // The button sits 10 px from the top left corner.
    Hold(Vec2(20.f, 600.f - 20.f), 1);
    // Screen y counts upwards from the bottom, so the press at y = 580 is 20 pixels below the top
    // edge, just inside the button. The old working object must be gone and a new one in its
    // place.
    EXPECT_EQ(before.Get(), nullptr);
    ASSERT_NE(sculpt_->WorkingObject(), nullptr);
    for (const Vec3& p : sculpt_->WorkingVertices())
        EXPECT_EQ(p.y, 0.f);
}

// Two frames run but one error is expected, so the complaint comes once and not with each frame.
// The capture has to be in place before the component is added.
TEST(SculptLoigc, WithoutAFinishedMeshItSaysSoAndDoesNothing) {
    engine::World world;
    engine::Log::Capture log;
    auto* go = engine::GameObject::Create("Piece");
    go->AddComponent<engine::SkinnedMeshRenderer>()->SetSharedMesh(engine::Primitives::Plane(1.f, 1));
    auto* s = go->AddComponent<SculptLoigc>();
    world.RunFrames(2);
    EXPECT_EQ(s->WorkingObject(), nullptr);
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 1u);
}

// Builds a controller with parameters but no layers or states, enough for a test that reads back
// what a script has set. The caller owns it and must keep it alive while an animator points to it.
std::unique_ptr<engine::AnimatorController> Parameters(
    std::initializer_list<std::pair<const char*, engine::AnimatorParameterType>> list) {
    auto c = std::make_unique<engine::AnimatorController>();
    for (const auto& [name, type] : list)
        c->parameters.push_back({name, type});
    return c;
}

TEST(PlayerKey, KeysDriveTheAnimatorParameters) {
    engine::World world;
    using T = engine::AnimatorParameterType;
    // The types here have to agree with the getters used below: GetInteger for Attack, GetFloat
    // for Speed and GetBool for the rest.
    auto controller = Parameters({{"Attack", T::Int},
                                  {"Hands", T::Bool},
                                  {"Talk_1", T::Bool},
                                  {"Attack_Btn", T::Bool},
                                  {"Speed", T::Float}});
    auto* go = engine::GameObject::Create("Tester");
    auto* anim = go->AddComponent<engine::Animator>();
    anim->runtimeAnimatorController = controller.get();
    anim->Rebind();
    auto* keys = go->AddComponent<PlayerKey>();
    keys->anim = anim;
    world.RunFrames(1);
    // Key down and key up each get a frame, so that a second press of the same key counts as a new
    // one. The Tab loop and the Q toggle both depend on this.
    auto press = [&](engine::Key k) {
        world.GetInputFeed().KeyDown(k);
        world.RunFrames(1);
        world.GetInputFeed().KeyUp(k);
        world.RunFrames(1);
    };
    // The count starts from 1, so the first Tab gives 2. After 5 it wraps round to 1, not 0, and
    // the sixth press is there to show that it goes on from there.
    std::vector<int> attacks;
    for (int i = 0; i < 6; ++i) {
        press(engine::Key::Tab);
        attacks.push_back(anim->GetInteger("Attack"));
    }
    EXPECT_EQ(attacks, (std::vector<int>{2, 3, 4, 5, 1, 2}));
    press(engine::Key::Q);
    EXPECT_TRUE(anim->GetBool("Hands"));
    press(engine::Key::Q);
    EXPECT_FALSE(anim->GetBool("Hands")) << "Q toggles";
    // Unlike Q, this key works while it is down: the flag stays set over both frames and clears in
    // the frame after the release.
    world.GetInputFeed().KeyDown(engine::Key::K);
    world.RunFrames(2);
    EXPECT_TRUE(anim->GetBool("Talk_1")) << "held";
    world.GetInputFeed().KeyDown(engine::Key::W);
    // The walk axis is handled in the physics step, which need not fall in each frame, so several
    // frames are run before the value is read.
    world.RunFrames(3);
    EXPECT_GT(anim->GetFloat("Speed"), 0.f) << "the walk axis, once per physics step";
    world.GetInputFeed().KeyUp(engine::Key::K);
    world.RunFrames(1);
    EXPECT_FALSE(anim->GetBool("Talk_1"));
}

// The half is the count divided by two, rounded down. For five it is 2: indices 0 and 1 lie below
// it and get F_anim, index 3 lies above it and gets M_anim, and the middle 2 and the last 4 keep
// what they had. A list of one has a half of 0, so nothing is re-animated, yet its single entry is
// still sent out.
TEST(SPAWNER, TheLastEntryIsNeverSentOutNorReanimated) {
    struct Case {
        int count;
        std::set<std::string> spawned;
        std::vector<int> female, male;  // re-animated indices
    } cases[] = {
        {1, {"C0(Clone)"}, {}, {}},
        {2, {"C0(Clone)"}, {0}, {}},  // half is 1: index 0 is below it
        {5, {"C0(Clone)", "C1(Clone)", "C2(Clone)", "C3(Clone)"}, {0, 1}, {3}},
    };
    for (const Case& c : cases) {
        // A new world for each row keeps the copies of one row from being found by name in the
        // next.
        engine::World world;
        // A fixed seed makes the random picks the same on each run.
        engine::Random::InitState(3);
        auto f = std::make_unique<engine::AnimatorController>();
        auto m = std::make_unique<engine::AnimatorController>();
        auto* door = engine::GameObject::Create("Door")->AddComponent<SPAWNER>();
        door->F_anim = f.get();
        door->M_anim = m.get();
        for (int i = 0; i < c.count; ++i) {
            auto* go = engine::GameObject::Create("C" + std::to_string(i));
            go->AddComponent<engine::Animator>();
            // The entries serve as inactive templates; what walks out is a copy, told apart by the
            // "(Clone)" ending of its name.
            go->SetActive(false);
            door->characters.emplace_back(go);
        }
        // A long run, so that the random picks get round to each entry that can be sent out. The
        // names go into a set, because how often an entry was picked doesn't matter here.
        world.RunFor(60.f);
        std::set<std::string> spawned;
        for (int i = 0; i < c.count; ++i)
            if (engine::GameObject::Find("C" + std::to_string(i) + "(Clone)"))
                spawned.insert("C" + std::to_string(i) + "(Clone)");
        EXPECT_EQ(spawned, c.spawned) << c.count;
        for (int i = 0; i < c.count; ++i) {
            const engine::AnimatorController* got = door->characters[static_cast<size_t>(i)]
                                                        ->GetComponent<engine::Animator>()
                                                        ->runtimeAnimatorController.Get();
            const bool female = std::count(c.female.begin(), c.female.end(), i) > 0;
            const bool male = std::count(c.male.begin(), c.male.end(), i) > 0;
            // An entry in neither list must still have no controller, because the setup above gave
            // it an animator without one.
            EXPECT_EQ(got, female ? f.get() : male ? m.get() : nullptr) << c.count << " / " << i;
        }
    }
}

TEST(DESTROYER, WhatFallsIntoTheZoneIsRemoved) {
    engine::World world;
    auto* pit = engine::GameObject::Create("Pit");
    pit->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    pit->AddComponent<DESTROYER>();
    auto* ball = engine::GameObject::Create("Ball");
    ball->GetTransform()->SetPosition(Vec3(0, 3, 0));
    ball->AddComponent<engine::SphereCollider>();
    ball->AddComponent<engine::Rigidbody>();
    // Turns null once the ball is destroyed, where the plain pointer would dangle.
    engine::Ref<engine::GameObject> ref(ball);
    // The first check comes while the ball is still in the air: at 9.8 m/s² it drops about 0.2 m
    // in 0.2 s from its start at y = 3. It shows that the ball is removed by the zone and not
    // straight away.
    world.RunFor(0.2f);
    EXPECT_NE(ref.Get(), nullptr);
    world.RunFor(2.f);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST(Walkers, TheFirstPersonWalkerWalksOnTheGroundAndLooksWithinItsClamp) {
    engine::World world;
    auto* ground = engine::GameObject::Create("Ground");
    ground->AddComponent<engine::BoxCollider>()->size = Vec3(40, 1, 40);
    // The box is 1 high, so a centre at -0.5 puts its top face at y = 0, the height where the
    // walker should come to rest.
    ground->GetTransform()->SetPosition(Vec3(0, -0.5f, 0));
    auto* me = engine::GameObject::Create("Me");
    me->GetTransform()->SetPosition(Vec3(0, 1, 0));
    auto* fp = me->AddComponent<PlayerControllrFP>();
    world.RunFor(1.5f);
    EXPECT_NEAR(me->GetTransform()->GetPosition().y, 0.f, 0.06f) << "fell onto the ground and stays";
    EXPECT_TRUE(fp->IsGrounded());
    world.GetInputFeed().KeyDown(engine::Key::W);
    world.RunFor(1.f);
    world.GetInputFeed().KeyUp(engine::Key::W);
    // The walker hasn't been turned yet, so forward is still the world's z axis. This has to come
    // before the mouse moves below.
    EXPECT_GT(me->GetTransform()->GetPosition().z, 1.f);
    // A long mouse move up is held at the clamp.
    for (int i = 0; i < 30; ++i) {
        // Each step goes 40 pixels up, from y = 100 to 1260 over the 30 frames, far more than the
        // clamp should let through.
        world.GetInputFeed().PointerMove(Vec2(300.f, 100.f + 40.f * static_cast<float>(i)));
        world.RunFrames(1);
    }
    const Vec3 e = engine::Quaternion::EulerAngles(me->GetTransform()->GetRotation());
    // Looking up is a negative pitch, and the angles are read back in the range 0 to 360, so a
    // clamp of 80 would show as 360 - 80 = 280.
    EXPECT_NEAR(e.x, 360.f - fp->clampAngle.x, 0.5f);
}

TEST(Walkers, TheDemoCameraTurnsANinetyDegreesASecondWithA) {
    engine::World world;
    auto* cam = engine::GameObject::Create("Cam");
    cam->AddComponent<camerarotate>();
    world.GetInputFeed().KeyDown(engine::Key::A);
    world.RunFor(0.5f);
    // The heading is measured from +z towards +x, so a positive 45 means a turn to that side: 90
    // degrees a second for half a second. The slack of 1.5 degrees is one frame's turn at 60
    // frames a second.
    const Vec3 f = cam->GetTransform()->Forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * 57.29578f, 45.f, 1.5f);
}

}  // namespace

namespace {

class PrototypeScene : public ContentScenario {
protected:
    PrototypeScene() : ContentScenario("sculpt_prototype") {}
};

// The same sculpting as in the fixture above, but with the piece, camera and settings that come
// from a scene. The log capture starts before the load, so errors raised while the scene starts
// are counted too.
TEST_F(PrototypeScene, DraggingOnTheFaceSwellsTheFaceZone) {
    engine::Log::Capture log;
    ASSERT_NE(engine::SceneManager::LoadScene("demo/sculpt_prototype"), nullptr);
    Frames(2);
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 0u);
    auto* sculpt = engine::FindObjectOfType<SculptLoigc>();
    ASSERT_NE(sculpt, nullptr);
    ASSERT_NE(sculpt->WorkingObject(), nullptr);
    // A copy, because the working vertices change during the drag.
    const std::vector<Vec3> before = sculpt->WorkingVertices();
    const Vec2 c = Screen() * 0.5f;
    // The path stays within 30 pixels of the screen's centre and ends where it began, so that it
    // keeps to the face.
    Drag({c, c + Vec2(10, 0), c + Vec2(20, 0), c + Vec2(30, 0), c + Vec2(20, 5), c + Vec2(10, 5), c});
    EXPECT_EQ(sculpt->PressColor(), Color(0, 1, 0, 1)) << "the face is the green zone";
    size_t moved = 0;
    // Each comparison adds 1 when the vertex differs from its copy, so any change at all is
    // counted, in whatever direction.
    for (size_t i = 0; i < before.size(); ++i)
        moved += before[i] != sculpt->WorkingVertices()[i];
    EXPECT_GT(moved, 0u);
}

}  // namespace

namespace {

// The character demo as a player runs it: keys and the mouse through the input feed.
class CharacterScene : public ContentScenario {
protected:
    // The seed is set before the scene loads, so that random picks made during the load repeat as
    // well. A failed load leaves both pointers null instead of stopping here, since a fatal
    // assertion can't be used in a constructor.
    CharacterScene() : ContentScenario("characters") {
        engine::Random::InitState(11);
        walker_ =
            engine::SceneManager::LoadScene("demo/characters") ? engine::GameObject::Find("Walker") : nullptr;
        anim_ = walker_ ? walker_->GetComponent<engine::Animator>() : nullptr;
        Frames(30);  // settles on the floor
    }
    // A fatal failure here keeps the test body from running, so the tests can use walker_ and
    // anim_ without checking them again.
    void SetUp() override {
        ASSERT_NE(anim_, nullptr);
        ASSERT_NE(anim_->runtimeAnimatorController.Get(), nullptr);
    }
    // Layer 0 carries the locomotion and the jump, layer 1 the arms. The two are read apart
    // because they play at the same time.
    std::string Base() const { return anim_->GetCurrentAnimatorStateInfo(0).name; }
    std::string Upper() const { return anim_->GetCurrentAnimatorStateInfo(1).name; }
    // Key down and key up fall in different frames, so scripts that react to the press or to the
    // release get to see both.
    void Press(engine::Key k) {
        Feed().KeyDown(k);
        Frame();
        Feed().KeyUp(k);
        Frame();
    }
    // World height of a part of the figure.
    float Y(const char* path) const { return walker_->GetTransform()->Find(path)->GetPosition().y; }
    // Brings the angle from 0..360 to -180..180, so 350 becomes -10. Without this, a leg swinging
    // through zero would seem to jump by nearly a full turn.
    float Pitch(const char* path) const {
        const float x =
            engine::Quaternion::EulerAngles(walker_->GetTransform()->Find(path)->GetLocalRotation()).x;
        return x > 180.f ? x - 360.f : x;
    }
    engine::GameObject* walker_ = nullptr;
    engine::Animator* anim_ = nullptr;
};

// The capture runs over the whole list of keys, a click and the frames after it, so a single
// warning from any of them fails the test.
TEST_F(CharacterScene, EveryParameterTheScriptsSetExistsSoNothingIsLost) {
    engine::Log::Capture log;
    using K = engine::Key;
    for (K k :
         {K::W, K::LeftShift, K::S, K::A, K::D, K::E, K::Q, K::Space, K::K, K::F, K::U, K::Z, K::C, K::M,
          K::N, K::B,         K::O, K::P, K::R, K::T, K::Y, K::G,     K::H, K::I, K::L, K::V, K::X, K::Tab})
        Press(k);
    Feed().PointerDown(Screen() * 0.5f);
    Frames(2);
    Feed().PointerUp(Screen() * 0.5f);
    // Space is among the keys, so the walker gets a second's worth of frames to be back on the
    // floor before "grounded" is read.
    Frames(60);
    EXPECT_EQ(log.Count(engine::Log::Level::Warning), 0u);
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 0u);
    EXPECT_TRUE(anim_->GetBool("grounded"));
}

// Forward and backward share the Walk state and differ in the sign of its speed, which the second
// part checks. Shift turns Walk into Run, but a side step stays StrafeRight and just plays faster.
TEST_F(CharacterScene, MovementKeysPickTheLocomotionState) {
    using K = engine::Key;
    struct Case {
        std::vector<K> held;
        const char* state;
    } cases[] = {
        {{}, "Idle"},
        {{K::W}, "Walk"},
        {{K::S}, "Walk"},
        {{K::W, K::LeftShift}, "Run"},
        {{K::D}, "Turn"},
        {{K::E}, "StrafeRight"},
        {{K::E, K::LeftShift}, "StrafeRight"},
    };
    for (const Case& c : cases) {
        for (K k : c.held)
            Feed().KeyDown(k);
        Frames(20);
        EXPECT_EQ(Base(), c.state) << c.state << " with " << c.held.size() << " keys";
        EXPECT_TRUE(anim_->GetBool("grounded")) << c.state;
        for (K k : c.held)
            Feed().KeyUp(k);
        // The walker has to be back in Idle before the next row, or that row would start from the
        // previous state.
        Frames(30);
        EXPECT_EQ(Base(), "Idle") << "back from " << c.state;
    }
    // Walking back plays the stride backwards; a running side step plays it twice as fast.
    Feed().KeyDown(K::S);
    Frames(10);
    EXPECT_LT(anim_->GetCurrentAnimatorStateInfo(0).speed, 0.f);
    Feed().KeyUp(K::S);
    Feed().KeyDown(K::E);
    Feed().KeyDown(K::LeftShift);
    // S was let go just before, so the state may still be on its way out of Walk. The speed
    // belongs to the current state, so it is read after StrafeRight has been reached.
    ASSERT_TRUE(RunUntil([&] { return Base() == "StrafeRight"; }, 60));
    EXPECT_FLOAT_EQ(anim_->GetFloat("strafe"), 2.f);
    EXPECT_FLOAT_EQ(anim_->GetCurrentAnimatorStateInfo(0).speed, 2.f);
}

TEST_F(CharacterScene, WalkingSwingsTheLegsWhileStandingLeavesThemStill) {
    // Samples the left leg over 60 frames and returns the gap between its lowest and highest pitch
    // in degrees. The starting values are far out of range, so the first sample replaces both.
    auto legSwing = [&] {
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 60; ++i) {
            Frame();
            lo = std::min(lo, Pitch("Model/L Leg"));
            hi = std::max(hi, Pitch("Model/L Leg"));
        }
        return hi - lo;
    };
    EXPECT_LT(legSwing(), 1.f);
    Feed().KeyDown(engine::Key::W);
    // Lets the change from Idle to Walk pass before the swing is measured.
    Frames(10);
    EXPECT_GT(legSwing(), 30.f);
    EXPECT_GT(walker_->GetTransform()->GetPosition().z, 0.5f) << "and it walks off";
}

TEST_F(CharacterScene, SpaceJumpsAndLandsBackInIdle) {
    // Taken after the constructor's settling frames, so the walker is standing on the floor and
    // the height can serve as the base for the jump.
    const float floorY = walker_->GetTransform()->GetPosition().y;
    Feed().KeyDown(engine::Key::Space);
    Frame();
    EXPECT_EQ(Base(), "TK_IP_jump");
    Frames(20);
    EXPECT_EQ(Upper(), "Cheer") << "arms up while space is held";
    EXPECT_GT(walker_->GetTransform()->GetPosition().y, floorY + 0.1f);
    Feed().KeyUp(engine::Key::Space);
    // Letting go of the key ends the cheer on the upper layer by itself, without waiting for the
    // landing.
    Frames(5);
    EXPECT_EQ(Upper(), "Rest");
    // Both are waited for together, since the state and the ground flag need not change in the
    // same frame. 240 frames is the upper limit, not a fixed wait.
    EXPECT_TRUE(RunUntil([&] { return Base() == "Idle" && anim_->GetBool("grounded"); }, 240));
}

TEST_F(CharacterScene, GestureKeysRaiseTheArmsOverTheWalk) {
    // The height of the resting hand, compared again after the wave to see that the arm comes all
    // the way down and isn't left raised.
    const float hand = Y("Model/Hips/R Arm/R Arm Mesh");
    Feed().KeyDown(engine::Key::C);  // held: a wave
    Frames(20);
    EXPECT_EQ(Upper(), "Hello_1");
    EXPECT_GT(Y("Model/Hips/R Arm/R Arm Mesh"), Y("Model/Hips/R Arm") + 0.1f)
        << "the hand is over the shoulder";
    Feed().KeyUp(engine::Key::C);
    Frames(2);
    EXPECT_EQ(Upper(), "Rest");
    EXPECT_NEAR(Y("Model/Hips/R Arm/R Arm Mesh"), hand, 0.05f);

    Feed().KeyDown(engine::Key::G);  // a push reaches forward, the way the walker faces
    Frames(20);
    EXPECT_EQ(Upper(), "PushRightHand");
    // Taken from shoulder to hand and projected on the walker's forward direction, so that the
    // check doesn't depend on where the walker stands or faces.
    const Vec3 reach = walker_->GetTransform()->Find("Model/Hips/R Arm/R Arm Mesh")->GetPosition() -
                       walker_->GetTransform()->Find("Model/Hips/R Arm")->GetPosition();
    EXPECT_GT(engine::Vector3::Dot(reach, walker_->GetTransform()->Forward()), 0.15f);
    Feed().KeyUp(engine::Key::G);
    Frames(2);

    Press(engine::Key::R);  // toggled: stays up after the key is let go
    // These frames run with the key already up, which tells a toggle from a held gesture: the wave
    // and the push were gone two frames after their release.
    Frames(30);
    EXPECT_EQ(Upper(), "Defense_Left");
    Press(engine::Key::R);
    EXPECT_EQ(Upper(), "Rest");

    // Tab picks the swing a click plays: from the default 1, twice to 3.
    Press(engine::Key::Tab);
    // The second Tab takes the pick from 2 to 3, so the click below must play Attack_3.
    Press(engine::Key::Tab);
    Feed().PointerDown(Screen() * 0.5f);
    Frame();
    Feed().PointerUp(Screen() * 0.5f);
    Frames(3);
    EXPECT_EQ(Upper(), "Attack_3");
    // No further input is given, so the swing has to end by itself and lead back to Rest.
    EXPECT_TRUE(RunUntil([&] { return Upper() == "Rest"; }, 60)) << "one swing per click";
}

TEST_F(CharacterScene, TheDoorHandsTheFirstHalfOneControllerAndTheSecondHalfTheOther) {
    auto* door = engine::FindObjectOfType<SPAWNER>();
    ASSERT_NE(door, nullptr);
    ASSERT_EQ(door->characters.size(), 5u);
    // The controller the crowd starts with. The middle and the last entry must still have it after
    // the door has handed out the other two.
    const engine::AnimatorController* own =
        engine::Resources::Load<engine::AnimatorController>("demo/crowd.controller");
    ASSERT_NE(door->F_anim.Get(), nullptr);
    ASSERT_NE(door->M_anim.Get(), nullptr);
    ASSERT_NE(door->F_anim.Get(), door->M_anim.Get());
    ASSERT_NE(own, nullptr);
    // Five: 0 and 1 below the half, 2 the middle, 3 above it, 4 the last, never touched nor sent out.
    const engine::AnimatorController* want[] = {door->F_anim.Get(), door->F_anim.Get(), own,
                                                door->M_anim.Get(), own};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(door->characters[i]->GetComponent<engine::Animator>()->runtimeAnimatorController.Get(),
                  want[i])
            << door->characters[i]->GetName();
    // Twelve seconds at 60 frames each, to give the door time to send out several characters.
    Frames(12 * 60);
    int copies = 0;
    for (size_t i = 0; i < 5; ++i) {
        const std::string name = door->characters[i]->GetName() + "(Clone)";
        // Goes through all animators instead of finding one by name, because the same entry can be
        // sent out more than once and its copies share a name.
        for (engine::Animator* a : engine::FindObjectsOfType<engine::Animator>()) {
            if (a->GetGameObject()->GetName() != name) continue;
            ++copies;
            EXPECT_LT(i, 4u) << "the last entry is sent out";
            // A copy has to carry the controller its entry ended up with, which for the middle one
            // is the crowd's own.
            EXPECT_EQ(a->runtimeAnimatorController.Get(), want[i]) << name;
            EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f) << name << " stands still";
        }
    }
    // Counts copies, not different entries, as the picks are random. It also keeps the checks
    // inside the loop from passing with no copy met.
    EXPECT_GE(copies, 3);
}

}  // namespace
