// The lip filler's pieces: the syringe's poses, loading and injecting on a part, the inflatable copy, the
// step's progress and records, and the video offer.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "game/items/LinkWithItem.h"
#include "game/stage/SnapReceiver.h"
#include "services/ads/AdHandler.h"
#include "steps/sculpting/lipfiller/LipFillerBrush.h"
#include "steps/sculpting/lipfiller/LipFillerMesh.h"
#include "steps/sculpting/lipfiller/LipFillerStep.h"
#include "steps/sculpting/lipfiller/LipFillerUI.h"
#include "steps/sculpting/lipfiller/SyringeTool.h"
#include "tests/steps/sculpting/core/SculptFixture.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// One frame at 60 per second. The brush waits 1 s and then loads for 0.75 s, so injecting starts
// after about 105 still frames; the frame counts below are chosen on either side of that.
constexpr float kDt = 1.f / 60.f;

// Stands at z = -2 in front of parts near z = 0, so a surface that swells towards the camera gets
// a smaller z. The checks on swelling rely on that sign.
engine::Camera* Camera() {
    GameObject* c = GameObject::Create("Main Camera");
    c->SetTag("MainCamera");
    c->GetTransform()->SetPosition(Vec3(0, 0, -2));
    return c->AddComponent<engine::Camera>();
}

// A flat part facing the camera with its own mesh collider.
GameObject* Part(const char* name, engine::Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(sculpt_test::GridMesh(20, 1.f));
    go->AddComponent<engine::MeshRenderer>();
    return go;
}

// The lips facing the camera, with their collider and inflatable copy, on a 1000 x 2000 screen.
LipFillerMesh* Lips() {
    // Fixes the screen size so that pixel (500, 1000) is its middle, where a press meets the
    // centre of the lips.
    engine::Screen::SetSize(1000, 2000);
    Camera();
    GameObject* lips = Part("Lips");
    lips->AddComponent<engine::MeshCollider>();
    return lips->AddComponent<LipFillerMesh>();
}

// Full strength at the brush's centre, falling to nothing at its rim.
engine::AnimationCurve Falloff() {
    return engine::AnimationCurve({{0, 1}, {1, 0}});
}

// A brush with the objects it needs: drag, tip, aim target and loading ring. It creates game
// objects, so a world must exist first. The injection callback holds the rig's address, so the rig
// must stay in place, neither copied nor moved, for as long as the brush can raise the event.
struct BrushRig {
    LipFillerBrush* brush = nullptr;
    LipFillerDrag* drag = nullptr;
    GameObject* tip = nullptr;
    int injections = 0;
    BrushRig() {
        GameObject* b = GameObject::Create("Brush");
        drag = b->AddComponent<LipFillerDrag>();
        tip = GameObject::Create("Tip");
        // One unit in front of the part. The quarter turn about x below takes the tip's up axis
        // from +y to +z, which points at a part standing at z = 0.
        tip->GetTransform()->SetPosition(Vec3(0, 0, -1));
        // Its up axis points at the part, as the drag places it.
        tip->GetTransform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
        brush = b->AddComponent<LipFillerBrush>();
        brush->tool.tip = tip;
        GameObject* aim = GameObject::Create("Aim");
        brush->m_rotateTarget = aim;
        brush->modificationToSensitivity = Falloff();
        brush->tool.brushMaxStrength = 1.f;
        GameObject* ring = GameObject::Create("Ring");
        brush->loading = ring->AddComponent<engine::ui::Image>();
        brush->loadingProgressGo = ring;
        brush->OnInjection.Add([this] { ++injections; });
    }
};

// Runs a call in every frame's update, where the frame time is set.
struct EachFrame : engine::Component {
    // Set after the component is added, so it may still be empty when Update runs. What it
    // captures must outlive the component or its last enabled frame.
    std::function<void()> f;
    void Update() override {
        if (f) f();
    }
};

// An ad service that answers at once, inside PlayRewardedAd, so a test can check the outcome right
// after pressing the button. `reward` chooses between the success and the failure callback.
class FakeAds : public AdHandler {
public:
    bool reward = true;
    void InterstitialOpportunity(const std::string&) override {}
    bool canPlayRewardedAd(bool) override { return true; }
    bool wasInterstitialActive() override { return false; }
    bool wasRewardedAdActive() override { return false; }
    void PlayRewardedAd(const std::string& name, std::function<void()> ok, FailureCallback fail) override {
        // Kept so that the test can check which placement the button asked for.
        placement = name;
        if (reward)
            ok();
        else
            fail(&refusal);
    }
    // The failure callback receives a pointer to `refusal`. As a member it outlives the call, and
    // its text is what the test looks for in the log.
    std::string placement, refusal = "no fill";
};

}  // namespace

TEST(LipFillerBrushTest, EachScreenQuarterTakesItsOwnPose) {
    engine::World world;
    BrushRig rig;
    GameObject *lt = GameObject::Create("LT"), *rt = GameObject::Create("RT"), *lb = GameObject::Create("LB"),
               *rb = GameObject::Create("RB");
    rig.brush->m_injectLeftTopRotation = lt;
    rig.brush->m_injectRightTopRotation = rt;
    rig.brush->m_injectLeftBottomRotation = lb;
    rig.brush->m_injectRightBottomRotation = rb;
    struct Case {
        Vec2 p;
        GameObject* pose;
    };
    // Both coordinates must be strictly off the axes to pick one of the other three poses. A point
    // on an axis falls through to the left bottom pose: (0, 0.5) and (0.5, 0) both give it.
    const std::vector<Case> cases{{{0.5f, 0.5f}, rt},   {{-0.5f, 0.5f}, lt}, {{0.5f, -0.5f}, rb},
                                  {{-0.5f, -0.5f}, lb}, {{0.f, 0.5f}, lb},   {{0.5f, 0.f}, lb}};
    for (const Case& c : cases)
        EXPECT_EQ(rig.brush->PoseFor(c.p), c.pose) << c.p.x << "," << c.p.y;
}

TEST(LipFillerBrushTest, HoldingStillLoadsThenInjectsAndAMoveStartsOver) {
    engine::World world;
    LipFillerMesh* copy = Lips();
    BrushRig rig;
    rig.brush->brushSize = 0.05f;
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(500, 1000));
    // 1 s still, then the ring fills for 0.75 s: nothing is injected before.
    for (int f = 0; f < 100; ++f)
        world.Step(kDt);
    // 100 frames are 1.67 s: past the 1 s wait and 0.67 s into the ring's 0.75 s, so it is loading
    // but not yet injecting.
    EXPECT_TRUE(rig.brush->IsLoading());
    EXPECT_EQ(rig.injections, 0);
    // Brings the total to 115 frames, or 1.92 s, which is beyond the 1.75 s needed.
    for (int f = 0; f < 15; ++f)
        world.Step(kDt);
    EXPECT_GT(rig.injections, 0);
    // Vertex 220 is the middle of the grid, straight under the press.
    const Vec3 centre = copy->GetMesh()->GetVertices()[220];
    EXPECT_LT(centre.z, -0.001f) << "the part swelled towards the camera along its normals";
    // A move of more than 0.01 in one frame resets the stay time and the ring.
    const int before = rig.injections;
    // The finger jumps 100 of the screen's 1000 pixels in one frame and then rests. The 20 frames
    // that follow are only 0.33 s, so the new 1 s wait is not over and the ring must stay off.
    feed.PointerMove(Vec2(600, 1000));
    world.Step(kDt);
    feed.PointerMove(Vec2(600, 1000));
    for (int f = 0; f < 20; ++f)
        world.Step(kDt);
    EXPECT_EQ(rig.injections, before);
    EXPECT_FALSE(rig.brush->IsLoading());
}

TEST(LipFillerMeshTest, ResetsBringBackTheCreatedShapeEveryTime) {
    engine::World world;
    engine::Screen::SetSize(1000, 2000);
    Camera();
    GameObject* part = Part("Part");
    LipFillerMesh* copy = part->AddComponent<LipFillerMesh>();
    // A copy by value, taken before any swelling. A reference would follow the mesh, and the
    // comparison would prove nothing.
    const auto made = copy->GetMesh()->GetVertices();
    auto* each = GameObject::Create("Each")->AddComponent<EachFrame>();
    each->f = [copy] { copy->ExtrudeAccordingToNormal(Falloff(), Vec3(0.f), 0.05f, 1.f, true); };
    // The second round catches a reset that hands out its stored shape and lets later swelling
    // change it: the first reset would pass and the second would not.
    for (int round = 0; round < 2; ++round) {
        each->SetEnabled(true);
        for (int f = 0; f < 10; ++f)
            world.Step(kDt);
        each->SetEnabled(false);
        EXPECT_NE(copy->GetMesh()->GetVertices(), made);
        copy->Reset();
        // Compared exactly, so the reset has to put the stored positions back; undoing the
        // swelling by arithmetic would leave rounding errors.
        EXPECT_EQ(copy->GetMesh()->GetVertices(), made) << "round " << round;
    }
    EXPECT_EQ(part->GetComponent<engine::MeshFilter>()->GetSharedMesh(), copy->GetMesh())
        << "the copy is shown";
}

// Sets up a step with a brush rig, a syringe and an empty piece to work on. Tests hang receivers
// and parts below the piece, call InitWith, and drive progress by raising the brush's injection
// event themselves instead of holding a finger on a part.
class LipFillerStepTest : public ::testing::Test {
protected:
    engine::World world;
    GameObject* piece = nullptr;
    Game::LipFillerStep* step = nullptr;
    BrushRig* rig = nullptr;
    // Held by pointer so that SetUp can build the rig after the screen and camera, and so that its
    // address stays the one its callback captured.
    std::unique_ptr<BrushRig> rigOwner;
    void SetUp() override {
        engine::Screen::SetSize(1000, 2000);
        Camera();
        piece = GameObject::Create("Piece");
        piece->AddComponent<RotateOnDrag>();
        rigOwner = std::make_unique<BrushRig>();
        rig = rigOwner.get();
        step = GameObject::Create("Step_FaceFiller")->AddComponent<Game::LipFillerStep>();
        step->m_fillerBrush = rig->brush;
        step->m_syring = GameObject::Create("Syringe")->AddComponent<SyringeTool>();
        // Half the syringe per second, so one injection frame adds 0.5 / 60 = 0.0083 and 120
        // frames fill it.
        step->m_injectionSpeed = 0.5f;
        // A part can qualify in two ways: by the tag of the receiver it hangs under, listed here,
        // or by the name of its item, listed in the next line.
        step->m_needLipFillerMeshList = {"Mouth"};
        step->m_specialLipFillerMeshList = {"gold_lips"};
    }
    GameObject* Receiver(const char* tag) {
        GameObject* r = GameObject::Create(std::string("Snap_") + tag, piece->GetTransform());
        r->AddComponent<SnapReceiver>()->snapTag = tag;
        return r;
    }
    // Steps the world first and raises the event afterwards, so every injection follows a frame
    // whose duration has been set.
    void Inject(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kDt);
            rig->brush->OnInjection.Invoke();
        }
    }
};

TEST_F(LipFillerStepTest, ProgressRisesOnlyOnInjectionFramesAndStopsAtFull) {
    step->InitWith(nullptr, nullptr, piece);
    int injecting = 0, fullEvents = 0;
    // Counts the two kinds of message: `on` for each injection frame that still adds something,
    // and off with full progress once the syringe is done.
    auto token = Game::LipFillerStep::OnInjecting.Add([&](bool on, float p) {
        injecting += on ? 1 : 0;
        fullEvents += !on && p >= 1.f ? 1 : 0;
    });
    world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(step->GetProgression(), 0.f) << "frames without injection add nothing";
    Inject(60);
    // The tolerance of 0.001 is smaller than one frame's 0.0083, so a single missed or doubled
    // injection would show.
    EXPECT_NEAR(step->GetProgression(), 0.5f, 1e-3f);
    EXPECT_NEAR(step->m_syring->GetProgress(), 0.5f, 1e-3f);
    // 60 more would fill it exactly. The extra frame makes up for rounding in the running sum,
    // which is also why the count below may be off by one.
    Inject(61);
    EXPECT_FLOAT_EQ(step->GetProgression(), 1.f);
    EXPECT_FALSE(rig->brush->canLipFiller) << "a full syringe stops";
    RotateOnDrag* rod = piece->GetComponent<RotateOnDrag>();
    EXPECT_EQ(rod->lipFillerDrag.Get(), nullptr) << "the head is let go";
    EXPECT_NEAR(injecting, 120, 1) << "every injection frame below full";
    const int below = injecting;
    EXPECT_GE(fullEvents, 1);
    Inject(10);
    EXPECT_EQ(injecting, below) << "injection frames after the full point raise nothing";
    EXPECT_FLOAT_EQ(step->GetProgression(), 1.f);
    // The event is static and outlives this test, while the handler refers to local counters, so
    // it has to be removed before they go out of scope.
    Game::LipFillerStep::OnInjecting.Remove(token);
    EXPECT_EQ(step->GetScore(), 0);
    EXPECT_EQ(step->GetLocation(), "NoPlayAd");
    // A reset undoes every effect of the full syringe: progress returns to 0, the brush may inject
    // and the head follows the drag again.
    step->Reset();
    EXPECT_FLOAT_EQ(step->GetProgression(), 0.f);
    EXPECT_TRUE(rig->brush->canLipFiller);
    EXPECT_EQ(rod->lipFillerDrag.Get(), rig->drag) << "a new injection turns the head again";
}

TEST_F(LipFillerStepTest, ASecondSetUpDoesNotCompoundTheBrushFactors) {
    Game::Level level;
    level.moldingScale = 2.f;
    level.moldingStrengthScale = 3.f;
    rig->brush->brushSize = 0.05f;
    step->InitWith(&level, nullptr, piece);
    const float size = rig->brush->brushSize, strength = rig->brush->globalStrengthMultiplier;
    // 0.05 * 2 = 0.1. The second set-up must scale the original size again; scaling the current
    // one would give 0.2. The strength follows the same rule.
    EXPECT_FLOAT_EQ(size, 0.1f);
    EXPECT_FLOAT_EQ(strength, 3.f * Game::LipFillerStep::MoldingStrengthScale);
    step->InitWith(&level, nullptr, piece);
    EXPECT_FLOAT_EQ(rig->brush->brushSize, size);
    EXPECT_FLOAT_EQ(rig->brush->globalStrengthMultiplier, strength);
}

TEST_F(LipFillerStepTest, PartsQualifyByTagOrItemNameAndGetTheirCollidersBack) {
    GameObject* mouth = Part("Lips", Receiver("Mouth")->GetTransform());
    // Its tag is not in the needed list, so the part below can qualify only by the name of its
    // item.
    GameObject* gold = Receiver("Nose");
    GameObject* item = GameObject::Create("gold_lips(Clone)", gold->GetTransform());
    item->AddComponent<LinkWithItem>();
    GameObject* goldPart = Part("GoldPart", item->GetTransform());
    goldPart->AddComponent<engine::BoxCollider>();
    goldPart->SetTag("Untagged");
    // Neither its tag nor an item name is listed, so it is recorded but gets no inflatable copy.
    GameObject* plain = Part("Ear", Receiver("Ear")->GetTransform());
    GameObject* skinned = GameObject::Create("Hair", Receiver("Hair")->GetTransform());
    skinned->AddComponent<engine::SkinnedMeshRenderer>();
    engine::Log::Capture cap;
    step->InitWith(nullptr, nullptr, piece);
    EXPECT_TRUE(cap.Contains(engine::Log::Level::Warning, "Hair"))
        << "a skinned part without collider is left out";
    // Mouth, gold and ear. The skinned part is the one left out.
    ASSERT_EQ(step->Records().size(), 3u);
    EXPECT_NE(mouth->GetComponent<LipFillerMesh>(), nullptr) << "by the receiver's tag";
    EXPECT_NE(goldPart->GetComponent<LipFillerMesh>(), nullptr) << "by the item name without (Clone)";
    EXPECT_EQ(plain->GetComponent<LipFillerMesh>(), nullptr);
    EXPECT_NE(mouth->GetComponent<engine::MeshCollider>(), nullptr) << "a collider is added where none was";
    // While the step runs, each recorded part carries its receiver's tag. The gold part's own tag,
    // set above, has to come back at the end.
    EXPECT_EQ(mouth->GetTag(), "Mouth");
    EXPECT_EQ(goldPart->GetTag(), "Nose");
    step->Complete();
    // One frame for the removed components to go before the checks look for them.
    world.Step(kDt);
    EXPECT_TRUE(step->Records().empty());
    EXPECT_EQ(mouth->GetComponent<engine::MeshCollider>(), nullptr) << "the added collider goes";
    EXPECT_NE(goldPart->GetComponent<engine::BoxCollider>(), nullptr) << "an existing one stays";
    EXPECT_EQ(goldPart->GetTag(), "Untagged");
    EXPECT_EQ(mouth->GetComponent<LipFillerMesh>(), nullptr);
}

TEST(LipFillerUITest, TheVideoUnlocksTheFillerAndNoThanksSkipsIt) {
    engine::World world;
    auto* ads = GameObject::Create("Ads")->AddComponent<FakeAds>();
    GameObject* panel = GameObject::Create("Panel");
    auto* ui = panel->AddComponent<LipFillerUI>();
    GameObject *rv1 = GameObject::Create("RV1", panel->GetTransform()),
               *rv2 = GameObject::Create("RV2", panel->GetTransform());
    ui->m_rv1 = rv1;
    ui->m_rv2 = rv2;
    auto* tryButton = GameObject::Create("Try", rv1->GetTransform())->AddComponent<engine::ui::Button>();
    auto* skipButton = GameObject::Create("NoNeed", rv1->GetTransform())->AddComponent<engine::ui::Button>();
    ui->m_rv1TryButton = tryButton;
    ui->m_rv1NoNeedButton = skipButton;
    int tried = 0, skipped = 0, rejected = 0;
    ui->TryLipFiller = [&] { ++tried; };
    ui->SkipLipFiller = [&] { ++skipped; };
    // Skipping raises this static event as well as the panel's own callback. The handler refers to
    // a local counter, so it is removed at the end.
    auto token = LipFillerUI::RejectLipFiller.Add([&] { ++rejected; });
    // Lets the panel run one frame with its fields and callbacks already filled in, before a
    // button is pressed.
    world.Step(kDt);
    ui->SetLipFillerType(Game::ELipFillerLogicType::LipFiller_FullScreen);
    EXPECT_FALSE(rv1->IsActiveSelf());
    EXPECT_TRUE(rv2->IsActiveSelf());
    ui->SetLipFillerType(Game::ELipFillerLogicType::LipFiller_RV);
    EXPECT_TRUE(rv1->IsActiveSelf());
    tryButton->Press();
    EXPECT_EQ(ads->placement, "face_filler");
    EXPECT_EQ(tried, 1);
    // From here on the service refuses, so the same button must leave the count at 1 and write the
    // refusal to the log.
    ads->reward = false;
    engine::Log::Capture cap;
    tryButton->Press();
    EXPECT_EQ(tried, 1) << "a refused video unlocks nothing";
    EXPECT_TRUE(cap.Contains(engine::Log::Level::Error, "no fill"));
    skipButton->Press();
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(rejected, 1);
    LipFillerUI::RejectLipFiller.Remove(token);
}

TEST(LipFillerBrushTest, TheSyringeRestsAtItsOffsetMirroredWhileTheLeftHalfTurnsTheHead) {
    engine::World world;
    BrushRig rig;
    GameObject* syringe = GameObject::Create("Syringe");
    // The rest position has to be set before Init. The expected places are this plus the offset:
    // (0, 1, 0) + (0.2, 0.1, -0.3) = (0.2, 1.1, -0.3), with only the offset's x turned round on
    // the left.
    syringe->GetTransform()->SetLocalPosition(Vec3(0, 1, 0));
    rig.brush->m_syringTool = syringe;
    rig.brush->tool.moveToImpact = GameObject::Create("Impact");
    // A factor of 1 covers the whole way in one frame, so a single step per case is enough.
    rig.brush->tool.moveToImpactMoveLerp = 1.f;
    rig.brush->m_injectionOffset = Vec3(0.2f, 0.1f, -0.3f);
    rig.brush->Init(false);
    RotateOnDrag* turning = GameObject::Create("Piece")->AddComponent<RotateOnDrag>();
    struct Case {
        const char* name;
        RotateOnDrag* rotate;
        Vec2 p;
        Vec3 expected;
    };
    const std::vector<Case> cases{
        {"head not turning", nullptr, {-0.5f, 0.f}, Vec3(0.2f, 1.1f, -0.3f)},
        {"right half", turning, {0.5f, 0.f}, Vec3(0.2f, 1.1f, -0.3f)},
        {"left half", turning, {-0.5f, 0.f}, Vec3(-0.2f, 1.1f, -0.3f)},
    };
    for (const Case& c : cases) {
        // The cases share one syringe, so the offset has to be added to the rest position. Added
        // to the current place, it would give y = 1.2 in the second case.
        rig.brush->SetRotateOnDrag(c.rotate);
        rig.drag->position = c.p;
        world.Step(kDt);
        EXPECT_LT(glm::length(syringe->GetTransform()->GetLocalPosition() - c.expected), 1e-4f) << c.name;
    }
}

TEST(LipFillerBrushTest, AFullRingTakesTheSyringeToTheLipsAndNotBefore) {
    engine::World world;
    Lips();
    BrushRig rig;
    GameObject* syringe = GameObject::Create("Syringe");
    syringe->GetTransform()->SetPosition(Vec3(0, 0, -1));
    rig.brush->m_syringTool = syringe;
    rig.brush->tool.moveToImpact = GameObject::Create("Impact");
    rig.brush->tool.moveToImpactMoveLerp = 1.f;
    // Without an offset, the syringe's position can be compared directly with the point hit on the
    // lips.
    rig.brush->tool.moveToImpactOffset = Vec3(0.f);
    world.GetInputFeed().PointerDown(Vec2(500, 1000));
    for (int f = 0; f < 100; ++f)
        world.Step(kDt);
    // Still loading after 1.67 s, so the syringe must not have moved from where it was placed.
    ASSERT_TRUE(rig.brush->IsLoading());
    EXPECT_LT(glm::length(syringe->GetTransform()->GetPosition() - Vec3(0, 0, -1)), 1e-4f) << "waits at rest";
    for (int f = 0; f < 15; ++f)
        world.Step(kDt);
    ASSERT_GT(rig.injections, 0);
    // On the lips, which have swollen towards it since.
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray(Vec3(0, 0, -1), Vec3(0, 0, 1)), hit));
    // The lips go on swelling while the syringe follows them, so the two agree only within a small
    // margin.
    EXPECT_NEAR(syringe->GetTransform()->GetPosition().z, hit.point.z, 0.03f) << "at the lips once loaded";
}

TEST(LipFillerBrushTest, ResetPutsTheHeadBackAsItWasBeforeTheFilling) {
    engine::World world;
    sculpt_test::Piece head = sculpt_test::MakePiece();
    head.sculpt->Prepare();
    world.Step(kDt);
    BrushRig rig;
    // With a head mesh assigned, the brush swells the head itself, and its Reset has to restore
    // that mesh.
    rig.brush->sculptableMesh = head.sculpt;
    rig.brush->brushSize = 0.05f;
    // A copy taken once the mesh is prepared and before the press; the shape after the reset must
    // equal it exactly.
    const auto before = head.sculpt->GetVertices();
    world.GetInputFeed().PointerDown(Vec2(1125 / 2, 2436 / 2));
    // 120 frames are 2 s, past the 1.75 s of waiting and loading, so several injections have
    // happened.
    for (int f = 0; f < 120; ++f)
        world.Step(kDt);
    ASSERT_GT(rig.injections, 0);
    ASSERT_NE(head.sculpt->GetVertices(), before) << "the head swelled";
    rig.brush->Reset();
    EXPECT_EQ(head.sculpt->GetVertices(), before);
}

TEST(LipFillerMeshTest, TheSwellingSitsUnderTheBrushAndFadesWithDistanceWhereverThePartStands) {
    engine::World world;
    engine::Screen::SetSize(1000, 2000);
    Camera();
    struct Case {
        const char* name;
        Vec3 at, scale;
    };
    // Grid vertex 223 is three steps right of the centre (220), 224 one more; vertex 0 is a corner.
    for (const Case& c : {Case{"at the origin", Vec3(0.f), Vec3(1.f)},
                          Case{"moved and shrunk", Vec3(0.2f, -0.1f, 0.3f), Vec3(0.6f)}}) {
        SCOPED_TRACE(c.name);
        GameObject* part = Part("Part");
        // The part is placed and scaled before the copy is made, so the second case covers a copy
        // created on a moved and shrunk part.
        part->GetTransform()->SetPosition(c.at);
        part->GetTransform()->SetLocalScale(c.scale);
        const auto source = part->GetComponent<engine::MeshFilter>()->GetSharedMesh();
        const auto sourceUV = source->GetUV(0);
        LipFillerMesh* copy = part->AddComponent<LipFillerMesh>();
        EXPECT_EQ(part->GetComponent<engine::MeshFilter>()->GetSharedMesh(), copy->GetMesh())
            << "shown at once";
        EXPECT_EQ(copy->GetMesh()->GetUV(0), sourceUV) << "the copy keeps its texture mapping";
        const auto made = copy->GetMesh()->GetVertices();
        // The brush position is given in world space. It lies off the centre on purpose: if it
        // were taken as local, the swelling in the moved case would land beside vertex 223.
        const Vec3 brush = part->GetTransform()->TransformPoint(made[223]);
        auto* each = GameObject::Create("Each")->AddComponent<EachFrame>();
        each->f = [copy, brush] { copy->ExtrudeAccordingToNormal(Falloff(), brush, 0.05f, 1.f, true); };
        for (int f = 0; f < 5; ++f)
            world.Step(kDt);
        // Stopped before the part is destroyed below, because the call still holds a pointer to
        // the part's copy.
        each->SetEnabled(false);
        const auto& now = copy->GetMesh()->GetVertices();
        // How far a vertex has moved towards the camera, in the part's own space. It is positive
        // because swelling lowers z.
        auto swell = [&](size_t i) { return made[i].z - now[i].z; };
        EXPECT_GT(swell(223), 0.01f) << "towards the camera under the brush";
        EXPECT_GT(swell(224), 0.f) << "a step to the side swells too";
        EXPECT_GT(swell(223), swell(224)) << "less a step to the side";
        // Exactly zero, since a corner lies outside the brush and must not be touched at all.
        EXPECT_FLOAT_EQ(swell(0), 0.f) << "nothing far off";
        engine::Destroy(part);
        world.Step(kDt);
    }
}

TEST(LipFillerMeshTest, AfterAResetTheSyringeAimsAtTheRestoredShapeNotTheSwollenOne) {
    engine::World world;
    LipFillerMesh* copy = Lips();
    auto* each = GameObject::Create("Each")->AddComponent<EachFrame>();
    each->f = [copy] { copy->ExtrudeAccordingToNormal(Falloff(), Vec3(0.f), 0.05f, 1.f, true); };
    for (int f = 0; f < 10; ++f)
        world.Step(kDt);
    each->SetEnabled(false);
    // Comes from the camera's side and meets the middle of the lips, so the hit's z tells how far
    // the collider's surface has swollen.
    const engine::Ray ray(Vec3(0, 0, -1), Vec3(0, 0, 1));
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit));
    // Shows that the collider follows the swelling. Without this, the check after the reset would
    // also pass with a collider that never changed.
    ASSERT_LT(hit.point.z, -0.02f) << "the swollen surface";
    copy->Reset();
    // After this frame the ray must meet the flat surface at z = 0 again, so restoring the
    // vertices is not enough: the collider has to be brought back too.
    world.Step(kDt);
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.point.z, 0.f, 1e-3f);
}

TEST(LipFillerMeshTest, APartWithoutNormalsDoesNotSwellOrReadPastThem) {
    engine::World world;
    engine::Screen::SetSize(1000, 2000);
    Camera();
    GameObject* part = Part("Part");
    // Removed before the copy is made, so the copy has vertices but no normals to push them along.
    // Swelling and reset must then both leave the shape as it was.
    part->GetComponent<engine::MeshFilter>()->GetSharedMesh()->SetNormals({});
    LipFillerMesh* copy = part->AddComponent<LipFillerMesh>();
    const auto made = copy->GetMesh()->GetVertices();
    world.Step(kDt);
    copy->ExtrudeAccordingToNormal(Falloff(), Vec3(0.f), 0.05f, 1.f, true);
    EXPECT_EQ(copy->GetMesh()->GetVertices(), made);
    copy->Reset();
    EXPECT_EQ(copy->GetMesh()->GetVertices(), made);
}

TEST_F(LipFillerStepTest, OnlyTheVideoFormsOfferTheVideoAndTheHintGoesAtTheFirstInjection) {
    using T = Game::ELipFillerLogicType;
    GameObject* panel = GameObject::Create("Panel");
    step->m_lipFillerUI = panel->AddComponent<LipFillerUI>();
    GameObject* hint = GameObject::Create("Hint");
    step->m_tutorial = hint;
    // This setting is static and shared with other tests, so it is put back at the end.
    const T saved = Game::GameManager::NeedLipFiller;
    struct Case {
        T type;
        bool video;
    };
    for (const Case c :
         {Case{T::LipFiller_Off, false}, Case{T::LipFiller_Free, false}, Case{T::LipFiller_Free_2, false},
          Case{T::LipFiller_RV, true}, Case{T::LipFiller_FullScreen, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Game::GameManager::NeedLipFiller = c.type;
        // The same step is set up again for each form, so the panel and the hint must be switched
        // both ways every time and not only on.
        step->InitWith(nullptr, nullptr, piece);
        EXPECT_EQ(panel->IsActiveSelf(), c.video);
        EXPECT_EQ(hint->IsActiveSelf(), !c.video) << "the syringe's hint waits for the video";
    }
    Game::GameManager::NeedLipFiller = T::LipFiller_Free;
    // The last case left the video form in force and the hint hidden. A free form brings the hint
    // back, so that the injection has something to hide.
    step->InitWith(nullptr, nullptr, piece);
    ASSERT_TRUE(hint->IsActiveSelf());
    Inject(1);
    EXPECT_FALSE(hint->IsActiveSelf());
    Game::GameManager::NeedLipFiller = saved;
}
