/*
 * Connects collider components to the physics world and builds their Bullet shapes. An enabled
 * collider registers with the current PhysicsWorld, and queries sync that world first so that they
 * see pending changes. CreateShape makes a shape with the object's scale already applied, while
 * ShapeParametersChanged tells whether the designer's values have moved since the last check.
 * MeshCollider adds a triangle tree that follows its mesh through version numbers, refitting or
 * rebuilding it as the mesh changes. After a ray hit, FillMeshHit turns the triangle index into
 * barycentric and texture coordinates.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/core/Reflection.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

// ----- Collider -----

Collider::Collider() {
    SetFrameCallbacks(0);
}

// OnDisable and OnDestroy make the same guarded call, so a collider that is still registered
// leaves the world before its memory goes. The subclass part is already destroyed here, so
// Unregister cannot rely on overrides such as CreateShape.
Collider::~Collider() {
    if (registered_ && world_) world_->Unregister(this);
}

void Collider::Awake() {}

// Without a current world the collider stays unregistered: Raycast then reports no hit and
// ClosestPoint returns its input.
void Collider::OnEnable() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w) w->Register(this);
}

void Collider::OnDisable() {
    if (registered_ && world_) world_->Unregister(this);
}

void Collider::OnDestroy() {
    if (registered_ && world_) world_->Unregister(this);
}

// Once registered, the cached body is used, after a Sync so that it reflects the present
// hierarchy. Otherwise the parents are searched on each call.
Rigidbody* Collider::GetAttachedRigidbody() const {
    if (registered_ && world_) {
        world_->Sync();
        return attachedBody_;
    }
    return GetComponentInParent<Rigidbody>();
}

std::unique_ptr<btCollisionShape> Collider::CreateShape(Vec3) {
    return nullptr;
}

// With no shape the result is an empty box at the object's position, not at the centre offset.
Bounds Collider::GetBounds() const {
    Bounds b;
    Transform* t = GetTransform();
    if (!t) return b;
    if (world_) world_->Sync();
    if (!shape_) {
        b.center = t->GetPosition();
        return b;
    }
    Vec3 scale = t->GetLossyScale();
    // A btTransform here holds only rotation and position. Scale must not be added, since
    // CreateShape has already put it into the shape.
    btTransform frame(ToBt(t->GetRotation()), ToBt(t->TransformPoint(GetCenterOffset())));
    (void)scale;
    btVector3 mn, mx;
    shape_->getAabb(frame, mn, mx);
    b.SetMinMax(FromBt(mn), FromBt(mx));
    return b;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!world_ || !registered_) return false;
    return world_->RaycastCollider(*this, ray, maxDistance, hit);
}

// A non-convex shape, such as a triangle mesh, gives the nearest point of its bounding box, not of
// its surface. A position inside a convex shape comes back unchanged.
Vec3 Collider::ClosestPoint(Vec3 position) const {
    if (!world_ || !registered_) return position;
    world_->Sync();
    if (!shape_ || !shape_->isConvex()) return GetBounds().ClosestPoint(position);
    // Distance from a point (a zero-radius sphere) to the convex shape.
    btSphereShape point(0.f);
    btTransform frame(ToBt(GetTransform()->GetRotation()),
                      ToBt(GetTransform()->TransformPoint(GetCenterOffset())));
    btTransform at(btQuaternion::getIdentity(), ToBt(position));
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    // The cast relies on the isConvex() test above.
    btGjkPairDetector gjk(static_cast<const btConvexShape*>(shape_.get()), &point, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = frame;
    input.m_transformB = at;
    struct Result : btDiscreteCollisionDetectorInterface::Result {
        btVector3 pointOnB{0, 0, 0}, normalOnB{0, 0, 0};
        btScalar depth = 1e30f;
        bool has = false;
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3& n, const btVector3& p, btScalar d) override {
            normalOnB = n;
            pointOnB = p;
            depth = d;
            has = true;
        }
    } result;
    gjk.getClosestPoints(input, result, nullptr);
    // The normal points from the query point towards the shape. For a sphere of radius 1 at the
    // origin and a query at (3, 0, 0), the normal is (-1, 0, 0) and the depth 2, which gives (1,
    // 0, 0).
    if (!result.has || result.depth <= 0.f) return position;  // inside
    // The point on A is the point on B (our query point) moved along the normal by the distance.
    return FromBt(result.pointOnB + result.normalOnB * result.depth);
}

// ----- primitives -----

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vec3 scale) {
    // abs keeps mirrored objects valid: size 2 with scale -3 gives a half extent of 3. The floor
    // of 1e-4 keeps a flat box from having zero thickness.
    Vec3 half = glm::abs(size * scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(ToBt(glm::max(half, Vec3(1e-4f))));
    // Bullet keeps the margin inside the box; a thin box must keep a margin smaller than itself.
    float smallest = std::min({half.x, half.y, half.z});
    // The margin is half the smallest half extent, capped at 0.04: a half extent of 0.01 gives
    // 0.005, and 0.5 gives 0.04.
    shape->setMargin(std::min(0.04f, std::max(smallest * 0.5f, 1e-4f)));
    return shape;
}

// The check also stores the values it compared, so a change is reported once and the caller must
// act on that true. Comparing values also catches fields written directly, without a setter. The
// sphere and capsule versions work the same way.
bool BoxCollider::ShapeParametersChanged() {
    if (center == madeCenter_ && size == madeSize_) return false;
    madeCenter_ = center;
    madeSize_ = size;
    return true;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vec3 scale) {
    // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1, 2, 3)
    // becomes 1.5.
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::make_unique<btSphereShape>(std::max(std::fabs(radius) * s, 1e-4f));
}

bool SphereCollider::ShapeParametersChanged() {
    if (center == madeCenter_ && radius == madeRadius_) return false;
    madeCenter_ = center;
    madeRadius_ = radius;
    return true;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vec3 scale) {
    int axis = std::clamp(direction, 0, 2);
    float along = std::fabs(scale[axis]);
    float across = axis == 0   ? MaxAbs(scale.y, scale.z)
                   : axis == 1 ? MaxAbs(scale.x, scale.z)
                               : MaxAbs(scale.x, scale.y);
    float r = std::max(std::fabs(radius) * across, 1e-4f);
    // height spans the whole capsule, but Bullet wants only the part between the caps. Radius 0.5
    // and height 2 at scale 1 leave 1; a height below twice the radius leaves 0, which is a
    // sphere.
    float cylinder = std::max(std::fabs(height) * along - 2.f * r, 0.f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

bool CapsuleCollider::ShapeParametersChanged() {
    if (center == madeCenter_ && radius == madeRadius_ && height == madeHeight_ &&
        direction == madeDirection_)
        return false;
    bool changed = true;
    madeCenter_ = center;
    madeRadius_ = radius;
    madeHeight_ = height;
    madeDirection_ = direction;
    return changed;
}

// ----- MeshCollider -----

void MeshCollider::Awake() {
    // The MeshFilter's mesh is only a fallback, so one assigned by hand is kept.
    if (!sharedMesh.Get()) {
        if (auto* filter = GetComponent<MeshFilter>()) sharedMesh = Ref<Mesh>(filter->GetSharedMesh());
    }
}

void MeshCollider::SetSharedMesh(Mesh* mesh) {
    sharedMesh = Ref<Mesh>(mesh);
    RefreshMesh();
}

// The flag makes the next CatchUp compare positions even if the mesh's vertex version has not
// moved. On an unregistered collider it waits until shape data is next refreshed.
void MeshCollider::RefreshMesh() {
    forceRefresh_ = true;
    if (world_ && registered_) world_->Sync();
}

// Rebuilds at once, unlike RebuildWornTree. Shapes made by CreateShape wrap the old tree, so the
// collider is marked dirty to have them made again.
void MeshCollider::RebuildTree() {
    if (!meshShape_.IsValid()) return;
    meshShape_.Rebuild();
    ++rebuildCount_;
    dirty_ = true;
    if (world_) world_->MarkDirty(this);
}

// Only starts the work; CatchUp collects the finished tree later through Poll.
void MeshCollider::RebuildWornTree() {
    if (meshShape_.NeedsRebuild()) meshShape_.StartRebuild();
}

// builtFrom_ is left alone here, so a swapped mesh keeps reporting a change until CatchUp has
// built from it.
bool MeshCollider::ShapeParametersChanged() {
    if (convex == madeConvex_ && sharedMesh.Get() == builtFrom_) return false;
    madeConvex_ = convex;
    return true;
}

// Returns true when the Bullet shape must be created again. boundsChanged is set when the tree was
// refitted in place, where the shape can stay but its bounds have moved.
bool MeshCollider::CatchUp(bool force, bool& boundsChanged) {
    boundsChanged = false;
    Mesh* mesh = sharedMesh.Get();
    if (!mesh) {
        bool had = meshShape_.IsValid() || builtFrom_ != nullptr;
        meshShape_.Build({}, {});
        builtFrom_ = nullptr;
        return had;
    }
    bool sameMesh = mesh == builtFrom_;
    // An invalid shape counts as changed, so a build that failed is tried again on the next call.
    bool topologyChanged = !sameMesh || mesh->GetIndexVersion() != seenIndexVersion_ ||
                           mesh->GetLayoutVersion() != seenLayoutVersion_ || !meshShape_.IsValid();
    if (topologyChanged) {
        bool ok = meshShape_.Build(mesh->GetVertices(), mesh->GetIndices());
        builtFrom_ = mesh;
        seenVertexVersion_ = mesh->GetVertexVersion();
        seenIndexVersion_ = mesh->GetIndexVersion();
        seenLayoutVersion_ = mesh->GetLayoutVersion();
        ++rebuildCount_;
        (void)ok;
        return true;
    }
    // A fresh tree from the worker replaces the shape: its wrappers must be made again.
    const bool swapped = meshShape_.Poll();
    if (swapped) ++rebuildCount_;
    if (!force && mesh->GetVertexVersion() == seenVertexVersion_) return swapped;
    // The changes must be fetched before seenVertexVersion_ is overwritten, or the span to ask
    // about would be lost.
    MeshChange change = mesh->GetVertexChangesSince(seenVertexVersion_);
    seenVertexVersion_ = mesh->GetVertexVersion();
    MeshShape::Update result;
    // Edits that leave positions alone cost nothing, and partial edits pass just their ranges. A
    // full change, or a forced refresh with no recorded change, falls through to comparing the
    // whole vertex array.
    if (change.any && !change.full && (change.attributes & kAttrPosition) == 0) {
        result = MeshShape::Update::None;  // normals or colours only
    } else if (change.any && !change.full) {
        result = meshShape_.SetPositions(mesh->GetVertices(), change.ranges);
    } else {
        result = meshShape_.SetPositions(mesh->GetVertices());
    }
    if (result == MeshShape::Update::Rebuild) {
        ++rebuildCount_;
        return true;
    }
    if (result == MeshShape::Update::Refit) {
        ++refitCount_;
        boundsChanged = true;
    }
    return swapped;
}

// The flag is cleared as it is read, so one RefreshMesh request forces one pass.
bool MeshCollider::RefreshShapeData(bool& boundsChanged) {
    bool force = forceRefresh_;
    forceRefresh_ = false;
    return CatchUp(force, boundsChanged);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vec3 scale) {
    bool boundsChanged = false;
    // The tree may not exist yet, or may belong to an earlier mesh, when a shape is first asked
    // for. boundsChanged is ignored because a new shape is being made anyway.
    if (!meshShape_.IsValid() || sharedMesh.Get() != builtFrom_) CatchUp(true, boundsChanged);
    if (!meshShape_.IsValid()) return nullptr;
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false skips the bounds update for each point; recalcLocalAabb then does it once
        // for the whole hull.
        for (const Vec3& p : meshShape_.Positions())
            hull->addPoint(ToBt(p), false);
        hull->recalcLocalAabb();
        hull->setLocalScaling(ToBt(scale));
        return hull;
    }
    // The wrapper scales the tree without copying it and keeps a plain pointer to it, so
    // meshShape_ must outlive the wrapper and a replaced tree needs a new one.
    return std::make_unique<btScaledBvhTriangleMeshShape>(meshShape_.GetShape(), ToBt(scale));
}

void MeshCollider::FillMeshHit(RaycastHit& hit) const {
    const auto& idx = meshShape_.Indices();
    const auto& pos = meshShape_.Positions();
    // Index 4 needs entries 12 to 14, so at least 15 indices. An index out of range becomes -1 and
    // the other hit fields are left as they were.
    if (hit.triangleIndex < 0 || static_cast<size_t>(hit.triangleIndex) * 3 + 2 >= idx.size()) {
        hit.triangleIndex = -1;
        return;
    }
    size_t t = static_cast<size_t>(hit.triangleIndex) * 3;
    uint32_t i0 = static_cast<uint32_t>(idx[t]), i1 = static_cast<uint32_t>(idx[t + 1]),
             i2 = static_cast<uint32_t>(idx[t + 2]);
    // The stored positions are in mesh space, so the world hit point is brought there first.
    Vec3 local = GetTransform()->InverseTransformPoint(hit.point);
    Vec3 a = pos[i0], b = pos[i1], c = pos[i2];
    Vec3 v0 = b - a, v1 = c - a, v2 = local - a;
    float d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d11 = glm::dot(v1, v1);
    float d20 = glm::dot(v2, v0), d21 = glm::dot(v2, v1);
    // Solves v2 = v * v0 + w * v1 through dot products. With a = (0, 0, 0), b = (1, 0, 0), c = (0,
    // 1, 0) and the point (0.25, 0.5, 0), v is 0.25 and w is 0.5, so the weights of a, b and c are
    // (0.25, 0.25, 0.5).
    float denom = d00 * d11 - d01 * d01;
    // A triangle with no area would divide by zero, so all the weight goes to its first corner.
    if (std::fabs(denom) < 1e-30f) {
        hit.barycentricCoordinate = Vec3(1.f, 0.f, 0.f);
    } else {
        float v = (d11 * d20 - d01 * d21) / denom;
        float w = (d00 * d21 - d01 * d20) / denom;
        hit.barycentricCoordinate = Vec3(1.f - v - w, v, w);
    }
    const Mesh* mesh = sharedMesh.Get();
    if (!mesh) return;
    auto uvAt = [&](const std::vector<Vec2>& uv) {
        // A mesh without this UV set, or with too few entries for these corners, yields zero
        // instead of reading past the end.
        if (uv.size() <= std::max({i0, i1, i2})) return Vec2(0.f);
        const Vec3& bc = hit.barycentricCoordinate;
        return uv[i0] * bc.x + uv[i1] * bc.y + uv[i2] * bc.z;
    };
    hit.textureCoord = uvAt(mesh->GetUV0());
    hit.textureCoord2 = uvAt(mesh->GetUV1());
}

}  // namespace engine

ENGINE_TYPE(engine::Collider, "Collider", engine::Component) {
    t.Field("isTrigger", &engine::Collider::isTrigger);
}
ENGINE_TYPE(engine::BoxCollider, "BoxCollider", engine::Collider) {
    t.Field("center", &engine::BoxCollider::center);
    t.Field("size", &engine::BoxCollider::size);
}
ENGINE_TYPE(engine::SphereCollider, "SphereCollider", engine::Collider) {
    t.Field("center", &engine::SphereCollider::center);
    t.Field("radius", &engine::SphereCollider::radius);
}
// direction is a plain int here; CreateShape clamps it to 0..2, so 5 acts as the z axis.
ENGINE_TYPE(engine::CapsuleCollider, "CapsuleCollider", engine::Collider) {
    t.Field("center", &engine::CapsuleCollider::center);
    t.Field("radius", &engine::CapsuleCollider::radius);
    t.Field("height", &engine::CapsuleCollider::height);
    t.Field("direction", &engine::CapsuleCollider::direction);
}
// Writing sharedMesh through reflection bypasses SetSharedMesh; ShapeParametersChanged still
// notices, as it compares the mesh with builtFrom_.
ENGINE_TYPE(engine::MeshCollider, "MeshCollider", engine::Collider) {
    t.Field("sharedMesh", &engine::MeshCollider::sharedMesh);
    t.Field("convex", &engine::MeshCollider::convex);
    t.Method("RefreshMesh", &engine::MeshCollider::RefreshMesh);
}
