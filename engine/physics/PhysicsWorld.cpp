/*
 * Mirrors colliders and rigidbodies into a Bullet dynamics world, steps it, and answers ray, sweep
 * and overlap queries. Registration and edits only set dirty flags; Sync turns them into Bullet
 * objects, and it runs before each step and query. A collider ends up either as the shape inside
 * its body's compound (the primary) or as a collision object of its own. After a step, poses are
 * written back to the transforms, and contacts are compared with the previous step's pairs to send
 * enter, stay and exit events. Bullet holds raw pointers to the shapes, so objects are removed
 * from it before their shapes are replaced.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

// Points closer than this count as touching (Bullet keeps contacts a little beyond the surfaces).
constexpr float kContactOffset = 0.01f;
// Longest ray or sweep; "infinite" queries are cut here to keep Bullet's arithmetic sound.
constexpr float kMaxQueryDistance = 1e5f;

// The user pointer of a body is its primary collider, and null for a body without one. Query
// probes have none either, so callers must expect null.
Collider* ColliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

// Carries rotation and position only, because scale is built into the shape. The collider's centre
// offset goes through the whole transform, so scale does affect where the object sits.
btTransform ColliderFrame(const Collider* c) {
    Transform* t = c->GetTransform();
    return btTransform(ToBt(t->GetRotation()), ToBt(t->TransformPoint(c->GetCenterOffset())));
}

// The body sits at the object's pivot; the collider's offset from it is kept in the compound's
// child transform.
btTransform BodyFrame(const Rigidbody* rb) {
    Transform* t = rb->GetTransform();
    return btTransform(ToBt(t->GetRotation()), ToBt(t->GetPosition()));
}

// Shapes are sized with positive factors, so a mirrored object gets the same size as an unmirrored
// one.
Vec3 AbsScale(const Transform* t) {
    return glm::abs(t->GetLossyScale());
}

// The small tolerance keeps rounding in the world scale, for example after a rotation, from
// causing a shape rebuild.
bool ScaleDiffers(Vec3 a, Vec3 b) {
    Vec3 d = glm::abs(a - b);
    return d.x > 1e-6f || d.y > 1e-6f || d.z > 1e-6f;
}

// Decides which pairs the broadphase may create. Bullet asks when two boxes start to overlap, not
// on each step, so a change in an answer has no effect on existing pairs until their objects are
// added again.
struct LayerFilter : btOverlapFilterCallback {
    PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Collider* a = ColliderOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        Collider* b = ColliderOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // A body without a primary collider yields null here, which is how it comes to touch
        // nothing.
        if (!a || !b || a == b) return false;
        Rigidbody* ra = a->AttachedBodyRaw();
        Rigidbody* rb = b->AttachedBodyRaw();
        if (!ra && !rb) return false;  // two static colliders never meet
        // Colliders that belong to one body must not push against each other.
        if (ra && ra == rb) return false;
        return world->LayersCollide(a->GetGameObject()->GetLayer(), b->GetGameObject()->GetLayer());
    }
};

// Zero, negative and NaN lengths all become 0, which callers treat as nothing to trace; infinity
// becomes 1e5.
float RayLength(float maxDistance) {
    if (!(maxDistance > 0.f)) return 0.f;
    return std::min(maxDistance, kMaxQueryDistance);
}

}  // namespace

// ----- RaycastHit -----

GameObject* RaycastHit::GetGameObject() const {
    return collider ? collider->GetGameObject() : nullptr;
}

// ----- PhysicsWorld -----

PhysicsWorld::PhysicsWorld() {
    // The dynamics world keeps raw pointers to the objects made before it, and the pair cache one
    // to the filter, so all of them must outlive its use.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    auto filter = std::make_unique<LayerFilter>();
    filter->world = this;
    filter_ = std::move(filter);
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_->setGravity(ToBt(gravity_));
    // One row per layer with one bit for each other layer; all bits set means every layer collides
    // with every other.
    for (uint32_t& row : collides_)
        row = 0xffffffffu;
}

PhysicsWorld::~PhysicsWorld() {
    // Does nothing if the world was already shut down.
    OnWorldShutdown();
}

PhysicsWorld* PhysicsWorld::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<PhysicsWorld>() : nullptr;
}

// Takes everything out of Bullet while the dynamics world still exists. Clearing registered_ makes
// a later Unregister of these components return at once, and shutDown_ turns later Register, Sync
// and step calls into no-ops.
void PhysicsWorld::OnWorldShutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (Collider* c : colliders_) {
        DetachObject(c);
        c->world_ = nullptr;
        c->registered_ = false;
    }
    for (Rigidbody* rb : bodies_) {
        DetachBody(rb);
        rb->world_ = nullptr;
        rb->registered_ = false;
    }
    colliders_.clear();
    bodies_.clear();
    pairs_.clear();
}

void PhysicsWorld::SetGravity(Vec3 g) {
    gravity_ = g;
    // This does not reach the bodies, which are created with world gravity disabled.
    dynamics_->setGravity(ToBt(g));
}

// Layers outside 0 to 31 are ignored, as shifting by them would be undefined. Both rows are
// written to keep the matrix symmetric, since LayersCollide reads only one: ignoring 3 and 5
// clears bit 5 of row 3 and bit 3 of row 5.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= 32 || b >= 32) return;
    if (ignore) {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    } else {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    }
    // Existing pairs were accepted under the old matrix: let the broadphase ask again.
    for (Collider* c : colliders_)
        c->dirty_ = true;
    for (Rigidbody* rb : bodies_)
        rb->dirty_ = true;
    anyDirty_ = true;
}

// An invalid layer counts as not colliding, so this returns true for it.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return !LayersCollide(a, b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= 32 || b >= 32) return false;
    return (collides_[a] & (1u << b)) != 0;
}

// ----- registration -----

void PhysicsWorld::Register(Collider* c) {
    // Creates nothing in Bullet yet; the next Sync does. The order of colliders_ matters, because
    // the first suitable collider on a body's object becomes its primary.
    if (shutDown_ || c->registered_) return;
    c->world_ = this;
    c->registered_ = true;
    c->dirty_ = true;
    colliders_.push_back(c);
    anyDirty_ = true;
}

// Pairs are dropped first, so no exit event follows for this collider.
void PhysicsWorld::Unregister(Collider* c) {
    if (!c->registered_) return;
    DropPairsOf(c);
    // The body's compound points at this collider's shape, so the body has to go before the shape
    // is freed. Marked dirty, it is made again in the next Sync with another primary or the
    // placeholder.
    if (c->primary_ && c->attachedBody_) {
        DetachBody(c->attachedBody_);
        c->attachedBody_->dirty_ = true;
        c->attachedBody_->primary_ = nullptr;
    }
    DetachObject(c);
    c->shape_.reset();
    c->primary_ = false;
    c->attachedBody_ = nullptr;
    c->registered_ = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    anyDirty_ = true;
}

// Detached colliders are marked dirty so that Sync looks for their nearest body again; one with a
// closer rigidbody below this one stays with that.
void PhysicsWorld::Register(Rigidbody* rb) {
    if (shutDown_ || rb->registered_) return;
    rb->world_ = this;
    rb->registered_ = true;
    rb->dirty_ = true;
    bodies_.push_back(rb);
    // Colliders below it now belong to it.
    for (Collider* c : colliders_) {
        if (c->GetTransform()->IsChildOf(rb->GetTransform())) {
            DetachObject(c);
            c->dirty_ = true;
        }
    }
    anyDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    if (!rb->registered_) return;
    // Velocities live in the Bullet body, so they are saved before it is destroyed. If the
    // component registers again, its new body starts with them.
    if (rb->body_) {
        rb->velocity_ = FromBt(rb->body_->getLinearVelocity());
        rb->angularVelocity_ = FromBt(rb->body_->getAngularVelocity());
    }
    DetachBody(rb);
    for (Collider* c : colliders_) {
        // Colliders of the removed body become static in the next Sync, or join a rigidbody higher
        // up if there is one.
        if (c->attachedBody_ == rb) {
            DropPairsOf(c);
            DetachObject(c);
            c->attachedBody_ = nullptr;
            c->primary_ = false;
            c->dirty_ = true;
        }
    }
    rb->primary_ = nullptr;
    rb->registered_ = false;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
    anyDirty_ = true;
}

// Only flags the collider, so several edits before the next Sync cost one rebuild.
void PhysicsWorld::MarkDirty(Collider* c) {
    c->dirty_ = true;
    anyDirty_ = true;
}

void PhysicsWorld::MarkDirty(Rigidbody* rb) {
    rb->dirty_ = true;
    anyDirty_ = true;
}

// Walks the hierarchy in the outer loop so that closeness decides, not registration order. Null
// means the collider is static.
Rigidbody* PhysicsWorld::FindAttachedBody(const Collider* c) const {
    // Nearest registered rigidbody on the object or above it.
    for (Transform* t = c->GetTransform(); t; t = t->GetParent()) {
        for (Rigidbody* rb : bodies_) {
            if (rb->GetTransform() == t) return rb;
        }
    }
    return nullptr;
}

// Bullet must let go of the object before it is freed. The shape stays with the collider, so the
// object can be made again from it.
void PhysicsWorld::DetachObject(Collider* c) {
    if (c->object_) {
        dynamics_->removeCollisionObject(c->object_.get());
        c->object_.reset();
    }
}

// The body is destroyed before the compound it points to. Velocities are not saved here; callers
// that need them must read them first.
void PhysicsWorld::DetachBody(Rigidbody* rb) {
    if (rb->body_) {
        dynamics_->removeRigidBody(rb->body_.get());
        rb->body_.reset();
    }
    rb->compound_.reset();
}

// ----- synchronisation -----

void PhysicsWorld::Sync() {
    // First looks for edits that set no flag, then rebuilds what is dirty, and finally pushes
    // moved transforms. With nothing changed it costs one pass over the colliders and bodies for
    // each of the checks.
    if (shutDown_) return;
    // Field edits (reflection or setters) and mesh edits.
    for (Collider* c : colliders_) {
        if (c->ShapeParametersChanged() || c->isTrigger != c->syncedTrigger_) c->dirty_ = true;
        bool boundsChanged = false;
        // A true result means the shape must be made again. If only the bounds moved, the shape
        // stays and just its box in the broadphase is refreshed; otherwise queries would miss the
        // parts that lie outside the old box.
        if (c->RefreshShapeData(boundsChanged)) {
            c->dirty_ = true;
        } else if (boundsChanged && !c->dirty_) {
            if (c->object_) {
                dynamics_->updateSingleAabb(c->object_.get());
            } else if (c->primary_ && c->attachedBody_ && c->attachedBody_->compound_) {
                Rigidbody* rb = c->attachedBody_;
                // A compound caches its child's bounds. Setting the same child transform again,
                // with recalculation on, refreshes them before the body's box is computed; child 0
                // is the only child.
                rb->compound_->updateChildTransform(0, rb->compound_->getChildTransform(0), true);
                if (rb->body_) dynamics_->updateSingleAabb(rb->body_.get());
            }
        }
        if (c->dirty_) anyDirty_ = true;
    }
    for (Rigidbody* rb : bodies_) {
        // Kinematic state fixes the mass and flags at creation, so a change needs a new body.
        if (rb->isKinematic != rb->madeKinematic_) rb->dirty_ = true;
        if (rb->dirty_) anyDirty_ = true;
    }
    // The order of the four steps matters: shapes must exist before a body chooses its primary,
    // and the choice must be settled before own objects are made, because a primary gets none.
    // Bodies come last, as their compounds take the finished shapes.
    if (anyDirty_) {
        anyDirty_ = false;
        // 1. Shapes of changed colliders; their bodies must take them again.
        for (Collider* c : colliders_) {
            if (!c->dirty_) continue;
            // The old shape is freed below, so whatever points at it, compound or collision
            // object, is removed first.
            if (c->primary_ && c->attachedBody_) DetachBody(c->attachedBody_);
            DetachObject(c);
            Vec3 scale = AbsScale(c->GetTransform());
            c->ShapeParametersChanged();
            c->shape_ = c->CreateShape(scale);
            c->shapeScale_ = scale;
            c->syncedTrigger_ = c->isTrigger;
            Rigidbody* rb = FindAttachedBody(c);
            // Touching pairs from the collider's time with another body are forgotten without an
            // exit event.
            if (rb != c->attachedBody_) DropPairsOf(c);
            c->attachedBody_ = rb;
            // Only a collider on the body's own object can be its primary, so changes further down
            // the hierarchy leave the body alone.
            if (rb && rb->GetGameObject() == c->GetGameObject()) rb->dirty_ = true;
        }
        // 2. Each changed body picks the collider that gives it its shape.
        for (Rigidbody* rb : bodies_) {
            if (!rb->dirty_) continue;
            // The first match in registration order wins. Triggers are passed over, because a
            // body's shape must take part in contact response.
            Collider* primary = nullptr;
            for (Collider* c : colliders_) {
                if (c->attachedBody_ == rb && c->GetGameObject() == rb->GetGameObject() && !c->isTrigger &&
                    c->shape_) {
                    primary = c;
                    break;
                }
            }
            for (Collider* c : colliders_) {
                if (c->attachedBody_ != rb) continue;
                bool isPrimary = c == primary;
                // A collider that gains or loses the role must gain or lose its own object too. If
                // A is primary and becomes a trigger while B is on the same object, B moves into
                // the body and A gets a separate object in step 3.
                if (c->primary_ != isPrimary) {
                    DetachObject(c);
                    c->primary_ = isPrimary;
                    c->dirty_ = true;
                }
            }
            rb->primary_ = primary;
        }
        // 3. Own collision objects: static colliders and those that follow a body.
        for (Collider* c : colliders_) {
            if (!c->dirty_) continue;
            c->dirty_ = false;
            DetachObject(c);
            // A primary is represented by its body, and a collider without a shape has nothing to
            // add.
            if (c->primary_ || !c->shape_) continue;
            c->object_ = std::make_unique<btCollisionObject>();
            c->object_->setCollisionShape(c->shape_.get());
            c->object_->setUserPointer(c);
            // Colliders of a body that are not its primary follow it as kinematic objects:
            // SyncPoses moves them, and contacts on them do not push their body. Triggers still
            // produce contacts, which the events need, but no response.
            int flags = c->attachedBody_ ? btCollisionObject::CF_KINEMATIC_OBJECT
                                         : btCollisionObject::CF_STATIC_OBJECT;
            if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            c->object_->setCollisionFlags(flags);
            // Bullet skips the narrow phase for pairs in which both objects are inactive, so this
            // one is kept active.
            c->object_->setActivationState(DISABLE_DEACTIVATION);
            c->object_->setWorldTransform(ColliderFrame(c));
            c->object_->setInterpolationWorldTransform(c->object_->getWorldTransform());
            c->syncedPose_ = c->GetTransform()->GetLocalToWorldMatrix();
            // Both masks let everything through; the layer rules are applied by LayerFilter.
            dynamics_->addCollisionObject(c->object_.get(), btBroadphaseProxy::AllFilter,
                                          btBroadphaseProxy::AllFilter);
        }
        // 4. Bodies.
        for (Rigidbody* rb : bodies_) {
            if (!rb->dirty_) continue;
            rb->dirty_ = false;
            // A new btRigidBody starts at rest, so a body still in place hands its velocities
            // over.
            if (rb->body_) {
                rb->velocity_ = FromBt(rb->body_->getLinearVelocity());
                rb->angularVelocity_ = FromBt(rb->body_->getAngularVelocity());
            }
            DetachBody(rb);
            // The compound lets the shape sit off the pivot, as a Bullet body has its origin at
            // its centre of mass.
            rb->compound_ = std::make_unique<btCompoundShape>(true, 1);
            Collider* primary = rb->primary_;
            if (primary) {
                Vec3 scale = AbsScale(primary->GetTransform());
                // Compound children take no scale from the transform, so the offset is scaled
                // here: a centre of (0, 1, 0) at scale 2 becomes (0, 2, 0).
                btTransform offset(btQuaternion::getIdentity(), ToBt(primary->GetCenterOffset() * scale));
                rb->compound_->addChildShape(offset, primary->shape_.get());
            } else {
                // No collider: the body still moves, touching nothing.
                if (!rb->placeholder_) rb->placeholder_ = std::make_unique<btSphereShape>(0.01f);
                rb->compound_->addChildShape(btTransform::getIdentity(), rb->placeholder_.get());
            }
            bool kinematic = rb->isKinematic;
            // Mass 0 means immovable to Bullet, which suits kinematic bodies. A dynamic body with
            // mass 0 gets 1e-7 instead, so that it stays dynamic.
            float mass = kinematic ? 0.f : std::max(rb->mass, 1e-7f);
            btVector3 inertia(0, 0, 0);
            if (!kinematic) {
                if (primary)
                    rb->compound_->calculateLocalInertia(mass, inertia);
                else
                    inertia = btVector3(mass, mass, mass) * 1e-4f;
            }
            // No motion state is given; poses are pushed in by SyncPoses and read back by
            // WriteBackBodies.
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rb->compound_.get(), inertia);
            info.m_startWorldTransform = BodyFrame(rb);
            rb->body_ = std::make_unique<btRigidBody>(info);
            // Contacts and queries find the collider through this pointer, the same way as for
            // separate objects.
            rb->body_->setUserPointer(primary);
            if (kinematic) {
                rb->body_->setCollisionFlags(rb->body_->getCollisionFlags() |
                                             btCollisionObject::CF_KINEMATIC_OBJECT);
            }
            // Gravity is set per body (useGravity), never by the world.
            rb->body_->setFlags(rb->body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            if (kinematic) {
                rb->body_->setActivationState(DISABLE_DEACTIVATION);
            } else {
                rb->body_->setLinearVelocity(ToBt(rb->velocity_));
                rb->body_->setAngularVelocity(ToBt(rb->angularVelocity_));
                // A new body starts awake, so a requested sleep has to be set on it directly.
                if (rb->sleepRequested_) rb->body_->setActivationState(ISLAND_SLEEPING);
            }
            // Later passes compare the component's fields with these values to notice edits made
            // without MarkDirty.
            rb->madeKinematic_ = kinematic;
            rb->madeMass_ = rb->mass;
            rb->syncedPose_ = rb->GetTransform()->GetLocalToWorldMatrix();
            dynamics_->addRigidBody(rb->body_.get(), btBroadphaseProxy::AllFilter,
                                    btBroadphaseProxy::AllFilter);
            rb->ApplySettings(lastFixedDelta_);
        }
    }
    SyncPoses();
}

// Pushes transforms that moved since they were last recorded. Plain moves are applied in place,
// while changes of scale, mass or layer need new Bullet objects: they set dirty flags and lead to
// another Sync at the end.
void PhysicsWorld::SyncPoses() {
    bool rescaled = false;
    for (Rigidbody* rb : bodies_) {
        if (!rb->body_) continue;
        Transform* t = rb->GetTransform();
        // A pending move goes through the transform, so the code below treats it like any other.
        // If only one half was requested, the other keeps its current value, and clearing the
        // flags makes the move happen once.
        if (rb->hasMoveTarget_ || rb->hasMoveRotation_) {
            Vec3 p = rb->hasMoveTarget_ ? rb->movePosition_ : t->GetPosition();
            Quat q = rb->hasMoveRotation_ ? rb->moveRotation_ : t->GetRotation();
            rb->hasMoveTarget_ = rb->hasMoveRotation_ = false;
            t->SetPositionAndRotation(p, q);
        }
        const Mat4& m = t->GetLocalToWorldMatrix();
        // WriteBackBodies records the pose it sets, so motion from the simulation is not mistaken
        // for an edit and pushed back.
        if (m == rb->syncedPose_) continue;
        rb->syncedPose_ = m;
        if (rb->primary_ && ScaleDiffers(AbsScale(t), rb->primary_->shapeScale_)) {
            rb->primary_->dirty_ = true;
            rescaled = true;
        }
        btTransform frame = BodyFrame(rb);
        // Both transforms are set so that the move is a jump and not motion to interpolate. A
        // sleeping body is woken, or it could hang in the air at its new place, and its box is
        // refreshed for queries made before the next step.
        rb->body_->setWorldTransform(frame);
        rb->body_->setInterpolationWorldTransform(frame);
        if (!rb->isKinematic) rb->body_->activate(true);
        dynamics_->updateSingleAabb(rb->body_.get());
        if (rb->madeMass_ != rb->mass && !rb->isKinematic) rb->dirty_ = rescaled = true;
    }
    for (Collider* c : colliders_) {
        int layer = c->GetGameObject()->GetLayer();
        // Checked before object_ because primaries have no object but their layer matters as well.
        // A negative syncedLayer_ means that no layer was recorded yet, so there are no old pairs
        // to redo.
        if (layer != c->syncedLayer_) {
            // The broadphase only asks about new pairs: re-add the object so it is asked again.
            if (c->syncedLayer_ >= 0) {
                c->dirty_ = true;
                if (c->primary_ && c->attachedBody_) c->attachedBody_->dirty_ = true;
                rescaled = true;
            }
            c->syncedLayer_ = layer;
        }
        if (!c->object_) continue;
        const Mat4& m = c->GetTransform()->GetLocalToWorldMatrix();
        if (m == c->syncedPose_) continue;
        c->syncedPose_ = m;
        // The rebuild also places the object, so moving it here would be wasted.
        if (ScaleDiffers(AbsScale(c->GetTransform()), c->shapeScale_)) {
            c->dirty_ = true;
            rescaled = true;
            continue;
        }
        btTransform frame = ColliderFrame(c);
        c->object_->setWorldTransform(frame);
        c->object_->setInterpolationWorldTransform(frame);
        dynamics_->updateSingleAabb(c->object_.get());
    }
    // The first loop skips bodies that have not moved, so mass edits are looked for again over all
    // of them.
    for (Rigidbody* rb : bodies_) {
        if (rb->madeMass_ != rb->mass && rb->body_ && !rb->isKinematic) {
            rb->dirty_ = true;
            rescaled = true;
        }
    }
    // The rebuild records the new scale and mass, and the layer was recorded above, so the nested
    // call does not see the same differences again.
    if (rescaled) {
        anyDirty_ = true;
        Sync();
    }
}

// ----- stepping -----

void PhysicsWorld::OnFixedStep(float fixedDelta) {
    // Runs one step: edits go in, Bullet advances, poses come out, and events are sent last, so
    // handlers see the transforms as they are after the step.
    if (shutDown_ || !(fixedDelta > 0.f)) return;
    lastFixedDelta_ = fixedDelta;
    Sync();
    for (Rigidbody* rb : bodies_) {
        rb->ApplySettings(fixedDelta);
        // Collisions report the velocities the bodies met with, not the ones the contact left them.
        rb->stepStartVelocity_ = rb->body_ ? FromBt(rb->body_->getLinearVelocity()) : Vec3(0.f);
    }
    // With zero substeps Bullet advances by exactly the given time, without its own accumulator or
    // interpolation.
    dynamics_->stepSimulation(fixedDelta, 0, fixedDelta);
    ++steps_;
    WriteBackBodies();
    CollectContacts();
}

void PhysicsWorld::WriteBackBodies() {
    for (Rigidbody* rb : bodies_) {
        // Kinematic bodies are driven by their transforms, so nothing is read back for them.
        if (!rb->body_ || rb->isKinematic) continue;
        const btTransform& tr = rb->body_->getWorldTransform();
        Transform* t = rb->GetTransform();
        t->SetPositionAndRotation(FromBt(tr.getOrigin()), glm::normalize(FromBt(tr.getRotation())));
        rb->syncedPose_ = t->GetLocalToWorldMatrix();
    }
}

// Sends no exit events. erase returns the next element, which keeps the loop valid while it
// removes entries.
void PhysicsWorld::DropPairsOf(const Collider* c) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.a.GetUnchecked() == c || it->second.b.GetUnchecked() == c) {
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
}

// Works in three phases: gather the pairs touching now, compare them with those of the previous
// step, then call the handlers. No handler runs before pairs_ has been replaced, so one that
// disables a collider drops its pairs from the new map.
void PhysicsWorld::CollectContacts() {
    std::map<PairKey, PairState> now;
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        Collider* a = ColliderOf(m->getBody0());
        Collider* b = ColliderOf(m->getBody1());
        if (!a || !b || a == b || !a->registered_ || !b->registered_) continue;
        // Bullet may give the two bodies in either order. Sorting by instance id gives a pair the
        // same key in each step.
        bool swap = a->GetInstanceID() > b->GetInstanceID();
        std::vector<ContactPoint> points;
        Vec3 impulse(0.f);  // as seen from the lower id
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& mp = m->getContactPoint(p);
            // Points at a distance of 0.015 are dropped, while 0.008 and the penetrating -0.02 are
            // kept.
            if (mp.getDistance() > kContactOffset) continue;
            ContactPoint cp;
            // Bullet's normal points from body 1 to body 0; ours points from the other collider to this one.
            Vec3 n = FromBt(mp.m_normalWorldOnB);
            cp.point = FromBt(mp.getPositionWorldOnB());
            cp.normal = swap ? -n : n;
            cp.separation = mp.getDistance();
            cp.thisCollider = swap ? b : a;
            cp.otherCollider = swap ? a : b;
            points.push_back(cp);
            // Sums the impulses along the contact normals; friction is not included.
            impulse += cp.normal * mp.getAppliedImpulse();
        }
        // A manifold can exist while the surfaces are still apart, so without a near point the
        // pair does not count as touching.
        if (points.empty()) continue;
        Collider* lo = swap ? b : a;
        Collider* hi = swap ? a : b;
        PairKey key{lo->GetInstanceID(), hi->GetInstanceID()};
        // Several manifolds can belong to one pair; their points and impulses are added together
        // under one key.
        PairState& state = now[key];
        state.a = Ref<Collider>(lo);
        state.b = Ref<Collider>(hi);
        state.trigger = lo->isTrigger || hi->isTrigger;
        state.contacts.insert(state.contacts.end(), points.begin(), points.end());
        state.impulse += impulse;
    }

    // Holds a copy of the state, because pairs_ is replaced before sending and handlers can change
    // it further.
    struct Pending {
        PairState state;
        int phase;  // 0 enter, 1 stay, 2 exit
    };
    std::vector<Pending> events;
    for (auto& [key, state] : now) {
        events.push_back({state, pairs_.count(key) ? 1 : 0});
    }
    for (auto& [key, state] : pairs_) {
        // An exit carries the contacts and impulse of the last step in which the pair touched.
        // Exits are queued after the enters and stays.
        if (now.count(key)) continue;
        // Only colliders still live and enabled get an exit; a disabled one already dropped its pairs.
        Collider* a = state.a.Get();
        Collider* b = state.b.Get();
        if (a && b && a->registered_ && b->registered_) events.push_back({state, 2});
    }
    pairs_ = std::move(now);

    for (const Pending& e : events) {
        for (int side = 0; side < 2; ++side) {
            // Side 0 is the lower id, so it is told first. A collider destroyed by an earlier
            // handler comes back null, and the event then ends for both sides.
            Collider* self = (side == 0 ? e.state.a : e.state.b).Get();
            Collider* other = (side == 0 ? e.state.b : e.state.a).Get();
            if (!self || !other) break;
            // The components of this collider's object, and of its rigidbody's object when that differs.
            std::vector<Ref<Component>> targets;
            // References are gathered before any call, since a handler may add or remove
            // components while the list is in use.
            auto collect = [&](GameObject* go) {
                for (size_t i = 0; i < go->GetComponentCount(); ++i)
                    targets.emplace_back(go->GetComponentAt(i));
            };
            collect(self->GetGameObject());
            Rigidbody* selfBody = self->attachedBody_;
            if (selfBody && selfBody->GetGameObject() != self->GetGameObject())
                collect(selfBody->GetGameObject());
            Collision collision;
            // Trigger handlers receive only the other collider, so the collision data is not
            // filled for them.
            if (!e.state.trigger) {
                collision.collider = other;
                collision.rigidbody = other->attachedBody_;
                collision.transform = other->GetTransform();
                collision.gameObject = other->GetGameObject();
                // A collider without a body counts as standing still. With self moving at 3 along
                // x into a static wall, the relative velocity is -3 along x.
                Vec3 vs = selfBody ? selfBody->stepStartVelocity_ : Vec3(0.f);
                Vec3 vo = other->attachedBody_ ? other->attachedBody_->stepStartVelocity_ : Vec3(0.f);
                collision.relativeVelocity = vo - vs;
                collision.impulse = side == 0 ? e.state.impulse : -e.state.impulse;
                for (ContactPoint cp : e.state.contacts) {
                    // Contacts and impulse are stored from the lower id's view, so the other side
                    // gets them swapped and negated.
                    if (side == 1) {
                        std::swap(cp.thisCollider, cp.otherCollider);
                        cp.normal = -cp.normal;
                    }
                    collision.contacts.push_back(cp);
                }
            }
            for (const Ref<Component>& ref : targets) {
                Component* comp = ref.Get();
                if (!comp) continue;
                // An earlier handler may have destroyed, disabled or deactivated either side.
                if (!IsAlive(other) || !IsAlive(self) || !other->registered_ || !self->registered_) break;
                // Skips this component only; others, such as those on the rigidbody's object, may
                // still be active.
                if (!comp->GetGameObject()->IsActiveInHierarchy()) continue;
                if (e.state.trigger) {
                    if (e.phase == 0)
                        comp->OnTriggerEnter(other);
                    else if (e.phase == 1)
                        comp->OnTriggerStay(other);
                    else
                        comp->OnTriggerExit(other);
                } else {
                    if (e.phase == 0)
                        comp->OnCollisionEnter(collision);
                    else if (e.phase == 1)
                        comp->OnCollisionStay(collision);
                    else
                        comp->OnCollisionExit(collision);
                }
            }
        }
    }
}

// ----- queries -----

bool PhysicsWorld::WantsTrigger(const Collider* c, QueryTriggerInteraction triggers) const {
    // Solid colliders pass in any case. For triggers an explicit choice by the caller wins, and
    // only UseGlobal falls through to the world's setting.
    if (!c->isTrigger) return true;
    if (triggers == QueryTriggerInteraction::Collide) return true;
    if (triggers == QueryTriggerInteraction::Ignore) return false;
    return queriesHitTriggers;
}

// Overwrites the whole hit, so nothing from an earlier use remains. A zero normal is passed on
// unchanged, as dividing by its length would give NaN.
void PhysicsWorld::FillHit(RaycastHit& hit, Collider* c, Vec3 point, Vec3 normal, float distance,
                           int triangle) const {
    hit = RaycastHit{};
    hit.collider = c;
    hit.transform = c->GetTransform();
    hit.rigidbody = c->attachedBody_;
    hit.point = point;
    float len = glm::length(normal);
    hit.normal = len > 0.f ? normal / len : normal;
    hit.distance = distance;
    hit.triangleIndex = -1;
    // The index is trusted only for non-convex mesh colliders. For other shapes inside a compound
    // Bullet can report the child's number in the same field, which would look like triangle 0.
    if (c->IsMeshCollider() && !static_cast<MeshCollider*>(c)->convex && triangle >= 0) {
        hit.triangleIndex = triangle;
        static_cast<MeshCollider*>(c)->FillMeshHit(hit);
    }
}

namespace {

// Collects ray hits from Bullet with one entry per collider, the nearest. A mesh may report many
// triangles, and they arrive in no useful order, so the caller sorts by fraction afterwards.
struct RayHits : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* world;
    int32_t mask;
    QueryTriggerInteraction triggers;
    bool closestOnly;
    bool (PhysicsWorld::*wants)(const Collider*, QueryTriggerInteraction) const;
    struct Found {
        Collider* collider;
        float fraction;
        Vec3 normal;
        int triangle;
    };
    std::vector<Found> found;

    // Replaces Bullet's group and mask test with the query's layer mask and trigger rule; objects
    // without a collider are left out.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Collider* c = ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return c && LayerMask(mask).Contains(c->GetGameObject()->GetLayer()) && (world->*wants)(c, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_collisionObject);
        if (!c) return m_closestHitFraction;
        // Bullet may give the normal in the object's space, in which case it is rotated into the
        // world.
        Vec3 n = normalInWorldSpace
                     ? FromBt(r.m_hitNormalLocal)
                     : FromBt(r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        int tri = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        auto it = std::find_if(found.begin(), found.end(), [c](const Found& f) { return f.collider == c; });
        if (it == found.end()) {
            found.push_back({c, r.m_hitFraction, n, tri});
        } else if (r.m_hitFraction < it->fraction) {
            *it = {c, r.m_hitFraction, n, tri};
        }
        m_collisionObject = r.m_collisionObject;
        // Bullet ignores anything beyond the returned fraction. Lowering it speeds up closest-hit
        // queries; leaving it at 1 lets the ray pass through and report the colliders behind.
        if (closestOnly) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

}  // namespace

int PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask,
                             QueryTriggerInteraction triggers, std::vector<RaycastHit>& out,
                             bool closestOnly) {
    out.clear();
    Sync();
    float len = RayLength(maxDistance);
    // The direction need not be a unit vector, but one shorter than about 1e-6 cannot be
    // normalised reliably and gives no hits.
    if (len <= 0.f || glm::dot(ray.direction, ray.direction) < 1e-12f) return 0;
    Vec3 dir = glm::normalize(ray.direction);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * len);
    RayHits cb;
    cb.world = this;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.closestOnly = closestOnly;
    cb.wants = &PhysicsWorld::WantsTrigger;
    if (!queriesHitBackfaces) cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    dynamics_->rayTest(from, to, cb);
    // Hits found before a closer one are still in the list: after fractions 0.5 and then 0.2 on
    // two colliders, only 0.2 is kept.
    if (closestOnly && cb.found.size() > 1) {
        auto best = std::min_element(cb.found.begin(), cb.found.end(),
                                     [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
        auto keep = *best;
        cb.found = {keep};
    }
    // Equal distances are ordered by instance id, so the result does not depend on the order in
    // which Bullet visits objects.
    std::sort(cb.found.begin(), cb.found.end(), [](const auto& x, const auto& y) {
        return x.fraction < y.fraction ||
               (x.fraction == y.fraction && x.collider->GetInstanceID() < y.collider->GetInstanceID());
    });
    for (const auto& f : cb.found) {
        RaycastHit hit;
        // Fractions run along the cut length: 0.25 on a ray of 40 is a distance of 10.
        float d = f.fraction * len;
        FillHit(hit, f.collider, ray.origin + dir * d, f.normal, d, f.triangle);
        out.push_back(hit);
    }
    return static_cast<int>(out.size());
}

// Tests a single collider, whatever its layer and trigger state, because rayTestSingle does not
// ask needsCollision. On false, hit is left as it was.
bool PhysicsWorld::RaycastCollider(const Collider& collider, const Ray& ray, float maxDistance,
                                   RaycastHit& hit) {
    Sync();
    if (!collider.registered_) return false;
    btCollisionObject* obj = collider.object_.get();
    // A primary has no object of its own, so its body is tested. This is read after Sync, which
    // may have replaced either one.
    if (!obj && collider.primary_ && collider.attachedBody_) obj = collider.attachedBody_->body_.get();
    if (!obj) return false;
    float len = RayLength(maxDistance);
    if (len <= 0.f || glm::dot(ray.direction, ray.direction) < 1e-12f) return false;
    Vec3 dir = glm::normalize(ray.direction);
    btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(ray.origin + dir * len));
    RayHits cb;
    cb.world = this;
    cb.mask = LayerMask::kEverything;
    cb.triggers = QueryTriggerInteraction::Collide;
    cb.closestOnly = true;
    cb.wants = &PhysicsWorld::WantsTrigger;
    if (!queriesHitBackfaces) cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    btCollisionWorld::rayTestSingle(from, to, obj, obj->getCollisionShape(), obj->getWorldTransform(), cb);
    if (cb.found.empty()) return false;
    auto best = *std::min_element(cb.found.begin(), cb.found.end(),
                                  [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
    float d = best.fraction * len;
    FillHit(hit, best.collider, ray.origin + dir * d, best.normal, d, best.triangle);
    return true;
}

namespace {

// The sweep counterpart of RayHits. It returns the closest fraction without lowering it, so the
// sweep goes on and reports each collider along the way.
struct SweepHits : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld* world;
    int32_t mask;
    QueryTriggerInteraction triggers;
    bool (PhysicsWorld::*wants)(const Collider*, QueryTriggerInteraction) const;
    struct Found {
        Collider* collider;
        float fraction;
        Vec3 normal, point;
        int triangle;
    };
    std::vector<Found> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Collider* c = ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return c && LayerMask(mask).Contains(c->GetGameObject()->GetLayer()) && (world->*wants)(c, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_hitCollisionObject);
        if (!c) return m_closestHitFraction;
        Vec3 n = normalInWorldSpace
                     ? FromBt(r.m_hitNormalLocal)
                     : FromBt(r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        int tri = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Found f{c, r.m_hitFraction, n, FromBt(r.m_hitPointLocal), tri};
        auto it = std::find_if(found.begin(), found.end(), [c](const Found& x) { return x.collider == c; });
        if (it == found.end())
            found.push_back(f);
        else if (f.fraction < it->fraction)
            *it = f;
        return m_closestHitFraction;
    }
};

// Collects the colliders that touch a probe object. Bullet reports single contact points, so the
// same collider can arrive many times and is added once.
struct OverlapHits : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld* world;
    const btCollisionObject* probe;
    int32_t mask;
    QueryTriggerInteraction triggers;
    bool (PhysicsWorld::*wants)(const Collider*, QueryTriggerInteraction) const;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Collider* c = ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return c && LayerMask(mask).Contains(c->GetGameObject()->GetLayer()) && (world->*wants)(c, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are near but still apart; only a distance of zero or
        // less counts as overlap.
        if (cp.getDistance() > 0.f) return 0.f;
        // The probe may be either side of the contact, so the other object has to be picked out.
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = ColliderOf(other);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0.f;
    }
};

}  // namespace

int PhysicsWorld::Overlap(const btCollisionShape& shape, Vec3 position, Quat rotation, int32_t layerMask,
                          QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    out.clear();
    Sync();
    // The probe lives on the stack and is not added to the world, so it disturbs no pairs or
    // events. The shape is only borrowed for the call.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(btTransform(ToBt(rotation), ToBt(position)));
    OverlapHits cb;
    cb.world = this;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.wants = &PhysicsWorld::WantsTrigger;
    dynamics_->contactTest(&probe, cb);
    out = cb.found;
    // Sorting by instance id makes the order repeatable, as overlaps have no distance to sort by.
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return static_cast<int>(out.size());
}

// Combines two queries: an overlap test at the start and a sweep along the path. Overlapping
// colliders go first in the list at distance 0, followed by the swept ones by distance.
int PhysicsWorld::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                int32_t layerMask, QueryTriggerInteraction triggers,
                                std::vector<RaycastHit>& out) {
    out.clear();
    Sync();
    if (!(radius > 0.f) || glm::dot(direction, direction) < 1e-12f) return 0;
    float len = RayLength(maxDistance);
    Vec3 dir = glm::normalize(direction);
    btSphereShape sphere(radius);
    // Colliders already overlapping the start: distance 0, point zero, normal against the sweep.
    std::vector<Collider*> overlapping;
    Overlap(sphere, origin, Quat(1, 0, 0, 0), layerMask, triggers, overlapping);
    std::vector<SweepHits::Found> swept;
    // A length of zero leaves out the sweep, but overlaps at the start are still reported.
    if (len > 0.f) {
        SweepHits cb;
        cb.world = this;
        cb.mask = layerMask;
        cb.triggers = triggers;
        cb.wants = &PhysicsWorld::WantsTrigger;
        btTransform from(btQuaternion::getIdentity(), ToBt(origin));
        btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * len));
        dynamics_->convexSweepTest(&sphere, from, to, cb, 0.f);
        swept = std::move(cb.found);
    }
    for (Collider* c : overlapping) {
        RaycastHit hit;
        FillHit(hit, c, Vec3(0.f), -dir, 0.f, -1);
        out.push_back(hit);
    }
    std::sort(swept.begin(), swept.end(), [](const auto& x, const auto& y) {
        return x.fraction < y.fraction ||
               (x.fraction == y.fraction && x.collider->GetInstanceID() < y.collider->GetInstanceID());
    });
    for (const auto& f : swept) {
        // The sweep can find a collider that already overlaps the start; skipping it keeps one hit
        // per collider.
        if (std::find(overlapping.begin(), overlapping.end(), f.collider) != overlapping.end()) continue;
        RaycastHit hit;
        // The distance is how far the sphere's centre travels, not how far away the point is: with
        // radius 0.5 and a wall 10 ahead it is about 9.5.
        FillHit(hit, f.collider, f.point, f.normal, f.fraction * len, f.triangle);
        out.push_back(hit);
    }
    return static_cast<int>(out.size());
}

}  // namespace engine
