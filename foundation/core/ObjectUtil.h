#pragma once
// Scene-graph shortcuts: get-or-add and remove components, copy templates under a parent with a placement
// rule, and edit a transform one coordinate at a time.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "foundation/core/FoundationLog.h"
#include "foundation/core/TypeName.h"

namespace Ostrel::Core {

struct TransformUtil {
    enum class StayOption { Local = 0, World = 1, Reset = 2 };

    static void SetPosX(engine::Transform* t, float v);
    static void SetPosY(engine::Transform* t, float v);
    static void SetPosZ(engine::Transform* t, float v);
    static void SetLocalPosX(engine::Transform* t, float v);
    static void SetLocalPosY(engine::Transform* t, float v);
    static void SetLocalPosZ(engine::Transform* t, float v);
    static void AddPosX(engine::Transform* t, float amount);
    static void AddPosY(engine::Transform* t, float amount);
    static void AddPosZ(engine::Transform* t, float amount);
    static void AddLocalPosX(engine::Transform* t, float amount);
    static void AddLocalPosY(engine::Transform* t, float amount);
    static void AddLocalPosZ(engine::Transform* t, float amount);
    // Destroys (at the end of the frame) the object of every direct child.
    static void RemoveAllChildren(engine::Transform* t);
    // Every descendant gets the layer; the transform's own object keeps its own.
    static void SetChildLayer(engine::Transform* t, int layer);
    static void SetSelfAndChildLayer(engine::Transform* t, int layer);
    static void SetParent(engine::Transform* t, engine::Transform* parent,
                          StayOption option = StayOption::Local);
    static void Reset(engine::Transform* t);
};
using StayOption = TransformUtil::StayOption;
// The same operations as extensions of a transform.
using TransformExtensions = TransformUtil;

struct ObjectUtil {
    template <class T>
    static T* GetOrAddComponent(engine::GameObject* go) {
        if (go == nullptr) return nullptr;
        if (T* existing = go->GetComponent<T>()) return existing;
        T* added = go->AddComponent<T>();
        if (added == nullptr)
            LogError("ObjectUtil->GetOrAddComponent: can NOT add component [" + ShortTypeName<T>() + "]");
        return added;
    }
    template <class T>
    static T* GetOrAddComponent(const engine::Component* c) {
        return c ? GetOrAddComponent<T>(c->GetGameObject()) : nullptr;
    }
    template <class T>
    static T* _GetOrAddComponent(const engine::Component* c) {
        return GetOrAddComponent<T>(c);
    }
    // By registered type name.
    static engine::Component* GetOrAddComponent(engine::GameObject* go, std::string_view typeName);

    template <class T>
    static void RemoveComponent(engine::GameObject* go) {
        if (go == nullptr) return;
        if (T* c = go->GetComponent<T>()) engine::Destroy(c);
    }
    template <class T>
    static void RemoveComponent(const engine::Component* c) {
        if (c) RemoveComponent<T>(c->GetGameObject());
    }

    // A copy of the template under the parent by the placement rule; null when the template is missing.
    static engine::GameObject* Instantiate(const engine::GameObject* original,
                                           engine::Transform* parent = nullptr,
                                           StayOption option = StayOption::Local);
    static engine::GameObject* Instantiate(std::string_view resourcePath, engine::Transform* parent = nullptr,
                                           StayOption option = StayOption::Local);
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* Instantiate(const T* original, engine::Transform* parent = nullptr,
                          StayOption option = StayOption::Local) {
        if (original == nullptr) return nullptr;
        engine::GameObject* copy = Instantiate(original->GetGameObject(), parent, option);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* InstantiateComponent(const engine::GameObject* original, engine::Transform* parent = nullptr,
                                   StayOption option = StayOption::Local) {
        if (original == nullptr) return nullptr;
        const T* component = original->GetComponent<T>();
        return component ? Instantiate<T>(component, parent, option) : nullptr;
    }
    template <class T>
    static T* InstantiateComponent(std::string_view resourcePath, engine::Transform* parent = nullptr,
                                   StayOption option = StayOption::Local) {
        return InstantiateComponent<T>(LoadTemplate(resourcePath), parent, option);
    }

    // With a template: as Instantiate; without one: a new empty object parented by the rule.
    static engine::GameObject* InstantiateOrCreate(const engine::GameObject* original,
                                                   engine::Transform* parent = nullptr,
                                                   StayOption option = StayOption::Local);
    static engine::GameObject* InstantiateOrCreate(std::string_view resourcePath,
                                                   engine::Transform* parent = nullptr,
                                                   StayOption option = StayOption::Local);
    template <class T>
    static T* InstantiateOrCreateComponent(const engine::GameObject* original,
                                           engine::Transform* parent = nullptr,
                                           StayOption option = StayOption::Local) {
        return GetOrAddComponent<T>(InstantiateOrCreate(original, parent, option));
    }
    template <class T>
    static T* InstantiateOrCreateComponent(std::string_view resourcePath, engine::Transform* parent = nullptr,
                                           StayOption option = StayOption::Local) {
        return GetOrAddComponent<T>(InstantiateOrCreate(resourcePath, parent, option));
    }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* InstantiateOrCreate(const T* original, engine::Transform* parent = nullptr,
                                  StayOption option = StayOption::Local) {
        if (original != nullptr) return Instantiate<T>(original, parent, option);
        return GetOrAddComponent<T>(
            InstantiateOrCreate(static_cast<const engine::GameObject*>(nullptr), parent, option));
    }

    static engine::GameObject* LoadTemplate(std::string_view resourcePath);
};
using ObjectExtensions = ObjectUtil;
using ComponentExtensions = ObjectUtil;

}  // namespace Ostrel::Core

namespace Game {
// Markers set by scene authors.
class KeepExistingMaterial : public engine::Component {};
class LevelIntegrator : public engine::Component {};
}  // namespace Game

// Development aid: spins its object while the "r" key is held.
class TransformRotate : public engine::Component {
public:
    enum class AroundAxis { Non = 0, X = 1, Y = 2, Z = 3 };
    float speed = 10.f;
    AroundAxis axis = AroundAxis::Y;
    engine::Space relativeTo = engine::Space::World;

    void Update() override;
};
