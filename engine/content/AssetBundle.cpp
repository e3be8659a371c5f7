/*
 * Opens asset bundles, each a folder or a zip archive with a manifest, and loads their assets by
 * name. LoadFromFile resolves and checks the path, reads the manifest and hands the new bundle to
 * the world, which owns it; a static list of references serves to find duplicates and to list what
 * is loaded. A lookup runs from LoadAssetObject through Matches, which ranks the entries, to
 * LoadEntry, which loads one and caches it by index. Async requests run the same code from a
 * ContentSystem task. Unload destroys the bundle itself, so its pointer is dead afterwards.
 */
#include "engine/content/AssetBundle.h"

#include <algorithm>
#include <system_error>

#include "engine/content/Content.h"
#include "engine/content/ContentLog.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/ZipArchive.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::vector<Ref<AssetBundle>>& Loaded() {
    // References only: a bundle can disappear with its world and leave an empty one here, so Prune
    // must run before the list is dereferenced.
    static std::vector<Ref<AssetBundle>> bundles;
    return bundles;
}

void Prune() {
    auto& l = Loaded();
    l.erase(std::remove_if(l.begin(), l.end(), [](const Ref<AssetBundle>& b) { return !b; }), l.end());
}

std::string Normalized(std::string_view s) {
    // Manifest names and queries both pass through here before they are compared: "\Art\Tree.PNG"
    // becomes "art/tree.png".
    std::string out = ToLowerAscii(s);
    std::replace(out.begin(), out.end(), '\\', '/');
    while (!out.empty() && out.front() == '/')
        out.erase(out.begin());
    return out;
}

// The names a file or a query may go by: as written, without extension, without folder, and both.
std::vector<std::string> Aliases(const std::string& lower) {
    fs::path p(lower);
    // "art/tree.png" gives "art/tree.png", "art/tree", "tree.png" and "tree"; a bare "tree" gives
    // only itself, since repeats are dropped.
    std::vector<std::string> out{lower};
    auto add = [&](std::string s) {
        if (!s.empty() && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(std::move(s));
    };
    if (p.has_extension()) add((p.parent_path() / p.stem()).generic_string());
    add(p.filename().generic_string());
    add(p.stem().generic_string());
    return out;
}

// Bundles are read from the content folder only: no ".." part, and no link that leads out of it.
bool Inside(const fs::path& p) {
    // Refused by its text alone: "a/../b" fails even though it would resolve inside the folder.
    for (const auto& part : p)
        if (part == "..") return false;
    return Paths::IsInside(Content::Root().string(), p.string());
}

}  // namespace

AssetBundle* AssetBundleCreateRequest::GetAssetBundle() const {
    return dynamic_cast<AssetBundle*>(bundle_.Get());
}
void AssetBundleCreateRequest::SetAssetBundle(AssetBundle* b) {
    bundle_ = Ref<Object>(b);
}

std::vector<Object*> AssetBundleRequest::GetAllAssets() const {
    std::vector<Object*> out;
    for (const auto& r : assets_) {
        // Assets destroyed since the request completed are left out, so the list can be shorter
        // than what was loaded.
        if (Object* o = r.Get()) out.push_back(o);
    }
    return out;
}

void AssetBundleRequest::SetAssets(const std::vector<Object*>& assets) {
    assets_.clear();
    for (Object* o : assets)
        assets_.emplace_back(o);
}

AssetBundle::AssetBundle() = default;
AssetBundle::~AssetBundle() = default;

AssetBundle* AssetBundle::LoadFromFile(const fs::path& path) {
    World* world = World::Current();
    if (!world) {
        detail::ContentLogError("Failed to load asset bundle " + path.generic_string() +
                                ": no running world");
        return nullptr;
    }
    // With an error code passed in, the file queries below return false on failure instead of
    // throwing.
    std::error_code ec;
    fs::path folder = path;
    // A relative path that exists from the working directory is taken as it is; otherwise it is
    // looked for in the bundles folder.
    if (folder.is_relative() && !fs::exists(folder, ec)) {
        auto inside = Content::JoinInside(Content::BundlesDir(), path.generic_string());
        if (!inside) return nullptr;  // refused, logged
        folder = *inside;
    }
    // Covers absolute paths and those found from the working directory, which didn't go through
    // JoinInside.
    if (!Inside(folder)) {
        detail::ContentLogError("Refused path outside its folder: " + path.generic_string());
        return nullptr;
    }
    // A path to the manifest itself stands for its folder. It has to be replaced before the next
    // test, which takes a regular file for a zip archive.
    if (fs::is_regular_file(folder, ec) && folder.filename() == kManifestName) folder = folder.parent_path();
    // For an archive this path doesn't exist on disk and serves only in messages.
    fs::path manifest = folder / kManifestName;
    std::unique_ptr<ZipArchive> zip;
    if (fs::is_regular_file(folder, ec)) {
        std::string why;
        zip = ZipArchive::Open(folder, why);
        if (!zip || !zip->Has(kManifestName)) {
            detail::ContentLogError("Unable to open archive file: " + path.generic_string() + " (" +
                                    (zip ? std::string("no manifest.json inside") : why) + ")");
            return nullptr;
        }
    } else if (!fs::is_directory(folder, ec) || !fs::is_regular_file(manifest, ec)) {
        detail::ContentLogError("Unable to open archive file: " + path.generic_string());
        return nullptr;
    }
    // One spelling per location, so the same bundle reached by two different paths gets the same
    // key. If the path can't be resolved, it is only tidied as text.
    std::string key = fs::weakly_canonical(folder, ec).generic_string();
    if (ec) key = folder.lexically_normal().generic_string();
    Prune();
    for (const auto& b : Loaded()) {
        // A second load is refused with null; the caller isn't given the bundle that is already
        // there.
        if (b->key_ == key) {
            detail::ContentLogError("The AssetBundle '" + path.generic_string() +
                                    "' can't be loaded because another AssetBundle with the same files is "
                                    "already loaded.");
            return nullptr;
        }
    }
    ContentDiagnostics diag;
    std::optional<Document> doc;
    if (zip) {
        std::string why;
        auto text = zip->Read(kManifestName, why);
        if (!text)
            diag.Add(Content::Display(manifest), "", why);
        else
            doc = ParseDocument(*text, Content::Display(manifest), DocumentKind::Bundle, diag);
    } else {
        doc = LoadDocument(manifest, DocumentKind::Bundle, diag);
    }
    if (!doc) {
        detail::ContentLogError("Failed to read asset bundle manifest: " + manifest.generic_string());
        return nullptr;
    }
    auto bundle = std::make_unique<AssetBundle>();
    bundle->folder_ = folder;
    bundle->key_ = key;
    bundle->zip_ = std::move(zip);
    // Only an archive loses its extension: "ui.zip" is named "ui", while a folder "ui.v2" keeps
    // its full name. The test reads bundle->zip_ because zip was emptied by the move above.
    std::string fallbackName = bundle->zip_ ? folder.stem().string() : folder.filename().string();
    bundle->SetName(doc->name.empty() || doc->name == "manifest" ? fallbackName : doc->name);
    for (size_t i = 0; i < doc->bundleAssets.size(); ++i) {
        const BundleEntry& e = doc->bundleAssets[i];
        // A bad entry is skipped and the rest of the bundle still loads. Positions in entries_ can
        // then differ from those in the manifest: with asset 1 dropped, asset 2 sits at index 1.
        if (!Content::JoinInside(folder, e.file)) {
            diag.Add(Content::Display(manifest), PointerJoin(PointerJoin("/assets", i), "file"),
                     "asset file leaves the bundle folder: \"" + e.file + "\"");
            continue;
        }
        bundle->entries_.push_back({e.name, e.file});
    }
    // Taken before the move, which leaves bundle empty.
    AssetBundle* raw = bundle.get();
    world->AddLooseObject(std::move(bundle));
    Loaded().emplace_back(raw);
    return raw;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const fs::path& path) {
    auto req = std::make_shared<AssetBundleCreateRequest>();
    World* world = World::Current();
    if (!world) {
        // With no world, LoadFromFile logs the error and gives null, so the request is already
        // complete, without a bundle, when the caller gets it.
        req->SetAssetBundle(LoadFromFile(path));
        req->Complete();
        return req;
    }
    req->SetProgress(0.f);
    // The path is captured by value because the caller's argument may be gone when the task runs;
    // the shared request stays alive for the same reason.
    world->GetSystem<ContentSystem>()->AddTask([req, path] {
        req->SetAssetBundle(LoadFromFile(path));
        req->Complete();
        return true;
    });
    return req;
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
    Prune();
    std::vector<AssetBundle*> out;
    for (const auto& b : Loaded())
        out.push_back(b.Get());
    return out;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // The loop walks a separate list, since Unload erases from the one behind Loaded().
    for (AssetBundle* b : GetAllLoadedAssetBundles())
        b->Unload(unloadAllObjects);
}

std::vector<size_t> AssetBundle::Matches(std::string_view name) const {
    std::vector<size_t> out;
    if (unloaded_) return out;
    std::string q = Normalized(name);
    if (q.empty()) return out;
    std::vector<std::string> qa = Aliases(q);
    // Exact names and files first, then any alias of either side.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            // An entry matched exactly in the first pass isn't listed again in the second.
            if (std::find(out.begin(), out.end(), i) != out.end()) continue;
            std::string n = Normalized(entries_[i].name);
            std::string f = Normalized(entries_[i].file);
            bool hit = false;
            if (pass == 0) {
                // Exact hits must come first because aliases are loose: "tree.png" also matches a
                // file "tree.mat" through the shared alias "tree".
                hit = q == n || q == f;
            } else {
                std::vector<std::string> ea = Aliases(f);
                for (auto& a : Aliases(n))
                    ea.push_back(a);
                for (const auto& a : qa)
                    hit = hit || std::find(ea.begin(), ea.end(), a) != ea.end();
            }
            if (hit) out.push_back(i);
        }
    }
    return out;
}

Object* AssetBundle::LoadEntry(size_t index, AssetWant want) {
    if (unloaded_ || index >= entries_.size()) return nullptr;
    const Entry& e = entries_[index];
    auto file = Content::JoinInside(folder_, e.file);
    if (!file) return nullptr;
    auto it = loaded_.find(index);
    if (it != loaded_.end()) {
        // A cached object of another kind than wanted gives null without a second load.
        if (Object* o = it->second.Get()) return Resources::IsWanted(o, want) ? o : nullptr;
        // The object was destroyed since it was loaded, so the stale reference goes and the asset
        // is loaded afresh.
        loaded_.erase(it);
    }
    Object* o = nullptr;
    if (zip_) {
        std::string why;
        // The archive is asked for a tidied path with forward slashes: "./tex/../a.png" becomes
        // "a.png".
        auto data = zip_->Read(fs::path(e.file).lexically_normal().generic_string(), why);
        if (!data) {
            detail::ContentLogError("content error: " + Content::Display(*file) + "#: " + why);
            return nullptr;
        }
        // The bytes come from memory, as the path points inside the archive and can't be opened as
        // a file. Any kind is accepted here, and the wanted kind is tested at the end.
        o = Resources::LoadData(*file, std::move(*data), e.name, AssetWant::Any, this);
    } else {
        std::error_code ec;
        if (!fs::is_regular_file(*file, ec)) {
            detail::ContentLogError("content error: " + Content::Display(*file) +
                                    "#: bundle asset file missing");
            return nullptr;
        }
        o = Resources::LoadFile(*file, e.name, AssetWant::Any, this);
    }
    if (!o) return nullptr;
    // Cached before the kind is tested, so a later request for the right kind finds the object
    // ready.
    loaded_[index] = Ref<Object>(o);
    return Resources::IsWanted(o, want) ? o : nullptr;
}

Object* AssetBundle::LoadAssetObject(std::string_view name, AssetWant want) {
    // Several entries can share a name, such as a texture and a material both called "tree"; the
    // first that loads as the wanted kind wins.
    for (size_t i : Matches(name)) {
        if (Object* o = LoadEntry(i, want)) return o;
    }
    return nullptr;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LaterRequest(std::function<std::vector<Object*>()> load) {
    auto req = std::make_shared<AssetBundleRequest>();
    World* world = World::Current();
    if (!world) {
        req->SetAssets(load());
        req->Complete();
        return req;
    }
    Ref<AssetBundle> self(this);
    world->GetSystem<ContentSystem>()->AddTask([req, self, load = std::move(load)] {
        // The bundle may be unloaded before the task runs. The request then still completes, with
        // no assets, so that nobody waits for it forever.
        if (self) req->SetAssets(load());
        req->Complete();
        return true;
    });
    return req;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    if (unloaded_) return out;
    for (const auto& e : entries_)
        out.push_back(Normalized(e.file));
    return out;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloaded_) return;
    // Set before anything is destroyed, so a nested call to Unload returns at once and lookups
    // find nothing.
    unloaded_ = true;
    // The cache is moved out so that the loop below walks a local map, whatever the destroyed
    // objects set off.
    auto loaded = std::move(loaded_);
    loaded_.clear();
    if (unloadAllLoadedObjects) {
        for (auto& [key, ref] : loaded) {
            // Without the flag, loaded objects outlive the bundle; loading the same file again
            // then creates new objects, as this cache is gone.
            if (Object* o = ref.Get()) DestroyImmediate(o);
        }
    }
    Loaded().erase(std::remove_if(Loaded().begin(), Loaded().end(),
                                  [this](const Ref<AssetBundle>& b) { return !b || b.Get() == this; }),
                   Loaded().end());
    // Must stay last: no member may be touched once the bundle is destroyed.
    DestroyImmediate(this);
}

}  // namespace engine
