/*
 * Builds rays from a camera and casts them, checking for a null camera before using it. Each
 * collider form that takes a camera calls the bool form of the same name with a local hit, and
 * that form gets its ray from the matching GetRay method. A change to how a ray is built therefore
 * belongs in the GetRay method and reaches both forms.
 */
#include "foundation/core/RayUtil.h"

#include "engine/core/Transform.h"

namespace Ostrel::Core {

using engine::Camera;
using engine::Ray;
using engine::Vec3;

Ray RayUtil::GetRayByScreenPos(const Camera* camera, const Vec3& screen) {
    return camera ? camera->ScreenPointToRay(screen) : Ray();
}

Ray RayUtil::GetRayByViewPort(const Camera* camera, const Vec3& viewport) {
    return camera ? camera->ViewportPointToRay(viewport) : Ray();
}

Ray RayUtil::GetRayByWorldPos(const Camera* camera, const Vec3& world) {
    Ray ray;
    if (camera == nullptr) return ray;
    ray.origin = camera->GetTransform()->GetPosition();
    const Vec3 d = world - ray.origin;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Dividing by the length gives a unit direction, so distances along the ray are world
    // distances: camera (0, 0, 0) and point (3, 0, 4) give length 5 and direction (0.6, 0, 0.8).
    // The threshold keeps a length of zero, or nearly so, out of the division.
    ray.direction = length > 0.00001f ? d / length : Vec3(0.f);
    return ray;
}

bool RayUtil::RaycastByScreenPos(const Camera* camera, const Vec3& screen, engine::RaycastHit& hit,
                                 float maxDistance, int32_t layerMask) {
    // On this path hit keeps whatever the caller had in it, so read it only after a true result.
    if (camera == nullptr) return false;
    return engine::Physics::Raycast(GetRayByScreenPos(camera, screen), hit, maxDistance, layerMask);
}

engine::Collider* RayUtil::RaycastByScreenPos(const Camera* camera, const Vec3& screen, float maxDistance,
                                              int32_t layerMask) {
    engine::RaycastHit hit;
    return RaycastByScreenPos(camera, screen, hit, maxDistance, layerMask) ? hit.collider : nullptr;
}

bool RayUtil::RaycastByViewPort(const Camera* camera, const Vec3& viewport, engine::RaycastHit& hit,
                                float maxDistance, int32_t layerMask) {
    if (camera == nullptr) return false;
    return engine::Physics::Raycast(GetRayByViewPort(camera, viewport), hit, maxDistance, layerMask);
}

engine::Collider* RayUtil::RaycastByViewPort(const Camera* camera, const Vec3& viewport, float maxDistance,
                                             int32_t layerMask) {
    engine::RaycastHit hit;
    return RaycastByViewPort(camera, viewport, hit, maxDistance, layerMask) ? hit.collider : nullptr;
}

bool RayUtil::RaycastByWorldPos(const Camera* camera, const Vec3& world, engine::RaycastHit& hit,
                                float maxDistance, int32_t layerMask) {
    if (camera == nullptr) return false;
    const Ray ray = GetRayByWorldPos(camera, world);
    // The exact comparison works because GetRayByWorldPos assigns exactly zero to a point too
    // close to aim at; that case counts as a miss.
    if (ray.direction == Vec3(0.f)) return false;
    // The point only sets the aim: a large maxDistance lets the cast hit things beyond it.
    return engine::Physics::Raycast(ray, hit, maxDistance, layerMask);
}

engine::Collider* RayUtil::RaycastByWorldPos(const Camera* camera, const Vec3& world, float maxDistance,
                                             int32_t layerMask) {
    engine::RaycastHit hit;
    return RaycastByWorldPos(camera, world, hit, maxDistance, layerMask) ? hit.collider : nullptr;
}

engine::Collider* RayUtil::Raycast(const Ray& ray, float maxDistance, int32_t layerMask) {
    engine::RaycastHit hit;
    return engine::Physics::Raycast(ray, hit, maxDistance, layerMask) ? hit.collider : nullptr;
}

}  // namespace Ostrel::Core
