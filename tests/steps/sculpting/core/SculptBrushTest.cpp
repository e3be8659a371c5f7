/*
 * Drives the molding step as a player would: pointer moves turn a drag that carries the tool's
 * tip, the brush strokes the mesh where the tip points, and the step turns the mesh's weights into
 * progress, score and buttons. Zones from the level are matched to tagged receivers on the piece
 * when the step is entered, so tests set up zones and the level before Enter. The brush's zone
 * events, the clay bar hooks and the switches for one-step molding and camera zoom are static. A
 * test that changes one puts it back, or it would reach into the tests that follow.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/MeshShape.h"
#include "engine/render/Sprite.h"
#include "game/flow/ClearNext.h"
#include "game/flow/Level.h"
#include "game/stage/SnapReceiver.h"
#include "steps/sculpting/core/ClayBarHooks.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/RadialFill.h"
#include "steps/sculpting/core/SculptCameraZoom.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "tests/steps/sculpting/core/SculptFixture.h"

using namespace engine;
using sculpt_test::MakePiece;

namespace {

// The piece under a root with receivers, a brush with its spherical drag and one tool, and a molding step.
struct Rig {
    // Bare pointers to objects that Rig creates but doesn't free. Each test declares its World
    // first, as the constructor already needs it.
    sculpt_test::Piece piece;
    GameObject* root = nullptr;
    GameObject* stepGo = nullptr;
    Game::MoldingStep* step = nullptr;
    SculptableBrush* brush = nullptr;
    SphericalDrag* drag = nullptr;
    GameObject* tip = nullptr;
    GameObject* marker = nullptr;
    Game::Level* level = nullptr;
    Game::ClearAndNextUI* ui = nullptr;

    // By default there are two A parts, right and left, and a zone for each. The order of both
    // lists matters, since zones are handed receivers in turn.
    explicit Rig(std::vector<std::pair<std::string, Vec3>> receivers = {{"A", {0.2f, 0, 0}},
                                                                        {"A", {-0.2f, 0, 0}}},
                 std::vector<std::string> zoneTags = {"A", "A"}) {
        piece = MakePiece(40, 1.f);
        root = GameObject::Create("Root");
        // The brush finds this component on the piece's root and swaps its settings while a zone
        // is active.
        root->AddComponent<RotateOnDrag>();
        piece.go->GetTransform()->SetParent(root->GetTransform(), false);
        for (auto& [tag, pos] : receivers) {
            GameObject* r = GameObject::Create("Snap_" + tag, root->GetTransform());
            r->GetTransform()->SetLocalPosition(pos);
            r->AddComponent<SnapReceiver>()->snapTag = tag;
        }
        marker = GameObject::Create("Marker");
        marker->AddComponent<SpriteRenderer>()->SetColor(Color(1, 1, 0, 1));
        marker->SetActive(false);

        stepGo = GameObject::Create("Step");
        // Inactive until the end of the constructor, so that the step, the brush and the buttons
        // start with their fields filled.
        stepGo->SetActive(false);
        step = stepGo->AddComponent<Game::MoldingStep>();
        GameObject* b = GameObject::Create("Brush", stepGo->GetTransform());
        drag = b->AddComponent<SphericalDrag>();
        drag->center = root->GetTransform();
        // A distance of 1 along -z puts the tip on a sphere around the piece, on the camera's
        // side. Turning it 90 degrees about x points its up axis at +z, into the piece, and
        // strokes are aimed along that axis.
        drag->settings.distance = 1.f;
        drag->settings.translationAmount = 0.f;
        drag->settings.baseRotationAxis = Vec3(0, 0, -1);
        drag->settings.rotationOffset = Vec3(90, 0, 0);
        drag->settings.anglesMovement = Vec2(20, 20);
        tip = GameObject::Create("Tip", stepGo->GetTransform());
        tip->GetTransform()->SetPosition(Vec3(0, 0, -1));
        tip->GetTransform()->SetRotation(Quaternion::Euler(90, 0, 0));
        drag->go = tip;
        brush = b->AddComponent<SculptableBrush>();
        SculptableBrush::Tool tool;
        tool.tip = tip;
        // A child of the tip, so its local position shows only how far the brush has pushed it and
        // not how the tip itself moves.
        tool.moveToImpact = GameObject::Create("Blade", tip->GetTransform());
        tool.moveToImpactOffset = Vec3(0.f);
        brush->tools.push_back(tool);
        for (const std::string& t : zoneTags) {
            SculptableBrush::SculptZone z;
            z.tag = t;
            z.prefab = marker;
            z.dragSettings = drag->settings;
            brush->zones.push_back(z);
        }
        brush->brushSize = 0.1f;
        step->sculptableBrush = brush;
        GameObject* panel = GameObject::Create("ClearNext", stepGo->GetTransform());
        ui = panel->AddComponent<Game::ClearAndNextUI>();
        ui->clear = GameObject::Create("Clear", panel->GetTransform());
        ui->next = GameObject::Create("Next", panel->GetTransform());
        // Without a duration Next needs no time to move, so tests can look at it directly.
        ui->moveNextDuration = 0.f;

        level = DataAsset::CreateInstance<Game::Level>();
        Game::Level::PartInfo head;
        // The level asks for the A zones only, with the marker a little in front of the face.
        head.sculptZones.push_back({"A", Vec3(0, 0, -0.01f)});
        level->parts.push_back(head);
        stepGo->SetActive(true);
    }
    // Kept apart from the constructor so that a test can change zones, tools or level first. The
    // third argument is the root whose receivers are searched.
    void Enter() { step->InitWith(level, nullptr, root); }
};

// Presses on the screen's centre and scrubs to and fro for ten frames, the finger left down.
void ScrubOnTheCentre(World& world) {
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(560, 1218));
    world.Step(1.f / 60.f);
    for (int i = 1; i <= 10; ++i) {
        // Swings between 568 and 560, so the finger moves in every frame yet stays on the same
        // spot of the piece.
        feed.PointerMove(Vec2(560.f + 8.f * static_cast<float>(i % 2), 1218.f));
        world.Step(1.f / 60.f);
    }
}

}  // namespace

// A zone is switched on only if the level lists its tag and a receiver with that tag is still free
// for it.
TEST(SculptMoldingTest, LevelZonesAreEnabledPerTaggedPart) {
    World world;
    // Brush zones: A, A, A, B; the piece has two A parts and one B; the level only asks for A.
    Rig rig({{"A", {0.2f, 0, 0}}, {"A", {-0.2f, 0, 0}}, {"B", {0, 0.2f, 0}}}, {"A", "A", "A", "B"});
    rig.Enter();
    const auto& z = rig.brush->zones;
    EXPECT_TRUE(z[0].enabled);
    EXPECT_TRUE(z[1].enabled);
    EXPECT_FALSE(z[2].enabled);  // only two A parts
    EXPECT_FALSE(z[3].enabled);  // the level does not want B
    // The level's position replaces the zone's own when the step is entered.
    EXPECT_EQ(z[0].localPosition, Vec3(0, 0, -0.01f));
    // One marker per enabled zone, on its own receiver: the left one mirrored in x.
    ASSERT_NE(z[0].instance.Get(), nullptr);
    EXPECT_NE(z[0].snapReceiver.Get(), nullptr);
    EXPECT_EQ(z[2].instance.Get(), nullptr);
}

TEST(SculptMoldingTest, LeftReceiversGetMirroredMarkersAndRightZonesSkipThem) {
    World world;
    Rig rig({{"A", {-0.2f, 0, 0}}, {"A", {0.2f, 0, 0}}}, {"A", "A"});
    // Has to be set before Enter, where zones are matched to receivers.
    rig.brush->zones[1].direction = SculptableBrush::Direction::Right;
    rig.Enter();
    const auto& z = rig.brush->zones;
    ASSERT_NE(z[0].instance.Get(), nullptr);
    // The part at a negative x is the left one, and its marker is mirrored by a negative x scale.
    // Depth isn't mirrored, so the marker keeps its -0.01.
    EXPECT_LT(z[0].instance->GetTransform()->GetLocalScale().x, 0.f);
    EXPECT_FLOAT_EQ(z[0].instance->GetTransform()->GetLocalPosition().z, -0.01f);
    ASSERT_NE(z[1].snapReceiver.Get(), nullptr);
    EXPECT_GT(z[1].snapReceiver->GetTransform()->GetLocalPosition().x, 0.f);
    EXPECT_GT(z[1].instance->GetTransform()->GetLocalScale().x, 0.f);
}

TEST(SculptMoldingTest, ZonesSharingATagMarkOnePartEach) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Vec3>> receivers;
        std::vector<SculptableBrush::Direction> directions;
        std::vector<float> expectedX;  // the receiver each zone takes, by its local x
    };
    using D = SculptableBrush::Direction;
    const Case cases[] = {
        {"right part listed first",
         {{"A", {0.2f, 0, 0}}, {"A", {-0.2f, 0, 0}}},
         {D::Both, D::Both},
         {0.2f, -0.2f}},
        {"left part listed first",
         {{"A", {-0.2f, 0, 0}}, {"A", {0.2f, 0, 0}}},
         {D::Both, D::Both},
         {-0.2f, 0.2f}},
        {"a right zone first takes the right part",
         {{"A", {-0.2f, 0, 0}}, {"A", {0.2f, 0, 0}}},
         {D::Right, D::Both},
         {0.2f, -0.2f}},
        {"other tags in between",
         {{"B", {0, 0.3f, 0}}, {"A", {0.2f, 0, 0}}, {"B", {0, -0.3f, 0}}, {"A", {-0.2f, 0, 0}}},
         {D::Both, D::Both},
         {0.2f, -0.2f}},
    };
    for (const Case& c : cases) {
        // A new world for each case, so that no receiver from the case before can be matched.
        World world;
        Rig rig(c.receivers, {"A", "A"});
        for (size_t i = 0; i < c.directions.size(); ++i)
            rig.brush->zones[i].direction = c.directions[i];
        rig.Enter();
        for (size_t i = 0; i < c.expectedX.size(); ++i) {
            const auto& z = rig.brush->zones[i];
            ASSERT_NE(z.snapReceiver.Get(), nullptr) << c.name << " zone " << i;
            EXPECT_FLOAT_EQ(z.snapReceiver->GetTransform()->GetLocalPosition().x, c.expectedX[i])
                << c.name << " zone " << i;
            ASSERT_NE(z.instance.Get(), nullptr) << c.name << " zone " << i;
            EXPECT_EQ(z.instance->GetTransform()->GetParent(), z.snapReceiver->GetTransform()) << c.name;
        }
    }
}

TEST(SculptMoldingTest, BrushFactorsApplyOnceEvenWhenEnteredTwice) {
    World world;
    Rig rig;
    // Set before the first Enter. The size is 0.1 * 2 = 0.2; if the second Enter started from that
    // result and not from the base, it would be 0.4.
    rig.level->moldingScale = 2.f;
    rig.level->moldingStrengthScale = 0.5f;
    rig.Enter();
    EXPECT_FLOAT_EQ(rig.brush->brushSize, 0.2f);
    EXPECT_FLOAT_EQ(rig.brush->globalStrengthMultiplier, 0.5f * Game::MoldingStep::MoldingStrengthScale);
    EXPECT_TRUE(rig.brush->sculptOutsideZones);
    rig.Enter();
    EXPECT_FLOAT_EQ(rig.brush->brushSize, 0.2f);
    EXPECT_FLOAT_EQ(rig.brush->globalStrengthMultiplier, 0.5f * Game::MoldingStep::MoldingStrengthScale);
    // Exactly one subscription to the mesh.
    int seen = 0;
    rig.piece.sculpt->OnMeshModified.Add([&] { ++seen; });
    rig.piece.sculpt->ModifyMesh(Vec3(0), 0.05f, 0.001f, false);
    EXPECT_EQ(seen, 1);
}

TEST(SculptMoldingTest, ThePiecesDeformationScalesEachToolsStrengthOnceFromItsBase) {
    World world;
    Rig rig;
    rig.brush->tools[0].brushMaxStrength = 0.3f;
    // Every vertex of the fixture moves 0.1 to its finished place: the curve reads 4 there.
    rig.step->deformationMetricMultiplier = AnimationCurve::Linear(0.f, 0.f, 0.1f, 4.f);
    for (int entry = 0; entry < 2; ++entry) {
        rig.Enter();
        EXPECT_NEAR(rig.brush->tools[0].brushStrengthMultiplier, 4.f, 1e-3f) << "entry " << entry;
        EXPECT_NEAR(rig.brush->tools[0].brushMaxStrength, 1.2f, 1e-3f) << "entry " << entry;
    }
}

TEST(SculptMoldingTest, AMoldingStepForATaggedPartWaitsForThatPartToBePlaced) {
    World world;
    Rig rig({{"Ear", {0.2f, 0, 0}}, {"Nose", {0, 0, -0.2f}}}, {"A"});
    GameObject* part = GameObject::Create("Part");
    part->SetTag("Nose");
    SnapReceiver* nose = nullptr;
    for (SnapReceiver* r : rig.root->GetComponentsInChildren<SnapReceiver>(false))
        if (r->snapTag == "Nose") nose = r;
    ASSERT_NE(nose, nullptr);
    struct Case {
        const char* name;
        std::string moldTag;
        bool placed;
        GameObject* root;
        bool accepts;
    };
    // A tag needs both a piece and a part placed on that tag's receiver; without a tag even a null
    // root will do. In the last case the nose is filled, which doesn't help a step that waits for
    // the ear.
    const Case cases[] = {
        {"no tag: any piece", "", false, nullptr, true},
        {"a tag and no piece", "Nose", true, nullptr, false},
        {"the tagged part not placed yet", "Nose", false, rig.root, false},
        {"the tagged part placed", "Nose", true, rig.root, true},
        {"another tag's part placed", "Ear", true, rig.root, false},
    };
    for (const Case& c : cases) {
        rig.step->moldTag = c.moldTag;
        // All cases share one rig, so each sets the receiver's state itself and none depends on
        // the order.
        if (c.placed)
            nose->Snap(part, false);
        else
            nose->Release();
        EXPECT_EQ(rig.step->AcceptsActivation(c.root), c.accepts) << c.name;
    }
}

TEST(SculptMoldingTest, CompletingHidesTheClayBarAndClearLetsItShowAgain) {
    World world;
    Rig rig;
    int hidden = 0, inits = 0;
    ClayBarHooks::hideClayBar = [&] { ++hidden; };
    ClayBarHooks::clayInit = [&] { ++inits; };
    rig.Enter();
    rig.step->Complete();
    EXPECT_EQ(hidden, 1);
    // Both flags are set as if the bar had been used, so that the Reset below has something to
    // clear.
    ClayBarHooks::addClay = ClayBarHooks::isShowClay = true;
    // Entering the step may already have called the hook, so only the one call that Reset adds is
    // counted.
    const int before = inits;
    rig.step->Reset();
    EXPECT_FALSE(ClayBarHooks::addClay);
    EXPECT_FALSE(ClayBarHooks::isShowClay) << "the bar may show again after a Clear";
    EXPECT_EQ(inits, before + 1);
    // The hooks hold references to locals of this test, so they must not outlive it.
    ClayBarHooks::hideClayBar = nullptr;
    ClayBarHooks::clayInit = nullptr;
}

TEST(SculptMoldingTest, MissingMeshIsLoggedAndTheStepStaysIdle) {
    World world;
    Rig rig;
    // No receiver carries this tag, so Enter finds nothing to mold. It has to log that and return
    // without a mesh, not stop the game.
    rig.step->moldTag = "Hat";
    Log::Capture cap;
    rig.Enter();
    EXPECT_TRUE(cap.Contains("Couldn't find tag to mold: Hat in: Step is it forced placed a previous step?"));
    EXPECT_TRUE(cap.Contains("Couldn't find sculptable mesh for step: Step"));
    EXPECT_FALSE(rig.step->AcceptsActivation(rig.root));
}

TEST(SculptMoldingTest, AutoCompletesAtTheRatioThenScoresFull) {
    World world;
    Rig rig;
    EXPECT_EQ(rig.step->GetScore(), -1);  // never entered
    rig.Enter();
    world.Step(1.f / 60.f);
    // A small stroke: the score is the ceiling of the raw progression.
    rig.piece.sculpt->ModifyMesh(Vec3(0), 0.05f, 1.f, false);
    const float p = rig.step->GetRawProgression();
    ASSERT_GT(p, 0.f);
    ASSERT_LT(p, 0.95f);
    // Rounded up, so the smallest stroke already scores: a raw progression of 0.031 gives 4.
    EXPECT_EQ(rig.step->GetScore(), static_cast<int>(std::ceil(p * 100.f)));
    // Progress is measured against the ratio that completes the step, so a raw 0.475 would show as
    // 0.5.
    EXPECT_NEAR(rig.step->GetProgression(), p / 0.95f, 1e-6f);
    // A wide stroke crosses the ratio: finishing up, brush off, only Next.
    rig.piece.sculpt->ModifyMesh(Vec3(0), 5.f, 1.f, false);
    // Held just below 1 while the step finishes, so that nothing takes it for complete too early.
    // It reaches 1 once the finishing time has passed.
    EXPECT_FLOAT_EQ(rig.step->GetProgression(), 0.99999f);
    EXPECT_FALSE(rig.brush->IsEnabled());
    EXPECT_TRUE(rig.ui->next->IsActiveSelf());
    // Clear is hidden by shrinking it to nothing, while Next is shown by being switched on.
    EXPECT_EQ(rig.ui->clear->GetTransform()->GetLocalScale(), Vec3(0.f));
    world.RunFor(0.7f);
    EXPECT_FLOAT_EQ(rig.step->GetProgression(), 1.f);
    EXPECT_EQ(rig.step->GetScore(), 100);
    // Further strokes change nothing of the step.
    rig.piece.sculpt->ModifyMesh(Vec3(0), 5.f, -1.f, false);
    EXPECT_EQ(rig.step->GetScore(), 100);
}

TEST(SculptMoldingTest, ClearAfterTheAutoCompleteLetsThePlayerSculptAgain) {
    World world;
    Rig rig;
    rig.Enter();
    world.Step(1.f / 60.f);
    rig.piece.sculpt->ModifyMesh(Vec3(0), 5.f, 1.f, false);
    // Lets the finishing run out, so Clear is pressed on a completed step and not in the middle of
    // it.
    world.RunFor(0.7f);
    int resets = 0;
    rig.step->OnReset.Add([&] { ++resets; });
    // Goes through the button's own handler, so the whole way from the buttons to the step, the
    // brush and the mesh is covered.
    rig.ui->ClearClicked();
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(rig.brush->IsEnabled());
    EXPECT_TRUE(rig.brush->canSculpt);
    EXPECT_FLOAT_EQ(rig.step->GetProgression(), 0.f);
    // ASSERT stops at the first weight that isn't zero, which avoids a failure line for each
    // vertex.
    for (float w : rig.piece.sculpt->GetWeights())
        ASSERT_FLOAT_EQ(w, 0.f);
    EXPECT_FALSE(rig.ui->IsNextMoved());
    // The zones come back with fresh markers.
    EXPECT_NE(rig.brush->zones[0].instance.Get(), nullptr);
    EXPECT_FLOAT_EQ(rig.brush->zones[0].progress, 0.f);
    // And strokes count again.
    rig.piece.sculpt->ModifyMesh(Vec3(0), 0.05f, 1.f, false);
    EXPECT_GT(rig.step->GetRawProgression(), 0.f);
}

TEST(SculptBrushTest, DragStrokesTheMeshAndActivatesTheNearestZone) {
    World world;
    Rig rig({{"A", {0.0f, 0.0f, 0}}}, {"A"});
    rig.Enter();
    SculptableBrush::SculptZone* activated = nullptr;
    int activations = 0;
    // The event is static and the handlers refer to locals, so both are removed by their tokens
    // before the test ends.
    auto t1 = SculptableBrush::OnZoneActivated.Add([&](SculptableBrush::SculptZone* z) {
        activated = z;
        ++activations;
    });
    float sculpted = 0.f;
    auto t2 = SculptableBrush::OnSculpting.Add([&](SculptableBrush::SculptZone*, float c) { sculpted += c; });
    auto& feed = world.GetInputFeed();
    ScrubOnTheCentre(world);
    feed.PointerUp(Vec2(560, 1218));
    world.Step(1.f / 60.f);
    SculptableBrush::OnZoneActivated.Remove(t1);
    SculptableBrush::OnSculpting.Remove(t2);
    EXPECT_GT(sculpted, 0.f);
    EXPECT_GT(rig.step->GetRawProgression(), 0.f);
    EXPECT_GE(activations, 1);
    // The event passes the address of the zone in the brush's own list, so the list must not grow
    // or shrink after Enter.
    EXPECT_EQ(activated, &rig.brush->zones[0]);
    EXPECT_GT(rig.brush->zones[0].progress, 0.f);
}

TEST(SculptBrushTest, ClearPutsThePieceBackFacingTheCameraWithItsOwnTurnSettings) {
    World world;
    Rig rig({{"A", {0.0f, 0.0f, 0}}}, {"A"});
    rig.Enter();
    RotateOnDrag* rod = rig.root->GetComponent<RotateOnDrag>();
    ASSERT_EQ(rig.brush->rotateOnDrag.Get(), rod);
    const Quat start = rod->GetStartLocalRotation();
    rig.brush->ActivateZone(&rig.brush->zones[0]);
    // Compared by address: while a zone is active the turning reads that zone's record, and after
    // Clear it reads the component's own again.
    ASSERT_EQ(rod->GetSettingsRecord(), &rig.brush->zones[0].rotateSettings);
    const Quat turned = Quaternion::Euler(10, 40, 0);
    rod->GetTransform()->SetLocalRotation(turned);
    // Both the rotation and its target are turned away. If Clear reset only the rotation, the
    // piece would ease back to the old target.
    rod->SetTargetRotation(turned);
    rig.ui->ClearClicked();
    EXPECT_EQ(rod->GetSettingsRecord(), &rod->settings);
    EXPECT_LT(Quaternion::Angle(rod->GetTransform()->GetLocalRotation(), start), 0.01f) << "at once, no ease";
    EXPECT_LT(Quaternion::Angle(rod->GetTargetRotation(), start), 0.01f);
}

TEST(SculptBrushTest, TheToolGlidesBackToRestWhenTheBrushIsSwitchedOffMidStroke) {
    World world;
    Rig rig({{"A", {0.0f, 0.0f, 0}}}, {"A"});
    rig.Enter();
    Transform* blade = rig.brush->tools[0].moveToImpact->GetTransform();
    const Vec3 rest = blade->GetLocalPosition();
    // The blade follows at once and keeps 5 cm back from the surface along the tool.
    rig.brush->tools[0].moveToImpactMoveLerp = 1.f;
    rig.brush->tools[0].moveToImpactOffset = Vec3(0, -0.05f, 0);
    auto& feed = world.GetInputFeed();
    ScrubOnTheCentre(world);
    ASSERT_GT(glm::length(blade->GetLocalPosition() - rest), 0.05f)
        << "the stroke pulls the tool to the face";
    const Vec3 up = glm::normalize(rig.tip->GetTransform()->Up());
    RaycastHit hit;
    // Finds the surface without the brush's help: the ray starts one unit behind the tip and runs
    // along its up axis. The dot product is then how far the blade stops short of the hit, which
    // must match the 0.05 offset.
    ASSERT_TRUE(Physics::Raycast(Ray(rig.tip->GetTransform()->GetPosition() - up, up), hit));
    EXPECT_NEAR(glm::dot(hit.point - blade->GetPosition(), up), 0.05f, 0.01f);
    // The step finishes under the finger: the brush goes off while the finger is still down.
    rig.brush->SetEnabled(false);
    world.Step(1.f / 60.f);
    EXPECT_GT(glm::length(blade->GetLocalPosition() - rest), 1e-3f) << "a glide, not a jump";
    // The finger is still down all this time, so the way back must not wait for it to lift. The
    // extra 0.05 seconds leaves room for whole frames.
    world.RunFor(rig.brush->toolRestDuration + 0.05f);
    EXPECT_LT(glm::length(blade->GetLocalPosition() - rest), 1e-4f);
    feed.PointerUp(Vec2(560, 1218));
    world.Step(1.f / 60.f);
}

TEST(SculptBrushTest, ZoneProgressCountsSpeedAndFinishingFadesTheMarker) {
    World world;
    Rig rig({{"A", {0, 0, 0}}}, {"A"});
    rig.Enter();
    auto& z = rig.brush->zones[0];
    // Speeds up the progress so that the zone can finish within the 20 frames allowed below.
    z.velocityToProgress = 1.f;
    int finished = 0;
    auto token = SculptableBrush::OnZoneFinished.Add([&](SculptableBrush::SculptZone*) { ++finished; });
    int allDone = 0;
    rig.brush->OnFinishedZones.Add([&] { ++allDone; });
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(560, 1218));
    world.Step(1.f / 60.f);
    // Stops at the frame in which the zone finishes, so the checks see the state right after it.
    for (int i = 1; i <= 20 && finished == 0; ++i) {
        feed.PointerMove(Vec2(560.f + 10.f * static_cast<float>(i % 2), 1218.f));
        world.Step(1.f / 60.f);
    }
    SculptableBrush::OnZoneFinished.Remove(token);
    EXPECT_EQ(finished, 1);
    // Progress ends on exactly 1, even if the last move would have carried it further.
    EXPECT_FLOAT_EQ(z.progress, 1.f);
    EXPECT_EQ(rig.brush->GetActiveZone(), nullptr);
    EXPECT_TRUE(rig.brush->areAllZonesFinished());
    EXPECT_GE(allDone, 1);
    // One-step molding: finishing the zones leaves the tools and the camera alone.
    EXPECT_EQ(rig.brush->GetSelectedToolIndex(), 0);
}

TEST(SculptBrushTest, ActivatingADisabledZoneIsRefused) {
    World world;
    Rig rig;
    rig.Enter();
    // Enter has switched on both zones, so this one is switched off afterwards. The refusal has to
    // be logged and leave no zone active.
    rig.brush->zones[1].enabled = false;
    Log::Capture cap;
    rig.brush->ActivateZone(&rig.brush->zones[1]);
    EXPECT_TRUE(cap.Contains("SculptableBrush: Brush is trying to enable disabled zone: A"));
    EXPECT_EQ(rig.brush->GetActiveZone(), nullptr);
}

TEST(SculptBrushTest, ClosestZoneTieGoesToTheLaterZone) {
    World world;
    Rig rig({{"A", {0.1f, 0, 0}}, {"A", {-0.1f, 0, 0}}}, {"A", "A"});
    rig.Enter();
    // Set after Enter, which turns sculpting outside zones on.
    rig.brush->sculptOutsideZones = false;
    // Both receivers are 0.1 from this point, and an equal distance replaces the earlier find, so
    // the second zone wins. The far point below gives null: nearest alone isn't enough, the zone
    // must also be within reach.
    EXPECT_EQ(rig.brush->FindClosestZone(Vec3(0, 0, -0.01f)), &rig.brush->zones[1]);
    EXPECT_EQ(rig.brush->FindClosestZone(Vec3(0.1f, 0, -0.01f)), &rig.brush->zones[0]);
    EXPECT_EQ(rig.brush->FindClosestZone(Vec3(5, 5, 0)), nullptr);
}

TEST(SculptBrushTest, LoadingFillMustCompleteBeforeStrokesWithoutOutsideSculpting) {
    World world;
    Rig rig({{"A", {0, 0, 0}}}, {"A"});
    GameObject* fill = GameObject::Create("Fill");
    // The brush needs its fill before Enter, and the waiting applies only once sculpting outside
    // zones is off.
    rig.brush->loading = fill->AddComponent<RadialFill>();
    rig.Enter();
    rig.brush->sculptOutsideZones = false;
    int started = 0;
    auto token = SculptableBrush::OnStartLoadingZone.Add([&](SculptableBrush::SculptZone*) { ++started; });
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(560, 1218));
    world.Step(1.f / 60.f);
    float before = rig.step->GetRawProgression();
    // With the frame of the press this makes 21 frames, or 0.35 seconds. The finger stays down and
    // moves by a single pixel, so the fill can run without a stroke.
    for (int i = 0; i < 20; ++i) {
        feed.PointerMove(Vec2(560.f + static_cast<float>(i % 2), 1218.f));
        world.Step(1.f / 60.f);
    }
    // A third of a second in: filling, no stroke yet.
    EXPECT_GT(rig.brush->GetLoadingFill(), 0.3f);
    EXPECT_LT(rig.brush->GetLoadingFill(), 0.6f);
    EXPECT_FLOAT_EQ(rig.step->GetRawProgression(), before);
    // Forty more frames bring the total to about a second, enough for the fill to end. The wider
    // swing then gives strokes that change the mesh.
    for (int i = 0; i < 40; ++i) {
        feed.PointerMove(Vec2(560.f + 6.f * static_cast<float>(i % 2), 1218.f));
        world.Step(1.f / 60.f);
    }
    SculptableBrush::OnStartLoadingZone.Remove(token);
    // Holding on must not start the fill again in each frame.
    EXPECT_EQ(started, 1);
    EXPECT_GT(rig.step->GetRawProgression(), before);
}

TEST(SculptCameraZoomTest, NarrowsWhileAZoneIsActiveWhenSwitchedOn) {
    World world;
    GameObject* go = GameObject::Create("Cam");
    Camera* cam = go->AddComponent<Camera>();
    cam->SetFieldOfView(50.f);
    auto* zoom = go->AddComponent<Game::SculptCameraZoom>();
    zoom->sculptingFov = 30.f;
    SculptableBrush::SculptZone zone;
    Game::SculptCameraZoom::Enabled = false;
    // The event is raised by hand, as the zoom listens to nothing but the brush's static events
    // and needs no brush here.
    SculptableBrush::OnZoneActivated.Invoke(&zone);
    world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(cam->GetFieldOfView(), 50.f);
    Game::SculptCameraZoom::Enabled = true;
    SculptableBrush::OnZoneActivated.Invoke(&zone);
    world.RunFor(0.1f);
    // Comes only 0.1 seconds into the narrowing, so the way back has to start from a half-changed
    // angle and still end on the camera's own 50.
    SculptableBrush::OnZoneFinished.Invoke(&zone);
    world.RunFor(0.5f);
    EXPECT_NEAR(cam->GetFieldOfView(), 50.f, 1e-3f);
    SculptableBrush::OnZoneActivated.Invoke(&zone);
    world.RunFor(0.05f);
    // Switching the component off in the middle of the narrowing takes the camera straight to the
    // end value, 30, and doesn't leave it in between.
    zoom->SetEnabled(false);
    EXPECT_NEAR(cam->GetFieldOfView(), 30.f, 1e-3f);
    Game::SculptCameraZoom::Enabled = false;
}

TEST(SculptMoldingTest, WithoutOneStepMoldingFinishingTheZonesBringsTheSecondTool) {
    World world;
    Rig rig;
    GameObject* tip2 = GameObject::Create("Tip2", rig.stepGo->GetTransform());
    tip2->GetTransform()->SetPosition(Vec3(0, 0, -1));
    SculptableBrush::Tool second;
    second.tip = tip2;
    rig.brush->tools.push_back(second);
    rig.step->tool2Camera.position = Vec3(0, 1, -2);
    rig.step->tool2Camera.fov = 30.f;
    rig.step->tool2AppearOffset = Vec3(1, 0, 0);
    const bool saved = Game::MoldingStep::OneStepMolding;
    // Changed before Enter, since it decides whether the brush starts with zones only. The old
    // value is put back at the end.
    Game::MoldingStep::OneStepMolding = false;
    rig.Enter();
    rig.step->CameraBlendDone();
    EXPECT_EQ(rig.brush->GetSelectedToolIndex(), 0);  // zones are on: the zone tool
    EXPECT_TRUE(rig.tip->IsActiveSelf());
    EXPECT_FALSE(tip2->IsActiveSelf()) << "only the selected tool shows";
    EXPECT_FALSE(rig.brush->sculptOutsideZones);
    for (auto& z : rig.brush->zones)
        z.progress = 1.f;
    // With every zone at full progress, activating none stands for the moment at which the last
    // one finishes. This is what brings in the second tool.
    rig.brush->ActivateZone(nullptr);  // the last zone finished
    EXPECT_EQ(rig.brush->GetSelectedToolIndex(), 1);
    EXPECT_FALSE(rig.tip->IsActiveSelf()) << "the first tool goes";
    EXPECT_FALSE(tip2->IsActiveSelf());  // hidden until the camera has moved
    EXPECT_TRUE(rig.brush->sculptWithoutZones);
    // Long enough for the step's own delay and camera move; until then the second tool stays
    // hidden.
    world.RunFor(1.1f);
    EXPECT_TRUE(tip2->IsActiveSelf());
    Camera* cam = Camera::Main();
    EXPECT_NEAR(glm::length(cam->GetTransform()->GetPosition() - Vec3(0, 1, -2)), 0.f, 1e-3f);
    EXPECT_NEAR(cam->GetFieldOfView(), 30.f, 1e-3f);
    // The tip arrives from its offset and ends on the drag's sphere.
    const Vec3 arriving = tip2->GetTransform()->GetPosition();
    // The tip appears shifted by 1 on x and needs this time to glide in. It ends at length 1, the
    // distance set in the drag's settings.
    world.RunFor(1.f);
    const Vec3 arrived = tip2->GetTransform()->GetPosition();
    EXPECT_GT(arriving.x, arrived.x);
    EXPECT_NEAR(glm::length(arrived), 1.f, 1e-3f);
    // Clear brings the first framing and the zone tool back.
    rig.step->Reset();
    EXPECT_EQ(rig.brush->GetSelectedToolIndex(), 0);
    EXPECT_NEAR(glm::length(cam->GetTransform()->GetPosition() - Vec3(0, 0, -2)), 0.f, 1e-3f);
    Game::MoldingStep::OneStepMolding = saved;
}

// The only shipped level starts with molding: no camera blend leads into it.
TEST(SculptMoldingTest, AsTheFirstStepTheSecondFramingStartsFromTheCameraAsItStood) {
    World world;
    Rig rig;
    GameObject* tip2 = GameObject::Create("Tip2", rig.stepGo->GetTransform());
    SculptableBrush::Tool second;
    second.tip = tip2;
    rig.brush->tools.push_back(second);
    rig.step->tool2Camera.position = Vec3(0, 1, -2);
    // No delay, one second and a linear ease: after 0.5 seconds the camera should be halfway from
    // y 0 to y 1. The limits 0.3 and 0.7 leave room for whole frames.
    rig.step->tool2CameraDelay = 0.f;
    rig.step->tool2CameraBlendDuration = 1.f;
    rig.step->tool2CameraEase = Ease::Linear;
    const bool saved = Game::MoldingStep::OneStepMolding;
    Game::MoldingStep::OneStepMolding = false;
    Camera* cam = Camera::Main();
    cam->SetFieldOfView(50.f);
    rig.Enter();  // and no CameraBlendDone
    for (auto& z : rig.brush->zones)
        z.progress = 1.f;
    rig.brush->ActivateZone(nullptr);
    world.RunFor(0.5f);
    const Vec3 p = cam->GetTransform()->GetPosition();
    EXPECT_NEAR(p.z, -2.f, 1e-3f);  // not pulled towards an empty record's origin
    EXPECT_GT(p.y, 0.3f);
    EXPECT_LT(p.y, 0.7f);
    // This framing sets no field of view, so the camera must keep the 50 it had.
    EXPECT_NEAR(cam->GetFieldOfView(), 50.f, 1e-3f);
    rig.step->Reset();
    EXPECT_NEAR(glm::length(cam->GetTransform()->GetPosition() - Vec3(0, 0, -2)), 0.f, 1e-3f);
    Game::MoldingStep::OneStepMolding = saved;
}

TEST(SculptBrushTest, ALongDragNeverRebuildsTheColliderAndLiftingRebuildsItOffTheFrame) {
    World world;
    Rig rig({{"A", {0.0f, 0.0f, 0}}}, {"A"});
    rig.Enter();
    // So weak that the weights don't reach their limit during the drag; otherwise the mesh would
    // stop changing and the collider would have nothing to refit.
    rig.brush->globalStrengthMultiplier = 0.01f;  // weights keep changing for the whole drag
    MeshCollider* mc = rig.piece.sculpt->GetMeshCollider();
    ASSERT_NE(mc, nullptr);
    const int builds = mc->GetMeshShape().BuildCount();
    auto& feed = world.GetInputFeed();
    feed.PointerDown(Vec2(560, 1218));
    world.Step(1.f / 60.f);
    // Runs 40 frames past the number of refits at which the shape counts as worn, so a rebuild is
    // due long before the finger lifts and has to be held back.
    for (int i = 1; i <= MeshShape::kWornRefits + 40; ++i) {
        feed.PointerMove(Vec2(560.f + 8.f * static_cast<float>(i % 2), 1218.f));
        world.Step(1.f / 60.f);
    }
    EXPECT_EQ(mc->GetMeshShape().BuildCount(), builds);
    EXPECT_GE(mc->GetMeshShape().RefitsSinceBuild(), MeshShape::kWornRefits);
    EXPECT_FALSE(mc->GetMeshShape().RebuildPending());
    feed.PointerUp(Vec2(560, 1218));
    world.Step(1.f / 60.f);
    // The rebuild runs beside the frames, so by now it may be waiting or already finished. Either
    // is right.
    EXPECT_TRUE(mc->GetMeshShape().RebuildPending() || mc->GetMeshShape().BuildCount() == builds + 1);
    // Steps the world while it waits, as the finished shape is taken over on a frame. The limit of
    // 5000 rounds of a millisecond keeps a rebuild that never ends from hanging the test.
    for (int i = 0; i < 5000 && mc->GetMeshShape().BuildCount() == builds; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step(1.f / 60.f);
    }
    EXPECT_EQ(mc->GetMeshShape().BuildCount(), builds + 1);
    EXPECT_EQ(mc->GetMeshShape().RefitsSinceBuild(), 0);
    // The fresh tree holds the sculpted surface.
    const std::vector<Vec3>& v = rig.piece.sculpt->GetVertices();
    // The rebuilt shape must hold the vertices as they are now, not those from the start of the
    // drag.
    EXPECT_EQ(mc->GetMeshShape().Positions(), v);
    RaycastHit hit;
    ASSERT_TRUE(mc->Raycast(Ray(Vec3(0, 0, -1), Vec3(0, 0, 1)), hit));
    // The grid began flat at z 0 and the ray comes from the camera's side, so a hit below 0 lies
    // on the raised clay.
    EXPECT_LT(hit.point.z, 0.f);
}
