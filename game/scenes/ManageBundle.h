#pragma once
// Asset bundles with a reference count per lower-cased path; as a component, holds one reference for
// its object.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AssetBundle;
class Material;
}  // namespace engine

namespace Game {

class ManageBundle : public engine::Component {
public:
    struct ManagedBundle {
        engine::Ref<engine::AssetBundle> assetBundle;
        int refCount = 0;
        std::string path;
    };

    std::string path;
    std::string assetName;

    static engine::AssetBundle* LoadFromFile(const std::string& path);
    static void AddRef(engine::AssetBundle* assetBundle, int refCountToAdd);
    // The count held for a bundle, 0 when the table does not know it.
    static int RefCount(const engine::AssetBundle* assetBundle);
    static size_t TableSize();

    void SetBundle(engine::AssetBundle* bundle);
    engine::AssetBundle* GetBundle() const { return assetBundle.Get(); }
    void OnDestroy() override;

private:
    engine::Ref<engine::AssetBundle> assetBundle;
    static std::vector<ManagedBundle>& Table();
};

}  // namespace Game
