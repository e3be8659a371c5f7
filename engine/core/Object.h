#pragma once
// Base of everything the engine can destroy (game objects, components, assets) and the weak handle to it.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and every Ref to it; `object` is cleared once the object is destroyed.
struct ObjectControl {
    Object* object = nullptr;
};

// Editor-facing flags some game code still tests (8 = not editable, 61 = hidden and never saved).
enum HideFlags : int {
    HideFlagsNone = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int64_t GetInstanceID() const { return id_; }
    int GetHideFlags() const { return hideFlags_; }
    void SetHideFlags(int flags) { hideFlags_ = flags; }

    // True once destruction took effect; every Ref to it reads null from then on.
    bool IsDestroyed() const { return control_->object == nullptr; }
    const std::shared_ptr<ObjectControl>& GetControl() const { return control_; }

protected:
    // Called by the destroy machinery (and the destructor) when the object stops existing for the game.
    void MarkDestroyed() { control_->object = nullptr; }
    friend class World;

private:
    std::string name_;
    int64_t id_;
    int hideFlags_ = HideFlagsNone;
    std::shared_ptr<ObjectControl> control_;
};

// "<name>(Clone)", the name of a copy.
std::string CloneName(const std::string& name);

// True when p is non-null and not destroyed: the engine's "object == null" test.
inline bool IsAlive(const Object* p) {
    return p != nullptr && !p->IsDestroyed();
}

// Weak handle that reads as null once its object is destroyed. Cheap to copy; never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), control_(p ? p->GetControl() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.GetUnchecked()), control_(other.GetControlBlock()) {}

    T* Get() const { return (control_ && control_->object) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    void Reset() {
        ptr_ = nullptr;
        control_.reset();
    }

    // Identity comparison: refs to the same object are equal, alive or not; two destroyed refs to
    // different objects still differ. Two empty refs are equal. Compare with nullptr to ask "gone?".
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return control_ == o.GetControlBlock();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    T* GetUnchecked() const { return ptr_; }
    const std::shared_ptr<ObjectControl>& GetControlBlock() const { return control_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectControl> control_;
};

}  // namespace engine
