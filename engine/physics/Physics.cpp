/*
 * Forwards static calls to the PhysicsWorld of the current World, which does the real work. Each
 * method looks that world up again, so nothing is held between calls, and without one the queries
 * come back empty, the setters do nothing and the getters return fixed defaults. The single-hit
 * and fixed-buffer variants are built on the list-returning queries and take the front of their
 * sorted results. Overlap queries build a temporary Bullet shape on the stack and lend it to the
 * world for that one call.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Null when there is no current World, so each caller checks the result before using it.
PhysicsWorld* Current() {
    return PhysicsWorld::Current();
}

}  // namespace

// Asks for the closest hit only, which lets the world shorten the ray as it finds hits. On a miss
// hit keeps whatever the caller had in it, so read it only after true.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = Current();
    if (!w) return false;
    std::vector<RaycastHit> hits;
    if (w->RaycastAll(ray, maxDistance, layerMask, triggers, hits, true) == 0) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* w = Current()) w->RaycastAll(ray, maxDistance, layerMask, triggers, hits, false);
    return hits;
}

// Runs the full query into a temporary vector and copies what fits. The list is sorted by
// distance, so a short span loses the farthest hits: 5 hits into a span of 3 writes the nearest 3
// and returns 3.
int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             int32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask, triggers);
    size_t n = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), n, results.begin());
    return static_cast<int>(n);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         int32_t layerMask, QueryTriggerInteraction triggers) {
    // The front hit may be a collider that overlaps the start, as those are listed before the
    // swept ones.
    std::vector<RaycastHit> hits = SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               int32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* w = Current())
        w->SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers, hits);
    return hits;
}

int Physics::SphereCastNonAlloc(Vec3 origin, float radius, Vec3 direction, std::span<RaycastHit> results,
                                float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits = SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
    size_t n = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 position, float radius, int32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsWorld* w = Current();
    // Written as a negated comparison so that a NaN radius is turned away together with zero and
    // negative ones.
    if (!w || !(radius > 0.f)) return out;
    btSphereShape sphere(radius);
    w->Overlap(sphere, position, Quat(1, 0, 0, 0), layerMask, triggers, out);
    return out;
}

// The world sorts overlaps by instance id, not by distance, so a span that is too small keeps the
// lowest ids rather than the nearest colliders.
int Physics::OverlapSphereNonAlloc(Vec3 position, float radius, std::span<Collider*> results,
                                   int32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> found = OverlapSphere(position, radius, layerMask, triggers);
    size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int32_t layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsWorld* w = Current();
    if (!w) return out;
    // Negative half extents are made positive and flat ones get a minimum thickness: (2, 0, -1)
    // becomes (2, 0.0001, 1). The margin is then set to zero so that Bullet adds no rounding
    // around the box.
    btBoxShape box(physics_detail::ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
    box.setMargin(0.f);
    w->Overlap(box, center, orientation, layerMask, triggers, out);
    return out;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* w = Current()) w->IgnoreLayerCollision(layer1, layer2, ignore);
}

// Without a world no pair counts as ignored. With one, a layer outside 0 to 31 is reported as
// ignored.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* w = Current();
    return w ? w->GetIgnoreLayerCollision(layer1, layer2) : false;
}

// The fallback is a plain default; a value set while there was no world is not remembered.
Vec3 Physics::GetGravity() {
    PhysicsWorld* w = Current();
    return w ? w->GetGravity() : Vec3(0.f, -9.81f, 0.f);
}

void Physics::SetGravity(Vec3 gravity) {
    if (PhysicsWorld* w = Current()) w->SetGravity(gravity);
}

bool Physics::GetQueriesHitTriggers() {
    PhysicsWorld* w = Current();
    return w ? w->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool value) {
    if (PhysicsWorld* w = Current()) w->queriesHitTriggers = value;
}

bool Physics::GetQueriesHitBackfaces() {
    PhysicsWorld* w = Current();
    return w ? w->queriesHitBackfaces : false;
}

void Physics::SetQueriesHitBackfaces(bool value) {
    if (PhysicsWorld* w = Current()) w->queriesHitBackfaces = value;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = Current()) w->Sync();
}

}  // namespace engine
