/*
 * Shares loaded bundles through one static table that counts the references to each. LoadFromFile
 * adds a reference to a known bundle or loads a new one, and AddRef with a negative number gives
 * references back and unloads at zero. A component takes over one reference in SetBundle and
 * releases it when the bundle is replaced or the component is destroyed.
 */
#include "game/scenes/ManageBundle.h"

#include <algorithm>

#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Game {

std::vector<ManageBundle::ManagedBundle>& ManageBundle::Table() {
    static std::vector<ManagedBundle> table = [] {
        std::vector<ManagedBundle> t;
        t.reserve(128);
        return t;
    }();
    return table;
}

engine::AssetBundle* ManageBundle::LoadFromFile(const std::string& path) {
    // Only the key is lower-cased, so "A/Cup" and "a/cup" share one entry; the file is opened with
    // the path as given.
    const std::string key = engine::ToLowerAscii(path);
    auto& table = Table();
    // Entries whose bundle went away some other way no longer count.
    std::erase_if(table, [](const ManagedBundle& e) { return e.assetBundle.Get() == nullptr; });
    for (auto& e : table) {
        if (e.path == key) {
            engine::AssetBundle* b = e.assetBundle.Get();
            AddRef(b, 1);
            return b;
        }
    }
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(path);
    if (!bundle) {
        engine::Log::Error("Couldn't load asset bundle at: " + path);
        return nullptr;
    }
    // The entry starts at 0 and AddRef raises it to 1, a reference that belongs to the caller.
    table.push_back(ManagedBundle{engine::Ref<engine::AssetBundle>(bundle), 0, key});
    AddRef(bundle, 1);
    return bundle;
}

void ManageBundle::AddRef(engine::AssetBundle* bundle, int n) {
    if (n == 0 || !bundle) return;
    auto& table = Table();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const ManagedBundle& e) { return e.assetBundle.Get() == bundle; });
    if (it == table.end()) {
        // Releasing a bundle that is no longer in the table is silently ignored.
        if (n > 0) engine::Log::Error("Cannot find bundle to AddRef to: " + bundle->GetName());
        return;
    }
    it->refCount += n;
    if (it->refCount <= 0) {
        // Clearing the reference marks the entry for the erase below, which looks for null
        // bundles.
        it->assetBundle = engine::Ref<engine::AssetBundle>();
        bundle->Unload(true);
    }
    std::erase_if(table, [](const ManagedBundle& e) { return e.assetBundle.Get() == nullptr; });
}

int ManageBundle::RefCount(const engine::AssetBundle* bundle) {
    for (const auto& e : Table())
        if (bundle && e.assetBundle.Get() == bundle) return e.refCount;
    return 0;
}

size_t ManageBundle::TableSize() {
    return Table().size();
}

void ManageBundle::SetBundle(engine::AssetBundle* bundle) {
    // No reference is added for the new bundle; the caller hands over its own. Setting the same
    // bundle after a second load therefore takes the count from 2 back to 1.
    if (engine::AssetBundle* old = assetBundle.Get()) AddRef(old, -1);
    assetBundle = bundle;
}

void ManageBundle::OnDestroy() {
    if (engine::AssetBundle* b = assetBundle.Get()) AddRef(b, -1);
    assetBundle = engine::Ref<engine::AssetBundle>();
}

}  // namespace Game

ENGINE_TYPE(Game::ManageBundle, "ManageBundle", engine::Component) {
    t.Field("path", &Game::ManageBundle::path);
    t.Field("assetName", &Game::ManageBundle::assetName);
}
