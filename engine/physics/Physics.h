#pragma once
// Scene queries and settings of the physics world of the current World (see PhysicsWorld).
//   RaycastHit hit;
//   if (Physics::Raycast(ray, hit, 40.f, LayerMask::GetMask("Broken"))) hit.collider->...
// Queries see the current transforms (they are synchronised first). Ray and sphere-cast hits are ordered
// nearest first; one hit per collider.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Types.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    Transform* transform = nullptr;   // the collider's transform
    Rigidbody* rigidbody = nullptr;   // the collider's attached rigidbody, if any
    int triangleIndex = -1;           // mesh colliders: index into the mesh's index list / 3; else -1
    Vec3 barycentricCoordinate{0.f};  // mesh colliders: weights of the triangle's corners
    Vec2 textureCoord{0.f};           // mesh colliders: UV0 at the hit
    Vec2 textureCoord2{0.f};          // mesh colliders: UV1 at the hit (zero without UV1)

    GameObject* GetGameObject() const;
};

struct ContactPoint {
    Vec3 point{0.f};
    Vec3 normal{0.f};  // pointing from the other collider towards this one
    float separation = 0.f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a component receives in OnCollisionEnter/Stay/Exit: everything is about the other side.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 relativeVelocity{0.f};
    Vec3 impulse{0.f};
    std::vector<ContactPoint> contacts;

    int GetContactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int i) const {
        return i >= 0 && i < GetContactCount() ? contacts[static_cast<size_t>(i)] : ContactPoint{};
    }
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int32_t kDefaultRaycastLayers = LayerMask::kDefaultRaycastLayers;
    static constexpr int32_t kAllLayers = LayerMask::kEverything;

    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity,
                        int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fills results nearest first; returns how many were written.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = kInfinity,
                               int32_t layerMask = kDefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Sphere sweeps. Colliders the sphere already overlaps at the start are hit at distance 0, with the
    // point at zero and the normal against the direction.
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(
        Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
        int32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(Vec3 origin, float radius, Vec3 direction, std::span<RaycastHit> results,
                                  float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static std::vector<Collider*> OverlapSphere(
        Vec3 position, float radius, int32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(Vec3 position, float radius, std::span<Collider*> results,
                                     int32_t layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(
        Vec3 center, Vec3 halfExtents, Quat orientation = Quat(1, 0, 0, 0), int32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Layer collision matrix of the current world.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vec3 GetGravity();
    static void SetGravity(Vec3 gravity);
    // Whether queries with UseGlobal hit triggers (default true).
    static bool GetQueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // Whether ray casts hit the back faces of mesh colliders (default false).
    static bool GetQueriesHitBackfaces();
    static void SetQueriesHitBackfaces(bool value);

    // Pushes every transform change to the physics world now (queries and steps do it by themselves).
    static void SyncTransforms();
};

}  // namespace engine
