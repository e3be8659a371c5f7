// The stand-alone cut: its line, its stick's way in and out, and how finger movement along the line cuts.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/spline/SplineContainer.h"
#include "game/input/IceSculptingDrag.h"
#include "steps/sculpting/ice/IceCutPiece.h"
#include "steps/sculpting/ice/IceCutStick.h"
#include "steps/sculpting/ice/IceCuttingControl.h"
#include "steps/sculpting/ice/IceTrimStep.h"
#include "steps/sculpting/ice/IceWeldingPoint.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// One frame at 60 per second. The steps made by hand use it, so a distance can be written as
// frames times kDt times speed: 40 * kDt * 0.3 is 0.2 of the line.
constexpr float kDt = 1.f / 60.f;

// An octagon of radius 1 round the origin in the x-y plane, as a fan; its outline is the cutting line.
std::shared_ptr<engine::Mesh> Octagon(bool withOutline = true) {
    auto mesh = std::make_shared<engine::Mesh>("outline");
    std::vector<Vec3> v{Vec3(0.f)};
    std::vector<int> t;
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.f;
        v.push_back(Vec3(std::cos(a), std::sin(a), 0.f));
        // Vertex 0 is the centre and 1 to 8 are the ring. The modulo closes the fan: the last
        // triangle, i = 7, is {0, 8, 1}.
        t.insert(t.end(), {0, 1 + i, 1 + (i + 1) % 8});
    }
    // A closed surface instead: every edge is shared, so there is no outline.
    if (!withOutline) t = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    return mesh;
}

// Build assembles the block with the cut switched off, Start switches it on and lets the stick
// arrive, and Trace plays the finger. The checks then read the marks, the stick's position and the
// count of end events.
class IceCuttingControlTest : public ::testing::Test {
protected:
    void Build(bool withOutline = true) {
        block = GameObject::Create("Block");
        GameObject* trim = GameObject::Create("Trim", block->GetTransform());
        // Switched off before the control is added, so that the control first becomes active in a
        // test, after Build has filled in the fields it works with.
        trim->SetActive(false);
        trim->AddComponent<engine::MeshFilter>()->SetSharedMesh(Octagon(withOutline));
        control = trim->AddComponent<IceCuttingControl>();
        auto* spline =
            GameObject::Create("Spline", trim->GetTransform())->AddComponent<engine::SplineContainer>();
        spline->type = engine::SplineType::Linear;
        spline->closed = true;
        GameObject* out = GameObject::Create("Out", trim->GetTransform());
        out->GetTransform()->SetPosition(Vec3(0, -3, 0));
        GameObject* stickObj = GameObject::Create("Stick", trim->GetTransform());
        stick = stickObj->AddComponent<IceCutStick>();
        drag = stickObj->AddComponent<IceSculptingDrag>();
        GameObject* pieces = GameObject::Create("Pieces", block->GetTransform());
        GameObject* p = GameObject::Create("Piece", pieces->GetTransform());
        GameObject* w = GameObject::Create("Weld", p->GetTransform());
        weld = w->AddComponent<IceWeldingPoint>();
        piece = p->AddComponent<IceCutPiece>();
        control->m_spline = spline;
        control->m_stick = stick;
        control->m_drag = drag;
        control->m_stickOutPoint = out->GetTransform();
        control->m_cutObj = pieces;
        control->m_animCurve = engine::AnimationCurve({{0, 1}, {0, 0.2f}, {1, 1}, {1, 1}});
        // Counts how often the end is raised, so the checks can tell once from twice and not
        // merely whether it happened.
        control->OnCutControlEnd.Add([this] { ++ends; });
    }
    // Switches the cut on and waits for the stick to come in.
    void Start() {
        control->GetGameObject()->SetActive(true);
        world.RunFor(0.6f);
    }
    // Finds the line parameter nearest to the stick, then the line's direction there. The outline
    // turns at each corner, so the direction has to be asked for again as the stick moves.
    Vec3 TangentAtStick() {
        auto* s = control->m_spline.Get();
        const float p = s->GetNearestPointWorld(stick->GetTransform()->GetPosition());
        return s->EvaluateTangentWorld(p);
    }
    // Moves the finger each frame along (or against) the line where the stick is, `pixels` a frame.
    void Trace(int frames, float pixels) {
        engine::InputFeed& feed = world.GetInputFeed();
        // Remembers whether the cut was open at the start. A trace that began while cutting stops
        // as soon as the cut ends, while one that began before the drag opened runs all its
        // frames.
        const bool cutting = control->IsCutting();
        // The press gets a frame of its own, so the first move is measured from a finger that is
        // already down.
        feed.PointerDown(at);
        world.Step(kDt);
        for (int i = 0; i < frames && !(cutting && !control->IsCutting()); ++i) {
            const Vec3 t = TangentAtStick();
            // Adds the tangent's x and y straight to the screen position, so a negative `pixels`
            // runs against the line. The position is kept between calls, and the next trace
            // presses where this one let go.
            at += Vec2(t.x, t.y) * pixels;
            feed.PointerMove(at);
            world.Step(kDt);
        }
        feed.PointerUp(at);
        world.Step(kDt);
    }
    // The two marks of the cut: the left one starts at 0 and rises, the right one starts at 1 and
    // falls. What lies between them is still uncut, and the cut is over when they meet.
    float Left() const { return control->m_leftProgress; }
    float Right() const { return control->m_rightProgress; }

    engine::World world;
    GameObject* block = nullptr;
    IceCuttingControl* control = nullptr;
    IceCutStick* stick = nullptr;
    IceSculptingDrag* drag = nullptr;
    IceWeldingPoint* weld = nullptr;
    IceCutPiece* piece = nullptr;
    Vec2 at{400, 400};
    int ends = 0;
};

}  // namespace

TEST_F(IceCuttingControlTest, SwitchedOnItDrawsItsLineAndBringsTheStickInBeforeTheDragOpens) {
    Build();
    // Hidden beforehand, so that finding it active later shows that the beginning of the cut
    // switched it on.
    weld->HideWeldingPoint();
    control->GetGameObject()->SetActive(true);
    ASSERT_TRUE(control->HasLine());
    EXPECT_EQ(control->Samples().size(), 31u) << "30 intervals, both ends";
    ASSERT_NE(control->GetLineRenderer(), nullptr);
    EXPECT_TRUE(control->GetLineRenderer()->GetLoop());
    EXPECT_FALSE(control->m_spline->GetGameObject()->IsActiveSelf()) << "sampled, then put away";
    EXPECT_TRUE(drag->disableDrag);
    EXPECT_LT(glm::length(stick->GetTransform()->GetPosition() - Vec3(0, -3, 0)), 1e-4f) << "out at first";
    // While it slides in, a drag moves nothing.
    Trace(10, 1.f);
    EXPECT_FLOAT_EQ(control->CurrentProgress(), 0.f);
    world.RunFor(0.6f);
    // The line starts at ring vertex 1, which lies at angle 0, so at (1, 0, 0).
    EXPECT_LT(glm::length(stick->GetTransform()->GetPosition() - Vec3(1, 0, 0)), 1e-3f)
        << "at the line's start";
    EXPECT_FALSE(drag->disableDrag);
    EXPECT_TRUE(control->IsCutting());
    EXPECT_TRUE(weld->IsActive()) << "welding points show when the cut begins";
    ASSERT_EQ(control->CutPieces().size(), 1u);
    // Showing the line again leaves one drawn line.
    control->GetGameObject()->SetActive(false);
    control->GetGameObject()->SetActive(true);
    world.Step(kDt);
    // Counted after a frame has passed, which gives the first showing's line time to go. rfind
    // with position 0 matches only names that begin with the prefix.
    int lines = 0;
    for (int i = 0; i < control->GetTransform()->GetChildCount(); ++i)
        lines +=
            control->GetTransform()->GetChild(i)->GetGameObject()->GetName().rfind("MeshVertexLine", 0) == 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(IceCuttingControlTest, AFasterFingerCutsFartherAndAStillOneNotAtAll) {
    struct Case {
        float pixels, expected;
    };
    // Forty frames along the line at 0.3 of the line per second per unit of movement.
    for (const Case c : {Case{0.5f, 40 * kDt * 0.3f * 0.5f}, Case{1.f, 40 * kDt * 0.3f}, Case{0.f, 0.f}}) {
        SCOPED_TRACE(c.pixels);
        Build();
        Start();
        Trace(40, c.pixels);
        // At one unit a frame the cut advances 0.3 / 60 = 0.005, so 40 frames give 0.2, half the
        // movement gives 0.1 and none gives 0. The tolerance of 0.01 is worth two such frames.
        EXPECT_NEAR(control->CurrentProgress(), c.expected, 0.01f);
        EXPECT_NEAR(Left(), c.expected, 0.01f);
        EXPECT_FLOAT_EQ(Right(), 1.f);
        // Takes this case's block out of the world, and lets a frame pass, before the next round
        // builds its own.
        block->GetTransform()->GetGameObject()->SetActive(false);
        engine::Destroy(block);
        world.Step(kDt);
    }
}

TEST_F(IceCuttingControlTest, BackwardFromTheStartCutsFromTheFarEndAndKeepsWhatIsCut) {
    Build();
    Start();
    Trace(30, -1.f);
    const float raw = control->CurrentProgress();
    // Thirty frames backward give 30 / 60 * -0.3 = -0.15. The raw value stays negative, while the
    // right mark and the stick use it wrapped, at 0.85.
    EXPECT_NEAR(raw, -30 * kDt * 0.3f, 0.01f);
    EXPECT_NEAR(Right(), 1.f + raw, 1e-4f) << "the far end comes down";
    EXPECT_FLOAT_EQ(Left(), 0.f);
    const Vec3 expected = control->m_spline->EvaluatePositionWorld(1.f + raw);
    EXPECT_LT(glm::length(stick->GetTransform()->GetPosition() - expected), 1e-3f);
    // Back over the cut ground: the raw value climbs, the marks stay.
    Trace(10, 1.f);
    // Ten frames forward bring the raw value back to about -0.10, but the right mark must stay at
    // 0.85, since a mark never gives back what has been cut.
    EXPECT_GT(control->CurrentProgress(), raw);
    EXPECT_NEAR(Right(), 1.f + raw, 1e-4f);
    EXPECT_FLOAT_EQ(Left(), 0.f);
}

TEST_F(IceCuttingControlTest, TheCutEndsWhenTheMarksMeetAndTheStickLeavesBeforeItSaysSo) {
    Build();
    Start();
    // The whole line takes about 1 / 0.005 = 200 frames. The limit of 480 only leaves room,
    // because Trace stops when the cut ends.
    Trace(60 * 8, 1.f);
    ASSERT_FALSE(control->IsCutting());
    EXPECT_FLOAT_EQ(Left(), 1.f);
    // A cut made forward only leaves the right mark at 1, so the marks meet at the far end.
    EXPECT_FLOAT_EQ(Right(), 1.f);
    EXPECT_TRUE(drag->disableDrag);
    EXPECT_EQ(ends, 0) << "not before the stick is out";
    world.RunFor(0.6f);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(control->IsEnded());
    EXPECT_LT(glm::length(stick->GetTransform()->GetPosition() - Vec3(0, -3, 0)), 1e-3f);
    // A late drag frame changes nothing and raises nothing again.
    const float raw = control->CurrentProgress();
    // Raises the drag event directly, past the disabled drag, so the control itself has to ignore
    // it once the cut is over.
    drag->OnDragged.Invoke();
    world.RunFor(0.6f);
    EXPECT_FLOAT_EQ(control->CurrentProgress(), raw);
    EXPECT_EQ(ends, 1);
}

TEST_F(IceCuttingControlTest, AMeshWithoutOutlineIsReportedAndTheCutEndsRatherThanHangs) {
    engine::Log::Capture cap;
    Build(false);
    Start();
    EXPECT_TRUE(cap.Contains("Calculate wrong, there is not any valid line"));
    EXPECT_FALSE(control->HasLine());
    EXPECT_FALSE(control->IsCutting());
    // The end is still raised although nothing could be cut; a step that waits for it would
    // otherwise never finish.
    EXPECT_EQ(ends, 1);
}

TEST_F(IceCuttingControlTest, TheTrimStepRunsOnlyOnABlockThatCarriesTheCutAndWaitsForItsEnd) {
    Build();
    GameObject* stepObj = GameObject::Create("Step");
    auto* step = stepObj->AddComponent<Game::IceTrimStep>();
    GameObject* bare = GameObject::Create("Bare");
    // A block qualifies by having the cut somewhere below it. An object without one is refused,
    // and so is null.
    EXPECT_FALSE(step->AcceptsActivation(bare));
    EXPECT_FALSE(step->AcceptsActivation(nullptr));
    ASSERT_TRUE(step->AcceptsActivation(block));
    step->InitWith(nullptr, nullptr, block);
    EXPECT_FALSE(control->GetGameObject()->IsActiveSelf()) << "the block may still be turning";
    // The step switches the cut on only after a delay, which 0.7 seconds outlasts. The next 0.6
    // seconds bring the stick in.
    world.RunFor(0.7f);
    EXPECT_TRUE(control->GetGameObject()->IsActiveSelf());
    world.RunFor(0.6f);
    EXPECT_FLOAT_EQ(step->GetProgression(), 0.f);
    Trace(60 * 8, 1.f);
    // Progress goes from 0 to 1 in one go when the end is raised, and that waits until the stick
    // has slid out.
    world.RunFor(0.6f);
    EXPECT_FLOAT_EQ(step->GetProgression(), 1.f);
    step->Complete();
    EXPECT_FALSE(control->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(piece->GetGameObject()->IsActiveSelf()) << "the trimmed ends are put away";
}
