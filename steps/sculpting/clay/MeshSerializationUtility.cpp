/*
 * Converts meshes to and from the record that Nrbf writes to disk. Saving copies the attributes as
 * they are, while loading checks the triangle list before building a mesh, so a damaged file
 * yields null instead of bad indices.
 */
#include "steps/sculpting/clay/MeshSerializationUtility.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Nrbf.h"
#include "engine/render/Mesh.h"

bool MeshSerializationUtility::SaveMeshData(const engine::Mesh& mesh, const std::string& filePath) {
    engine::Nrbf::MeshRecord r;
    r.vertices = mesh.GetVertices();
    r.normals = mesh.GetNormals();
    r.uvs = mesh.GetUV0();
    for (int i : mesh.GetTriangles())
        r.triangles.push_back(i);
    // The raw colours are written when present; GetColors is used only when the mesh holds nothing
    // but 32-bit ones.
    r.colors = mesh.GetColorsRaw().empty() && !mesh.GetColors32Raw().empty() ? mesh.GetColors()
                                                                             : mesh.GetColorsRaw();
    return engine::Nrbf::SaveMesh(filePath, r);
}

std::shared_ptr<engine::Mesh> MeshSerializationUtility::LoadMeshData(const std::string& filePath) {
    if (!engine::File::Exists(filePath)) return nullptr;
    std::string error;
    auto r = engine::Nrbf::LoadMesh(filePath, &error);
    if (!r) {
        engine::Log::Error("Mesh file " + filePath + " does not read: " + error);
        return nullptr;
    }
    const size_t n = r->vertices.size();
    // Indices must come in threes and lie in 0 to n - 1: with 3 vertices, an index of 3 rejects
    // the file.
    bool sound = r->triangles.size() % 3 == 0;
    for (int32_t i : r->triangles)
        sound = sound && i >= 0 && static_cast<size_t>(i) < n;
    if (!sound) {
        engine::Log::Error("Mesh file " + filePath + " names vertices it does not hold");
        return nullptr;
    }
    auto mesh = std::make_shared<engine::Mesh>();
    // 16-bit indices end at 65535, so larger meshes need the wide format before their triangles
    // are set.
    if (n > 65535) mesh->SetIndexFormat(engine::IndexFormat::UInt32);
    mesh->SetVertices(std::move(r->vertices));
    // Attributes of another length than the vertices are left out rather than read past.
    if (r->normals.size() == n) mesh->SetNormals(std::move(r->normals));
    if (r->uvs.size() == n) mesh->SetUV0(std::move(r->uvs));
    mesh->SetTriangles(std::vector<int>(r->triangles.begin(), r->triangles.end()));
    if (r->colors.size() == n) mesh->SetColors(std::move(r->colors));
    // Comes after the triangles, from which normals are computed.
    if (mesh->GetNormals().empty()) mesh->RecalculateNormals();
    return mesh;
}
