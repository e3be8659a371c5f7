#pragma once
// Builds the painting step's visual mask: the part of a mesh on one side of a plane, as a new object.

#include <memory>

#include "engine/math/Types.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshFilter;
}  // namespace engine

class SplitMaskCreator {
public:
    // A "SplitMask" object beside the filter's object, with the upper side of its mesh; plane in world space.
    static engine::GameObject* SplitMesh(engine::MeshFilter* meshFilter, const engine::Vec3& planeNormal,
                                         const engine::Vec3& planePoint,
                                         std::shared_ptr<engine::Material> material);
    // The filter's mesh on the normal's side (upper) or the other side; no caps.
    static std::shared_ptr<engine::Mesh> SplitMeshData(engine::MeshFilter* meshFilter,
                                                       const engine::Vec3& planeNormal,
                                                       const engine::Vec3& planePoint, bool upper);
};
