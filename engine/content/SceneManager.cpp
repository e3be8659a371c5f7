/*
 * Turns scene documents into live scenes, either inside the call or spread over frames, and
 * announces the changes through SceneManager's static events. Both routes share Build, which makes
 * and fills the scene, and Activate, which unloads the others for a single load, marks the new
 * scene loaded and raises the events. Asynchronous requests become SceneOps in a queue kept per
 * world, and one content-system task calls Step until that queue is empty. Only the head advances,
 * so a load waiting for permission to activate also holds back everything queued behind it. The
 * synchronous LoadScene bypasses the queue.
 */
#include "engine/content/SceneManager.h"

#include <deque>

#include "engine/content/BuildList.h"
#include "engine/content/Content.h"
#include "engine/content/ContentLog.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/Document.h"
#include "engine/content/Instantiator.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

World* NeedWorld(const char* what) {
    World* w = World::Current();
    if (!w) detail::ContentLogError(std::string(what) + ": no running world");
    return w;
}

// Accepts a name with or without the suffix: "main" and "main.json" both look for main.json. The
// suffix test is case-sensitive, so "main.JSON" looks for main.JSON.json. The error_code overload
// makes a filesystem error read as "no such scene" instead of throwing.
std::optional<fs::path> SceneFile(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::string rel = name;
    // The length test comes first because size() - 5 would wrap for a shorter name and substr
    // would throw.
    if (rel.size() < 5 || rel.substr(rel.size() - 5) != ".json") rel += ".json";
    auto file = Content::JoinInside(Content::ScenesDir(), rel);
    std::error_code ec;
    if (!file || !fs::is_regular_file(*file, ec)) return std::nullopt;
    return file;
}

// "levels/Cave.json" gives "Cave"; a name without a stem, such as "levels/", comes back unchanged.
std::string StemOf(const std::string& name) {
    std::string stem = fs::path(name).stem().string();
    return stem.empty() ? name : stem;
}

void ReportMissing(const std::string& name) {
    detail::ContentLogError(
        "Scene '" + name +
        "' couldn't be loaded because it has not been added to the build settings or does "
        "not exist in " +
        Content::Display(Content::ScenesDir()));
}

// before: the active scene when the change began (a single load unloads it first, and the world then
// makes the new scene active by itself, so the comparison cannot wait until now).
void ChangeActive(World& w, Scene* scene, Scene* before) {
    // A switch the world refuses raises no event.
    if (!w.SetActiveScene(scene)) return;
    if (SceneManager::activeSceneChanged.HasSubscribers())
        SceneManager::activeSceneChanged.Invoke(before, scene);
}

// Every normal scene except keep, unloaded (objects destroyed, sceneUnloaded raised by the system).
void UnloadAllBut(World& w, Scene* keep) {
    // Collected first, so the index loop never runs over a scene list that UnloadScene is
    // changing.
    std::vector<Scene*> doomed;
    for (int i = 0; i < w.GetSceneCount(); ++i) {
        Scene* s = w.GetSceneAt(i);
        if (s && s != keep) doomed.push_back(s);
    }
    for (Scene* s : doomed)
        w.UnloadScene(s);
}

// Makes the built scene live: Single unloads the others first.
void Activate(World& w, Scene* scene, LoadSceneMode mode) {
    Scene* before = w.GetActiveScene();
    if (mode == LoadSceneMode::Single) UnloadAllBut(w, scene);
    // Read after the unloading and before the new scene goes live: an additive load into a world
    // without an active scene must make its scene active too.
    const bool none = !w.GetActiveScene();
    w.SetSceneLoaded(scene);
    // Code run while the scene goes live may unload it again; then no event is raised for it and
    // the level load time is left alone.
    if (!scene->IsValid()) return;
    if (mode == LoadSceneMode::Single || none) ChangeActive(w, scene, before);
    if (mode == LoadSceneMode::Single) Time::ResetLevelLoadTime();
    if (SceneManager::sceneLoaded.HasSubscribers()) SceneManager::sceneLoaded.Invoke(*scene, mode);
}

// For "levels/Cave.json" the scene is named "Cave", its path is "scenes/levels/Cave.json", and the
// build index is looked up as "levels/Cave" first, then as "Cave". When neither is listed the
// index stays negative. A null doc gives an empty scene.
Scene* Build(World& w, const std::string& name, const Document* doc, ContentDiagnostics& diag) {
    std::string stem = StemOf(name);
    std::string rel = name;
    if (rel.size() >= 5 && rel.substr(rel.size() - 5) == ".json") rel.resize(rel.size() - 5);
    int index = BuildList::IndexOf(rel);
    if (index < 0) index = BuildList::IndexOf(stem);
    Scene* scene = w.CreateScene(stem, "scenes/" + rel + ".json", index, false);
    if (!doc) return scene;
    try {
        BuildObjects(*doc, scene, diag, nullptr);
    } catch (const std::exception& e) {
        // The exception stops here, so objects built before it stay in the scene and the caller
        // still gets a scene to activate.
        diag.Add(doc->file, "", std::string("scene left incomplete: ") + e.what());
    }
    return scene;
}

// Scene loads and unloads in request order; only the head moves.
struct SceneOp {
    enum class Kind { Load, Unload } kind = Kind::Load;
    // Used by loads only. Each stage names the work already done, so Step parses in Waiting,
    // builds in Parsed and activates in Built.
    enum class Stage { Waiting, Parsed, Built } stage = Stage::Waiting;
    std::shared_ptr<AsyncOperation> op;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    // Filled by the parse step and released once the scene is built; if still empty by then, the
    // scene is built without objects.
    std::optional<Document> doc;
    // For an unload, the scene to remove, set with the request; for a load, null until Build has
    // run.
    Scene* scene = nullptr;
};

class SceneQueue {
public:
    std::deque<SceneOp> ops;
    // True while a task is registered for this queue, which keeps Schedule from adding a second
    // one that would step it twice a frame.
    bool scheduled = false;

    // One frame's worth of work; true once the queue is empty.
    bool Step(World& w) {
        while (!ops.empty()) {
            // Event handlers may queue more operations while o is in use: push_back on a deque
            // keeps references valid, but pop_front ends this one.
            SceneOp& o = ops.front();
            if (o.kind == SceneOp::Kind::Unload) {
                Scene* before = w.GetActiveScene();
                // An earlier operation, such as a single load, may have unloaded the scene
                // already; the request then completes without doing anything.
                if (o.scene && o.scene->IsValid()) w.UnloadScene(o.scene);
                if (w.GetActiveScene() != before && SceneManager::activeSceneChanged.HasSubscribers())
                    SceneManager::activeSceneChanged.Invoke(before, w.GetActiveScene());
                auto op = o.op;
                ops.pop_front();
                op->Complete();
                return ops.empty();  // one unload per frame
            }
            // A load needs at least three calls: parsing sets progress to 0.45, building to 0.9,
            // and the third activates and completes.
            switch (o.stage) {
                case SceneOp::Stage::Waiting: {
                    ContentDiagnostics diag;
                    // Looked up again because the file may have disappeared since the request was
                    // accepted.
                    auto file = SceneFile(o.name);
                    if (file) o.doc = LoadDocument(*file, DocumentKind::Scene, diag);
                    o.stage = SceneOp::Stage::Parsed;
                    o.op->SetProgress(0.45f);
                    return false;
                }
                case SceneOp::Stage::Parsed: {
                    ContentDiagnostics diag;
                    o.scene = Build(w, o.name, o.doc ? &*o.doc : nullptr, diag);
                    o.doc.reset();
                    o.stage = SceneOp::Stage::Built;
                    o.op->SetProgress(0.9f);
                    return false;
                }
                case SceneOp::Stage::Built: {
                    // Leaves the operation at the head, to be asked again on the next call.
                    if (!o.op->AllowSceneActivation()) return false;
                    // Copied out because pop_front destroys o. Popping before Activate means
                    // handlers that queue new loads see a queue without this one, and the
                    // ops.empty() read at the end keeps the task running for what they added.
                    auto op = o.op;
                    Scene* scene = o.scene;
                    LoadSceneMode mode = o.mode;
                    ops.pop_front();
                    if (scene && scene->IsValid()) Activate(w, scene, mode);
                    op->Complete();
                    return ops.empty();
                }
            }
        }
        return true;
    }
};

}  // namespace

// Per-world state lives in the world's content system.
class SceneQueueHolder : public WorldSystem {
public:
    SceneQueue queue;
    // Passes the world's own notification on to the static event, so scenes removed by a single
    // load and by UnloadSceneAsync are reported the same way.
    void OnSceneUnloaded(Scene& scene) override {
        if (SceneManager::sceneUnloaded.HasSubscribers()) SceneManager::sceneUnloaded.Invoke(scene);
    }
};

namespace {

SceneQueueHolder* Holder(World& w) {
    w.GetSystem<ContentSystem>();
    return w.GetSystem<SceneQueueHolder>();
}

void Schedule(World& w) {
    SceneQueueHolder* h = Holder(w);
    if (h->queue.scheduled) return;
    h->queue.scheduled = true;
    World* wp = &w;
    // The task looks the holder up on every run instead of keeping a pointer to it, and ends if it
    // is gone. Clearing scheduled in the same run that returns true lets the next request register
    // a new task.
    w.GetSystem<ContentSystem>()->AddTask([wp] {
        SceneQueueHolder* holder = wp->FindSystem<SceneQueueHolder>();
        if (!holder) return true;
        bool done = holder->queue.Step(*wp);
        if (done) holder->queue.scheduled = false;
        return done;
    });
}

}  // namespace

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    World* w = NeedWorld("LoadScene");
    if (!w) return nullptr;
    // Called for its effect: the holder has to be in the world before Activate unloads anything,
    // or sceneUnloaded would not be passed on.
    Holder(*w);
    auto file = SceneFile(name);
    if (!file) {
        ReportMissing(name);
        return nullptr;
    }
    ContentDiagnostics diag;
    auto doc = LoadDocument(*file, DocumentKind::Scene, diag);
    // A file that exists but yields no document still produces a scene, an empty one.
    Scene* scene = Build(*w, name, doc ? &*doc : nullptr, diag);
    Activate(*w, scene, mode);
    return scene->IsValid() ? scene : nullptr;
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    auto name = BuildList::NameAt(buildIndex);
    if (!name) {
        detail::ContentLogError("Cannot load scene: invalid scene build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return LoadScene(*name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    World* w = NeedWorld("LoadSceneAsync");
    if (!w) return nullptr;
    // Checked now so that a missing scene is reported to the caller with null, not frames later.
    if (!SceneFile(name)) {
        ReportMissing(name);
        return nullptr;
    }
    SceneOp o;
    o.kind = SceneOp::Kind::Load;
    o.op = std::make_shared<AsyncOperation>();
    o.name = name;
    o.mode = mode;
    // Kept because o is moved into the queue before the return.
    auto op = o.op;
    Holder(*w)->queue.ops.push_back(std::move(o));
    Schedule(*w);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto name = BuildList::NameAt(buildIndex);
    if (!name) {
        detail::ContentLogError("Cannot load scene: invalid scene build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return LoadSceneAsync(*name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    Scene* s = GetSceneByName(name);
    if (!s) {
        detail::ContentLogError("Scene to unload is invalid: " + name);
        return nullptr;
    }
    return UnloadSceneAsync(s);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    World* w = NeedWorld("UnloadSceneAsync");
    if (!w) return nullptr;
    if (!scene || !scene->IsValid() || scene->GetKind() != Scene::Kind::Normal || scene->GetWorld() != w) {
        detail::ContentLogError("Scene to unload is invalid");
        return nullptr;
    }
    int loaded = 0;
    for (int i = 0; i < w->GetSceneCount(); ++i) {
        Scene* s = w->GetSceneAt(i);
        if (s && s->IsLoaded()) ++loaded;
    }
    auto& ops = Holder(*w)->queue.ops;
    // A second request for the same scene is refused while the first is still queued.
    for (const auto& o : ops) {
        if (o.kind == SceneOp::Kind::Unload && o.scene == scene) {
            detail::ContentLogError("Scene '" + scene->GetName() + "' is already being unloaded");
            return nullptr;
        }
    }
    // The last-scene rule covers loaded scenes only; one that is built but still waiting for
    // activation may be unloaded.
    if (scene->IsLoaded() && loaded <= 1) {
        detail::ContentLogError("Unloading the last loaded scene '" + scene->GetName() +
                                "' is not supported");
        return nullptr;
    }
    SceneOp o;
    o.kind = SceneOp::Kind::Unload;
    o.op = std::make_shared<AsyncOperation>();
    o.name = scene->GetName();
    o.scene = scene;
    auto op = o.op;
    ops.push_back(std::move(o));
    Schedule(*w);
    return op;
}

Scene* SceneManager::GetActiveScene() {
    World* w = World::Current();
    return w ? w->GetActiveScene() : nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    World* w = World::Current();
    if (!w) return false;
    Scene* before = w->GetActiveScene();
    if (!w->SetActiveScene(scene)) {
        detail::ContentLogError("SetActiveScene failed: the scene is not loaded");
        return false;
    }
    // Choosing the scene that is already active succeeds without an event.
    if (before != scene && activeSceneChanged.HasSubscribers()) activeSceneChanged.Invoke(before, scene);
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    World* w = World::Current();
    if (!w) return nullptr;
    for (int i = 0; i < w->GetSceneCount(); ++i) {
        Scene* s = w->GetSceneAt(i);
        // Either "Cave" or "scenes/levels/Cave.json" finds the scene; if several match, the lowest
        // index wins.
        if (s && s->IsValid() && (s->GetName() == name || s->GetPath() == name)) return s;
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    World* w = World::Current();
    // Negative indexes are refused because scenes outside the build list carry one and would
    // otherwise match.
    if (!w || buildIndex < 0) return nullptr;
    for (int i = 0; i < w->GetSceneCount(); ++i) {
        Scene* s = w->GetSceneAt(i);
        if (s && s->IsValid() && s->GetBuildIndex() == buildIndex) return s;
    }
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) {
    World* w = World::Current();
    return w ? w->GetSceneAt(index) : nullptr;
}

int SceneManager::SceneCount() {
    World* w = World::Current();
    return w ? w->GetSceneCount() : 0;
}

int SceneManager::SceneCountInBuildSettings() {
    return BuildList::Count();
}

// Only formats the build list's entry; whether the file exists is not checked.
std::string SceneManager::GetScenePathByBuildIndex(int buildIndex) {
    auto name = BuildList::NameAt(buildIndex);
    return name ? "scenes/" + *name + ".json" : std::string();
}

bool SceneManager::Exists(const std::string& name) {
    return SceneFile(name).has_value();
}

}  // namespace engine
