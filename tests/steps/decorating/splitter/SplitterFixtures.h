#pragma once
// Small meshes whose cuts have known answers, shared by the splitter tests.

#include <memory>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/Mesh.h"
#include "steps/decorating/splitter/MeshContainer.h"
#include "steps/decorating/splitter/PlaneMath.h"

namespace splitter_test {

inline std::shared_ptr<engine::Mesh> MakeMesh(std::vector<engine::Vec3> v, std::vector<int> tris) {
    auto m = std::make_shared<engine::Mesh>("fixture");
    m->SetVertices(std::move(v));
    m->SetTriangles(tris);
    return m;
}

// A closed prism over a polygon in the xz plane (counter-clockwise seen from +y), from y = -1 to y = 1,
// positions only unless normals are asked for.
inline std::shared_ptr<engine::Mesh> Prism(const std::vector<engine::Vec2>& poly, bool withNormals = false) {
    std::vector<engine::Vec3> v;
    std::vector<int> t;
    const int n = static_cast<int>(poly.size());
    for (const engine::Vec2& p : poly)
        v.push_back(engine::Vec3(p.x, -1.f, p.y));
    for (const engine::Vec2& p : poly)
        v.push_back(engine::Vec3(p.x, 1.f, p.y));
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        t.insert(t.end(), {i, j, n + j, i, n + j, n + i});
    }
    auto m = MakeMesh(std::move(v), std::move(t));
    if (withNormals) m->RecalculateNormals();
    return m;
}

// One cut of a fixture mesh by a plane, with the splitter under test; the fixtures have no transform.
template <class Splitter>
struct Cut {
    std::shared_ptr<engine::Mesh> source;
    MeshSplitting::MeshContainer container;
    MeshSplitting::PlaneMath plane;
    Splitter splitter;
    Cut(std::shared_ptr<engine::Mesh> m, engine::Vec3 point, engine::Vec3 normal)
        : source(std::move(m)),
          container(source.get(), nullptr),
          plane(point, normal),
          splitter((container.MeshInitialize(), container), plane, engine::Quat(1.f, 0.f, 0.f, 0.f)) {}
    // Local positions and normals: cap vertices get no world position.
    engine::Vec3 At(int k) const {
        return k < container.vertexCount
                   ? container.vertices[static_cast<size_t>(k)]
                   : container.verticesNew[static_cast<size_t>(k - container.vertexCount)];
    }
    engine::Vec3 NormalOf(int k) const {
        return k < container.vertexCount
                   ? container.normals[static_cast<size_t>(k)]
                   : container.normalsNew[static_cast<size_t>(k - container.vertexCount)];
    }
};

}  // namespace splitter_test
