#pragma once
// A simulated body. Lives on the object whose colliders give it its shape; transforms are synchronised both
// ways (the body follows edits of the transform, the transform follows the simulation after each step).

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum RigidbodyConstraints : int {
    kConstraintsNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Designer-set values (picked up at the next step).
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = kConstraintsNone;

    float GetMass() const { return mass; }
    void SetMass(float m) { mass = m; }
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool k) { isKinematic = k; }
    bool GetUseGravity() const { return useGravity; }
    void SetUseGravity(bool g) { useGravity = g; }

    Vec3 GetVelocity() const;
    void SetVelocity(Vec3 v);
    Vec3 GetAngularVelocity() const;  // radians per second
    void SetAngularVelocity(Vec3 w);
    Vec3 GetPosition() const;
    Quat GetRotation() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    // Push away from a point, falling off linearly to zero at radius (radius 0: no fall-off); the
    // upwards modifier moves the apparent centre down.
    void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);
    // Kinematic bodies travel there during the next step (touching what lies on the way); dynamic ones
    // are placed there.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // ----- engine internals -----
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    btRigidBody* GetBody() const { return body_.get(); }

private:
    friend class PhysicsWorld;
    void ApplySettings(float fixedDelta);

    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
    bool dirty_ = true;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> placeholder_;
    Collider* primary_ = nullptr;
    // Velocities kept while the body is being rebuilt or before it exists.
    Vec3 velocity_{0.f}, angularVelocity_{0.f};
    Vec3 stepStartVelocity_{0.f};
    Vec3 pendingForce_{0.f}, pendingTorque_{0.f};
    Mat4 syncedPose_{0.f};
    bool hasMoveTarget_ = false;
    Vec3 movePosition_{0.f};
    bool hasMoveRotation_ = false;
    Quat moveRotation_{1, 0, 0, 0};
    bool sleepRequested_ = false;
    float madeMass_ = -1.f;
    bool madeKinematic_ = false;
};

}  // namespace engine
