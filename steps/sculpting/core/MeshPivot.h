#pragma once
// Re-expresses a mesh from one transform's space into another's, so the mesh can hang from a new pivot
// without moving on screen.

namespace engine {
class Mesh;
class Transform;
}  // namespace engine

class MeshPivot {
public:
    // Positions, normals and tangents (tangent w becomes 0) go from currentPivot's space into newPivot's;
    // the bounds are recomputed. Nothing happens when any argument is missing.
    static void MovePivot(engine::Mesh* mesh, engine::Transform* currentPivot, engine::Transform* newPivot);
};
