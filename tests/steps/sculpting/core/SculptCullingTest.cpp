// Strokes that test only the vertices the box tree puts near the brush must sculpt exactly what a walk over
// every vertex sculpts, and send only what they touched.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "steps/sculpting/core/SculptVertexTree.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "steps/sculpting/core/ViewportProjector.h"

using namespace engine;

namespace {

struct Heads {
    GameObject* camera = nullptr;
    SculptableMesh* culled = nullptr;
    SculptableMesh* full = nullptr;
    std::shared_ptr<Mesh> source;

    SculptableMesh* Make(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<SkinnedMeshRenderer>()->SetSharedMesh(source);
        auto* s = go->AddComponent<SculptableMesh>();
        s->Prepare();
        return s;
    }
    Heads() {
        Screen::SetSize(1125, 2436);
        camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform()->SetPosition(Vec3(0, 0, -2.5f));
        camera->AddComponent<Camera>()->SetFieldOfView(40.f);
        source = LoadGltfMesh(GAME_SOURCE_DIR "/content/resources/models/head.gltf");
        culled = Make("culled");
        full = Make("full");
        full->SetCulling(false);
    }
    void Turn(const Quat& q, Vec3 at) {
        for (SculptableMesh* s : {culled, full}) {
            s->GetTransform()->SetRotation(q);
            s->GetTransform()->SetPosition(at);
        }
    }
};

// The touched vertices must each fall inside a sent run, and the runs stay close to the touched set.
void ExpectRunsCoverTheChange(const SculptableMesh& s, const std::vector<float>& before, uint64_t version) {
    const MeshChange c = s.GetMesh()->GetVertexChangesSince(version);
    ASSERT_TRUE(c.any);
    ASSERT_FALSE(c.full);
    int touched = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] == s.GetWeights()[i]) continue;
        ++touched;
        const bool covered = std::any_of(c.ranges.begin(), c.ranges.end(), [&](const VertexRange& r) {
            return static_cast<int>(i) >= r.first && static_cast<int>(i) < r.End();
        });
        ASSERT_TRUE(covered) << i;
    }
    EXPECT_EQ(touched, s.LastTouchedCount());
    EXPECT_LE(RangesTotal(c.ranges), 2 * touched);
    EXPECT_EQ(RangesTotal(c.ranges), s.LastUploadedCount());
}

}  // namespace

TEST(SculptCulling, RecordedStrokesMatchTheFullWalk) {
    World world;
    Heads h;
    ASSERT_TRUE(h.source);
    struct Stroke {
        Vec3 brush;
        float size, strength;
        Vec3 turn;  // degrees
        Vec3 at;
    };
    // The face, the silhouette, a brush half off the head, a wide one, one that misses, the head turned
    // and tilted, close to the camera (strong perspective), and a weakening stroke.
    const Stroke strokes[] = {
        {{0, 0, -0.5f}, 0.14f, 0.02f, {0, 0, 0}, {0, 0, 0}},
        {{0.05f, 0.1f, -0.45f}, 0.05f, 0.2f, {0, 0, 0}, {0, 0, 0}},
        {{0.48f, 0, 0}, 0.14f, 0.05f, {0, 0, 0}, {0, 0, 0}},
        {{0.6f, 0.3f, 0}, 0.2f, 0.05f, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, -0.5f}, 0.6f, 0.01f, {0, 35, 0}, {0, 0, 0}},
        {{3, 3, 0}, 0.1f, 0.5f, {0, 0, 0}, {0, 0, 0}},
        {{0.1f, -0.2f, -0.4f}, 0.1f, 0.1f, {20, -50, 10}, {0.1f, 0, 0.2f}},
        {{0, 0, -0.5f}, 0.3f, 0.05f, {0, 0, 0}, {0, 0, 1.6f}},
        {{0, 0, -0.5f}, 0.14f, -0.03f, {0, 10, 0}, {0, 0, 0}},
    };
    int changing = 0;
    for (const Stroke& s : strokes) {
        h.Turn(Quaternion::Euler(s.turn.x, s.turn.y, s.turn.z), s.at);
        const std::vector<float> before = h.culled->GetWeights();
        const uint64_t version = h.culled->GetMesh()->GetVertexVersion();
        const float a = h.culled->ModifyMesh(s.brush, s.size, s.strength, false);
        const float b = h.full->ModifyMesh(s.brush, s.size, s.strength, false);
        EXPECT_NEAR(a, b, 1e-4f * std::max(1.f, b));
        ASSERT_EQ(h.culled->GetWeights().size(), h.full->GetWeights().size());
        for (size_t i = 0; i < before.size(); ++i)
            ASSERT_NEAR(h.culled->GetWeights()[i], h.full->GetWeights()[i], 1e-6f) << i;
        if (b > 0.f) {
            ++changing;
            ExpectRunsCoverTheChange(*h.culled, before, version);
        } else {
            EXPECT_EQ(h.culled->GetMesh()->GetVertexVersion(), version);
        }
    }
    EXPECT_GE(changing, 6);
    // What was sent is what a full upload would show.
    EXPECT_EQ(h.culled->GetMesh()->GetVertices(), h.culled->GetVertices());
}

TEST(SculptCulling, VerticesMovedOffTheirPathAreStillFound) {
    World world;
    Heads h;
    ASSERT_TRUE(h.source);
    // The lip filler pushes every vertex far out along its normal, beyond any start-to-end path.
    world.Step(1.f / 60);
    const std::vector<Vec3> before = h.culled->GetVertices();
    AnimationCurve flat;
    flat.AddKey(0.f, 1.f);
    flat.AddKey(1.f, 1.f);
    for (SculptableMesh* s : {h.culled, h.full})
        s->ExtrudeAccordingToNormal(flat, Vec3(0, 0, -0.5f), 0.2f, 30.f, false);
    ASSERT_GT(glm::length(h.culled->GetVertices()[0] - before[0]), 0.05f);
    const float a = h.culled->ModifyMesh(Vec3(0.3f, 0.2f, -0.5f), 0.1f, 0.05f, false);
    const float b = h.full->ModifyMesh(Vec3(0.3f, 0.2f, -0.5f), 0.1f, 0.05f, false);
    EXPECT_GT(b, 0.f);
    EXPECT_NEAR(a, b, 1e-4f * b);
    EXPECT_EQ(h.culled->GetWeights(), h.full->GetWeights());
    // A captured start pose is culled with its own boxes.
    for (SculptableMesh* s : {h.culled, h.full})
        s->Capture();
    const float c = h.culled->ModifyMesh(Vec3(-0.3f, -0.1f, -0.5f), 0.1f, 0.05f, false);
    const float d = h.full->ModifyMesh(Vec3(-0.3f, -0.1f, -0.5f), 0.1f, 0.05f, false);
    EXPECT_GT(d, 0.f);
    EXPECT_NEAR(c, d, 1e-4f * d);
    EXPECT_EQ(h.culled->GetWeights(), h.full->GetWeights());
}

TEST(SculptVertexTree, CandidatesHoldEveryVertexInReachAndFewOthers) {
    // A 40 x 40 grid in the XY plane whose end pose is 0.5 nearer the camera. Every third vertex was pushed
    // off its path (as the lip filler does) before the tree was built.
    std::vector<Vec3> start, offsets, current;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            start.emplace_back(x / 20.f - 1.f, y / 20.f - 1.f, 0.f);
            offsets.emplace_back(0.f, 0.f, -0.5f);
            current.push_back(start.back() + (start.size() % 3 == 0 ? Vec3(0.04f, 0.03f, 0.3f) : Vec3(0.f)));
        }
    SculptVertexTree tree;
    tree.Build(start, offsets, current);
    ASSERT_EQ(tree.VertexCount(), 1600);
    // Wherever a weight puts a vertex, or where it was pushed, it is found.
    std::vector<std::vector<Vec3>> poses = {current};
    for (float t : {0.f, 0.5f, 1.f}) {
        poses.emplace_back();
        for (size_t i = 0; i < start.size(); ++i)
            poses.back().push_back(start[i] + offsets[i] * t);
    }
    const Vec2 ratio(1.f, 2.f);
    struct Case {
        Vec3 eye, target;
        float radius;
        bool everything;  // the camera sits inside the boxes: nothing can be ruled out
    };
    for (const Case& c :
         {Case{{0, 0, -3}, {0, 0, 1}, 0.05f, false}, Case{{0.4f, -0.2f, -2}, {0, 0, 0}, 0.1f, false},
          Case{{-1.2f, 0.9f, -1.5f}, {0.2f, -0.1f, 0}, 0.03f, false},
          Case{{0, 0, 0.1f}, {0, 0, 1}, 0.05f, true}}) {
        const Mat4 view = Matrix::LookAt(c.eye, c.target, Vec3(0, 1, 0));
        const ViewportProjector proj(Matrix::Perspective(50.f, 0.5f, 0.01f, 100.f) * view);
        size_t searched = 0;
        for (int by = -4; by <= 4; ++by)
            for (int bx = -4; bx <= 4; ++bx) {
                const Vec2 brush(bx * 0.2f, by * 0.2f);
                std::vector<int> got;
                tree.Candidates(proj, brush, ratio, c.radius, got);
                std::sort(got.begin(), got.end());
                if (c.everything) {
                    ASSERT_EQ(got.size(), 1600u);
                    continue;
                }
                for (const std::vector<Vec3>& pose : poses)
                    for (int i = 0; i < 1600; ++i) {
                        const Vec2 q = proj.Project(pose[i]);
                        const float dx = ratio.x * (q.x - brush.x), dy = ratio.y * (q.y - brush.y);
                        if (!(dx * dx + dy * dy < c.radius * c.radius)) continue;
                        ASSERT_TRUE(std::binary_search(got.begin(), got.end(), i)) << i;
                    }
                searched += got.size();
            }
        // Far from every vertex being searched for every brush.
        if (!c.everything) {
            EXPECT_LT(searched, 81u * 1600u / 4u);
        }
    }
    // No vertices, no tree.
    tree.Build({}, {}, {});
    std::vector<int> none;
    tree.Candidates(ViewportProjector(Mat4(1.f)), Vec2(0), ratio, 1.f, none);
    EXPECT_TRUE(none.empty());
}
