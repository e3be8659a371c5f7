/*
 * Finds files under the resources folder, turns them into assets and remembers the result. A load
 * goes from Resolve, which maps a loose path to a real file, through the cache to LoadData, where
 * the extension and the wanted kind decide between a registered loader, a JSON document and plain
 * text. The finished asset is handed to the current world, and the cache keeps only a Ref to it.
 * Building a template or data asset can load further assets, so these functions call themselves
 * again in the middle of a load. Unloading drops the cache entries first and destroys the objects
 * after.
 */
#include "engine/content/Resources.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <unordered_set>

#include "engine/content/AsyncOperation.h"
#include "engine/content/Content.h"
#include "engine/content/ContentLog.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/Document.h"
#include "engine/content/Instantiator.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// key is either a file extension with its dot, in lower case, or the name of a generator without a
// dot. Both kinds share one list.
struct LoaderEntry {
    std::string key;
    AssetLoader loader;
};

// A static inside the function exists from its first use, so loaders can also be registered while
// other static objects are still being set up.
std::vector<LoaderEntry>& Loaders() {
    static std::vector<LoaderEntry> loaders;
    return loaders;
}

// Compares exactly, so an extension has to be in lower case already. The pointer goes into the
// vector and holds only until a loader is added or removed.
const AssetLoader* FindLoader(const std::string& key) {
    for (auto& e : Loaders()) {
        if (e.key == key) return &e.loader;
    }
    return nullptr;
}

struct CacheKey {
    std::string path;
    AssetWant want;
    bool operator<(const CacheKey& o) const { return std::tie(path, want) < std::tie(o.path, o.want); }
};

// Assets are owned by the world; the cache only remembers them, so a destroyed asset (or a finished
// world) simply reads as gone.
std::map<CacheKey, Ref<Object>>& Cache() {
    static std::map<CacheKey, Ref<Object>> cache;
    return cache;
}

// Hands a loader's asset to the current world.
Object* Adopt(std::unique_ptr<Object> asset) {
    if (!asset) return nullptr;
    // A data asset has its own way into the world; other objects are added as loose objects.
    // Without a world the unique_ptr deletes the asset and null is returned.
    if (auto* so = dynamic_cast<DataAsset*>(asset.get())) {
        asset.release();
        return DataAsset::Adopt(std::unique_ptr<DataAsset>(so));
    }
    World* world = World::Current();
    if (!world) {
        detail::ContentLogError("content error: assets need a running world");
        return nullptr;
    }
    Object* raw = asset.get();
    world->AddLooseObject(std::move(asset));
    return raw;
}

// A JSON file: templates and data assets are built, anything else is text.
Object* BuildJson(const fs::path& file, const std::string& name, std::string text, AssetWant want,
                  AssetBundle* bundle) {
    std::optional<DocumentKind> kind = PeekDocumentKind(text);
    bool isTemplate = kind == DocumentKind::Template;
    bool isAsset = kind == DocumentKind::Asset;
    // A caller that wants a template gets null for other JSON, not a text asset it could not use.
    if (want == AssetWant::Template && !isTemplate) return nullptr;
    // Scenes, bundles and JSON that is no content document end up here, so loading a scene file as
    // an asset gives its text.
    if (!isTemplate && !isAsset) return Adopt(std::make_unique<TextAsset>(name, std::move(text)));
    if (!World::Current()) {
        detail::ContentLogError("content error: assets need a running world");
        return nullptr;
    }
    ContentDiagnostics diag;
    auto doc = ParseDocument(text, Content::Display(file), std::nullopt, diag);
    // The parser has already reported the reason to diag, which logs it.
    if (!doc) return nullptr;
    if (isTemplate) return BuildTemplate(*doc, diag, bundle, name);
    return BuildDataAsset(*doc, diag, bundle, name);
}

bool IsFile(const fs::path& p) {
    // The error_code form makes a missing or unreadable path count as no file instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The entry of dir named name, exactly or else ignoring letter case (the first such, by name).
std::optional<fs::path> FindEntryNoCase(const fs::path& dir, const std::string& name, bool wantFile) {
    std::error_code ec;
    fs::path exact = dir / name;
    if (wantFile ? fs::is_regular_file(exact, ec) : fs::is_directory(exact, ec)) return exact;
    if (!fs::is_directory(dir, ec)) return std::nullopt;
    std::string want = ToLowerAscii(name);
    std::optional<fs::path> best;
    // Directory order is not fixed, so the smallest path is chosen among several matches. With
    // "A.png" and "a.PNG" on disk and "a.png" wanted, "A.png" is taken on every run.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        bool kindOk = wantFile ? entry.is_regular_file(ec) : entry.is_directory(ec);
        if (!kindOk || ToLowerAscii(entry.path().filename().string()) != want) continue;
        if (!best || entry.path() < *best) best = entry.path();
    }
    return best;
}

// base/rel with every segment matched exactly or else ignoring letter case.
std::optional<fs::path> FindFileNoCase(const fs::path& base, const fs::path& rel) {
    if (IsFile(base / rel)) return base / rel;
    fs::path dir = base;
    std::vector<std::string> parts;
    for (const auto& part : rel) {
        if (!part.empty() && part != ".") parts.push_back(part.string());
    }
    if (parts.empty()) return std::nullopt;
    // All parts but the last must be directories, and each is looked up in the one found before
    // it. Once a directory has been picked for a part, others that differ only in case are not
    // tried.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        auto next = FindEntryNoCase(dir, parts[i], false);
        if (!next) return std::nullopt;
        dir = *next;
    }
    return FindEntryNoCase(dir, parts.back(), true);
}

// Makes a path relative with forward slashes: "\Art\Hero" becomes "Art/Hero". Letter case is left
// alone.
std::string NormalizePath(std::string_view path) {
    std::string s(path);
    std::replace(s.begin(), s.end(), '\\', '/');
    while (!s.empty() && s.front() == '/')
        s.erase(s.begin());
    return s;
}

}  // namespace

void Resources::RegisterLoader(std::string key, AssetLoader loader) {
    // File extensions are put in lower case before they are looked up, so a loader registered as
    // ".PNG" has to be stored as ".png" to be found. Generator names keep their case.
    if (!key.empty() && key.front() == '.') key = ToLowerAscii(key);
    for (auto& e : Loaders()) {
        // Registering a key again replaces the loader in place and so keeps its position in
        // KnownExtensions.
        if (e.key == key) {
            e.loader = std::move(loader);
            return;
        }
    }
    Loaders().push_back({std::move(key), std::move(loader)});
}

void Resources::UnregisterLoader(const std::string& key) {
    auto& l = Loaders();
    l.erase(std::remove_if(l.begin(), l.end(), [&](const LoaderEntry& e) { return e.key == key; }), l.end());
}

bool Resources::HasLoader(const std::string& key) {
    return FindLoader(key) != nullptr;
}

// The order decides which file wins when a path has no extension: ".json" and ".txt", then
// registered loaders in order of registration, then ".bytes" and ".csv". With hero.json and
// hero.png present, "hero" means hero.json.
std::vector<std::string> Resources::KnownExtensions() {
    std::vector<std::string> exts{".json", ".txt"};
    for (const auto& e : Loaders()) {
        if (!e.key.empty() && e.key.front() == '.' &&
            std::find(exts.begin(), exts.end(), e.key) == exts.end())
            exts.push_back(e.key);
    }
    for (const char* e : {".bytes", ".csv"}) {
        if (std::find(exts.begin(), exts.end(), e) == exts.end()) exts.push_back(e);
    }
    return exts;
}

std::optional<fs::path> Resources::Resolve(std::string_view path) {
    std::string rel = NormalizePath(path);
    if (rel.empty()) return std::nullopt;
    // Checked on the path as asked for, before the disk is searched. The file found is checked
    // again below, since its name may differ from the one requested.
    if (!Content::JoinInside(Content::ResourcesDir(), rel)) return std::nullopt;
    fs::path relPath = fs::path(rel).lexically_normal();
    fs::path root = Content::ResourcesDir();
    std::optional<fs::path> found = FindFileNoCase(root, relPath);
    for (const auto& ext : KnownExtensions()) {
        if (found) break;
        fs::path withExt = relPath;
        // The extension is added, not exchanged, so "hero.v2" is tried as "hero.v2.json". The path
        // as written has been tried before this loop.
        withExt += ext;
        found = FindFileNoCase(root, withExt);
    }
    if (found && !Paths::IsInside(root.string(), found->string())) {
        detail::ContentLogError("Refused path outside its folder: " + Content::Display(*found));
        return std::nullopt;
    }
    return found;
}

Object* Resources::LoadFile(const fs::path& file, const std::string& name, AssetWant want,
                            AssetBundle* bundle) {
    auto data = Content::ReadFile(file);
    if (!data) {
        detail::ContentLogError("content error: " + Content::Display(file) + "#: file not readable");
        return nullptr;
    }
    return LoadData(file, std::move(*data), name, want, bundle);
}

Object* Resources::LoadData(const fs::path& file, std::string data, const std::string& name, AssetWant want,
                            AssetBundle* bundle) {
    // No exception leaves a loader: one message naming the file, and the game goes on without it.
    try {
        return LoadDataUnguarded(file, std::move(data), name, want, bundle);
    } catch (const std::exception& e) {
        detail::ContentLogError("content error: " + Content::Display(file) + "#: " + e.what());
    } catch (...) {
        detail::ContentLogError("content error: " + Content::Display(file) + "#: unreadable");
    }
    return nullptr;
}

Object* Resources::LoadDataUnguarded(const fs::path& file, std::string data, const std::string& name,
                                     AssetWant want, AssetBundle* bundle) {
    // A template or data asset that refers to itself, directly or through others, would load for ever.
    static std::vector<std::string> building;
    // building lists the files whose load is in progress, outermost first. If A refers to B and B
    // to A, the second request for A finds its key here and gets null, and the outer loads go on.
    std::string key = file.lexically_normal().generic_string();
    if (std::find(building.begin(), building.end(), key) != building.end()) {
        detail::ContentLogError("content error: " + Content::Display(file) +
                                "#: refers to itself (circular reference)");
        return nullptr;
    }
    building.push_back(key);
    // Takes the key off on every way out, exceptions included. If it stayed, each later load of
    // this file would be refused as circular. Nested loads end before outer ones, so the last
    // entry is the right one.
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{building};
    std::string ext = ToLowerAscii(file.extension().string());
    // Loaders are asked only when any kind will do, and not for ".json" or ".txt", even if one is
    // registered for them.
    if (want == AssetWant::Any && ext != ".json" && ext != ".txt") {
        if (const AssetLoader* loader = FindLoader(ext)) {
            AssetSource src;
            src.file = file;
            src.name = name;
            src.data = std::move(data);
            auto asset = (*loader)(src);
            if (!asset) {
                detail::ContentLogError("content error: " + Content::Display(file) + "#: loader for " + ext +
                                        " failed");
                return nullptr;
            }
            if (asset->GetName().empty()) asset->SetName(name);
            return Adopt(std::move(asset));
        }
    }
    // Comes before the JSON case, so a caller that wants text gets a template's source and no
    // object is built.
    if (want == AssetWant::Text) return Adopt(std::make_unique<TextAsset>(name, std::move(data)));
    if (ext == ".json" || want == AssetWant::Template)
        return BuildJson(file, name, std::move(data), want, bundle);
    // A file with no loader for its extension is not an error; its content becomes text.
    return Adopt(std::make_unique<TextAsset>(name, std::move(data)));
}

bool Resources::IsWanted(const Object* asset, AssetWant want) {
    if (!asset) return false;
    if (want == AssetWant::Text) return dynamic_cast<const TextAsset*>(asset) != nullptr;
    if (want == AssetWant::Template) return dynamic_cast<const GameObject*>(asset) != nullptr;
    return true;
}

Object* Resources::LoadObject(std::string_view path, AssetWant want) {
    auto file = Resolve(path);
    if (!file) return nullptr;
    // The key is the file found, not the path asked for, so "hero" and "hero.json" share one asset
    // when they lead to the same file.
    std::string key = file->lexically_normal().generic_string();
    auto& cache = Cache();
    // One asset per file, whatever type it was asked for as.
    auto it = cache.find({key, AssetWant::Any});
    if (it != cache.end()) {
        // An asset of another kind gives null here, and the file is not loaded a second time. A
        // Ref whose object is gone falls through, and the file is read again.
        if (Object* o = it->second.Get()) return IsWanted(o, want) ? o : nullptr;
        cache.erase(it);
    }
    // Loaded as Any whatever was wanted, so that the cached asset does not depend on who asked
    // first; want only filters the result.
    Object* asset = LoadFile(*file, file->stem().string(), AssetWant::Any, nullptr);
    if (!asset) return nullptr;
    // Stored only once loading has succeeded, so a file that failed is tried again at the next
    // request.
    cache[{key, AssetWant::Any}] = Ref<Object>(asset);
    return IsWanted(asset, want) ? asset : nullptr;
}

std::vector<Object*> Resources::LoadAllObjects(std::string_view folder, AssetWant want) {
    std::vector<Object*> out;
    std::string rel = NormalizePath(folder);
    auto dir = Content::JoinInside(Content::ResourcesDir(), rel);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) return out;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(*dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory order is not fixed; sorting gives the same order of results on every run.
    std::sort(files.begin(), files.end());
    fs::path root = Content::ResourcesDir();
    for (const auto& f : files) {
        std::string relPath = f.lexically_relative(root).generic_string();
        // Goes through the cache like a single load. Files of another kind are loaded and cached
        // as well, but left out of the result.
        if (Object* o = LoadObject(relPath, want)) out.push_back(o);
    }
    return out;
}

Object* Resources::Generate(const std::string& name, const nlohmann::json& params) {
    // The parameters are part of the key, so each set of values has its own asset. Json objects
    // keep their members sorted, so {"b":1,"a":2} and {"a":2,"b":1} give the same key.
    std::string key = "generate:" + name + ":" + params.dump();
    auto& cache = Cache();
    auto it = cache.find({key, AssetWant::Any});
    if (it != cache.end() && it->second) return it->second.Get();
    const AssetLoader* loader = FindLoader(name);
    // A name with a leading dot would reach a file loader, which expects file data, so it is
    // refused here.
    if (!loader || name.empty() || name.front() == '.') {
        detail::ContentLogError("content error: no generator named \"" + name + "\"");
        return nullptr;
    }
    AssetSource src;
    src.name = name;
    src.params = params;
    std::unique_ptr<Object> made;
    try {
        made = (*loader)(src);
    } catch (const std::exception& e) {
        detail::ContentLogError("content error: generator \"" + name + "\": " + e.what());
    }
    if (!made) return nullptr;
    if (made->GetName().empty()) made->SetName(name);
    Object* asset = Adopt(std::move(made));
    if (asset) cache[{key, AssetWant::Any}] = Ref<Object>(asset);
    return asset;
}

// Forgets the asset under every key that leads to it, then destroys it. An asset that was not
// cached is destroyed as well.
void Resources::UnloadAsset(Object* asset) {
    if (!asset) return;
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.GetUnchecked() == asset)
            it = cache.erase(it);
        else
            ++it;
    }
    if (IsAlive(asset)) DestroyImmediate(asset);
}

void Resources::UnloadAll() {
    // The entries are moved out first, so code that runs during destruction meets an empty cache
    // and not one that is being walked. clear is needed because a moved-from map may still hold
    // something.
    auto cache = std::move(Cache());
    Cache().clear();
    for (auto& [key, ref] : cache) {
        // The Ref is read again for each entry, so an asset that went away along with an earlier
        // one is skipped.
        if (Object* o = ref.Get()) DestroyImmediate(o);
    }
}

size_t Resources::LoadedCount() {
    size_t n = 0;
    // Entries whose object is gone stay in the map until something removes them, so they are not
    // counted.
    for (auto& [key, ref] : Cache())
        n += ref ? 1 : 0;
    return n;
}

namespace {

std::map<int, Resources::AssetUseScan>& UseScans() {
    static std::map<int, Resources::AssetUseScan> scans;
    return scans;
}

}  // namespace

// Tokens start at 1 and are not used again after removal, so an old token cannot remove someone
// else's scan.
int Resources::AddUseScan(AssetUseScan scan) {
    static int next = 0;
    UseScans().emplace(++next, std::move(scan));
    return next;
}

void Resources::RemoveUseScan(int token) {
    UseScans().erase(token);
}

// Queues the sweep as a task of the content system and returns at once; the operation completes
// when the sweep is over, or immediately without a world. Only assets in this cache can be
// destroyed by it.
std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    auto op = std::make_shared<AsyncOperation>();
    World* world = World::Current();
    if (!world) {
        op->Complete();
        return op;
    }
    world->GetSystem<ContentSystem>()->AddTask([op] {
        std::unordered_set<const Object*> used;
        detail::CollectReferencedAssets(used);
        // The scans run before anything is judged unused, so uses they add for objects outside the
        // reflected fields still count.
        for (auto& [token, scan] : UseScans())
            scan(used);
        auto& cache = Cache();
        // Unused assets are first taken out of the cache and destroyed only after the walk,
        // because destroying one may run code that changes the cache and would upset the iterator.
        std::vector<Object*> doomed;
        for (auto it = cache.begin(); it != cache.end();) {
            Object* o = it->second.Get();
            if (!o) {
                it = cache.erase(it);
            } else if (!used.contains(o)) {
                doomed.push_back(o);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
        for (Object* o : doomed) {
            // Destroying one asset may have taken a later one with it, so each is tested again.
            if (IsAlive(o)) DestroyImmediate(o);
        }
        op->Complete();
        return true;
    });
    return op;
}

}  // namespace engine
