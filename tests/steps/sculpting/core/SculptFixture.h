/*
 * Builds the scene that the sculpting tests share: a camera two units back on the z axis, and a
 * skinned grid at the origin carrying the component under test. MakePiece wires these up and hands
 * back a Piece, while GridMesh can be called alone for a mesh with another blend delta. Prepare is
 * left to the caller, so a test can set fields on the component first.
 */
#pragma once
// A small sculptable piece in front of a camera: a grid in the XY plane whose blend shape pushes every
// vertex 0.1 towards the camera (the "finished" pose).

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "steps/sculpting/core/SculptableMesh.h"

namespace sculpt_test {

// The grid has (n + 1) x (n + 1) vertices centred on the origin, so n must be at least 1 because
// positions and UVs divide by it. An even n puts one vertex exactly at the origin, which the
// centre checks need.
inline std::shared_ptr<engine::Mesh> GridMesh(int n, float size,
                                              engine::Vec3 delta = engine::Vec3(0, 0, -0.1f)) {
    auto mesh = std::make_shared<engine::Mesh>("grid");
    std::vector<engine::Vec3> v, nr;
    std::vector<engine::Vec2> uv;
    std::vector<int> tris;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            v.emplace_back(size * (static_cast<float>(x) / n - 0.5f),
                           size * (static_cast<float>(y) / n - 0.5f), 0.f);
            nr.emplace_back(0, 0, -1);
            uv.emplace_back(static_cast<float>(x) / n, static_cast<float>(y) / n);
        }
    const int row = n + 1;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int a = y * row + x;
            // This winding gives both triangles a right-hand normal along -Z, matching the stored
            // normals.
            tris.insert(tris.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    mesh->SetVertices(v);
    mesh->SetNormals(nr);
    mesh->SetUV0(uv);
    mesh->SetTriangles(tris);
    mesh->AddBlendShapeFrame("finished", 100.f, std::vector<engine::Vec3>(v.size(), delta));
    return mesh;
}

struct Piece {
    engine::GameObject* camera = nullptr;
    engine::GameObject* go = nullptr;
    SculptableMesh* sculpt = nullptr;
    std::shared_ptr<engine::Mesh> source;
};

inline Piece MakePiece(int n = 20, float size = 1.f, bool collider = true) {
    // The screen size is static, so setting it here undoes a size left by an earlier test.
    engine::Screen::SetSize(1125, 2436);
    Piece p;
    p.camera = engine::GameObject::Create("Main Camera");
    p.camera->SetTag("MainCamera");
    p.camera->GetTransform()->SetPosition(engine::Vec3(0, 0, -2));
    auto* cam = p.camera->AddComponent<engine::Camera>();
    cam->SetFieldOfView(60.f);
    p.go = engine::GameObject::Create("Head");
    p.source = GridMesh(n, size);
    p.go->AddComponent<engine::SkinnedMeshRenderer>()->SetSharedMesh(p.source);
    if (collider) p.go->AddComponent<engine::MeshCollider>();
    p.sculpt = p.go->AddComponent<SculptableMesh>();
    return p;
}

}  // namespace sculpt_test
