#pragma once
// Base of data assets: plain objects with designer-set fields, created by type name through reflection and
// owned by the world until destroyed.

#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class ScriptableObject : public Object {
public:
    ScriptableObject();
    ~ScriptableObject() override;

    // Created and owned by the current world; Awake and OnEnable run at creation.
    template <class T>
    requires std::is_base_of_v<ScriptableObject, T>
    static T* CreateInstance() { return static_cast<T*>(Adopt(std::make_unique<T>())); }
    // By registered type name; null with an error when unknown.
    static ScriptableObject* CreateInstance(std::string_view typeName);
    // Hands an asset made elsewhere (the content loader) to the world.
    static ScriptableObject* Adopt(std::unique_ptr<ScriptableObject> asset);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
};

// Copy of an asset with its reflected field values (named "<name>(Clone)").
ScriptableObject* Instantiate(const ScriptableObject* original);
template <class T>
requires std::is_base_of_v<ScriptableObject, T> T* Instantiate(const T* original) {
    return dynamic_cast<T*>(Instantiate(static_cast<const ScriptableObject*>(original)));
}

}  // namespace engine
