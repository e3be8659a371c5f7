/*
 * Checks a mesh that is reshaped by finger strokes, the brush that turns pointer drags into those
 * strokes, and the helpers that measure and pose meshes. A stroke goes in as two world points and
 * a radius in viewport units; it moves the vertices of a working copy, returns the mean movement
 * and reports the total through an event. A target shape captured earlier is what still strokes
 * pull towards and what blends end on. The numbers depend on the screen size and camera that
 * MakeDough sets up, so a change there shifts the expected values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Renderer.h"
#include "game/input/GameUIUtils.h"
#include "steps/sculpting/core/DeformableBrush.h"
#include "steps/sculpting/core/DeformableMesh.h"
#include "steps/sculpting/core/MeshHelper.h"
#include "steps/sculpting/core/VPSpace.h"
#include "tests/steps/sculpting/core/SculptFixture.h"

using namespace engine;

namespace {

struct Dough {
    GameObject* camera = nullptr;
    GameObject* go = nullptr;
    DeformableMesh* mesh = nullptr;
    // Held here so that tests can compare the shown mesh with the original and look up vertices at
    // their untouched places.
    std::shared_ptr<Mesh> source;
};

// A flat grid facing a camera two units away, shown by a plain mesh filter.
Dough MakeDough(int n = 20) {
    // Viewport distances depend on the aspect ratio, so the size is fixed before anything is
    // measured.
    Screen::SetSize(1125, 2436);
    Dough d;
    d.camera = GameObject::Create("Main Camera");
    // The tests pass nullptr to VPSpace, which leaves the measuring to the main camera, and the
    // tag makes this one it.
    d.camera->SetTag("MainCamera");
    d.camera->GetTransform()->SetPosition(Vec3(0, 0, -2));
    d.camera->AddComponent<Camera>()->SetFieldOfView(60.f);
    d.go = GameObject::Create("Dough");
    d.source = sculpt_test::GridMesh(n, 1.f);
    d.go->AddComponent<MeshFilter>()->SetSharedMesh(d.source);
    d.go->AddComponent<MeshRenderer>();
    d.mesh = d.go->AddComponent<DeformableMesh>();
    // Called by hand so that no frame has to pass first. The filter must already have its mesh, as
    // that is what gets copied.
    d.mesh->Init();
    return d;
}

// Returns an index, so that one vertex can be followed while it moves. On a tie the lower index
// wins; an empty list gives 0, which is then no valid index.
int Nearest(const std::vector<Vec3>& vs, Vec3 p) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(vs.size()); ++i)
        if (glm::length(vs[i] - p) < glm::length(vs[best] - p)) best = i;
    return best;
}

// With a curve that is 1 everywhere, a touched vertex moves by the whole stroke, so results such
// as 0.05 can be foretold without knowing the falloff.
const AnimationCurve kOne = AnimationCurve::Constant(0.f, 1.f, 1.f);
const AnimationCurve kZero = AnimationCurve::Constant(0.f, 1.f, 0.f);

}  // namespace

TEST(DeformableMeshTest, InitShowsAWorkingCopyAndRestorePutsTheOriginalBack) {
    World world;
    Dough d = MakeDough();
    auto* mf = d.go->GetComponent<MeshFilter>();
    EXPECT_NE(mf->GetSharedMesh(), d.source.get());
    EXPECT_EQ(d.mesh->GetOriginalMesh(), d.source.get());
    EXPECT_EQ(d.mesh->GetVertexMovementRatio().size(), d.source->GetVertices().size());
    d.mesh->RestoreOriginalMesh();
    EXPECT_EQ(mf->GetSharedMesh(), d.source.get());
    // Restoring also gives up the working copy, so there is no current mesh any more.
    EXPECT_EQ(d.mesh->GetCurrentMesh(), nullptr);
}

TEST(DeformableMeshTest, StrokeDragsTouchedVerticesWithTheFingerAndLeavesTheRestAlone) {
    World world;
    Dough d = MakeDough();
    // Switched off so that nothing but the stroke moves vertices and the corner can be compared
    // exactly.
    d.mesh->backgroundRebuild = 0.f;
    // A copy, not a reference: the next stroke changes the list that GetVertices returns.
    const auto before = d.mesh->GetVertices(false);
    const int centre = Nearest(before, Vec3(0, 0, 0));
    const int corner = Nearest(before, Vec3(0.5f, 0.5f, 0));
    float raised = -1.f;
    d.mesh->OnDeformed.Add([&](float total) { raised = total; });
    const float mean = d.mesh->Deform(kOne, kZero, Vec3(0, 0, 0), Vec3(0.05f, 0, 0), 0.1f, 1.f, 0.f);
    const auto& after = d.mesh->GetVertices(false);
    EXPECT_NEAR(after[centre].x, 0.05f, 1e-4f) << "moves with the finger on screen";
    EXPECT_NEAR(after[centre].z, 0.f, 1e-4f) << "keeps its depth";
    EXPECT_EQ(after[corner], before[corner]);
    EXPECT_GT(mean, 0.f);
    // The mean is taken over all the mesh's vertices, not just the touched ones, so multiplying it
    // by the vertex count gives the event's total.
    EXPECT_NEAR(raised, mean * static_cast<float>(before.size()), 1e-3f);
    // The shown mesh follows.
    EXPECT_EQ(d.go->GetComponent<MeshFilter>()->GetSharedMesh()->GetVertices()[centre], after[centre]);
}

TEST(DeformableMeshTest, StillStrokePullsTowardsTheTargetEvenWhereVerticesCannotMove) {
    World world;
    Dough d = MakeDough();
    const int centre = Nearest(d.mesh->GetVertices(false), Vec3(0, 0, 0));
    // Taken before the knock, so the target is the flat grid.
    d.mesh->CaptureTarget();
    // Knock the vertex off its target, then pin it.
    d.mesh->Deform(kOne, kZero, Vec3(0, 0, 0), Vec3(0.05f, 0, 0), 0.1f, 1.f, 0.f);
    const Vec3 off = d.mesh->GetVertices(false)[centre];
    const Vec3 target = d.mesh->GetVertices(true)[centre];
    // If the vertex were hardly off its target, the pull measured below would vanish in the
    // tolerance.
    ASSERT_GT(glm::length(off - target), 0.03f);
    d.mesh->GetVertexMovementRatio()[centre] = 0.f;
    const Vec3 at = Vec3(off.x, off.y, off.z);
    // A stroke that starts and ends at one point has no movement to pass on, so whatever moves the
    // vertex is the pull towards the target. That pull ignores the movement ratio of 0 set above.
    d.mesh->Deform(kOne, kZero, at, at, 0.1f, 1.f, 0.f);
    const Vec3 now = d.mesh->GetVertices(false)[centre];
    const float fade = 1.f - std::min(glm::length(VPSpace::WorldToViewportPoint(off, nullptr) -
                                                  VPSpace::WorldToViewportPoint(target, nullptr)),
                                      1.f);
    // A still stroke covers 2 percent of the way, less the further the target lies away on screen.
    // Over a distance of about 0.05 that is at most 0.001, and the tolerance is a tenth of it.
    EXPECT_NEAR(glm::length(now - off), glm::length(target - off) * 0.02f * fade, 1e-4f);
}

TEST(DeformableMeshTest, BrushCurveRunsFromCentreToZeroAtTheRim) {
    World world;
    Dough d = MakeDough(40);
    d.mesh->backgroundRebuild = 0.f;
    const auto before = d.mesh->GetVertices(false);
    // Only the inner half of the brush moves anything.
    const AnimationCurve inner = AnimationCurve::Linear(0.5f, 0.f, 0.51f, 1.f);
    const float r = 0.2f;
    // Viewport distance of a vertex at world x: about x / (2 tan 30°) in y units scaled back by the ratio.
    const Vec2 rim = VPSpace::WorldToViewportPoint(Vec3(0.1f, 0, 0), nullptr);
    ASSERT_LT(rim.x, r);
    // The half is measured in squared distance: 0.2 * 0.2 * 0.5 = 0.02, so the vertex has to lie
    // more than about 0.141 from the centre.
    ASSERT_GT(rim.x * rim.x, r * r * 0.5f) << "fixture: that vertex sits in the outer half of the brush";
    d.mesh->Deform(inner, kZero, Vec3(0, 0, 0), Vec3(0, 0.02f, 0), r, 1.f, 0.f);
    const auto& after = d.mesh->GetVertices(false);
    const int outer = Nearest(before, Vec3(0.1f, 0, 0)), inside = Nearest(before, Vec3(0, 0, 0));
    EXPECT_LT(glm::length(after[outer] - before[outer]), 1e-5f);
    EXPECT_GT(glm::length(after[inside] - before[inside]), 0.01f);
}

TEST(DeformableMeshTest, RadialBucketsFollowTheViewportAngle) {
    World world;
    Dough d = MakeDough(2);
    // Three vertices: right of the centre, above it and one too close to count.
    auto m = std::make_shared<Mesh>();
    m->SetVertices({Vec3(0.3f, 0, 0), Vec3(0, 0.3f, 0), Vec3(0.01f, 0, 0)});
    auto* go = GameObject::Create("Few");
    go->AddComponent<MeshFilter>()->SetSharedMesh(m);
    // Only the camera of the first dough is needed; the three-vertex mesh takes its place as the
    // one measured.
    d.mesh = go->AddComponent<DeformableMesh>();
    d.mesh->Init();
    std::vector<float> radials(8);
    // Eight buckets cover 45 degrees each and hold a distance, or -1 if no vertex falls in them.
    // The last argument drops vertices closer than 0.05 to the centre.
    d.mesh->ComputeRadialsSLOW(radials, false, Vec2(0.f), 0.05f);
    const float right = VPSpace::WorldToViewportPoint(Vec3(0.3f, 0, 0), nullptr).x;
    const float up = VPSpace::WorldToViewportPoint(Vec3(0, 0.3f, 0), nullptr).y;
    // The angle grows from the right towards the bottom, so "up" lies at 270 degrees and lands in
    // bucket 270 / 45 = 6.
    const std::vector<float> expected = {right, -1, -1, -1, -1, -1, up, -1};
    for (size_t j = 0; j < 8; ++j)
        EXPECT_NEAR(radials[j], expected[j], 1e-5f) << j;
}

TEST(DeformableMeshTest, ReduceRadialsHalvesToTheFirstLengthNotAboveTheTarget) {
    struct Case {
        int length, target, valid;
    } cases[] = {{64, 8, 8}, {64, 10, 8}, {1024, 8, 8}, {8, 8, 8}, {12, 5, 3}};
    // The length is halved while it is above the target: 64, 32, 16, 8 for a target of 10, and 12,
    // 6, 3 for a target of 5. A length of 8 with a target of 8 isn't halved.
    for (const Case& c : cases) {
        std::vector<float> radials(static_cast<size_t>(c.length), 1.f),
            results(static_cast<size_t>(c.length));
        EXPECT_EQ(DeformableMesh::ReduceRadials(radials, results, c.target), c.valid)
            << c.length << "->" << c.target;
    }
    // Empty buckets give way to their neighbour; two full ones average.
    std::vector<float> r = {2, 4, -1, 3, 5, -1, -1, -1}, out(4);
    DeformableMesh::HalfRadial(r, out, 4);
    // By pairs: 2 and 4 average to 3, -1 and 3 give 3, 5 and -1 give 5, and two empty buckets stay
    // -1.
    EXPECT_EQ(out, (std::vector<float>{3, 3, 5, -1}));
    // Buckets empty on either side are left out, so only |1 - 2| and |5 - 1| are added.
    EXPECT_FLOAT_EQ(DeformableMesh::GetRadialDifference({1, -1, 2, 5}, {2, 7, -1, 1}, 4), 1.f + 4.f);
}

TEST(DeformableMeshTest, BlendToTargetSnapsAtOnceOrGlidesAndIgnoresStrokesMeanwhile) {
    World world;
    Dough d = MakeDough();
    d.mesh->CaptureTarget();
    const int centre = Nearest(d.mesh->GetVertices(false), Vec3(0, 0, 0));
    d.mesh->Deform(kOne, kZero, Vec3(0, 0, 0), Vec3(0.05f, 0, 0), 0.1f, 1.f, 0.f);
    int done = 0;
    // With no duration the callback runs inside the call, and the vertices already stand exactly
    // on the target.
    d.mesh->BlendToTarget(0.f, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(d.mesh->GetVertices(false)[centre], d.mesh->GetVertices(true)[centre]);

    d.mesh->Deform(kOne, kZero, Vec3(0, 0, 0), Vec3(0.05f, 0, 0), 0.1f, 1.f, 0.f);
    d.mesh->BlendToTarget(0.2f, [&] { ++done; });
    EXPECT_TRUE(d.mesh->isBlendingToTarget());
    world.Step(1.f / 60.f);
    // A stroke in the middle of the glide neither stops it nor moves anything.
    EXPECT_FLOAT_EQ(d.mesh->Deform(kOne, kZero, Vec3(0, 0, 0), Vec3(0.05f, 0, 0), 0.1f, 1.f, 0.f), 0.f);
    // Twice the glide's length, so it is surely over. The callback must have come once for each
    // blend, which makes two.
    world.RunFor(0.4f);
    EXPECT_FALSE(d.mesh->isBlendingToTarget());
    EXPECT_EQ(done, 2);
    EXPECT_EQ(d.mesh->GetVertices(false)[centre], d.mesh->GetVertices(true)[centre]);
}

TEST(DeformableBrushTest, DragsStrokeTheMeshesAndAPressOnTheInterfaceDoesNothing) {
    World world;
    Dough d = MakeDough();
    auto* centre = GameObject::Create("Centre");
    auto* brush = GameObject::Create("Brush")->AddComponent<DeformableBrush>();
    brush->dragCenter = centre->GetTransform();
    brush->deformableMeshes.emplace_back(d.mesh);
    brush->brushCurve = kOne;
    brush->rebuildCurve = kZero;
    brush->rebuildAmount = kZero;
    std::vector<float> released;
    brush->OnDeformed.Add([&](float total) { released.push_back(total); });
    const Vec2 mid(1125 * 0.5f, 2436 * 0.5f);
    // Each pointer position gets a frame of its own, so the brush sees ten moves of 20 pixels and
    // not one jump of 200.
    const auto drag = [&] {
        world.GetInputFeed().PointerDown(mid);
        world.Step(1.f / 60.f);
        for (int k = 1; k <= 10; ++k) {
            world.GetInputFeed().PointerMove(mid + Vec2(20.f * static_cast<float>(k), 0.f));
            world.Step(1.f / 60.f);
        }
        world.GetInputFeed().PointerUp(mid + Vec2(200.f, 0.f));
        world.Step(1.f / 60.f);
    };
    // The centre of the screen is the world origin on the drag plane.
    EXPECT_NEAR(glm::length(brush->GetWorldPosition(mid)), 0.f, 1e-4f);
    // Makes every point of the screen count as interface. The hook is static, so it has to be
    // cleared again or later drags would be ignored too.
    GameUIUtils::hitTest = [](Vec2) { return true; };
    drag();
    EXPECT_TRUE(released.empty());
    GameUIUtils::hitTest = nullptr;
    const Vec3 before = d.mesh->GetVertices(false)[Nearest(d.mesh->GetVertices(false), Vec3(0, 0, 0))];
    drag();
    GameUIUtils::hitTest = nullptr;
    // One total per lifted finger, not one for each of the ten moves.
    ASSERT_EQ(released.size(), 1u);
    EXPECT_GT(released[0], 0.f);
    // Looked up in the source mesh, which strokes don't touch. Among the moved vertices another
    // one might now be nearest to the origin.
    const Vec3 after = d.mesh->GetVertices(false)[Nearest(d.source->GetVertices(), Vec3(0, 0, 0))];
    EXPECT_GT(after.x, before.x + 0.02f) << "dragged to the right";
}

TEST(MeshHelperTest, CentresBoundsAndPosedCopies) {
    World world;
    auto* go = GameObject::Create("One");
    go->GetTransform()->SetPosition(Vec3(1, 2, 3));
    Mesh one;
    one.SetVertices({Vec3(0.5f, 0, 0)});
    const Vec3 c = MeshHelper::GetMeshWorldCenter(&one, go->GetTransform());
    EXPECT_NEAR(c.x, 1.5f, 1e-6f);
    EXPECT_NEAR(c.y, 2.f, 1e-6f);
    // Without a mesh the transform's own position is the answer; without a transform it is the
    // origin.
    EXPECT_EQ(MeshHelper::GetMeshWorldCenter(nullptr, go->GetTransform()), Vec3(1, 2, 3));
    EXPECT_EQ(MeshHelper::GetMeshWorldCenter(&one, nullptr), Vec3(0.f));

    auto grid = sculpt_test::GridMesh(2, 1.f);
    go->AddComponent<MeshFilter>()->SetSharedMesh(grid);
    auto* r = go->AddComponent<MeshRenderer>();
    go->SetLayer(3);
    // The renderer is on layer 3, so this mask leaves it out. The result is then a box without
    // size at the renderer's position, not one at the origin.
    const Bounds outside = MeshHelper::GetBoundsSLOW({r}, true, 1 << 0);
    EXPECT_EQ(outside.center, Vec3(1, 2, 3));
    EXPECT_EQ(outside.extents, Vec3(0.f));
    const Bounds inside = MeshHelper::GetBoundsSLOW({r}, true, 1 << 3);
    EXPECT_NEAR(inside.extents.x, 0.5f, 1e-6f);

    auto* skinned = GameObject::Create("Skin")->AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMesh(grid);
    const auto posed = MeshHelper::GetPosedMesh(skinned);
    EXPECT_EQ(posed->GetVertices(), grid->GetVertices()) << "no bones: the vertices as they are";
    EXPECT_EQ(posed->GetTriangles(), grid->GetTriangles());
}
