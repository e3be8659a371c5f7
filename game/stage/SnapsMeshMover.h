/*
 * Declares a helper without state of its own: the caller holds the captures between CaptureAll and
 * RestoreAll.
 */
#pragma once
// Keeps sockets and attached objects glued to a mesh that is being deformed.

#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace engine {
class Mesh;
class Transform;
}  // namespace engine

class SnapsMeshMover {
public:
    struct Capture {
        engine::Ref<engine::Transform> transform;
        // Index into the mesh's vertex list, meaningful only while that list keeps its order.
        int vertexIndex = 0;
        // From the vertex to the object in mesh space, so moving or turning the mesh does not
        // spoil it.
        engine::Vec3 localOffset{0, 0, 0};
    };
    static std::vector<Capture> CaptureAll(engine::GameObject* snapReceiverRoot, engine::GameObject* allRoot,
                                           const engine::Mesh* mesh, engine::Transform* meshTransform);
    static int GetClosestVertex(const engine::Vec3& worldPosition,
                                const std::vector<engine::Vec3>& verticesWorld);
    static void RestoreAll(const std::vector<Capture>& captures, const engine::Mesh* mesh,
                           engine::Transform* meshTransform);
    // Takes the vertices in mesh space straight from the caller, so they need not be in a mesh.
    static void RestoreAll(const std::vector<Capture>& captures, const std::vector<engine::Vec3>& vertices,
                           engine::Transform* meshTransform);
};
