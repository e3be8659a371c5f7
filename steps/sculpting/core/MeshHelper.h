#pragma once
// Mesh measurements shared by the steps: world centres, CPU-posed copies and world bounds.

#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Types.h"

namespace engine {
class Mesh;
class Renderer;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

class MeshHelper {
public:
    // The centre of the world box of the mesh's vertices.
    static engine::Vec3 GetMeshWorldCenter(const engine::Mesh* mesh, const engine::Transform* transform);
    static void CleanupMesh(engine::Mesh* mesh, bool removeSkin, bool removeBlendShapes, bool removeTangents,
                            bool removeUV2, bool removeColors);
    // A skinned mesh posed on the CPU into the renderer's local space (vertices and triangles only).
    static std::shared_ptr<engine::Mesh> GetPosedMesh(const engine::SkinnedMeshRenderer* renderer);
    static engine::Bounds GetBoundsSLOW(const std::vector<engine::Renderer*>& renderers,
                                        bool bakeSkinnedMeshes, int layerMask);

private:
    static constexpr float kLowest = -3.4028235e38f;
    static constexpr float kHighest = 3.4028235e38f;
};
