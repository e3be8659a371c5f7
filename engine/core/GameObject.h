#pragma once
// Game objects, their components and their transforms: the scene graph the game is written against.
//   GameObject* go = GameObject::Create("Bubble", parent);
//   go->GetTransform()->SetPosition({0, 1, 0});
//   auto* s = go->AddComponent<Spinner>();           // Awake and OnEnable run here when go is active
//   engine::Destroy(go);                              // takes effect at the end of the frame
// Component.h and Transform.h include this header; all three live together.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/MethodArg.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {

class GameObject;
class Component;
class Transform;
class Scene;
class World;
class Collider;
struct Collision;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };
enum class Space { World, Self };

// ---------------------------------------------------------------------------------------------------------
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* GetGameObject() const { return gameObject_; }
    Transform* GetTransform() const;
    const std::string& GetTag() const;
    bool CompareTag(std::string_view tag) const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy (and OnEnable has run).
    bool IsActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Timed sequences. Starting on an inactive object fails with an error and returns an empty handle.
    CoroutineHandle StartCoroutine(Coroutine routine);
    // Starts a registered method that returns a Coroutine, by name.
    CoroutineHandle StartCoroutine(std::string_view methodName);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines();

    // Delayed calls by method name, in scaled time. They keep running while the component is disabled and
    // end when its object is deactivated or destroyed.
    void Invoke(std::string_view methodName, float delaySeconds);
    void InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view methodName) const;

    void SendMessage(std::string_view method, const MethodArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    // Engine callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // Pointer pressed on this object's collider, held (every frame), released; raised by the pointer system.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    // A particle of a system with collision events hit this object (or this system hit `other`).
    virtual void OnParticleCollision(GameObject* /*other*/) {}
    // The immediate-mode drawing pass (World::RunGuiPass, called by the app inside its GUI frame).
    virtual void OnGUI() {}

    bool HasStarted() const { return started_; }
    bool HasAwoken() const { return awakened_; }

protected:
    enum FrameCallback : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameCallbacks = 7 };
    // Engine components that need no per-frame calls (renderers, colliders) turn them off to stay cheap.
    void SetFrameCallbacks(uint8_t mask) { frameMask_ = mask; }

private:
    friend class GameObject;
    friend class Transform;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool destroying_ = false;
    bool startQueued_ = false;
    uint8_t frameMask_ = kAllFrameCallbacks;
    int32_t dispatchIndex_ = -1;
};

// ---------------------------------------------------------------------------------------------------------
class GameObject final : public Object {
public:
    // No parent: the object lands at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    static GameObject* CreateInScene(std::string name, Scene* scene);
    ~GameObject() override;

    Transform* GetTransform() const { return transform_; }

    // Adds a component; null with an error when the object is destroyed or T is Transform.
    template <class T>
    T* AddComponent();
    // By registered type name (short or full); null with an error for unknown or non-component names.
    Component* AddComponent(std::string_view typeName);
    // Takes ownership of a ready-made component (used by the type factories).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    size_t GetComponentCount() const { return components_.size(); }
    Component* GetComponentAt(size_t i) const {
        return i < components_.size() ? components_[i].get() : nullptr;
    }
    int GetComponentIndex(const Component* c) const;

    void SetActive(bool active);
    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }

    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = tag.empty() ? "Untagged" : std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int GetLayer() const { return layer_; }
    void SetLayer(int layer);  // 0..31; others are refused with an error
    void SetLayerRecursively(int layer);

    Scene* GetScene() const { return scene_; }
    World* GetWorld() const { return world_; }

    // Active objects only. "a/b/c" walks a path from any object named a; a leading "/" starts at a root.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Calls the named method on every component of this object that has it.
    void SendMessage(std::string_view method, const MethodArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(std::string_view method, const MethodArg& arg = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(std::string_view method, const MethodArg& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    explicit GameObject(std::string name, World* world);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    Component* Attach(std::unique_ptr<Component> c);

    World* world_ = nullptr;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    int32_t worldIndex_ = -1;
};

// ---------------------------------------------------------------------------------------------------------
class Transform final : public Component {
public:
    Transform();
    ~Transform() override;

    Transform* GetParent() const { return parent_; }
    // worldPositionStays keeps the world pose (local values change); otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // "a/b" among the children (direct children for each path part); null when missing.
    Transform* Find(std::string_view path) const;
    Transform* FindIgnoreCase(std::string_view path) const;
    Transform* GetRoot() const;
    bool IsChildOf(const Transform* parent) const;  // true for itself too

    Vec3 GetLocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    Quat GetLocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    // Each 0..360; the angles last set read back as set (mod 360) while the rotation is unchanged.
    Vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);
    Vec3 GetLocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);
    void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 GetPosition() const;
    void SetPosition(const Vec3& p);
    Quat GetRotation() const;
    void SetRotation(const Quat& q);
    Vec3 GetEulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 GetLossyScale() const;

    const Mat4& GetLocalToWorldMatrix() const;
    Mat4 GetWorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;  // rotation only
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;  // rotation and scale
    Vec3 InverseTransformVector(const Vec3& v) const;

    Vec3 Forward() const;
    Vec3 Up() const;
    Vec3 Right() const;
    void SetForward(const Vec3& forward);
    void SetUp(const Vec3& up);
    void SetRight(const Vec3& right);

    void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
    void LookAt(const Transform* target, const Vec3& worldUp = Vec3(0, 1, 0));
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void Translate(const Vec3& delta, Space relativeTo = Space::Self);
    void Translate(const Vec3& delta, const Transform* relativeTo);

    // Set whenever the pose changes; whoever reads it clears it.
    bool HasChanged() const { return hasChanged_; }
    void SetHasChanged(bool v) { hasChanged_ = v; }

private:
    template <class>
    friend struct Reflect;
    friend class World;
    friend class GameObject;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParentList();
    static Vec3 ReadEuler(const Quat& q, const Vec3& hint, const Quat& hintRotation);

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    bool hasChanged_ = true;
    // The Euler angles last set and the rotation they gave. Many triples make one rotation; reading back
    // the one the caller set (or the nearest to it once the rotation moved) keeps animations on their path.
    struct EulerHint {
        Vec3 degrees{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
    };
    EulerHint localEuler_, worldEuler_;
};

// ---------------------------------------------------------------------------------------------------------
// Free functions.

// At the end of the frame (or after `delaySeconds` of scaled time). Destroying an object destroys its
// children; destroying a component removes it. Null and destroyed objects are ignored.
void Destroy(Object* object, float delaySeconds = 0.f);
// At once: OnDisable and OnDestroy run inside this call.
void DestroyImmediate(Object* object);
// Moves the object's root into the persistent scene that no level load unloads.
void DontDestroyOnLoad(Object* object);

// Deep copy of the tree with its components and their reflected field values; references inside the tree
// point to the copies. No parent: lands in the active scene. The copy is named "<name>(Clone)".
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
GameObject* InstantiateInScene(const GameObject* original, Scene* scene);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent = nullptr,
                                                        bool worldPositionStays = false);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, const Vec3& position,
                                                        const Quat& rotation, Transform* parent = nullptr);

template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
// Everything of the type, template objects and data assets included.
template <class T>
std::vector<T*> FindObjectsOfTypeAll();

namespace detail {
// Components of the loaded scenes (and, when asked, templates), in hierarchy order.
void CollectSceneComponents(std::vector<Component*>& out, bool includeInactive, bool includeTemplates);
void CollectLooseObjects(std::vector<Object*>& out);
void EnsureComponentType(const std::type_info& type, std::unique_ptr<Component> (*factory)());
Component* InstantiateComponentCopy(const Component* original, Transform* parent, bool worldPositionStays,
                                    const Vec3* position, const Quat* rotation);
void LogError(std::string_view message);

template <class T>
std::unique_ptr<Component> MakeComponent() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
        return nullptr;
    } else {
        return std::make_unique<T>();
    }
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------------------
// Template bodies.

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must be a Component");
    if constexpr (std::is_same_v<T, Transform>) {
        detail::LogError("AddComponent: a game object has exactly one Transform");
        return nullptr;
    } else {
        static const bool registered =
            (detail::EnsureComponentType(typeid(T), &detail::MakeComponent<T>), true);
        (void)registered;
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Component* added = Attach(std::move(c));
        return added && IsAlive(raw) ? raw : nullptr;
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* child : transform_->Children()) {
        child->GetGameObject()->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->GetParent()) {
        const GameObject* go = t->GetGameObject();
        if (!includeInactive && !go->activeInHierarchy_) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent,
                                                        bool worldPositionStays) {
    return dynamic_cast<T*>(
        detail::InstantiateComponentCopy(original, parent, worldPositionStays, nullptr, nullptr));
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, const Vec3& position,
                                                        const Quat& rotation, Transform* parent) {
    return dynamic_cast<T*>(detail::InstantiateComponentCopy(original, parent, true, &position, &rotation));
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<Component, T>) {
        std::vector<Component*> all;
        detail::CollectSceneComponents(all, includeInactive, false);
        for (Component* c : all)
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    } else if constexpr (std::is_same_v<T, GameObject>) {
        std::vector<Component*> all;
        detail::CollectSceneComponents(all, includeInactive, false);
        for (Component* c : all)
            if (auto* t = dynamic_cast<Transform*>(c)) out.push_back(t->GetGameObject());
    } else {
        std::vector<Object*> all;
        detail::CollectLooseObjects(all);
        for (Object* o : all)
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
std::vector<T*> FindObjectsOfTypeAll() {
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>) {
        std::vector<Component*> all;
        detail::CollectSceneComponents(all, true, true);
        for (Component* c : all) {
            if constexpr (std::is_same_v<T, GameObject>) {
                if (auto* t = dynamic_cast<Transform*>(c)) out.push_back(t->GetGameObject());
            } else if (auto* t = dynamic_cast<T*>(c)) {
                out.push_back(t);
            }
        }
    } else {
        std::vector<Object*> all;
        detail::CollectLooseObjects(all);
        for (Object* o : all)
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
    }
    return out;
}

}  // namespace engine
