/*
 * Writes a mesh as OBJ text: a header, the scaled vertices, one texture coordinate per vertex,
 * then the faces of each sub-mesh. A face uses one number for both position and texture
 * coordinate, which works only because both lists are written in vertex order and have the same
 * length. A missing filter or mesh gives an empty string.
 */
#include "devtools/Test_Mesh.h"

#include <fmt/format.h>

#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

std::string Test_Mesh::MeshToString(engine::MeshFilter* filter, const engine::Vec3& scale) {
    engine::Mesh* mesh = filter ? filter->GetSharedMesh() : nullptr;
    if (!mesh) return {};
    std::string out = "mtllib design.mtl\ng " + filter->GetGameObject()->GetName() + "\n";
    const auto& v = mesh->GetVertices();
    for (const engine::Vec3& p : v)
        out += fmt::format("v {} {} {}\n", p.x * scale.x, p.y * scale.y, p.z * scale.z);
    out += "\n";
    // Holds the vertices of the second sub-mesh; one shared with the first counts as logo too and
    // keeps its raw UV.
    std::unordered_set<int> logo;
    if (mesh->GetSubMeshCount() > 1)
        for (int i : mesh->GetTriangles(1))
            logo.insert(i);
    engine::Vec2 offset(0.f), tiling(1.f);
    auto* renderer = filter->GetGameObject()->GetComponent<engine::Renderer>();
    if (engine::Material* m = renderer ? renderer->GetSharedMaterial() : nullptr) {
        offset = m->GetTextureOffset("_MainTex");
        tiling = m->GetTextureScale("_MainTex");
    }
    const auto& uv = mesh->GetUV0();
    for (size_t k = 0; k < v.size(); ++k) {
        // A missing UV is written as zero, so the numbering stays in step with the vertices.
        const engine::Vec2 t = k < uv.size() ? uv[k] : engine::Vec2(0.f);
        const bool raw = logo.count(static_cast<int>(k)) > 0;
        // With offset 0.5 and tiling 2, a design UV of 0.25 is written as 1.
        out += raw ? fmt::format("vt {} {}\n", t.x, t.y)
                   : fmt::format("vt {} {}\n", offset.x + tiling.x * t.x, offset.y + tiling.y * t.y);
    }
    for (int s = 0; s < mesh->GetSubMeshCount(); ++s) {
        out += "\n";
        if (s == 0) out += "usemtl Material_design\n";
        if (s == 1) out += "usemtl Material_logo\n";
        const std::vector<int> tris = mesh->GetTriangles(s);
        // Indices 0, 1, 2 become f 1/1 3/3 2/2; an incomplete last triple is dropped.
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            out += fmt::format("f {0}/{0} {1}/{1} {2}/{2}\n", tris[i] + 1, tris[i + 2] + 1, tris[i + 1] + 1);
    }
    return out;
}

ENGINE_TYPE(Test_Mesh, "Test_Mesh", engine::Component) {}
