#pragma once
// The physics of one World, on Bullet: stepped once per fixed step after the components' FixedUpdate,
// then trigger and collision callbacks are sent. Obtain with World::Current()->GetSystem<PhysicsWorld>().
//
// Events: a pair of colliders is reported when at least one of them has a rigidbody (kinematic ones too,
// kinematic pairs included). Enter once, Stay every step while touching, Exit when they part. A collider
// that is disabled or destroyed (or whose object is deactivated) drops its pairs without an Exit.
// Callbacks go to every component of both objects, and of the rigidbody's object when that is another one.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current world's physics (created on first use); null without a world.
    static PhysicsWorld* Current();

    void OnFixedStep(float fixedDelta) override;
    void OnWorldShutdown() override;

    // Pushes pending collider, rigidbody and transform changes into the simulation.
    void Sync();

    Vec3 GetGravity() const { return gravity_; }
    void SetGravity(Vec3 g);
    bool queriesHitTriggers = true;
    bool queriesHitBackfaces = false;

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const;

    // Queries (the Physics statics forward here).
    int RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers,
                   std::vector<RaycastHit>& out, bool closestOnly);
    int SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers, std::vector<RaycastHit>& out);
    int Overlap(const btCollisionShape& shape, Vec3 position, Quat rotation, int32_t layerMask,
                QueryTriggerInteraction triggers, std::vector<Collider*>& out);
    bool RaycastCollider(const Collider& collider, const Ray& ray, float maxDistance, RaycastHit& hit);

    // Steps taken so far (for tests and diagnostics).
    int64_t GetStepCount() const { return steps_; }
    size_t GetColliderCount() const { return colliders_.size(); }

    // ----- called by colliders and rigidbodies -----
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void MarkDirty(Collider* c);
    void MarkDirty(Rigidbody* rb);
    btDiscreteDynamicsWorld* GetDynamicsWorld() const { return dynamics_.get(); }
    // Builds a hit record from Bullet's answer.
    void FillHit(RaycastHit& hit, Collider* c, Vec3 point, Vec3 normal, float distance, int triangle) const;

private:
    struct PairState {
        Ref<Collider> a, b;
        bool trigger = false;
        std::vector<ContactPoint> contacts;  // as seen from a
        Vec3 impulse{0.f};                   // total impulse on a
        uint64_t seenStep = 0;
    };
    using PairKey = std::pair<int64_t, int64_t>;

    bool WantsTrigger(const Collider* c, QueryTriggerInteraction triggers) const;
    void RebuildCollider(Collider* c);
    void RebuildBody(Rigidbody* rb);
    void DetachObject(Collider* c);
    void DetachBody(Rigidbody* rb);
    void SyncPoses();
    void WriteBackBodies();
    void CollectContacts();
    void DispatchEvents();
    void DropPairsOf(const Collider* c);
    Rigidbody* FindAttachedBody(const Collider* c) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    bool anyDirty_ = true;
    Vec3 gravity_{0.f, -9.81f, 0.f};
    uint32_t collides_[32];
    int64_t steps_ = 0;
    float lastFixedDelta_ = 0.02f;
    std::map<PairKey, PairState> pairs_;
    bool shutDown_ = false;
};

}  // namespace engine
