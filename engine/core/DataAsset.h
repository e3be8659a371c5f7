#pragma once
// Base of data assets: plain objects with designer-set fields, created by type name through reflection and
// owned by the world until destroyed.

#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class DataAsset : public Object {
public:
    DataAsset();
    ~DataAsset() override;

    // Created and owned by the current world; Awake and OnEnable run at creation.
    template <class T>
    requires std::is_base_of_v<DataAsset, T>
    static T* CreateInstance() { return static_cast<T*>(Adopt(std::make_unique<T>())); }
    // By registered type name; null with an error when unknown.
    static DataAsset* CreateInstance(std::string_view typeName);
    // Hands an asset made elsewhere (the content loader) to the world.
    static DataAsset* Adopt(std::unique_ptr<DataAsset> asset);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
};

// Copy of an asset with its reflected field values (named "<name>(Clone)").
DataAsset* Instantiate(const DataAsset* original);
template <class T>
requires std::is_base_of_v<DataAsset, T> T* Instantiate(const T* original) {
    return dynamic_cast<T*>(Instantiate(static_cast<const DataAsset*>(original)));
}

}  // namespace engine
