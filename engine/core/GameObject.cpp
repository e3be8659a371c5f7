/*
 * Implements game objects, components and the transform tree, plus the free functions that copy,
 * destroy and keep them. Timed calls, coroutines, activation and destruction are handed to the
 * World each object belongs to. Transforms store local values and compute world values on demand
 * behind a dirty flag, so code that writes a local position, rotation or scale must also call
 * MarkDirty. Copying builds the whole tree in the template scene, redirects references inside it
 * to the copies, and only then moves it to its destination.
 */
#include "engine/core/GameObject.h"

#include <cxxabi.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

namespace {

World* CurrentWorld(const char* what) {
    World* w = World::Current();
    if (!w) Log::Error("{}: there is no world", what);
    return w;
}

// Splits "a/b/c" into parts, skipping empty ones.
std::vector<std::string_view> SplitPath(std::string_view path) {
    // The parts are views into the path, so the caller's text must outlive them. Because empty
    // parts are dropped, "/a//b/" gives "a" and "b", and "/" gives nothing.
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

Transform* FindPath(const Transform* from, const std::vector<std::string_view>& parts, size_t first,
                    bool ignoreCase, bool activeOnly) {
    // Each step commits to the first matching child and never backtracks: if two children are
    // named "A" and only the second holds "B", "A/B" gives null. When first is already past the
    // last part, the starting transform itself is the result.
    const Transform* cur = from;
    for (size_t i = first; i < parts.size(); ++i) {
        const Transform* next = nullptr;
        for (int c = 0; c < cur->GetChildCount(); ++c) {
            Transform* ch = cur->GetChild(c);
            const std::string& n = ch->GetGameObject()->GetName();
            bool match = ignoreCase ? EqualsIgnoreCase(n, parts[i]) : n == parts[i];
            if (match && (!activeOnly || ch->GetGameObject()->IsActiveInHierarchy())) {
                next = ch;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// Scenes searched by the finds: every loaded normal scene, then the persistent one.
template <class F>
bool ForEachLiveRoot(World* w, F&& fn) {
    // A callback that returns true ends the walk over all scenes at once, and that true is passed
    // on to the caller.
    for (const auto& s : w->AllScenes()) {
        if (!s->IsLive()) continue;
        for (GameObject* root : s->GetRootGameObjects())
            if (fn(root)) return true;
    }
    return false;
}

template <class F>
bool DepthFirst(GameObject* go, F&& fn) {
    // Visits a parent before its children, in sibling order. Returning true stops the whole walk,
    // while false does not prune: the children are still visited, so callbacks must test each
    // object themselves.
    if (fn(go)) return true;
    for (Transform* ch : go->GetTransform()->Children())
        if (DepthFirst(ch->GetGameObject(), fn)) return true;
    return false;
}

// Scales the rotation's axes column by column, so a point is scaled first, then rotated, then
// moved. With scale (2,1,1), no rotation and position (5,0,0), the point (1,0,0) lands on (7,0,0).
Mat4 Trs(const Vec3& p, const Quat& q, const Vec3& s) {
    Mat3 r = glm::mat3_cast(q);
    Mat4 m(1.f);
    m[0] = Vec4(r[0] * s.x, 0.f);
    m[1] = Vec4(r[1] * s.y, 0.f);
    m[2] = Vec4(r[2] * s.z, 0.f);
    m[3] = Vec4(p, 1.f);
    return m;
}

// A parent scale of zero cannot be divided out, so SetParent gets 0 for that axis instead of an
// infinity or NaN that would spread through the matrices.
float SafeDiv(float a, float b) {
    return b != 0.f ? a / b : 0.f;
}

}  // namespace

// --- Component -----------------------------------------------------------------------------------------

Component::Component() = default;
Component::~Component() = default;

Transform* Component::GetTransform() const {
    return gameObject_ ? gameObject_->GetTransform() : nullptr;
}
const std::string& Component::GetTag() const {
    // Static because the method returns a reference, which must stay valid when there is no game
    // object to supply the tag.
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->GetTag() : untagged;
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    // A Transform cannot be disabled; the request is dropped silently, as is one that changes
    // nothing.
    if (enabled_ == enabled || dynamic_cast<Transform*>(this)) return;
    enabled_ = enabled;
    if (gameObject_ && gameObject_->world_) gameObject_->world_->RefreshComponent(this);
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
    if (!routine.IsValid()) return {};
    // An invalid routine is refused silently above, while a destroyed owner or an inactive game
    // object is logged. In each of these cases the caller gets an empty handle and the routine
    // never starts.
    if (IsDestroyed() || destroying_ || !gameObject_) {
        Log::Error("Coroutine couldn't be started because the component is destroyed");
        return {};
    }
    if (!gameObject_->IsActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the the game object '{}' is inactive!",
                   gameObject_->GetName());
        return {};
    }
    return gameObject_->world_->GetCoroutines().Start(std::move(routine), this);
}

CoroutineHandle Component::StartCoroutine(std::string_view methodName) {
    void* instance = nullptr;
    // The lookup also yields the instance the method belongs to, and the call must use that
    // pointer rather than this. The sequence is created without arguments and then passes the same
    // checks as any other routine.
    const MethodInfo* m = Reflection::FindMethod(this, methodName, &instance);
    if (!m || !m->returnsCoroutine) {
        Log::Error("StartCoroutine: {} has no sequence named {}", GetName(), methodName);
        return {};
    }
    return StartCoroutine(m->callCoroutine(instance, {}));
}

void Component::StopCoroutine(const CoroutineHandle& handle) {
    // The owner check keeps a component from stopping a routine that another component started.
    if (!handle || !gameObject_ || handle.State()->owner != this) return;
    gameObject_->world_->GetCoroutines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (gameObject_) gameObject_->world_->GetCoroutines().StopAll(this);
}

void Component::Invoke(std::string_view methodName, float delaySeconds) {
    // The zero rate and the false flag make this a single call; InvokeRepeating passes its rate
    // with true.
    if (gameObject_) gameObject_->world_->ScheduleInvoke(this, methodName, delaySeconds, 0.f, false);
}
void Component::InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatRate) {
    if (gameObject_) gameObject_->world_->ScheduleInvoke(this, methodName, delaySeconds, repeatRate, true);
}
void Component::CancelInvoke() {
    // The true flag stands for every pending call of this component, which is why the name is left
    // empty; the overload with a name passes false to match only that one. IsInvoking uses the
    // same pair of forms.
    if (gameObject_) gameObject_->world_->CancelInvokes(this, {}, true);
}
void Component::CancelInvoke(std::string_view methodName) {
    if (gameObject_) gameObject_->world_->CancelInvokes(this, methodName, false);
}
bool Component::IsInvoking() const {
    return gameObject_ && gameObject_->world_->HasInvoke(this, {}, true);
}
bool Component::IsInvoking(std::string_view methodName) const {
    return gameObject_ && gameObject_->world_->HasInvoke(this, methodName, false);
}

void Component::SendMessage(std::string_view method, const MethodArg& arg, SendMessageOptions options) const {
    if (gameObject_) gameObject_->SendMessage(method, arg, options);
}

// --- GameObject ----------------------------------------------------------------------------------------

GameObject::GameObject(std::string name, World* world) : world_(world) {
    SetName(std::move(name));
}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World* w = CurrentWorld("GameObject::Create");
    return w ? w->NewObject(std::move(name), nullptr, parent) : nullptr;
}

GameObject* GameObject::CreateInScene(std::string name, Scene* scene) {
    World* w = CurrentWorld("GameObject::CreateInScene");
    if (!w) return nullptr;
    if (scene && !scene->IsValid()) scene = nullptr;
    return w->NewObject(std::move(name), scene, nullptr);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    if (IsDestroyed() || destroying_) {
        Log::Error("AddComponent: the game object '{}' is destroyed", GetName());
        return nullptr;
    }
    Component* raw = c.get();
    // The back pointer, name and list entry are set before the world is told, so anything it runs
    // in response can already reach the game object through the component. An unnamed component
    // takes the game object's name.
    raw->gameObject_ = this;
    if (raw->GetName().empty()) raw->SetName(GetName());
    components_.push_back(std::move(c));
    world_->RefreshComponent(raw);
    return raw;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    // Attach does not make this check itself, so code that calls it directly, as InstantiateTree
    // does, must not pass a Transform for an object that has one.
    if (component && dynamic_cast<Transform*>(component.get())) {
        Log::Error("AddComponent: a game object has exactly one Transform");
        return nullptr;
    }
    return Attach(std::move(component));
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* t = Reflection::FindType(typeName);
    if (!t || t->kind != TypeInfo::Kind::Component) {
        Log::Error("AddComponent: '{}' is not a known component type", typeName);
        return nullptr;
    }
    if (!t->factory) {
        Log::Error("AddComponent: '{}' cannot be created (abstract)", typeName);
        return nullptr;
    }
    std::unique_ptr<Object> o = t->factory();
    auto* c = dynamic_cast<Component*>(o.get());
    if (!c) return nullptr;
    // Ownership moves from the Object pointer to a Component one only once the cast is known to
    // have worked.
    o.release();
    return AddComponent(std::unique_ptr<Component>(c));
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* want = Reflection::FindType(typeName);
    if (!want) return nullptr;
    for (const auto& c : components_) {
        // Components on their way out are passed over, so a replacement added in the meantime can
        // be found. Otherwise the first match in attach order wins, and IsA also accepts types
        // derived from the one asked for.
        if (c->destroying_) continue;
        const TypeInfo* t = Reflection::TypeOf(c.get());
        if (t && t->IsA(want)) return c.get();
    }
    return nullptr;
}

int GameObject::GetComponentIndex(const Component* c) const {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == c) return static_cast<int>(i);
    return -1;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    // Only this object's own flag changes here; whether its descendants count as active depends on
    // it too, so the world refreshes the whole hierarchy below.
    world_->RefreshHierarchy(this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* ch : transform_->Children())
        ch->GetGameObject()->SetLayerRecursively(layer);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    World* w = World::Current();
    if (!w || nameOrPath.empty()) return nullptr;
    // A leading slash ties the first part to a root object: "/A/B" needs a root named "A", while
    // "A/B" may begin at an "A" anywhere in the tree. In both forms every object along the named
    // path must be active.
    bool rooted = nameOrPath.front() == '/';
    auto parts = SplitPath(nameOrPath);
    if (parts.empty()) return nullptr;
    GameObject* found = nullptr;
    ForEachLiveRoot(w, [&](GameObject* root) {
        if (rooted) {
            if (root->GetName() != parts[0] || !root->IsActiveInHierarchy()) return false;
            Transform* t = FindPath(root->GetTransform(), parts, 1, false, true);
            found = t ? t->GetGameObject() : nullptr;
            return found != nullptr;
        }
        return DepthFirst(root, [&](GameObject* go) {
            // Returning false moves the search on, so when the first "A" has no matching "B" below
            // it, later objects named "A" are still tried.
            if (!go->IsActiveInHierarchy() || go->GetName() != parts[0]) return false;
            Transform* t = FindPath(go->GetTransform(), parts, 1, false, true);
            found = t ? t->GetGameObject() : nullptr;
            return found != nullptr;
        });
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World* w = World::Current();
    if (!w) return nullptr;
    GameObject* found = nullptr;
    ForEachLiveRoot(w, [&](GameObject* root) {
        return DepthFirst(root, [&](GameObject* go) {
            // The first active match in scene order, parents before children, ends the search.
            if (go->IsActiveInHierarchy() && go->CompareTag(tag)) found = go;
            return found != nullptr;
        });
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World* w = World::Current();
    if (!w) return out;
    ForEachLiveRoot(w, [&](GameObject* root) {
        DepthFirst(root, [&](GameObject* go) {
            if (go->IsActiveInHierarchy() && go->CompareTag(tag)) out.push_back(go);
            // Always false, here and in the outer callback, so the walk covers every root and
            // collects all matches.
            return false;
        });
        return false;
    });
    return out;
}

namespace {
bool Deliver(GameObject* go, std::string_view method, const MethodArg& arg) {
    bool any = false;
    // Takes references to the components before calling any of them, because a handler may add,
    // remove or destroy components. Those gone by their turn are skipped, and those added
    // meanwhile do not get this message.
    std::vector<Ref<Component>> comps;
    for (size_t i = 0; i < go->GetComponentCount(); ++i)
        comps.emplace_back(go->GetComponentAt(i));
    for (auto& c : comps)
        if (Component* p = c.Get(); p && Reflection::CallMethod(p, method, arg)) any = true;
    return any;
}
void NoReceiver(std::string_view method, bool any, SendMessageOptions options) {
    if (!any && options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage {} has no receiver!", method);
}
}  // namespace

void GameObject::SendMessage(std::string_view method, const MethodArg& arg, SendMessageOptions options) {
    if (IsDestroyed()) return;
    // Inactive objects are not filtered out here, unlike in BroadcastMessage.
    NoReceiver(method, Deliver(this, method, arg), options);
}

void GameObject::SendMessageUpwards(std::string_view method, const MethodArg& arg,
                                    SendMessageOptions options) {
    if (IsDestroyed()) return;
    bool any = false;
    // The chain, starting with this object, is fixed before the first delivery, so a handler that
    // reparents or destroys something cannot redirect the walk. The missing-receiver error is
    // judged once for the whole chain, not per object.
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = transform_; t; t = t->GetParent())
        chain.emplace_back(t->GetGameObject());
    for (auto& g : chain)
        if (g && Deliver(g.Get(), method, arg)) any = true;
    NoReceiver(method, any, options);
}

void GameObject::BroadcastMessage(std::string_view method, const MethodArg& arg, SendMessageOptions options) {
    if (IsDestroyed()) return;
    bool any = false;
    std::vector<Ref<GameObject>> tree;
    DepthFirst(this, [&](GameObject* g) {
        tree.emplace_back(g);
        return false;
    });
    // Activity is tested at delivery rather than at collection, so an object switched off by an
    // earlier handler no longer receives the message.
    for (auto& g : tree)
        if (g && g->IsActiveInHierarchy() && Deliver(g.Get(), method, arg)) any = true;
    NoReceiver(method, any, options);
}

// --- Transform -----------------------------------------------------------------------------------------

namespace {

using Quaternion::WrapDegrees;

float AngleGap(const Vec3& a, const Vec3& b) {
    // Adds up the shortest way round on each axis, so 350 and 10 degrees differ by 20 and not 340.
    float gap = 0.f;
    for (int i = 0; i < 3; ++i)
        gap += std::fabs(Mathf::DeltaAngle(a[i], b[i]));
    return gap;
}

// The triple nearest the hint among those that give q: the plain read-back, its mirror (180 - x, y + 180,
// z + 180) and, looking straight up or down where yaw and roll share an axis, the splits keeping the
// hint's roll.
Vec3 NearestEuler(const Quat& q, const Vec3& hint) {
    const Vec3 e = Quaternion::EulerAngles(q);
    // For a hint of (100,0,0) a read-back of (80,180,180) has the mirror (100,360,360), which
    // matches the hint exactly. The last two candidates preserve yaw minus roll and yaw plus roll:
    // read-back (90,30,0) with hint roll 20 becomes (90,50,20), whose difference is still 30.
    const Vec3 candidates[] = {e, Vec3(180.f - e.x, e.y + 180.f, e.z + 180.f),
                               Vec3(e.x, e.y - e.z + hint.z, hint.z), Vec3(e.x, e.y + e.z - hint.z, hint.z)};
    Vec3 best = e;
    float bestGap = AngleGap(e, hint);
    for (const Vec3& c : candidates) {
        const float gap = AngleGap(c, hint);
        // The pole candidates are wrong for most rotations, so each candidate must reproduce q
        // before it is taken. The absolute value is needed because q and its negation are the same
        // rotation. On equal gaps the earlier candidate stays.
        if (gap < bestGap && std::fabs(Quaternion::Dot(Quaternion::Euler(c), q)) > 1.f - 1e-6f) {
            best = c;
            bestGap = gap;
        }
    }
    return best;
}

}  // namespace

Vec3 Transform::ReadEuler(const Quat& q, const Vec3& hint, const Quat& hintRotation) {
    // While the rotation is exactly the one recorded with the hint, the angles that were set are
    // returned without a round trip through the quaternion. After any other change the hint only
    // picks the closest equivalent triple.
    const Vec3 e = q == hintRotation ? hint : NearestEuler(q, hint);
    return Vec3(WrapDegrees(e.x), WrapDegrees(e.y), WrapDegrees(e.z));
}

Transform::Transform() {
    SetFrameCallbacks(0);
}
Transform::~Transform() = default;

void Transform::MarkDirty() {
    // Set before the early return, so a change is noted even when the cached matrix was already
    // out of date. The early return relies on a dirty transform never having a clean descendant,
    // which UpdateWorld keeps true by cleaning ancestors first.
    hasChanged_ = true;
    if (dirty_) return;  // its whole subtree is dirty already
    dirty_ = true;
    for (Transform* c : children_)
        c->MarkDirty();
}

void Transform::UpdateWorld() const {
    // A clean transform has only clean ancestors, so the climb towards the root stops at the first
    // one that is up to date.
    if (!dirty_) return;
    if (parent_) {
        parent_->UpdateWorld();
        world_ = parent_->world_ * Trs(localPosition_, localRotation_, localScale_);
        // Rotation is accumulated separately from the matrix, because the matrix also contains
        // scale and, with uneven scales under rotation, shear, from which a pure rotation cannot
        // simply be read.
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        world_ = Trs(localPosition_, localRotation_, localScale_);
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    // Normalising on every write stops rounding errors from building up when rotations are
    // multiplied repeatedly.
    localRotation_ = Quaternion::Normalize(q);
    MarkDirty();
}
Vec3 Transform::GetLocalEulerAngles() const {
    return ReadEuler(localRotation_, localEuler_.degrees, localEuler_.rotation);
}
void Transform::SetLocalEulerAngles(const Vec3& d) {
    SetLocalRotation(Quaternion::Euler(d));
    // Records the stored, normalised rotation and not the raw conversion, since ReadEuler compares
    // for exact equality. This must follow SetLocalRotation.
    localEuler_ = {d, localRotation_};
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = p;
    localRotation_ = Quaternion::Normalize(q);
    MarkDirty();
}

Vec3 Transform::GetPosition() const {
    UpdateWorld();
    return Vec3(world_[3]);
}
void Transform::SetPosition(const Vec3& p) {
    // Only local values are stored, so a world position is first brought into the parent's space;
    // a root's local and world positions are the same.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
Quat Transform::GetRotation() const {
    UpdateWorld();
    return worldRotation_;
}
void Transform::SetRotation(const Quat& q) {
    // World rotation is the parent's times the local one, so the local one is the parent's inverse
    // times the wanted world rotation.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->GetRotation()) * q : q);
}
Vec3 Transform::GetEulerAngles() const {
    if (!parent_) return GetLocalEulerAngles();
    return ReadEuler(GetRotation(), worldEuler_.degrees, worldEuler_.rotation);
}
void Transform::SetEulerAngles(const Vec3& d) {
    if (!parent_) return SetLocalEulerAngles(d);
    SetRotation(Quaternion::Euler(d));
    // Reads the rotation back instead of keeping the converted one: the product through the parent
    // may differ in the last bits, and the exact comparison in ReadEuler would then miss. If the
    // parent turns later, the angles serve only as a hint.
    worldEuler_ = {d, GetRotation()};
}
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}
Vec3 Transform::GetLossyScale() const {
    // Multiplies scales axis by axis and ignores rotations, so 2 under a parent of 3 gives 6.
    // Under rotated parents with uneven scales the result is only an approximation.
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s *= t->localScale_;
    return s;
}

const Mat4& Transform::GetLocalToWorldMatrix() const {
    UpdateWorld();
    return world_;
}
Mat4 Transform::GetWorldToLocalMatrix() const {
    // The inverse is computed on every call and not cached, so code converting many points should
    // fetch it once.
    return glm::inverse(GetLocalToWorldMatrix());
}
Vec3 Transform::TransformPoint(const Vec3& p) const {
    // For an object at (5,0,0) with scale 2 and no rotation, (1,0,0) becomes (7,0,0) as a point,
    // (1,0,0) as a direction and (2,0,0) as a vector: points take everything, directions only
    // rotation, vectors rotation and scale.
    return Vec3(GetLocalToWorldMatrix() * Vec4(p, 1.f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(GetWorldToLocalMatrix() * Vec4(p, 1.f));
}
Vec3 Transform::TransformDirection(const Vec3& d) const {
    return GetRotation() * d;
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return Quaternion::Inverse(GetRotation()) * d;
}
Vec3 Transform::TransformVector(const Vec3& v) const {
    return Mat3(GetLocalToWorldMatrix()) * v;
}
Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    return Mat3(GetWorldToLocalMatrix()) * v;
}

Vec3 Transform::Forward() const {
    return GetRotation() * Vec3(0, 0, 1);
}
Vec3 Transform::Up() const {
    return GetRotation() * Vec3(0, 1, 0);
}
Vec3 Transform::Right() const {
    return GetRotation() * Vec3(1, 0, 0);
}
void Transform::SetForward(const Vec3& f) {
    SetRotation(Quaternion::LookRotation(f, Vec3(0, 1, 0)));
}
void Transform::SetUp(const Vec3& u) {
    // Builds the shortest turn from the world's up axis and replaces the current rotation, so the
    // previous heading is not kept. SetRight does the same from the X axis.
    SetRotation(Quaternion::FromToRotation(Vec3(0, 1, 0), u));
}
void Transform::SetRight(const Vec3& r) {
    SetRotation(Quaternion::FromToRotation(Vec3(1, 0, 0), r));
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - GetPosition();
    // The limit is on the squared length, so targets closer than 0.000001 units leave the rotation
    // alone; they give no usable direction.
    if (Vector3::SqrMagnitude(dir) < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}
void Transform::LookAt(const Transform* target, const Vec3& worldUp) {
    if (target) LookAt(target->GetPosition(), worldUp);
}
void Transform::Rotate(const Vec3& euler, Space relativeTo) {
    Quat q = Quaternion::Euler(euler);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's. Swapping the order would swap the two meanings.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * GetRotation());
    }
}
void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(degrees, axis) * GetRotation());
    }
}
void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the pivot and adds the pivot back: half a turn about Y around (1,0,0)
    // takes (2,0,0) to the origin. The object's own rotation is then turned by the same amount, so
    // it keeps facing the pivot the same way.
    SetPosition(point + q * (GetPosition() - point));
    SetRotation(q * GetRotation());
}
void Transform::Translate(const Vec3& delta, Space relativeTo) {
    // Uses the direction transform, so the distance moved does not depend on the object's scale.
    SetPosition(GetPosition() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Translate(const Vec3& delta, const Transform* relativeTo) {
    SetPosition(GetPosition() + (relativeTo ? relativeTo->TransformDirection(delta) : delta));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) {
        Log::Error("Transform child out of bounds");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

void Transform::DetachFromParentList() {
    if (!parent_) return;
    auto& ch = parent_->children_;
    // Searching from the end finds recently added children quickly, and the base of the next
    // reverse iterator is the forward iterator to the same element. The parent pointer is left as
    // it was, so the caller must reset it.
    auto it = std::find(ch.rbegin(), ch.rend(), this);
    if (it != ch.rend()) ch.erase(std::next(it).base());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* go = GetGameObject();
    if (!go || go->destroying_ || IsDestroyed()) return;
    if (parent && (!IsAlive(parent) || parent->GetGameObject()->destroying_)) {
        Log::Error("SetParent: the new parent of '{}' is destroyed", go->GetName());
        return;
    }
    // IsChildOf counts a transform as its own child, so this refuses both self-parenting and
    // loops. A loop would make every walk up the parent chain endless.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: '{}' cannot become a child of itself or of its own child", go->GetName());
        return;
    }
    if (parent == parent_) return;
    // The world pose has to be read before the parent pointer changes, since it is computed
    // through the old parent.
    Vec3 wp = GetPosition();
    Quat wr = GetRotation();
    Vec3 ws = GetLossyScale();
    World* w = go->GetWorld();
    Scene* oldScene = go->GetScene();
    if (parent_) {
        DetachFromParentList();
    } else if (oldScene) {
        // A transform without a parent is listed among its scene's roots, any other in its
        // parent's children. Both lists are updated along with the pointer so that an object never
        // appears in two places.
        auto& roots = oldScene->roots_;
        auto it = std::find(roots.begin(), roots.end(), go);
        if (it != roots.end()) roots.erase(it);
    }
    parent_ = parent;
    // A child belongs to its parent's scene; an object that is detached stays in the scene it was
    // in.
    Scene* newScene = parent ? parent->GetGameObject()->GetScene() : oldScene;
    if (parent) {
        parent->children_.push_back(this);
    } else if (newScene) {
        newScene->roots_.push_back(go);
    }
    if (newScene != oldScene) w->SetObjectScene(go, newScene);
    if (worldPositionStays) {
        // Solves for local values that reproduce the saved world pose: a world scale of 6 under a
        // parent scale of 2 becomes 3. Without this step the local values stay and the object
        // moves with its new parent.
        Vec3 ps = parent ? parent->GetLossyScale() : Vec3(1.f);
        localPosition_ = parent ? parent->InverseTransformPoint(wp) : wp;
        localRotation_ = parent ? Quaternion::Normalize(Quaternion::Inverse(parent->GetRotation()) * wr) : wr;
        localScale_ = Vec3(SafeDiv(ws.x, ps.x), SafeDiv(ws.y, ps.y), SafeDiv(ws.z, ps.z));
    }
    // The fields above were written directly, and even unchanged local values mean a new world
    // pose under another parent. The refresh afterwards is needed because the new parent may be
    // inactive or active where the old one was not.
    MarkDirty();
    w->RefreshHierarchy(go);
}

int Transform::GetSiblingIndex() const {
    const GameObject* go = GetGameObject();
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (go && go->GetScene()) {
        const auto& roots = go->GetScene()->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), go);
        return static_cast<int>(it - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = GetGameObject();
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The index is the position after removal: in A, B, C, moving A to 1 gives B, A, C, and an
        // index of 10 puts it last. Negative values put it first.
        int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (parent_) {
        move(parent_->children_, this);
    } else if (go && go->GetScene()) {
        move(go->GetScene()->roots_, go);
    }
}

Transform* Transform::Find(std::string_view path) const {
    auto parts = SplitPath(path);
    if (parts.empty()) return nullptr;
    // Inactive children are found too, unlike with GameObject::Find, and a leading slash has no
    // effect because empty parts are dropped.
    return FindPath(this, parts, 0, false, false);
}

Transform* Transform::FindIgnoreCase(std::string_view path) const {
    auto parts = SplitPath(path);
    if (parts.empty()) return nullptr;
    return FindPath(this, parts, 0, true, false);
}

Transform* Transform::GetRoot() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* parent) const {
    if (!parent) return false;
    // The walk begins at this transform, so a transform counts as its own child.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == parent) return true;
    return false;
}

// --- Free functions ------------------------------------------------------------------------------------

void Destroy(Object* object, float delaySeconds) {
    if (!IsAlive(object)) return;
    if (World* w = World::Current()) w->RequestDestroy(object, delaySeconds);
}

void DestroyImmediate(Object* object) {
    if (!IsAlive(object)) return;
    if (World* w = World::Current()) w->DestroyNow(object);
}

void DontDestroyOnLoad(Object* object) {
    if (!IsAlive(object)) return;
    World* w = World::Current();
    if (!w) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->GetGameObject();
    if (!go) return;  // data assets are not unloaded with scenes anyway
    // A child shares its parent's scene, so only a whole tree can be moved; for a nested object
    // that means its root and everything below it.
    Transform* root = go->GetTransform()->GetRoot();
    if (root != go->GetTransform())
        Log::Warning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects; "
            "keeping the root '{}'",
            root->GetGameObject()->GetName());
    w->MoveGameObjectToScene(root->GetGameObject(), w->GetPersistentScene());
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    World* w = CurrentWorld("Instantiate");
    return w ? w->InstantiateTree(original, parent, worldPositionStays, nullptr, nullptr, nullptr) : nullptr;
}

GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    World* w = CurrentWorld("Instantiate");
    return w ? w->InstantiateTree(original, parent, true, &position, &rotation, nullptr) : nullptr;
}

GameObject* InstantiateInScene(const GameObject* original, Scene* scene) {
    World* w = CurrentWorld("Instantiate");
    return w ? w->InstantiateTree(original, nullptr, false, nullptr, nullptr, scene) : nullptr;
}

GameObject* World::InstantiateTree(const GameObject* original, Transform* parent, bool worldPositionStays,
                                   const Vec3* position, const Quat* rotation, Scene* scene) {
    if (!IsAlive(original)) {
        Log::Error("Instantiate: the object to copy is null or destroyed");
        return nullptr;
    }
    // A destroyed parent is treated as none, so the copy is placed in a scene as a root instead of
    // failing.
    if (parent && !IsAlive(parent)) parent = nullptr;
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> pairs;

    // Copies are built in the template store, so no callback runs before every field is in place.
    auto clone = [&](auto& self, const GameObject* src, Transform* into) -> GameObject* {
        GameObject* go = NewObject(src->GetName(), templateScene_, into);
        go->tag_ = src->tag_;
        go->layer_ = src->layer_;
        go->activeSelf_ = src->activeSelf_;
        Transform* st = src->transform_;
        go->transform_->SetLocalPositionAndRotation(st->localPosition_, st->localRotation_);
        go->transform_->SetLocalScale(st->localScale_);
        // Copied after the rotation is set, so that the copy reads its angles with the same hint
        // as the original.
        go->transform_->localEuler_ = st->localEuler_;
        map[src] = go;
        map[st] = go->transform_;
        // Starts at 1 because slot 0 holds the Transform, which the new object already has and
        // whose values were copied above.
        for (size_t i = 1; i < src->components_.size(); ++i) {
            const Component* c = src->components_[i].get();
            if (c->destroying_) continue;
            const TypeInfo* t = Reflection::TypeOf(c);
            if (!t || !t->factory) {
                Log::Error("Instantiate: the component {} of '{}' cannot be copied (type not registered)",
                           t ? t->fullName : std::string(typeid(*c).name()), src->GetName());
                continue;
            }
            std::unique_ptr<Object> o = t->factory();
            auto* nc = dynamic_cast<Component*>(o.get());
            if (!nc) continue;
            o.release();
            // Set directly and before Attach, so the component is first shown to the world in its
            // final state. The name also comes first, or Attach would fill in the game object's.
            nc->enabled_ = c->enabled_;
            nc->SetName(c->GetName());
            go->Attach(std::unique_ptr<Component>(nc));
            map[c] = nc;
            pairs.emplace_back(c, nc);
        }
        for (Transform* ch : st->children_)
            self(self, ch->gameObject_, go->transform_);
        return go;
    };
    GameObject* root = clone(clone, original, nullptr);
    root->SetName(CloneName(original->GetName()));

    FieldContext ctx;
    // References to objects inside the copied tree become references to their copies, while others
    // stay as they are. A door script pointing at its own hinge gets the new hinge, but one
    // pointing at a player outside still points at that player.
    ctx.remap = [&map](Object* o) -> Object* {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    // Runs as a second pass because a field may refer to an object that is cloned later than its
    // holder; the map is complete only now.
    for (auto& [src, dst] : pairs)
        Reflection::CopyFields(dst, src, &ctx);

    if (position) root->transform_->SetLocalPosition(*position);
    if (rotation) root->transform_->SetLocalRotation(*rotation);
    // Leaving the template scene comes last, once fields and pose are final. A given position
    // forces the world pose to be kept, so it is read as a world position even under a parent.
    if (parent) {
        // At root in the template store, world and local pose are the same.
        root->transform_->SetParent(parent, position != nullptr || worldPositionStays);
    } else {
        Scene* target =
            (scene && scene->IsValid()) ? scene : (activeScene_ ? activeScene_ : persistentScene_);
        MoveGameObjectToScene(root, target);
    }
    return root;
}

namespace detail {

void CollectSceneComponents(std::vector<Component*>& out, bool includeInactive, bool includeTemplates) {
    World* w = World::Current();
    if (!w) return;
    for (const auto& s : w->AllScenes()) {
        bool templates = s->GetKind() == Scene::Kind::Templates;
        // Template scenes are governed by the flag alone, and other scenes must be loaded.
        if (templates ? !includeTemplates : !s->IsLoaded()) continue;
        for (GameObject* root : s->GetRootGameObjects()) {
            DepthFirst(root, [&](GameObject* go) {
                if (!includeInactive && !go->IsActiveInHierarchy()) return false;
                for (size_t i = 0; i < go->GetComponentCount(); ++i) {
                    Component* c = go->GetComponentAt(i);
                    if (!c->IsDestroyed()) out.push_back(c);
                }
                return false;
            });
        }
    }
}

void CollectLooseObjects(std::vector<Object*>& out) {
    if (World* w = World::Current()) w->CollectLooseObjects(out);
}

Component* InstantiateComponentCopy(const Component* original, Transform* parent, bool worldPositionStays,
                                    const Vec3* position, const Quat* rotation) {
    if (!IsAlive(original) || !original->GetGameObject()) {
        Log::Error("Instantiate: the object to copy is null or destroyed");
        return nullptr;
    }
    World* w = CurrentWorld("Instantiate");
    if (!w) return nullptr;
    const GameObject* src = original->GetGameObject();
    int index = src->GetComponentIndex(original);
    GameObject* copy = w->InstantiateTree(src, parent, worldPositionStays, position, rotation, nullptr);
    if (!copy) return nullptr;
    // Same type at the same position among the copies (components that could not be copied shift it).
    const TypeInfo* t = Reflection::TypeOf(original);
    int seen = 0;
    // If the original is the second component of its type, seen ends at 2 and the loop below
    // counts down to the second of that type in the copy. It gives null when the copy has too few
    // of them.
    for (int i = 0; i <= index; ++i) {
        const Component* c = src->GetComponentAt(static_cast<size_t>(i));
        if (Reflection::TypeOf(c) == t) ++seen;
    }
    for (size_t i = 0; i < copy->GetComponentCount(); ++i) {
        Component* c = copy->GetComponentAt(i);
        if (Reflection::TypeOf(c) == t && --seen == 0) return c;
    }
    return nullptr;
}

void EnsureComponentType(const std::type_info& type, std::unique_ptr<Component> (*factory)()) {
    // The first registration stays in force, so repeated calls for the same type are cheap and
    // change nothing.
    if (Reflection::OfType(type)) return;
    auto info = std::make_unique<TypeInfo>();
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string raw = (status == 0 && demangled) ? demangled : type.name();
    // The demangler allocates with malloc, so the buffer needs free; a null pointer after a
    // failure is allowed, and the raw type name is used then.
    std::free(demangled);
    // "Game::Step" reads "Game.Step", like registered names.
    std::string name;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
            name.push_back('.');
            ++i;
        } else {
            name.push_back(raw[i]);
        }
    }
    SplitTypeName(name.c_str(), info->name, info->fullName);
    info->kind = TypeInfo::Kind::Component;
    info->type = &type;
    // Component is recorded as the direct base, whatever classes may lie between.
    info->baseType = &typeid(Component);
    // Without a factory the type can still be looked up, but AddComponent by name refuses it and
    // InstantiateTree leaves it out of copies with an error.
    if (factory) {
        info->factory = [factory]() -> std::unique_ptr<Object> { return factory(); };
    }
    Reflection::Add(std::move(info));
}

void LogError(std::string_view message) {
    Log::Error(message);
}

}  // namespace detail

}  // namespace engine
