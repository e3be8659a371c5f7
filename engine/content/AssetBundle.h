#pragma once
// Asset bundles: folders (or zip archives) with a manifest (manifest.json) listing their assets in order.
//   AssetBundle* b = AssetBundle::LoadFromFile(Content::BundlesDir() / "tpfemalea");
//   GameObject* customer = b ? b->LoadAsset<GameObject>("tpfemalea") : nullptr;

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "engine/content/Document.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class AssetBundle;
class ZipArchive;

class AssetBundleCreateRequest : public AsyncOperation {
public:
    AssetBundle* GetAssetBundle() const;
    void SetAssetBundle(AssetBundle* b);

private:
    Ref<Object> bundle_;
};

class AssetBundleRequest : public AsyncOperation {
public:
    Object* GetAsset() const { return assets_.empty() ? nullptr : assets_.front().Get(); }
    std::vector<Object*> GetAllAssets() const;
    void SetAssets(const std::vector<Object*>& assets);

private:
    std::vector<Ref<Object>> assets_;
};

class AssetBundle final : public Object {
public:
    static constexpr const char* kManifestName = "manifest.json";

    // The bundle folder at path (a relative path that does not exist is also tried under the bundle
    // folder of the streaming assets). Null with a logged error when it is missing or broken, or when the
    // same bundle is already loaded.
    static AssetBundle* LoadFromFile(const std::filesystem::path& path);
    // Completes on the next frame with the bundle (or null).
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& path);
    static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
    // Unloads every loaded bundle.
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    // By asset name, ignoring case, with or without extension and folder; the first asset of that name
    // that is a T. Component types come from a template asset's root.
    template <class T>
    T* LoadAsset(std::string_view name) {
        for (size_t i : Matches(name)) {
            if (T* t = AssetAs<T>(LoadEntry(i, WantFor<T>()))) return t;
        }
        return nullptr;
    }
    Object* LoadAssetObject(std::string_view name, AssetWant want = AssetWant::Any);
    template <class T>
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name) {
        return LaterRequest([this, n = std::string(name)]() -> std::vector<Object*> {
            T* t = LoadAsset<T>(n);
            return t ? std::vector<Object*>{t} : std::vector<Object*>{};
        });
    }
    // Every asset that is a T, in manifest order (the first is the bundle's first asset).
    template <class T>
    std::vector<T*> LoadAllAssets() {
        std::vector<T*> out;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (T* t = AssetAs<T>(LoadEntry(i, WantFor<T>()))) out.push_back(t);
        }
        return out;
    }
    std::vector<Object*> LoadAllAssets() { return LoadAllAssets<Object>(); }
    template <class T = Object>
    std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync() {
        return LaterRequest([this]() {
            std::vector<Object*> out;
            for (T* t : LoadAllAssets<T>())
                out.push_back(t);
            return out;
        });
    }
    // The assets' file paths inside the bundle, lower case, in manifest order.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view name) const { return !Matches(name).empty(); }

    // Unloads the bundle (it reads as destroyed afterwards); true also destroys every asset loaded from it.
    void Unload(bool unloadAllLoadedObjects);

    const std::filesystem::path& GetFolder() const { return folder_; }

    AssetBundle();
    ~AssetBundle() override;

private:
    struct Entry {
        std::string name;
        std::string file;
    };

    std::vector<size_t> Matches(std::string_view name) const;
    Object* LoadEntry(size_t index, AssetWant want);
    std::shared_ptr<AssetBundleRequest> LaterRequest(std::function<std::vector<Object*>()> load);

    std::filesystem::path folder_;
    std::string key_;
    std::vector<Entry> entries_;
    std::map<size_t, Ref<Object>> loaded_;
    std::unique_ptr<ZipArchive> zip_;  // zipped bundles; folders read their files
    bool unloaded_ = false;
};

}  // namespace engine
