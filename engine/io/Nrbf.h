#pragma once
// Mesh records in the .NET binary-formatter layout (MS-NRBF), as the saved pieces of repeat customers
// keep them: a root "MeshSerializationUtility+SerializableMeshData" with members vertices, normals, uvs,
// triangles and colors. The writer emits one fixed form; the reader takes the forms a formatter may
// produce (inline or referenced elements, null records, any id order) and returns an error for anything
// it cannot read, never crashing, looping or allocating without bound.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"

namespace engine::Nrbf {

inline constexpr std::string_view kMeshClass = "MeshSerializationUtility+SerializableMeshData";
inline constexpr std::string_view kVector3Class = "MeshSerializationUtility+SerializableVector3";
inline constexpr std::string_view kVector2Class = "MeshSerializationUtility+SerializableVector2";
inline constexpr std::string_view kColorClass = "MeshSerializationUtility+SerializableColor";
inline constexpr std::string_view kLibraryName =
    "SculptStudio.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Most array elements plus class members a stream may hold: bounds the memory a hostile file can ask for
// (about 64 MB) while leaving room for meshes of some 150 000 vertices.
inline constexpr size_t kMaxElements = size_t{1} << 22;

struct MeshRecord {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<int32_t> triangles;
    std::vector<Color> colors;
    bool operator==(const MeshRecord&) const = default;
};

std::vector<uint8_t> WriteMesh(const MeshRecord& mesh);
// nullopt with a reason in error on any malformed, truncated or unexpected stream. A member that is
// null or absent reads as an empty array.
std::optional<MeshRecord> ReadMesh(std::span<const uint8_t> bytes, std::string* error = nullptr);

// Creates the folder when needed and writes atomically. False (logged) on failure.
bool SaveMesh(const std::string& path, const MeshRecord& mesh);
// nullopt for a missing file (error "file not found: <path>") or one that does not read.
std::optional<MeshRecord> LoadMesh(const std::string& path, std::string* error = nullptr);

}  // namespace engine::Nrbf
