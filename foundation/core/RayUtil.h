/*
 * Turns a camera and a point into a ray, then either casts that ray into the scene or meets it
 * with a plane. Each kind of point has a cast that fills a RaycastHit and a shorter one that
 * returns just the collider. The GetWorldPosBy methods do no physics: they solve for the place
 * where the ray reaches a given x, y or z. Nothing is stored between calls, so they can come in
 * any order.
 */
#pragma once
// Camera rays from screen, viewport or world points, and casting them into the physics scene.

#include <cmath>
#include <limits>

#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace Ostrel::Core {

struct RayUtil {
    // Every layer except the ignore-raycast layer 2.
    static constexpr int32_t kDefaultLayerMask = -5;
    // As the default maxDistance it leaves the length of a cast unlimited.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static engine::Ray GetRayByScreenPos(const engine::Camera* camera, const engine::Vec3& screen);
    static engine::Ray GetRayByViewPort(const engine::Camera* camera, const engine::Vec3& viewport);
    // From the camera towards the point; a zero direction when the point is within 0.00001 of the camera.
    static engine::Ray GetRayByWorldPos(const engine::Camera* camera, const engine::Vec3& world);

    static bool RaycastByScreenPos(const engine::Camera* camera, const engine::Vec3& screen,
                                   engine::RaycastHit& hit, float maxDistance = kInfinity,
                                   int32_t layerMask = kDefaultLayerMask);
    // The third argument picks the overload: a RaycastHit selects the bool form, a distance or
    // nothing selects this one. Null stands for both a miss and a null camera.
    static engine::Collider* RaycastByScreenPos(const engine::Camera* camera, const engine::Vec3& screen,
                                                float maxDistance = kInfinity,
                                                int32_t layerMask = kDefaultLayerMask);
    static bool RaycastByViewPort(const engine::Camera* camera, const engine::Vec3& viewport,
                                  engine::RaycastHit& hit, float maxDistance,
                                  int32_t layerMask = kDefaultLayerMask);
    static engine::Collider* RaycastByViewPort(const engine::Camera* camera, const engine::Vec3& viewport,
                                               float maxDistance = kInfinity,
                                               int32_t layerMask = kDefaultLayerMask);
    static bool RaycastByWorldPos(const engine::Camera* camera, const engine::Vec3& world,
                                  engine::RaycastHit& hit, float maxDistance = kInfinity,
                                  int32_t layerMask = kDefaultLayerMask);
    static engine::Collider* RaycastByWorldPos(const engine::Camera* camera, const engine::Vec3& world,
                                               float maxDistance = kInfinity,
                                               int32_t layerMask = kDefaultLayerMask);
    // Takes a finished ray and has no default distance; pass kInfinity for an unlimited cast.
    static engine::Collider* Raycast(const engine::Ray& ray, float maxDistance,
                                     int32_t layerMask = kDefaultLayerMask);

    // The point of the ray whose x (y, z) equals the value; non-finite when the ray runs parallel to that
    // plane.
    static engine::Vec3 GetWorldPosByX(const engine::Ray& ray, float x) { return ByAxis(ray, 0, x); }
    static engine::Vec3 GetWorldPosByY(const engine::Ray& ray, float y) { return ByAxis(ray, 1, y); }
    static engine::Vec3 GetWorldPosByZ(const engine::Ray& ray, float z) { return ByAxis(ray, 2, z); }
    // Unlike the casts, the camera forms have no failure value: a null camera puts a default Ray
    // through the plane maths, so callers need a camera to get a meaningful point.
    static engine::Vec3 GetWorldPosByX(const engine::Camera* c, const engine::Vec3& screen, float x) {
        return GetWorldPosByX(GetRayByScreenPos(c, screen), x);
    }
    static engine::Vec3 GetWorldPosByY(const engine::Camera* c, const engine::Vec3& screen, float y) {
        return GetWorldPosByY(GetRayByScreenPos(c, screen), y);
    }
    static engine::Vec3 GetWorldPosByZ(const engine::Camera* c, const engine::Vec3& screen, float z) {
        return GetWorldPosByZ(GetRayByScreenPos(c, screen), z);
    }

private:
    // Finds how many direction lengths along the ray the chosen coordinate reaches the value, then
    // steps that far. With origin (0, 10, 0), direction (0.6, -0.8, 0), axis 1 and value 2, the
    // factor is (2 - 10) / -0.8 = 10 and the point is (6, 2, 0). The direction need not be unit
    // length, since its scale cancels out. A negative factor is kept and gives a point behind the
    // origin.
    static engine::Vec3 ByAxis(const engine::Ray& ray, int axis, float value) {
        return ray.origin + ray.direction * ((value - ray.origin[axis]) / ray.direction[axis]);
    }
};

}  // namespace Ostrel::Core
