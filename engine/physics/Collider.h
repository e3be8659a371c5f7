#pragma once
// Colliders. Each one is a collision object of the world's physics while it is enabled on an active object.
// Shape values are plain fields (designer-set through reflection, or by the setters); changes are picked up
// at the next physics step or query. Scale comes from the transform's lossy scale.
//
// A collider with a rigidbody on its own object is simulated by it (the first non-trigger collider there
// gives the body its shape); the other colliders of that rigidbody (triggers, colliders on children) follow
// it kinematically and report it as their attached rigidbody.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/MeshShape.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger) { isTrigger = trigger; }
    // The rigidbody this collider belongs to (own object or nearest parent), or null.
    Rigidbody* GetAttachedRigidbody() const;
    // World-space box around the collider (empty at its position while disabled or without a shape).
    Bounds GetBounds() const;
    // A ray against this collider alone.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Physics::kInfinity) const;
    // Nearest point of the collider to a world point (the point itself when inside). Convex shapes only;
    // mesh colliders answer with the closest point of their bounds.
    Vec3 ClosestPoint(Vec3 position) const;

    // ----- engine internals -----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Builds the shape at a scale; null when the collider has nothing to collide with.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale);
    // The collider's frame relative to its transform (centre offset), in unscaled local units.
    virtual Vec3 GetCenterOffset() const { return Vec3(0.f); }
    // True when a field changed since the shape was made; remembers the new values.
    virtual bool ShapeParametersChanged() { return false; }
    // Mesh colliders catch up with their mesh here; returns true when the shape object must be remade.
    virtual bool RefreshShapeData(bool& boundsChanged) {
        boundsChanged = false;
        return false;
    }
    virtual bool IsMeshCollider() const { return false; }
    Rigidbody* AttachedBodyRaw() const { return attachedBody_; }
    bool IsRegistered() const { return registered_; }

protected:
    friend class PhysicsWorld;
    friend class Rigidbody;

    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
    bool dirty_ = true;  // shape or binding must be rebuilt
    // Binding, maintained by PhysicsWorld.
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own collision object (not when simulated by a rigidbody)
    Rigidbody* attachedBody_ = nullptr;
    bool primary_ = false;  // gives the attached rigidbody its shape
    Vec3 shapeScale_{1.f};
    Mat4 syncedPose_{0.f};
    int syncedLayer_ = -1;
    bool syncedTrigger_ = false;
};

class BoxCollider : public Collider {
public:
    Vec3 center{0.f};
    Vec3 size{1.f};

    Vec3 GetCenter() const { return center; }
    void SetCenter(Vec3 c) { center = c; }
    Vec3 GetSize() const { return size; }
    void SetSize(Vec3 s) { size = s; }

    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) override;
    Vec3 GetCenterOffset() const override { return center; }
    bool ShapeParametersChanged() override;

private:
    Vec3 madeCenter_{0.f}, madeSize_{1.f};
};

class SphereCollider : public Collider {
public:
    Vec3 center{0.f};
    float radius = 0.5f;

    Vec3 GetCenter() const { return center; }
    void SetCenter(Vec3 c) { center = c; }
    float GetRadius() const { return radius; }
    void SetRadius(float r) { radius = r; }

    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) override;
    Vec3 GetCenterOffset() const override { return center; }
    bool ShapeParametersChanged() override;

private:
    Vec3 madeCenter_{0.f};
    float madeRadius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    Vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;  // end to end, caps included
    int direction = 1;   // axis: 0 = X, 1 = Y, 2 = Z

    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) override;
    Vec3 GetCenterOffset() const override { return center; }
    bool ShapeParametersChanged() override;

private:
    Vec3 madeCenter_{0.f};
    float madeRadius_ = 0.5f, madeHeight_ = 2.f;
    int madeDirection_ = 1;
};

// Triangle mesh (or its convex hull). The tree follows vertex edits by refitting; assigning the mesh again
// or RefreshMesh() catches up at once.
class MeshCollider : public Collider {
public:
    Ref<Mesh> sharedMesh;
    bool convex = false;

    Mesh* GetSharedMesh() const { return sharedMesh.Get(); }
    // Assigning (even the same mesh) refreshes the shape now.
    void SetSharedMesh(Mesh* mesh);
    void SetConvex(bool c) { convex = c; }
    void RefreshMesh();
    // Rebuilds the tree from scratch now.
    void RebuildTree();
    // When refits have worn the tree down, builds a fresh one on a worker thread (a stroke ended); it is
    // swapped in by a later sync, and queries stay exact on the refitted tree meanwhile.
    void RebuildWornTree();

    const MeshShape& GetMeshShape() const { return meshShape_; }
    int GetRefitCount() const { return refitCount_; }
    int GetRebuildCount() const { return rebuildCount_; }

    // Without a mesh of its own it takes the MeshFilter's, like a collider added to a drawn object.
    void Awake() override;
    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) override;
    bool ShapeParametersChanged() override;
    bool RefreshShapeData(bool& boundsChanged) override;
    bool IsMeshCollider() const override { return true; }

    // Fills the mesh-specific part of a hit (triangle given; point in world space).
    void FillMeshHit(RaycastHit& hit) const;

private:
    bool CatchUp(bool force, bool& boundsChanged);

    MeshShape meshShape_;
    const Mesh* builtFrom_ = nullptr;
    uint64_t seenVertexVersion_ = 0, seenIndexVersion_ = 0, seenLayoutVersion_ = 0;
    bool madeConvex_ = false;
    bool forceRefresh_ = false;
    int refitCount_ = 0, rebuildCount_ = 0;
};

}  // namespace engine
