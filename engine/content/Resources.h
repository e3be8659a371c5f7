#pragma once
// Assets loaded by path from the resources folder, and the loader registry other folders plug into.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class AsyncOperation;
class AssetBundle;

// What a loader gets: the file (empty for generators), the name the asset takes, its bytes and, for
// generators, the parameters of the reference.
struct AssetSource {
    std::filesystem::path file;
    std::string name;
    std::string data;
    nlohmann::json params;
};
using AssetLoader = std::function<std::unique_ptr<Object>(const AssetSource&)>;

// How a loaded file is turned into an asset.
// What a typed load asks for. Every file makes one asset of its own type (template, data asset, a
// registered loader's type, else text); a request for another type gets null.
enum class AssetWant {
    Any,
    Text,      // a TextAsset
    Template,  // a template root (GameObject)
};

// How a typed load asks for its file, and how the loaded object is given back as that type (a component
// type takes the component from a template's root). Shared by resources and bundles.
template <class T>
constexpr AssetWant WantFor() {
    if constexpr (std::is_same_v<T, TextAsset>) return AssetWant::Text;
    if constexpr (std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>)
        return AssetWant::Template;
    return AssetWant::Any;
}
template <class T>
T* AssetAs(Object* o) {
    if constexpr (std::is_base_of_v<Component, T>) {
        auto* go = dynamic_cast<GameObject*>(o);
        return go ? go->GetComponent<T>() : nullptr;
    } else {
        return dynamic_cast<T*>(o);
    }
}

class Resources {
public:
    // key ".png" (an extension, lower case) or "Sphere" (a generator name). Replaces an earlier loader.
    static void RegisterLoader(std::string key, AssetLoader loader);
    static void UnregisterLoader(const std::string& key);
    static bool HasLoader(const std::string& key);

    // The file a resource path names: the path as given, else with each known extension; letter case
    // only matters when two names differ by nothing else. nullopt when nothing matches or the path leaves the
    // folder.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);

    // A component type gives that component of a template's root.
    template <class T>
    static T* Load(std::string_view path) {
        return AssetAs<T>(LoadObject(path, WantFor<T>()));
    }
    static Object* LoadObject(std::string_view path, AssetWant want = AssetWant::Any);

    // Every asset in the folder (and below) that is a T; sorted by path.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (Object* o : LoadAllObjects(folder, WantFor<T>())) {
            if (auto* t = AssetAs<T>(o)) out.push_back(t);
        }
        return out;
    }
    static std::vector<Object*> LoadAllObjects(std::string_view folder, AssetWant want = AssetWant::Any);

    // A generated asset ("generate" references); cached by name and parameters.
    static Object* Generate(const std::string& name, const nlohmann::json& params = nullptr);

    // Destroys the loaded assets that no live scene object refers to through its reflected fields, nor any
    // use scan; completes on the next frame.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    // Holders outside the scene's fields (a playing sound, say) add the assets they still use. Returns the
    // token that removes the scan.
    using AssetUseScan = std::function<void(std::unordered_set<const Object*>& used)>;
    static int AddUseScan(AssetUseScan scan);
    static void RemoveUseScan(int token);
    // Destroys one loaded asset now (refs to it read null).
    static void UnloadAsset(Object* asset);
    // Forgets every loaded asset, destroying those still alive.
    static void UnloadAll();
    // Loaded assets still alive.
    static size_t LoadedCount();

    // The asset made from a file by the registered loaders (templates and data assets for JSON, text
    // otherwise), owned by the current world and not cached; used by bundles. bundle: where the asset's
    // own references look first. Null (logged) when it cannot be made.
    static Object* LoadFile(const std::filesystem::path& file, const std::string& name, AssetWant want,
                            AssetBundle* bundle);
    // The same from bytes already read; file names the asset in errors and picks the loader by extension.
    static Object* LoadData(const std::filesystem::path& file, std::string data, const std::string& name,
                            AssetWant want, AssetBundle* bundle);

    // Whether a loaded asset answers a request for want (text: a TextAsset; template: a GameObject).
    static bool IsWanted(const Object* asset, AssetWant want);

    // The extensions tried for a path without one, in order.
    static std::vector<std::string> KnownExtensions();

private:
    static Object* LoadDataUnguarded(const std::filesystem::path& file, std::string data,
                                     const std::string& name, AssetWant want, AssetBundle* bundle);
};

}  // namespace engine
