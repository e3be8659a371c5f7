/*
 * Swells a part's mesh under a brush point, working on a copy made in Awake. Two sets of arrays
 * are kept: the working ones, which an extrusion changes and Upload writes out, and the created
 * ones, which Reset copies back. Without a source mesh no copy exists, and extruding or resetting
 * does nothing.
 */
#include "steps/sculpting/lipfiller/LipFillerMesh.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "steps/sculpting/core/VPSpace.h"

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

void LipFillerMesh::Awake() {
    meshFilter = GetComponent<engine::MeshFilter>();
    meshCollider = GetComponent<engine::MeshCollider>();
    engine::MeshFilter* mf = meshFilter.Get();
    engine::Mesh* source = mf ? mf->GetSharedMesh() : nullptr;
    if (!source) return;
    mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(source->GetVertices());
    mesh->SetTriangles(source->GetTriangles());
    mesh->SetUV(0, source->GetUV(0));
    mesh->SetNormals(source->GetNormals());
    mesh->SetColors(source->GetColors());
    mesh->SetTangents(source->GetTangents());
    vertices = originVertices = mesh->GetVertices();
    normals = originNormals = mesh->GetNormals();
    tangents = originTangents = mesh->GetTangents();
    // The extrusion reads vertices and normals by the same index, so a mesh with fewer normals is
    // filled up with zero vectors.
    normals.resize(vertices.size(), Vec3(0.f));
    mf->SetSharedMesh(mesh);
    if (engine::MeshCollider* mc = meshCollider.Get()) mc->SetSharedMesh(mesh.get());
}

engine::Camera* LipFillerMesh::RefreshCamera() {
    engine::Camera* c = cam.Get();
    // The cached camera is kept while it is active and enabled; otherwise the main camera takes
    // its place.
    if (!c || !c->IsActiveAndEnabled()) cam = engine::Camera::Main();
    return cam.Get();
}

engine::Color LipFillerMesh::ReCalculateColor(const engine::Color& c) {
    return SculptableMesh::ReCalculateColor(c);
}

void LipFillerMesh::ExtrudeAccordingToNormal(const engine::AnimationCurve& curve, const Vec3& brush,
                                             float size, float strength, bool updateCollider) {
    if (!mesh || size == 0.f) return;
    const engine::Mat4 vp = VPSpace::ComputeWorldToVPMatrix(RefreshCamera());
    const engine::Mat4 m = vp * GetTransform()->GetLocalToWorldMatrix();
    const Vec2 b = VPSpace::FastToViewport(vp, brush);
    const Vec2 r = VPSpace::GetRatioVec();
    const float dt = engine::Time::DeltaTime();
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vec2 v = VPSpace::FastToViewport(m, vertices[i]);
        const float dx = r.x * (v.x - b.x), dy = r.y * (v.y - b.y);
        // The squared distance is divided by the size, so the reach is the square root of it: with
        // size 0.04, an offset of 0.1 gives t = 0.25 and 0.2 gives 1. Farther vertices are clamped
        // to 1 and still move unless the curve ends at 0.
        const float t = (dx * dx + dy * dy) / size;
        const float k = curve.Evaluate(std::clamp(t, 0.f, 1.f)) * strength;
        // Frame time makes the strength a speed: k = 0.5 over a 0.02 s frame moves the vertex by
        // 0.01. Normalizing keeps the step independent of the stored normal's length, which the
        // addition below changes.
        const Vec3 step = engine::Vector3::Normalize(normals[i]) * (k * dt);
        vertices[i] += step;
        normals[i] += step;
        if (i < tangents.size()) tangents[i] = Vec4(Vec3(tangents[i]) + step, tangents[i].w);
    }
    if (!vertices.empty()) Upload(updateCollider);
}

void LipFillerMesh::Upload(bool updateCollider) {
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    if (!tangents.empty()) mesh->SetTangents(tangents);
    if (engine::MeshFilter* mf = meshFilter.Get()) mf->SetSharedMesh(mesh);
    if (updateCollider)
        if (engine::MeshCollider* mc = meshCollider.Get()) mc->SetSharedMesh(mesh.get());
}

void LipFillerMesh::Reset() {
    if (!mesh) return;
    // The copies stay as made, so every later reset finds the created shape again.
    vertices = originVertices;
    normals = originNormals;
    normals.resize(vertices.size(), Vec3(0.f));
    tangents = originTangents;
    Upload(true);
}

ENGINE_TYPE(LipFillerMesh, "LipFillerMesh", engine::Component) {
    t.Field("cam", &LipFillerMesh::cam);
}
