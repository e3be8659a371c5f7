/*
 * Carves a turning lump by pulling its vertices towards the local y axis, down to a target mesh
 * that is matched index by index. Setup loads both vertex sets and clears the tallies; each Update
 * moves the knife by the drag, turns the tip's distance into a radius with KnifeOffset and runs
 * UpdateTarget, which uploads what it changed. The trigger callbacks drive particles and haptics,
 * and the collider takes the carved mesh when contact ends. The vertex arrays, target radii and
 * counted flags share one index, so they must keep the same length.
 */
#include "steps/sculpting/clay/Test_Kinfe.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/input/Pointer.h"
#include "services/feedback/SoundManagerPlayer.h"

using engine::Vec2;
using engine::Vec3;

void Test_Kinfe::Awake() {
    Setup();
}

// Reads the lump as it is now, not as it began: called halfway through a carving, it keeps the
// cuts and clears only the counts.
void Test_Kinfe::Setup() {
    endPointList.clear();
    endPointCount = 0;
    engine::GameObject* rock = Rock_turning.Get();
    engine::GameObject* target = TargetRock.Get();
    auto* mf = rock ? rock->GetComponent<engine::MeshFilter>() : nullptr;
    auto* tf = target ? target->GetComponent<engine::MeshFilter>() : nullptr;
    if (!mf || !tf || !mf->GetSharedMesh() || !tf->GetSharedMesh()) {
        engine::Log::Error("Test_Kinfe: the lump or its target has no mesh");
        return;
    }
    // Runs only on the first successful set-up, so startVertices holds the uncut shape. Taking it
    // again on a later call would make ResetLump restore a carved lump.
    if (!lumpMesh) {
        lumpMesh = mf->GetMeshPtr();
        lumpMesh->MarkDynamic();
        startVertices = lumpMesh->GetVertices();
    }
    targetVertices = lumpMesh->GetVertices();
    target2Vertices = tf->GetSharedMesh()->GetVertices();
    // Vertices are paired by index, so a target of another size cannot be used. With the lump as
    // its own target no vertex has anywhere to go: the knife cuts nothing and the vertices it
    // passes are simply counted.
    if (target2Vertices.size() != targetVertices.size()) {
        engine::Log::Error("Test_Kinfe: the target of " + rock->GetName() + " has another vertex count");
        target2Vertices = targetVertices;
    }
    // Distances from the local y axis, worked out once so that a carving pass needs no root for
    // the target. A target vertex with x 0.3 and z 0.4 gives 0.5.
    target2Radius.resize(target2Vertices.size());
    for (size_t i = 0; i < target2Vertices.size(); ++i)
        target2Radius[i] = std::sqrt(target2Vertices[i].x * target2Vertices[i].x +
                                     target2Vertices[i].z * target2Vertices[i].z);
    counted.assign(targetVertices.size(), 0);
}

void Test_Kinfe::ResetLump() {
    if (!lumpMesh) return;
    lumpMesh->SetVertices(startVertices);
    lumpMesh->RecalculateBounds();
    // The mesh must get its old vertices before this call, because Setup copies its working array
    // from the mesh; the other way round the cuts would stay in targetVertices and return with the
    // next upload.
    Setup();
    isEnd = false;
    lastPos = Vec2(0.f);
}

float Test_Kinfe::KnifeOffset() const {
    engine::Transform* tip = point.Get();
    engine::GameObject* rock = Rock_turning.Get();
    if (!tip || !rock) return 0.f;
    // Only world x counts, and the 0.1 comes off before the sign is dropped: a tip at 1.3 and a
    // lump at 0.2 give 1.0.
    return std::fabs(tip->GetPosition().x - rock->GetTransform()->GetPosition().x - 0.1f);
}

void Test_Kinfe::Update() {
    if (engine::Transform* root = KnifeRoot.Get()) {
        if (Pointer::Held()) {
            const Vec2 p = Pointer::Position();
            // A zero lastPos means there is no earlier point, so the first held frame only stores
            // the position. Without this test the knife would jump by the whole distance from the
            // screen's origin.
            if (glm::dot(lastPos, lastPos) >= 9.99999944e-11f) {
                // Scaled to a reference screen, so the knife travels as far on every device.
                const float h = std::max(1.f, Pointer::Height());
                // On a screen 1218 high the scale is 2436 / 1218 = 2, so a drag of 250 pixels
                // moves the knife 250 * 2 / 500 = 1 unit.
                const Vec2 move = (p - lastPos) * (kReferenceHeight / h) / kPixelsPerUnit;
                Vec3 local = root->GetLocalPosition();
                local.y = std::clamp(local.y + move.y, -1.f, 2.f);
                // Horizontal travel is mirrored: a positive move.x lowers local x. From -1 a move
                // of 2 would give -3, which the clamp holds at -2.5.
                local.x = std::clamp(local.x - move.x, -2.5f, -0.4f);
                root->SetLocalPosition(local);
            }
            lastPos = p;
        } else {
            lastPos = Vec2(0.f);
        }
    }
    // Outside the held test on purpose of the flow: a resting knife still cuts whatever lies in
    // its height band, with or without a drag.
    UpdateTarget(KnifeOffset());
}

void Test_Kinfe::Upload(int first, int last) {
    // The range includes both ends, so 10 to 14 edits five vertices. A pass that changed nothing
    // arrives with last at -1 and stops here.
    if (!lumpMesh || last < first) return;
    auto span = lumpMesh->EditVertices(first, last - first + 1);
    std::copy(targetVertices.begin() + first, targetVertices.begin() + last + 1, span.begin());
}

bool Test_Kinfe::UpdateTarget(float offset) {
    engine::GameObject* rock = Rock_turning.Get();
    engine::Transform* tip = point.Get();
    if (!rock || !tip || counted.size() != targetVertices.size()) return false;
    // World height of a local point: one row of the lump's matrix.
    const engine::Mat4& m = rock->GetTransform()->GetLocalToWorldMatrix();
    // The matrix is indexed by column and then row, so the fixed 1 picks the y row; the x and z
    // rows are not needed for a height test.
    const float ax = m[0][1], ay = m[1][1], az = m[2][1], aw = m[3][1];
    const float tipY = tip->GetPosition().y;
    int first = static_cast<int>(targetVertices.size()), last = -1;
    for (size_t i = 0; i < targetVertices.size(); ++i) {
        Vec3& v = targetVertices[i];
        // With a band of 0.2, a tip at height 1.0 reaches vertices between 0.8 and 1.2.
        if (std::fabs(tipY - (ax * v.x + ay * v.y + az * v.z + aw)) > kBand) continue;
        bool changed = false;
        if (target2Radius[i] >= offset) {
            // A counted vertex already sits on its target, so skipping it keeps the tally right
            // and the uploaded range small. If the knife later moves out, the other branch leaves
            // it alone too, as its radius is then below the offset.
            if (counted[i]) continue;
            counted[i] = 1;
            ++endPointCount;
            v.x = target2Vertices[i].x;
            v.z = target2Vertices[i].z;
            changed = true;
        } else {
            const float r = std::sqrt(v.x * v.x + v.z * v.z);
            if (r > offset) {
                // Scaling x and z together keeps the direction from the axis: x 0.8 and z 0.6 have
                // radius 1, and an offset of 0.6 turns them into 0.48 and 0.36. A vertex already
                // inside the offset is not touched.
                v.x *= offset / r;
                v.z *= offset / r;
                changed = true;
            }
        }
        if (changed) {
            first = std::min(first, static_cast<int>(i));
            last = static_cast<int>(i);
        }
    }
    Upload(first, last);
    return last >= 0;
}

// Follows the same two cases but remembers finished vertices in endPointList and ignores the
// counted flags. Use one form or the other between set-ups, since neither sees the other's tally.
bool Test_Kinfe::UpdateTargetNaive(float offset) {
    engine::GameObject* rock = Rock_turning.Get();
    engine::Transform* tip = point.Get();
    if (!rock || !tip) return false;
    engine::Transform* rt = rock->GetTransform();
    const float tipY = tip->GetPosition().y;
    bool any = false;
    for (size_t i = 0; i < targetVertices.size(); ++i) {
        Vec3& v = targetVertices[i];
        if (std::fabs(tipY - rt->TransformPoint(v).y) > kBand) continue;
        const Vec3 t = target2Vertices[i];
        if (std::sqrt(t.x * t.x + t.z * t.z) >= offset) {
            if (std::find(endPointList.begin(), endPointList.end(), static_cast<int>(i)) ==
                endPointList.end()) {
                endPointList.push_back(static_cast<int>(i));
                v.x = t.x;
                v.z = t.z;
                any = true;
            }
            continue;
        }
        const float r = std::sqrt(v.x * v.x + v.z * v.z);
        if (r > offset) {
            v.x *= offset / r;
            v.z *= offset / r;
            any = true;
        }
    }
    if (lumpMesh) lumpMesh->SetVertices(targetVertices);
    return any;
}

float Test_Kinfe::GetEndPointValue() const {
    if (targetVertices.empty()) return 0.f;
    // A filled list means the naive form did the counting; otherwise the running count is used.
    // With 150 of 600 vertices finished the result is 0.25.
    const int n = endPointList.empty() ? endPointCount : static_cast<int>(endPointList.size());
    return static_cast<float>(n) / static_cast<float>(targetVertices.size());
}

void Test_Kinfe::OnTriggerStay(engine::Collider* other) {
    // The lump is recognised by its object's name, not by the Rock_turning reference, so renaming
    // that object silences the contact feedback.
    if (!other || other->GetGameObject()->GetName() != "Rock_turning") return;
    touching = true;
    if (engine::ParticleSystem* p = particle.Get())
        if (!p->IsPlaying()) p->Play();
    if (isEnd) return;
    if (Game::GameManager::inst) Game::GameManager::inst->PlayHap(true);
}

void Test_Kinfe::OnTriggerExit(engine::Collider* other) {
    if (!other || other->GetGameObject()->GetName() != "Rock_turning") return;
    touching = false;
    if (engine::ParticleSystem* p = particle.Get()) p->Stop();
    isStop = true;
    // The component may be gone when the delayed call runs, so the call holds a Ref and looks it
    // up again instead of keeping a bare pointer.
    engine::Ref<Test_Kinfe> self(this);
    engine::Tweens::DelayedCall(0.1f, [self] {
        if (Test_Kinfe* k = self.Get()) k->StopFeedback();
    });
}

void Test_Kinfe::StopFeedback() {
    isStop = false;
    if (Game::GameManager::inst) Game::GameManager::inst->PlayHap(false);
    // The collider follows the carving at the end of each contact.
    if (engine::GameObject* rock = Rock_turning.Get())
        if (auto* mc = rock->GetComponent<engine::MeshCollider>()) mc->SetSharedMesh(lumpMesh.get());
}

void Test_Kinfe::EndMusic() {
    // Set first so that further contact no longer asks for haptics; only ResetLump clears it.
    // StopFeedback then runs at once, without the delay used when contact ends.
    isEnd = true;
    touching = false;
    if (engine::ParticleSystem* p = particle.Get()) p->Stop();
    SoundManagerPlayer::StopLoopSFX();
    StopFeedback();
}

// Smooths normals across faces that meet at a position, even where the mesh has separate vertices
// there, as long as the faces differ by no more than the angle in degrees. At 60 the limit is a
// cosine of 0.5: faces 45 degrees apart (0.71) blend, faces 90 degrees apart (0) keep a hard edge.
void Test_Kinfe::RecalculateNormals(engine::Mesh& mesh, float angle) {
    const float k = std::cos(angle * 3.14159265f / 180.f);
    const auto& vs = mesh.GetVertices();
    using Key = std::tuple<long long, long long, long long>;
    struct Entry {
        int vertex;
        Vec3 normal;
    };
    std::map<Key, std::vector<Entry>> byPosition;
    for (int s = 0; s < mesh.GetSubMeshCount(); ++s) {
        const std::vector<int> tris = mesh.GetTriangles(s);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const Vec3 a = vs[static_cast<size_t>(tris[t])], b = vs[static_cast<size_t>(tris[t + 1])],
                       c = vs[static_cast<size_t>(tris[t + 2])];
            const Vec3 n = engine::Vector3::Normalize(glm::cross(b - a, c - a));
            for (int j = 0; j < 3; ++j) {
                const Vec3 p = vs[static_cast<size_t>(tris[t + static_cast<size_t>(j)])];
                // Rounding to a grid of 1/100000 lets positions with tiny float differences share
                // a key: 0.123456 becomes 12346.
                const Key key{std::llrint(static_cast<double>(p.x) * 100000.0),
                              std::llrint(static_cast<double>(p.y) * 100000.0),
                              std::llrint(static_cast<double>(p.z) * 100000.0)};
                byPosition[key].push_back({tris[t + static_cast<size_t>(j)], n});
            }
        }
    }
    std::vector<Vec3> normals(vs.size(), Vec3(0.f));
    for (auto& [key, entries] : byPosition)
        for (const Entry& a : entries) {
            Vec3 sum(0.f);
            // A vertex can hold only one normal, so its own faces blend whatever their angle. Each
            // face normal has unit length, so large and small triangles weigh the same.
            for (const Entry& b : entries)
                if (b.vertex == a.vertex || glm::dot(a.normal, b.normal) >= k) sum += b.normal;
            normals[static_cast<size_t>(a.vertex)] = engine::Vector3::Normalize(sum);
        }
    mesh.SetNormals(std::move(normals));
}

ENGINE_TYPE(Test_Kinfe, "Test_Kinfe", engine::Component) {
    t.Field("KnifeRoot", &Test_Kinfe::KnifeRoot);
    t.Field("point", &Test_Kinfe::point);
    t.Field("Rock_turning", &Test_Kinfe::Rock_turning);
    t.Field("TargetRock", &Test_Kinfe::TargetRock);
    t.Field("particle", &Test_Kinfe::particle);
}
