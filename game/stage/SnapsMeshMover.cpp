/*
 * Ties scene objects to the nearest vertex of a mesh so that they can follow it when its vertices
 * move. CaptureAll records a vertex index and an offset in mesh space for each object, and
 * RestoreAll later places the object at that vertex plus the offset. Captures know their vertex by
 * index alone, so the vertex order must not change between the two calls.
 */
#include "game/stage/SnapsMeshMover.h"

#include <algorithm>
#include <limits>
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Mesh.h"
#include "engine/time/Time.h"
#include "game/input/RotateOnDrag.h"
#include "game/stage/SnapReceiver.h"

using engine::Quat;
using engine::Vec3;

std::vector<SnapsMeshMover::Capture> SnapsMeshMover::CaptureAll(engine::GameObject* receiverRoot,
                                                                engine::GameObject* allRoot,
                                                                const engine::Mesh* mesh,
                                                                engine::Transform* mt) {
    std::vector<Capture> out;
    // GetClosestVertex answers 0 for an empty list, so an empty mesh has to stop here, before
    // world[i] is read.
    if (!mesh || !mt || mesh->GetVertexCount() == 0) return out;
    out.reserve(512);
    std::vector<Vec3> world;
    world.reserve(mesh->GetVertexCount());
    for (const Vec3& v : mesh->GetVertices())
        world.push_back(mt->TransformPoint(v));
    auto add = [&](engine::Transform* t) {
        const int i = GetClosestVertex(t->GetPosition(), world);
        Capture c;
        c.transform = t;
        c.vertexIndex = i;
        c.localOffset = mt->InverseTransformVector(t->GetPosition() - world[i]);
        out.push_back(c);
    };
    if (receiverRoot)
        for (SnapReceiver* r : receiverRoot->GetComponentsInChildren<SnapReceiver>(false))
            add(r->GetTransform());
    // Only direct children are taken here, while the receivers above are searched for through the
    // hierarchy.
    if (allRoot)
        for (int i = 0; i < allRoot->GetTransform()->GetChildCount(); ++i)
            add(allRoot->GetTransform()->GetChild(i));
    return out;
}

int SnapsMeshMover::GetClosestVertex(const Vec3& p, const std::vector<Vec3>& verts) {
    int best = 0;
    float bestD = std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(verts.size()); ++i) {
        const Vec3 d = verts[i] - p;
        const float sq = glm::dot(d, d);
        // The strict comparison keeps the lowest index when two vertices are equally near.
        if (sq < bestD) {
            bestD = sq;
            best = i;
        }
    }
    return best;
}

void SnapsMeshMover::RestoreAll(const std::vector<Capture>& captures, const engine::Mesh* mesh,
                                engine::Transform* mt) {
    if (!mesh || !mt) return;
    RestoreAll(captures, mesh->GetVertices(), mt);
}

void SnapsMeshMover::RestoreAll(const std::vector<Capture>& captures, const std::vector<Vec3>& vertices,
                                engine::Transform* mt) {
    if (!mt) return;
    for (const Capture& c : captures) {
        engine::Transform* t = c.transform.Get();
        // Objects gone since the capture, and indices beyond the end of a shorter vertex list, are
        // skipped.
        if (!t || c.vertexIndex < 0 || c.vertexIndex >= static_cast<int>(vertices.size())) continue;
        // The offset is added before the transform, so it turns with the mesh; the object's own
        // rotation is left as it was.
        t->SetPosition(mt->TransformPoint(vertices[c.vertexIndex] + c.localOffset));
    }
}
