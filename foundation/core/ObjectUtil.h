/*
 * Gives null-tolerant helpers for finding, adding, removing and copying components and objects.
 * The component forms step to the owning object and the path forms load a template, then both hand
 * over to the GameObject forms. Two families differ in what a missing template means: Instantiate
 * returns null, while InstantiateOrCreate makes an empty object, and its component forms then add
 * T to it. The placement option is passed down unchanged through each layer.
 */
#pragma once
// Scene-graph shortcuts: get-or-add and remove components, copy templates under a parent with a placement
// rule.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "foundation/core/FoundationLog.h"
#include "foundation/core/TransformUtil.h"
#include "foundation/core/TypeName.h"

namespace Ostrel::Core {

struct ObjectUtil {
    // Looks before adding, so repeated calls on one object return the component already there.
    // Null comes back for a null object or, with an error logged, when the add fails.
    template <class T>
    static T* GetOrAddComponent(engine::GameObject* go) {
        if (go == nullptr) return nullptr;
        if (T* existing = go->GetComponent<T>()) return existing;
        T* added = go->AddComponent<T>();
        if (added == nullptr)
            LogError("ObjectUtil->GetOrAddComponent: can NOT add component [" + ShortTypeName<T>() + "]");
        return added;
    }
    // Works on the object that owns c, so the result is a sibling of c, or c itself if that is the
    // T found.
    template <class T>
    static T* GetOrAddComponent(const engine::Component* c) {
        return c ? GetOrAddComponent<T>(c->GetGameObject()) : nullptr;
    }
    // Same result as GetOrAddComponent on a component.
    template <class T>
    static T* _GetOrAddComponent(const engine::Component* c) {
        return GetOrAddComponent<T>(c);
    }
    // By registered type name.
    static engine::Component* GetOrAddComponent(engine::GameObject* go, std::string_view typeName);

    // Destroys the one T that GetComponent finds; further components of that type need further
    // calls. Having none is not an error.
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
    // An empty path loads nothing and gives null.
    static engine::GameObject* Instantiate(std::string_view resourcePath, engine::Transform* parent = nullptr,
                                           StayOption option = StayOption::Local);
    // Copies the whole object that owns the original, not the component alone, and returns the T
    // found on the copy. The constraint keeps this overload to component types.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* Instantiate(const T* original, engine::Transform* parent = nullptr,
                          StayOption option = StayOption::Local) {
        if (original == nullptr) return nullptr;
        engine::GameObject* copy = Instantiate(original->GetGameObject(), parent, option);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    // Checks the template for T before copying, so a template without it gives null and leaves no
    // stray copy in the scene.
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
    // An empty path still gives an object: the new empty one.
    static engine::GameObject* InstantiateOrCreate(std::string_view resourcePath,
                                                   engine::Transform* parent = nullptr,
                                                   StayOption option = StayOption::Local);
    // Adds T when the copied template lacks it, where InstantiateComponent would return null.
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
        // A non-null original is only copied; the fallback below is for a null one.
        if (original != nullptr) return Instantiate<T>(original, parent, option);
        // The typed null picks the GameObject overload, which sees no template and makes an empty
        // object for T to be added to.
        return GetOrAddComponent<T>(
            InstantiateOrCreate(static_cast<const engine::GameObject*>(nullptr), parent, option));
    }

    // Returns the loaded template itself, not a copy, so changing it would change the source of
    // later copies.
    static engine::GameObject* LoadTemplate(std::string_view resourcePath);
};
using ObjectExtensions = ObjectUtil;
using ComponentExtensions = ObjectUtil;

}  // namespace Ostrel::Core
