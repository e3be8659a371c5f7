/*
 * Drives a SculptableMesh through strokes, finish-up, reset, capture and lip-filler swelling, and
 * checks the viewport projection its brush is measured in. A test builds a World, then a piece,
 * and usually calls Prepare before sculpting, because that sets up the editable mesh the later
 * checks read. Strokes raise per-vertex weights, and the positions, colour bytes and collider
 * surface are compared with values worked out from those weights. Screen size, the clay-bar hooks
 * and the physics query setting are static state, so they are reset by MakePiece or by the test
 * that uses them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "steps/sculpting/core/ClayBarHooks.h"
#include "steps/sculpting/core/VPSpace.h"
#include "tests/steps/sculpting/core/SculptFixture.h"

using namespace engine;
using sculpt_test::MakePiece;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Vertex nearest the grid's centre.
int CentreIndex(const SculptableMesh& s) {
    const auto& v = s.GetVertices();
    int best = 0;
    // Only x and y count, so a vertex pushed along z keeps its rank. The strict comparison keeps
    // the lowest index on a tie, and an empty list would give 0.
    for (int i = 1; i < static_cast<int>(v.size()); ++i)
        if (glm::length(Vec2(v[i])) < glm::length(Vec2(v[best]))) best = i;
    return best;
}

}  // namespace

TEST(SculptViewport, ReferenceScreenIsPlainProjection) {
    World world;
    auto p = MakePiece();
    Camera* cam = p.camera->GetComponent<Camera>();
    const Mat4 expected = cam->GetProjectionMatrix() * p.camera->GetTransform()->GetWorldToLocalMatrix();
    // MakePiece has set the reference screen, so the aspect correction is 1 and the matrix must
    // equal projection times view.
    const Mat4 got = VPSpace::ComputeWorldToVPMatrix(cam);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(got[c][r], expected[c][r], 1e-5f);
}

TEST(SculptViewport, ForwardAxisProjectsToCentreAndNullUsesMain) {
    World world;
    auto p = MakePiece();
    // The camera sits at z -2 looking along +Z, so d is the depth in front of it: 0.5 gives z
    // -1.5. The viewport is centred on 0 rather than running from 0 to 1, hence the zeros below.
    for (float d : {0.5f, 3.f, 50.f}) {
        const Vec2 q = VPSpace::WorldToViewportPoint(Vec3(0, 0, -2 + d), nullptr);
        EXPECT_NEAR(q.x, 0.f, 1e-6f);
        EXPECT_NEAR(q.y, 0.f, 1e-6f);
    }
    // A point to the right of the axis lands on the right (positive x), above on top.
    EXPECT_GT(VPSpace::WorldToViewportPoint(Vec3(0.3f, 0, 0), nullptr).x, 0.f);
    EXPECT_GT(VPSpace::WorldToViewportPoint(Vec3(0, 0.3f, 0), nullptr).y, 0.f);
}

TEST(SculptViewport, WiderScreenShrinksHorizontalDistances) {
    World world;
    auto p = MakePiece();
    const float tall = VPSpace::WorldToViewportPoint(Vec3(0.3f, 0, 0), nullptr).x;
    // Changing the size after the piece is built shows that the matrix is worked out from the
    // current screen on each call.
    Screen::SetSize(1080, 1920);
    const float wide = VPSpace::WorldToViewportPoint(Vec3(0.3f, 0, 0), nullptr).x;
    // k = reference aspect / device aspect (height over width), applied to x after the projection.
    const float k = (2436.f / 1125.f) / (1920.f / 1080.f);
    const Camera* cam = p.camera->GetComponent<Camera>();
    const Vec4 clip =
        cam->GetProjectionMatrix() * p.camera->GetTransform()->GetWorldToLocalMatrix() * Vec4(0.3f, 0, 0, 1);
    EXPECT_NEAR(wide, k * clip.x / clip.w, 1e-5f);
    EXPECT_NE(wide, tall);
    // The ratio still describes the 1125 x 2436 reference, 2436 / 1125 = 2.16533, although the
    // screen is now 1080 x 1920.
    EXPECT_FLOAT_EQ(VPSpace::GetRatioVec().x, 1.f);
    EXPECT_NEAR(VPSpace::GetRatioVec().y, 2.1653333f, 1e-6f);
}

TEST(SculptableMeshTest, PrepareReplacesTheSkinnedRendererAndShowsTheStartPose) {
    World world;
    auto p = MakePiece();
    p.sculpt->Prepare();
    EXPECT_EQ(p.go->GetComponent<SkinnedMeshRenderer>(), nullptr);
    auto* mf = p.go->GetComponent<MeshFilter>();
    ASSERT_NE(mf, nullptr);
    ASSERT_NE(p.go->GetComponent<MeshRenderer>(), nullptr);
    // Filter, collider and component must all point at one editable mesh. If one of them held a
    // copy, strokes would show without being hit by raycasts, or the reverse.
    EXPECT_EQ(mf->GetSharedMesh(), p.sculpt->GetMesh());
    EXPECT_EQ(p.go->GetComponent<MeshCollider>()->GetSharedMesh(), p.sculpt->GetMesh());
    const auto& v = p.sculpt->GetMesh()->GetVertices();
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_FLOAT_EQ(v[i].z, 0.f);
    EXPECT_FLOAT_EQ(p.sculpt->GetStartWeightSum(), 0.f);
    EXPECT_NEAR(p.sculpt->Height(), 1.f, 1e-5f);
    // Bounds enlarged for the sculpted shape.
    EXPECT_NEAR(p.sculpt->GetMesh()->GetBounds().Size().x, 2.f, 1e-4f);
    // A second Prepare changes nothing, even after a stroke.
    p.sculpt->ModifyMesh(Vec3(0), 0.2f, 0.01f, false);
    // This is a copy, not a reference, so the comparison below is against the weights as they
    // stood before the second Prepare.
    const auto weights = p.sculpt->GetWeights();
    Mesh* before = p.sculpt->GetMesh();
    p.sculpt->Prepare();
    EXPECT_EQ(p.sculpt->GetMesh(), before);
    EXPECT_EQ(p.sculpt->GetWeights(), weights);
}

TEST(SculptableMeshTest, StrokeRaisesWeightsUnderTheBrushWithFalloffAndSlowdown) {
    World world;
    auto p = MakePiece();
    p.sculpt->Prepare();
    int events = 0;
    // The listener is added after Prepare, so the count covers the stroke alone.
    p.sculpt->OnMeshModified.Add([&] { ++events; });
    const int c = CentreIndex(*p.sculpt);
    ASSERT_NEAR(glm::length(p.sculpt->GetVertices()[c]), 0.f, 1e-6f);
    const float k = 0.01f;
    const float change = p.sculpt->ModifyMesh(Vec3(0), 0.1f, k, true);
    EXPECT_GT(change, 0.f);
    EXPECT_EQ(events, 1);
    // Travel 0.1 world units: slowdown min(1.5, 10 x 0.1) = 1; full falloff at the centre.
    EXPECT_NEAR(p.sculpt->GetWeights()[c], k / (1.f + 0.0001f), 1e-6f);
    // A weight is the share of the blend delta applied: the start pose has z 0, so z becomes -0.1
    // times the weight, about -0.001 here.
    ExpectNear(p.sculpt->GetMesh()->GetVertices()[c], Vec3(0, 0, -0.1f * p.sculpt->GetWeights()[c]));
    // Corners are far outside the brush.
    EXPECT_FLOAT_EQ(p.sculpt->GetWeights()[0], 0.f);
    // Colour byte follows the weight.
    const uint8_t expected =
        static_cast<uint8_t>(static_cast<int>(255.f - 255.f * p.sculpt->GetWeights()[c]));
    // With a weight near 0.01 the byte is 255 - 2.55 = 252.45, cut to 252.
    EXPECT_EQ(p.sculpt->GetMesh()->GetColors32Raw()[c].r, expected);
}

TEST(SculptableMeshTest, StrokeThatChangesNothingUploadsNothing) {
    World world;
    auto p = MakePiece();
    p.sculpt->Prepare();
    int events = 0;
    p.sculpt->OnMeshModified.Add([&] { ++events; });
    // The version number reveals an upload even when the uploaded vertices would be identical,
    // which comparing positions could not.
    const uint64_t version = p.sculpt->GetMesh()->GetVertexVersion();
    // Far off the piece.
    EXPECT_EQ(p.sculpt->ModifyMesh(Vec3(10, 10, 0), 0.05f, 0.5f, true), 0.f);
    // Zero strength.
    EXPECT_EQ(p.sculpt->ModifyMesh(Vec3(0), 0.3f, 0.f, true), 0.f);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(p.sculpt->GetMesh()->GetVertexVersion(), version);
}

TEST(SculptableMeshTest, ColourBytesWrapForNegativeWeights) {
    struct Case {
        float defaultWeight;
        uint8_t byte;
    };
    // The start weight is 1 - defaultWeight. For 1.5 that is -0.5, so 255 + 127.5 = 382.5 is cut
    // to 382 and wraps to 382 - 256 = 126. Clamping the value would give 255 instead.
    for (Case cs : {Case{1.f, 255}, Case{0.f, 0}, Case{1.5f, 126}}) {
        World world;
        auto p = MakePiece(4);
        // This has to be set before Prepare, which turns it into the start weights.
        p.sculpt->defaultWeight = cs.defaultWeight;
        p.sculpt->Prepare();
        EXPECT_EQ(p.sculpt->GetMesh()->GetColors32Raw()[0].r, cs.byte) << cs.defaultWeight;
        EXPECT_EQ(p.sculpt->GetMesh()->GetColors32Raw()[0].a, cs.byte) << cs.defaultWeight;
    }
}

TEST(SculptableMeshTest, ProgressionCountsHalfDoneVerticesAsDone) {
    World world;
    auto p = MakePiece(4);
    p.sculpt->Prepare();
    EXPECT_FLOAT_EQ(p.sculpt->GetProgression(), 0.f);
    // A wide, strong stroke finishes everything it covers.
    p.sculpt->ModifyMesh(Vec3(0), 5.f, 1.f, false);
    // No vertex really reaches a weight of 1: the centre gets 1 / 1.0001 and the others less
    // through the falloff. A progression of exactly 1 therefore depends on vertices past the half
    // mark being counted as complete.
    EXPECT_FLOAT_EQ(p.sculpt->GetProgression(), 1.f);
}

TEST(SculptableMeshTest, ProgressionIsOneWhenNothingIsLeftToSculpt) {
    World world;
    auto p = MakePiece(4);
    p.sculpt->defaultWeight = 0.f;  // every start weight 1: start sum = vertex count
    p.sculpt->Prepare();
    // The 4 x 4 grid has 25 vertices, so the start sum is 25 and no work remains. A plain share of
    // the remaining work would be 0 / 0, which is why NaN is ruled out before the value is
    // compared.
    const float pr = p.sculpt->GetProgression();
    EXPECT_FALSE(std::isnan(pr));
    EXPECT_FLOAT_EQ(pr, 1.f);
}

TEST(SculptableMeshTest, SeparationPlaneBlendsStartWeightsBehindIt) {
    World world;
    auto p = MakePiece(10);
    GameObject* plane = GameObject::Create("Plane");
    plane->GetTransform()->SetForward(Vec3(0, 1, 0));  // in front = above y 0
    p.sculpt->separationPlane = plane->GetTransform();
    p.sculpt->separationPlaneBlendFactor = 0.2f;
    p.sculpt->Prepare();
    const auto& w = p.sculpt->GetWeights();
    const auto& v = p.sculpt->GetMesh()->GetVertices();
    for (size_t i = 0; i < w.size(); ++i) {
        const float y = p.sculpt->GetVertices()[i].y;
        // Worked example: at y -0.1 the blend is 0.1 / 0.2 = 0.5, from y -0.2 downwards it stays
        // at 1, and on or above the plane it is 0.
        const float t = y < 0.f ? std::clamp(-y / 0.2f, 0.f, 1.f) : 0.f;
        EXPECT_NEAR(w[i], t, 1e-5f);
        // The delta is taken away t times (m = -t).
        EXPECT_NEAR(v[i].z, 0.1f * t, 1e-5f);
    }
}

TEST(SculptableMeshTest, FinishUpRaisesEveryWeightToOneOnGameTime) {
    World world;
    auto p = MakePiece(6);
    p.sculpt->Prepare();
    int events = 0;
    p.sculpt->OnMeshModified.Add([&] { ++events; });
    p.sculpt->FinishUp(0.6f);
    EXPECT_TRUE(p.sculpt->isFinishingUp());
    // After 0.5 s the 0.6 s finish-up must still be running; the further 0.2 s brings the total to
    // 0.7 s, past its end.
    world.RunFor(0.5f, 0.1f);
    EXPECT_TRUE(p.sculpt->isFinishingUp());
    world.RunFor(0.2f, 0.1f);
    EXPECT_FALSE(p.sculpt->isFinishingUp());
    // The weights must land on 1 itself, not merely near it, even though the last 0.1 s step
    // overshoots the duration.
    for (float w : p.sculpt->GetWeights())
        EXPECT_FLOAT_EQ(w, 1.f);
    for (const Vec3& v : p.sculpt->GetMesh()->GetVertices())
        EXPECT_NEAR(v.z, -0.1f, 1e-6f);
    EXPECT_EQ(events, 0);  // the finish-up raises no modification
}

TEST(SculptableMeshTest, FinishUpWithNoDurationFinishesAtOnceWithoutNaN) {
    // Dividing elapsed time by a duration of 0 could give NaN, and a negative one would give a
    // negative share, so both must skip the animation.
    for (float d : {0.f, -1.f}) {
        World world;
        auto p = MakePiece(4);
        p.sculpt->Prepare();
        p.sculpt->FinishUp(d);
        // No frame is run between the call and these checks, so the finished shape has to be in
        // place when FinishUp returns.
        EXPECT_FALSE(p.sculpt->isFinishingUp());
        for (const Vec3& v : p.sculpt->GetMesh()->GetVertices())
            EXPECT_NEAR(v.z, -0.1f, 1e-6f);
    }
}

TEST(SculptableMeshTest, FinishUpOfAHiddenPieceShowsTheFinishedShapeAtOnce) {
    World world;
    auto p = MakePiece(4);
    p.sculpt->Prepare();
    p.go->SetActive(false);  // a stored piece: no frames will come
    p.sculpt->FinishUp(0.6f);
    EXPECT_FALSE(p.sculpt->isFinishingUp());
    for (float w : p.sculpt->GetWeights())
        EXPECT_FLOAT_EQ(w, 1.f);
    for (const Vec3& v : p.sculpt->GetMesh()->GetVertices())
        EXPECT_NEAR(v.z, -0.1f, 1e-6f);
    // The component's vertex list is checked as well as the mesh's, because the two must agree on
    // the finished shape.
    for (const Vec3& v : p.sculpt->GetVertices())
        EXPECT_NEAR(v.z, -0.1f, 1e-6f);
}

TEST(SculptableMeshTest, InitResetsToPreparedWeightsAndStopsFinishUp) {
    World world;
    auto p = MakePiece(6);
    p.sculpt->Prepare();
    p.sculpt->ModifyMesh(Vec3(0), 0.3f, 0.05f, false);
    p.sculpt->FinishUp(1.f);
    // Subscribing after the stroke and the FinishUp call leaves Init as the only source of the one
    // event expected.
    int events = 0;
    p.sculpt->OnMeshModified.Add([&] { ++events; });
    p.sculpt->Init();
    EXPECT_FALSE(p.sculpt->isFinishingUp());
    EXPECT_EQ(events, 1);
    // This runs past the 1 s finish-up. Had Init left it going, the weights would climb back to 1
    // and the checks below would catch it.
    world.RunFor(1.5f, 0.1f);
    for (float w : p.sculpt->GetWeights())
        EXPECT_FLOAT_EQ(w, 0.f);
    for (const Vec3& v : p.sculpt->GetMesh()->GetVertices())
        EXPECT_FLOAT_EQ(v.z, 0.f);
}

TEST(SculptableMeshTest, ClayBarPiecesShowOnePerCall) {
    World world;
    auto p = MakePiece(4);
    p.sculpt->Prepare();
    // The counter is static, so it is zeroed first; a value left by another test would shift which
    // piece is shown next.
    ClayBarHooks::flyMud = 0;
    std::vector<int> shown;
    ClayBarHooks::showWud = [&](int piece) { shown.push_back(piece); };
    p.sculpt->ModifyMesh(Vec3(0), 5.f, 1.f, false);
    p.sculpt->GetProgression();
    // The stroke completes the whole piece at once, yet a single call shows just one clay piece;
    // the later calls catch up one by one.
    EXPECT_EQ(shown, std::vector<int>({1}));
    p.sculpt->GetProgression();
    p.sculpt->GetProgression();
    p.sculpt->GetProgression();
    // Four calls have been made but three pieces shown, so the last call adds nothing.
    EXPECT_EQ(shown, std::vector<int>({1, 2, 3}));
    // The hook captures the local vector by reference, so it must be cleared before the test
    // returns or a later call would write to a dead object.
    ClayBarHooks::showWud = nullptr;
    ClayBarHooks::flyMud = 0;
}

TEST(SculptableMeshTest, CaptureNeedsPrepareAndTargetMeshIsTheEndPose) {
    World world;
    auto p = MakePiece(4);
    {
        // The inner scope limits the log capture to the early call.
        Log::Capture cap;
        p.sculpt->Capture();
        EXPECT_TRUE(cap.Contains("SculptableMesh: Head needs to be prepared before a capture"));
    }
    EXPECT_EQ(p.sculpt->CreateTargetMesh(), nullptr);
    p.sculpt->Prepare();
    // Another component shows its own deformed copy; capture makes it the new start.
    auto deformed = p.sculpt->GetMesh()->Clone();
    // The vertices are copied out, shifted and set back, and the copy is kept as the expected
    // start pose for the comparison at the end.
    std::vector<Vec3> v = deformed->GetVertices();
    for (Vec3& x : v)
        x.x += 0.05f;
    deformed->SetVertices(v);
    p.go->GetComponent<MeshFilter>()->SetSharedMesh(deformed);
    p.sculpt->Capture();
    // Capture takes over the shape shown by the filter but not the mesh object: the filter must
    // show the component's own mesh again, or later strokes would be invisible.
    EXPECT_EQ(p.go->GetComponent<MeshFilter>()->GetSharedMesh(), p.sculpt->GetMesh());
    auto target = p.sculpt->CreateTargetMesh();
    // The target is the captured pose plus the full blend delta, so the 0.05 shift in x must
    // survive in it.
    for (size_t i = 0; i < v.size(); ++i)
        ExpectNear(target->GetVertices()[i], v[i] + Vec3(0, 0, -0.1f));
}

TEST(SculptableMeshTest, ColliderFollowsTheSculptedSurface) {
    World world;
    auto p = MakePiece(10);
    p.sculpt->Prepare();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 0, -1), Vec3(0, 0, 1)), hit));
    EXPECT_NEAR(hit.point.z, 0.f, 1e-4f);
    // Full strength at the centre gives a weight of 1 / 1.0001, so the surface lies within the
    // tolerance of -0.1.
    p.sculpt->ModifyMesh(Vec3(0), 0.5f, 1.f, true);
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 0, -1), Vec3(0, 0, 1)), hit));
    EXPECT_NEAR(hit.point.z, -0.1f, 1e-4f);
    // The triangle index has to be valid because TriggerColorArea uses it to look up the touched
    // colours.
    EXPECT_GE(hit.triangleIndex, 0);
}

TEST(SculptableMeshTest, DestroyingDropsTheEditableMesh) {
    World world;
    auto p = MakePiece(4);
    p.sculpt->Prepare();
    // The Ref must not keep the mesh alive; it reads null once the mesh is destroyed.
    Ref<Mesh> m(p.sculpt->GetMesh());
    DestroyImmediate(p.go);
    // The mesh has to be gone after one step, not necessarily as soon as DestroyImmediate returns.
    world.Step(0.1f);
    EXPECT_EQ(m.Get(), nullptr);
}

TEST(SculptableMeshTest, CopyModeProjectsVerticesOntoLayerSixteen) {
    World world;
    auto p = MakePiece(2);
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(16);
    wall->GetTransform()->SetPosition(Vec3(0, 0, -1));
    // The box is 0.2 thick around z -1, so its faces lie at -1.1 and -0.9. Rays leaving the grid
    // at z 0 along -Z meet the -0.9 face first.
    wall->AddComponent<BoxCollider>()->size = Vec3(10, 10, 0.2f);
    Log::Capture cap;
    // Prepare is not called here: CopyMode works on the mesh passed in and returns the projected
    // vertices and normals.
    auto [v, n] = p.sculpt->CopyMode(*p.source);
    ASSERT_EQ(v.size(), p.source->GetVertices().size());
    // Normals face -Z: every vertex lands on the wall's near face.
    for (const Vec3& x : v)
        EXPECT_NEAR(x.z, -0.9f, 1e-4f);
    EXPECT_TRUE(cap.Contains("Wall"));
    // The query setting is static, so it is set to false here to keep later raycasts from hitting
    // back faces.
    Physics::SetQueriesHitBackfaces(false);
}

// Every vertex of a stroke against the brush's screen-space reach: the falloff over the viewport
// distance (with the reference screen's ratio on y), the cut at the radius, and the slowdown by the
// vertex's world travel (longer under a scaled piece, capped).
TEST(SculptableMeshTest, StrokeWeightsFollowTheScreenFalloffAndTheTravelSlowdown) {
    struct Case {
        Vec3 brush;
        float radius;
        float scale;  // of the piece: a vertex's world travel is 0.1 x scale
        float slowdown;
    };
    // The slowdown is min(1.5, 10 x 0.1 x scale): scale 0.5 gives 0.5, and scale 3 would give 3
    // but is capped at 1.5.
    const Case cases[] = {{Vec3(0.f), 0.1f, 1.f, 1.f},
                          {Vec3(0.12f, -0.07f, 0.f), 0.15f, 1.f, 1.f},
                          {Vec3(0.f, 0.1f, 0.f), 0.2f, 0.5f, 0.5f},
                          {Vec3(-0.1f, 0.f, 0.f), 0.3f, 3.f, 1.5f}};
    for (const Case& c : cases) {
        World world;
        auto p = MakePiece(40, 1.f, false);
        p.go->GetTransform()->SetLocalScale(Vec3(c.scale));
        p.sculpt->Prepare();
        // The strength is small enough that no weight reaches the cap of 1, which would hide
        // errors in the falloff.
        const float k = 0.002f;
        // The table gives the brush in the piece's local units, while ModifyMesh takes a world
        // position, so it is scaled along with the piece.
        const Vec3 brush = c.brush * c.scale;
        p.sculpt->ModifyMesh(brush, c.radius, k, false);
        Camera* cam = p.camera->GetComponent<Camera>();
        const Mat4 vp = VPSpace::ComputeWorldToVPMatrix(cam);
        const Vec2 b = VPSpace::FastToViewport(vp, brush);
        const Vec2 ratio = VPSpace::GetRatioVec();
        int touched = 0;
        for (size_t i = 0; i < p.sculpt->GetVertices().size(); ++i) {
            const Vec3 world = p.go->GetTransform()->TransformPoint(p.sculpt->GetVertices()[i]);
            // The ratio stretches y by about 2.165 so that x and y offsets are measured alike and
            // the brush is round on the tall screen.
            const Vec2 d = ratio * (VPSpace::FastToViewport(vp, world) - b);
            const float dsq = glm::dot(d, d);
            // At half the radius the falloff is 1 - 0.25 = 0.75, and at the radius it reaches 0,
            // so there is no jump at the edge.
            const float falloff = dsq < c.radius * c.radius ? 1.f - dsq / (c.radius * c.radius) : 0.f;
            const float expected = std::min(1.f, k * falloff / (c.slowdown + 0.0001f));
            touched += falloff > 0.f ? 1 : 0;
            ASSERT_NEAR(p.sculpt->GetWeights()[i], expected, 2e-5f)
                << "vertex " << i << " brush " << c.brush.x << "," << c.brush.y << " scale " << c.scale;
        }
        // Without this, a stroke that missed the grid would pass, since all weights and all
        // expected values would be 0.
        EXPECT_GT(touched, 4) << "brush " << c.brush.x << "," << c.brush.y << " scale " << c.scale;
    }
}

TEST(SculptableMeshTest, AVertexWithNoTravelGainsTenThousandTimesTheStrength) {
    World world;
    sculpt_test::Piece p;
    p.camera = GameObject::Create("Main Camera");
    p.camera->SetTag("MainCamera");
    p.camera->GetTransform()->SetPosition(Vec3(0, 0, -2));
    p.camera->AddComponent<Camera>()->SetFieldOfView(60.f);
    p.go = GameObject::Create("Still");
    // The zero delta is why the scene is built by hand: MakePiece offers no way to change it. The
    // screen size is not set, which does not matter at the brush centre, where the distance is 0
    // on any screen.
    p.source = sculpt_test::GridMesh(20, 1.f, Vec3(0.f));
    p.go->AddComponent<SkinnedMeshRenderer>()->SetSharedMesh(p.source);
    p.sculpt = p.go->AddComponent<SculptableMesh>();
    p.sculpt->Prepare();
    const int c = CentreIndex(*p.sculpt);
    p.sculpt->ModifyMesh(Vec3(0), 0.1f, 2e-5f, false);
    // With no travel the slowdown is 0 and just the constant is left in the divisor: 0.00002 /
    // 0.0001 = 0.2, safely below the cap of 1.
    EXPECT_NEAR(p.sculpt->GetWeights()[c], 2e-5f / 0.0001f, 1e-4f);
}

TEST(SculptableMeshTest, StrokesAfterTheLipFillerColoursBringBackTheWeightColours) {
    World world;
    auto p = MakePiece();
    p.sculpt->Prepare();
    // The lip filler shows its colour areas as float colours.
    p.sculpt->m_inflateColors.assign(p.sculpt->GetVertices().size(), Color(1, 0, 0, 1));
    p.sculpt->FreshMesh();
    // Uploading float colours empties the byte colours, so the stroke has to rebuild the whole
    // array, not just the vertices it touches.
    ASSERT_TRUE(p.sculpt->GetMesh()->GetColors32Raw().empty());
    const int c = CentreIndex(*p.sculpt);
    ASSERT_GT(p.sculpt->ModifyMesh(Vec3(0), 0.1f, 0.5f, false), 0.f);
    const auto& bytes = p.sculpt->GetMesh()->GetColors32Raw();
    ASSERT_EQ(bytes.size(), p.sculpt->GetVertices().size());
    // The weight is about 0.49995, so 255 - 127.49 = 127.51 is cut to 127.
    const uint8_t expected =
        static_cast<uint8_t>(static_cast<int>(255.f - 255.f * p.sculpt->GetWeights()[c]));
    EXPECT_EQ(bytes[c], Color32(expected, expected, expected, expected));
    // The corner is outside the brush; its weight of 0 gives full white, not the red uploaded
    // before.
    EXPECT_EQ(bytes[0], Color32(255, 255, 255, 255));
}

TEST(SculptableMeshTest, AMovedPieceIsSculptedWhereItIsShown) {
    World world;
    auto p = MakePiece();
    p.go->GetTransform()->SetPosition(Vec3(0.3f, -0.1f, 0.f));
    p.go->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 30));
    p.sculpt->Prepare();
    const int c = CentreIndex(*p.sculpt);  // local origin, now at (0.3, -0.1, 0) in the world
    ASSERT_GT(p.sculpt->ModifyMesh(Vec3(0.3f, -0.1f, 0.f), 0.05f, 0.01f, false), 0.f);
    // Moving and turning the piece leaves the length of the 0.1 travel unchanged, so the slowdown
    // is still 1 and the gain equals that of an unmoved piece.
    EXPECT_NEAR(p.sculpt->GetWeights()[c], 0.01f / (1.f + 0.0001f), 1e-6f);
    // Far from where the piece is shown, nothing is touched.
    EXPECT_EQ(p.sculpt->ModifyMesh(Vec3(5, 5, 0), 0.05f, 0.01f, false), 0.f);
}

TEST(SculptableMeshTest, LipFillerAreaIsTheStrongestChannelRedBeforeGreenBeforeBlue) {
    struct Case {
        const char* name;
        Color c0, c1, c2;
        Color area;
    };
    // A channel is strong above 0.5 on at least one of the three corners. Red is looked for on all
    // corners before green, and green before blue, so 0.6 red on the last corner beats 0.8 green
    // on the first. With nothing strong the result is opaque black, whatever the input alpha.
    const Case cases[] = {
        {"red and green both strong: red", {0.9f, 0.9f, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}},
        {"green and blue both strong: green", {0, 0.6f, 0.9f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 1, 0, 1}},
        {"only blue", {0, 0, 0.7f, 1}, {0, 0.2f, 0, 1}, {0.1f, 0, 0, 1}, {0, 0, 1, 1}},
        {"a strong red on one corner is enough",
         {0, 0.8f, 0, 1},
         {0, 0, 0.9f, 1},
         {0.6f, 0, 0, 1},
         {1, 0, 0, 1}},
        {"exactly a half is not strong", {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}},
        {"nothing strong", {0.2f, 0.3f, 0.4f, 0}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const Color got = SculptableMesh::ChooseModifyColor(c.c0, c.c1, c.c2);
        EXPECT_EQ(glm::vec4(got.r, got.g, got.b, got.a), glm::vec4(c.area.r, c.area.g, c.area.b, c.area.a))
            << c.name;
    }
    // Each colour channel snaps to 1 above 0.5 and to 0 otherwise, so 0.51 becomes 1 while 0.5
    // becomes 0; alpha passes through unchanged.
    const Color snapped = SculptableMesh::ReCalculateColor(Color(0.51f, 0.5f, 0.9f, 0.3f));
    EXPECT_EQ(glm::vec4(snapped.r, snapped.g, snapped.b, snapped.a), glm::vec4(1, 0, 1, 0.3f));
}

TEST(SculptableMeshTest, OnlyTheTouchedColourAreaSwells) {
    World world;
    auto p = MakePiece(10);
    p.sculpt->Prepare();
    // Left half red, right half painted green over a weak red: the right is the green area.
    const auto& v = p.sculpt->GetVertices();
    p.sculpt->m_inflateColors.clear();
    for (const Vec3& x : v)
        p.sculpt->m_inflateColors.push_back(x.x < 0.f ? Color(1, 0, 0, 1) : Color(0.3f, 1, 0, 1));
    // The colours must be filled in before this call and the upload that follows.
    p.sculpt->InitLipFiller();
    p.sculpt->FreshMesh();
    // This is a real copy, because v refers to the component's live vertices and changes as the
    // area swells.
    const std::vector<Vec3> before = v;
    world.Step(1.f / 60.f);  // the swelling is per second of the frame
    // A curve fixed at 1 takes shaping out of the result, leaving the colour area to decide what
    // moves.
    const AnimationCurve flat = AnimationCurve::Constant(0, 1, 1);
    struct Case {
        float x;  // where the ray hits the grid
        bool leftMoves, rightMoves;
    };
    for (const Case c : {Case{-0.3f, true, false}, Case{0.3f, false, true}}) {
        // This undoes the previous case's swelling; otherwise the left half would still differ
        // from the start shape when the right half is tested.
        p.sculpt->ResetFiller();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray(Vec3(c.x, 0.1f, -1), Vec3(0, 0, 1)), hit));
        // The hit must be passed on before extruding, since its triangle selects the colour area
        // that is allowed to move.
        p.sculpt->TriggerColorArea(hit);
        p.sculpt->ExtrudeAccordingToNormal(flat, Vec3(c.x, 0.1f, 0), 10.f, 1.f, false);
        bool left = false, right = false;
        for (size_t i = 0; i < v.size(); ++i) {
            if (glm::length(v[i] - before[i]) < 1e-6f) continue;
            (before[i].x < 0.f ? left : right) = true;
        }
        EXPECT_EQ(left, c.leftMoves) << "hit at x " << c.x;
        EXPECT_EQ(right, c.rightMoves) << "hit at x " << c.x;
    }  // A hit that names a triangle past the mesh picks no area.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(-0.3f, 0.1f, -1), Vec3(0, 0, 1)), hit));
    // The index count over 3 is the number of triangles, hence the first index past the end; -1
    // covers a hit without a triangle. Both must give the same opaque black as a triangle with no
    // strong colour.
    for (int past : {static_cast<int>(p.sculpt->GetMesh()->GetIndices().size() / 3), -1}) {
        hit.triangleIndex = past;
        p.sculpt->TriggerColorArea(hit);
        EXPECT_EQ(glm::vec4(p.sculpt->m_inflateColorArea.r, p.sculpt->m_inflateColorArea.g,
                            p.sculpt->m_inflateColorArea.b, p.sculpt->m_inflateColorArea.a),
                  glm::vec4(0, 0, 0, 1))
            << "triangle " << past;
    }
}
