/*
 * Supplies the geometry and the object that both line splitters cut with. Normal is asked first
 * because it may decline, and the caller then turns the object from Create so that its up axis
 * matches the normal.
 */
#include "devtools/splitters/CutPlane.h"

#include <glm/geometric.hpp>

#include "devtools/splitters/SplitterSingleCut.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace MeshSplitting {

std::optional<engine::Vec3> CutPlane::Normal(const engine::Vec3& start, const engine::Vec3& end,
                                             const engine::Vec3& eye) {
    const engine::Vec3 line = end - start;
    const engine::Vec3 view = (start + end) * 0.5f - eye;
    // Tested before normalising, which would divide by zero for a vector without length.
    if (glm::dot(line, line) < 1e-10f || glm::dot(view, view) < 1e-10f) return std::nullopt;
    const engine::Vec3 n = glm::cross(glm::normalize(view), glm::normalize(line));
    // The cross product of two unit vectors is as long as the sine of their angle, so this rejects
    // a line within about 0.000001 radians of the view direction.
    if (glm::dot(n, n) < 1e-12f) return std::nullopt;
    return glm::normalize(n);
}

engine::GameObject* CutPlane::Create(const engine::Vec3& at, float size) {
    auto* go = engine::GameObject::Create(kName);
    go->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetKinematic(true);
    go->AddComponent<SplitterSingleCut>();
    go->GetTransform()->SetPosition(at);
    // The thin side is local y, which makes the up axis the normal of the cut.
    go->GetTransform()->SetLocalScale(engine::Vec3(size, 0.01f, size));
    return go;
}

}  // namespace MeshSplitting
