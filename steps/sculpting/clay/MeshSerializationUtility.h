#pragma once
// Mesh files of the stored pieces: vertices, normals, first UV set, one list of triangles and colours.

#include <memory>
#include <string>

namespace engine {
class Mesh;
}

class MeshSerializationUtility {
public:
    // Creates the folder when needed and (over)writes the file; false (logged) on failure.
    static bool SaveMeshData(const engine::Mesh& mesh, const std::string& filePath);
    // A new mesh; none for a missing file, and none (logged) for one that does not read or whose
    // triangles name vertices it lacks.
    static std::shared_ptr<engine::Mesh> LoadMeshData(const std::string& filePath);
};
