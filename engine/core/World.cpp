/*
 * Owns the game objects, loose assets, scenes and systems, and drives them frame by frame through
 * Step. RefreshHierarchy and RefreshComponent turn activity changes into Awake, OnEnable and
 * OnDisable, and fill the dispatch list and start queue that frames read. Destruction has two
 * stages: requests wait in a queue until the end of the frame, and destroyed objects then sit in a
 * graveyard until their memory is freed. Callbacks may create, destroy or reschedule things while
 * a loop runs, so loops that call them walk by index, over copies or through Ref handles.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {
// The world constructed or stepped last; a world's destructor puts the earlier one back.
World* g_world = nullptr;
// Slack in seconds for comparing due times with the summed frame time, so that rounding does not
// push a timer to the next frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World* World::Current() {
    return g_world;
}

World::World(WorldOptions options) : options_(std::move(options)) {
    static uint64_t made = 0;
    serial_ = ++made;
    // A negative or NaN step fails the comparison and becomes 0.
    time_.fixedDeltaTime = options_.fixedDeltaTime > 0 ? options_.fixedDeltaTime : 0.f;
    time_.maxFixedStepsPerFrame = std::max(1, options_.maxFixedStepsPerFrame);
    time_.maximumDeltaTime = options_.maximumDeltaTime;
    time_.realtimeClock = options_.realtimeClock;
    time_.utcClock = options_.utcClock;
    time_.utcAtStart = options_.utcAtStart;
    time_.localUtcOffsetMinutes = options_.localUtcOffsetMinutes;
    if (time_.realtimeClock) time_.realtime = time_.realtimeClock();

    // The former current world, clock, input and runner are remembered so the destructor can
    // restore them. The pointers are not owned, so nested worlds have to be destroyed in reverse
    // order of creation.
    previousWorld_ = g_world;
    previousTime_ = TimeState::Current();
    previousInput_ = InputState::Current();
    previousRunner_ = CoroutineRunner::Current();
    g_world = this;
    TimeState::SetCurrent(&time_);
    InputState::SetCurrent(&input_);
    CoroutineRunner::SetCurrent(&coroutines_);
    Coroutine::SetErrorSink([](std::string_view m) { Log::Error(m); });

    auto persistent = std::unique_ptr<Scene>(
        new Scene(this, "DontDestroyOnLoad", "", -1, nextSceneHandle_++, Scene::Kind::Persistent));
    // Nothing loads the two built-in scenes, so they are marked loaded by hand. The template scene
    // still never counts as live, because IsLive excludes its kind; objects in it stay without
    // callbacks.
    persistent->loaded_ = true;
    persistentScene_ = persistent.get();
    scenes_.push_back(std::move(persistent));
    auto templates =
        std::unique_ptr<Scene>(new Scene(this, "", "", -1, nextSceneHandle_++, Scene::Kind::Templates));
    templates->loaded_ = true;
    templateScene_ = templates.get();
    scenes_.push_back(std::move(templates));
    if (options_.createDefaultScene) activeScene_ = CreateScene(options_.defaultSceneName);
}

World::~World() {
    // With quitting_ already set, a Quit call from a callback during teardown returns at once and
    // broadcasts nothing.
    shuttingDown_ = true;
    quitting_ = true;
    // Objects first (their OnDisable/OnDestroy may still talk to systems), then sequences, then systems.
    // Callbacks may create objects while the world goes: repeat until nothing is left (with a guard).
    for (int pass = 0; pass < 8 && !objects_.empty(); ++pass) {
        // Refs rather than raw pointers, because destroying one root may run a callback that
        // destroys another one in this list.
        std::vector<Ref<GameObject>> roots;
        for (auto& s : scenes_)
            for (GameObject* r : s->roots_)
                roots.emplace_back(r);
        for (auto& o : objects_)
            if (o && !o->destroying_ && !o->transform_->parent_ && !o->scene_) roots.emplace_back(o.get());
        // Objects may remain that are neither roots nor parentless; nothing more can be destroyed
        // from the top, and the later clear frees them.
        if (roots.empty()) break;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (*it) DestroyNow(it->Get());
    }
    while (!looseObjects_.empty()) {
        Object* o = looseObjects_.back().get();
        DestroyNow(o);
        // DestroyNow normally moves the object to the graveyard. If it was already dead it is
        // still the last entry, and must be popped here or the loop would not end.
        if (!looseObjects_.empty() && looseObjects_.back().get() == o) looseObjects_.pop_back();
    }
    coroutines_.Clear();
    invokes_.clear();
    pendingDestroy_.clear();
    pendingStart_.clear();
    // Every system gets its shutdown hook before the first one is freed, so a hook can still reach
    // the others.
    for (WorldSystem* s : sortedSystems_)
        s->OnWorldShutdown();
    sortedSystems_.clear();
    systems_.clear();
    graveyard_.clear();
    objects_.clear();

    // Each global is restored only if it still points at this world; one that has been taken over
    // by another world is left alone.
    if (g_world == this) g_world = previousWorld_;
    if (TimeState::Current() == &time_) TimeState::SetCurrent(previousTime_);
    if (InputState::Current() == &input_) InputState::SetCurrent(previousInput_);
    if (CoroutineRunner::Current() == &coroutines_) CoroutineRunner::SetCurrent(previousRunner_);
}

// --- Frame -------------------------------------------------------------------------------------------

void World::Step(float dt) {
    if (inFrame_) {
        Log::Error("World::Step called from inside a frame; ignored");
        return;
    }
    // Made current again on each step, so several worlds can be stepped in turn and callbacks find
    // the right one.
    g_world = this;
    TimeState::SetCurrent(&time_);
    InputState::SetCurrent(&input_);
    CoroutineRunner::SetCurrent(&coroutines_);
    inFrame_ = true;

    time_.BeginFrame(dt);
    input_.BeginFrame(inputFeed_);
    ForEachSystem([](WorldSystem& s) { s.OnInput(); });

    // Starts come before the fixed steps and Update, since Dispatch skips components that have not
    // started. A component enabled during Update therefore gets its Start, and its first Update,
    // in the next frame.
    RunStarts();
    RunFixedSteps();

    Dispatch(Component::kUpdate, [](Component* c) { c->Update(); });
    coroutines_.ResumeUpdate();
    RunInvokes();
    ForEachSystem([](WorldSystem& s) { s.OnUpdate(); });
    Dispatch(Component::kLateUpdate, [](Component* c) { c->LateUpdate(); });
    ForEachSystem([](WorldSystem& s) { s.OnLateUpdate(); });
    ForEachSystem([](WorldSystem& s) { s.OnRender(); });
    coroutines_.ResumeEndOfFrame();
    ForEachSystem([](WorldSystem& s) { s.OnEndOfFrame(); });
    // Destroys run after the last hook, so an object whose destruction was requested in Update
    // still gets this frame's LateUpdate and rendering. Memory is freed after that, when no
    // callback of the frame is running.
    RunPendingDestroys();
    FreeGraveyard();

    inFrame_ = false;
}

// Rounds the frame count up: 1.1 seconds at 0.25 gives 4.4 + 0.999 = 5.399, so 5 frames, while
// exactly 1 second gives 4. A zero, negative or NaN dt runs nothing.
void World::RunFor(float seconds, float dt) {
    if (!(dt > 0.f)) return;
    // Whole frames; a remainder under a thousandth of a frame is float noise, not a frame.
    int frames = static_cast<int>(seconds / dt + 0.999f);
    if (frames < 0) frames = 0;
    RunFrames(frames, dt);
}

void World::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        Step(dt);
}

void World::RunScript(const InputScript& script, float dt) {
    for (size_t i = 0; i < script.StepCount(); ++i) {
        // The feed must be filled before Step, which hands it to the input state at the start of
        // the frame; one script step is one frame.
        script.Feed(i, inputFeed_);
        Step(dt);
    }
}

void World::RunStarts() {
    // The count is fixed up front: components queued by a Start call stay in the list for the next
    // frame.
    size_t n = pendingStart_.size();
    for (size_t i = 0; i < n && i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        if (!c) continue;
        // Cleared even if Start is not run. A component disabled before its turn is dropped from
        // the queue here, and RefreshComponent queues it again when it is next enabled.
        c->startQueued_ = false;
        if (c->live_ && !c->started_ && !c->destroying_) {
            c->started_ = true;
            c->Start();
        }
    }
    pendingStart_.erase(pendingStart_.begin(), pendingStart_.begin() + static_cast<std::ptrdiff_t>(n));
}

void World::RunFixedSteps() {
    // The clock decides how many fixed steps this frame owes, which may be none or several. Each
    // one advances fixedTime first, so the callbacks see the time of their own step.
    int steps = time_.TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        Dispatch(Component::kFixedUpdate, [](Component* c) { c->FixedUpdate(); });
        float fdt = time_.fixedDeltaTime;
        ForEachSystem([fdt](WorldSystem& s) { s.OnFixedStep(fdt); });
        coroutines_.ResumeFixedUpdate();
        time_.inFixedStep = false;
    }
}

// Calls the components whose frameMask_ shares a bit with the mask. Slots are read by index
// because a callback may append to the list and reallocate it, and null slots belong to components
// unregistered since the last compaction.
template <class F>
void World::Dispatch(uint8_t mask, F&& call) {
    // Compaction shifts slots, so it is done only when no outer pass is walking the list; a nested
    // pass would otherwise make the outer one skip components.
    if (dispatchDepth_ == 0) CompactDispatch();
    ++dispatchDepth_;
    // Components enabled during this pass wait for the next frame.
    size_t n = dispatch_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = dispatch_[i];
        if (c && c->started_ && (c->frameMask_ & mask)) call(c);
    }
    --dispatchDepth_;
}

void World::Register(Component* c) {
    // An index of 0 or more means the component is already listed, and an empty mask means there
    // is no frame callback to deliver.
    if (c->dispatchIndex_ >= 0 || c->frameMask_ == 0) return;
    c->dispatchIndex_ = static_cast<int32_t>(dispatch_.size());
    dispatch_.push_back(c);
}

void World::Unregister(Component* c) {
    if (c->dispatchIndex_ < 0) return;
    // The slot is blanked rather than erased, so a pass in progress keeps its positions; the
    // stored index makes this constant time. CompactDispatch closes the hole later.
    dispatch_[static_cast<size_t>(c->dispatchIndex_)] = nullptr;
    c->dispatchIndex_ = -1;
    ++dispatchHoles_;
}

void World::CompactDispatch() {
    if (dispatchHoles_ == 0) return;
    // Keeps the order while closing holes: with slots A, null, B, the component B moves from index
    // 2 to 1 and its dispatchIndex_ follows. The write position never passes the read position.
    size_t w = 0;
    for (size_t r = 0; r < dispatch_.size(); ++r) {
        Component* c = dispatch_[r];
        if (!c) continue;
        c->dispatchIndex_ = static_cast<int32_t>(w);
        dispatch_[w++] = c;
    }
    dispatch_.resize(w);
    dispatchHoles_ = 0;
}

// --- Lifecycle ---------------------------------------------------------------------------------------

void World::RefreshComponent(Component* c) {
    // Brings one component in line with its enabled flag and its object's activity. Calling it
    // again without a change does nothing, and anything being destroyed is left to the destroy
    // path.
    if (!c || c->destroying_ || c->IsDestroyed()) return;
    GameObject* go = c->gameObject_;
    if (!go || go->destroying_) return;
    // Awake depends on the object alone, so a disabled component gets it too. The flag is set
    // before the call so that a refresh from inside Awake cannot run it twice.
    if (go->activeInHierarchy_ && !c->awakened_) {
        c->awakened_ = true;
        Ref<Component> keep(c);
        c->Awake();
        // Awake may have destroyed the component.
        if (!keep || c->destroying_) return;
    }
    // Worked out after Awake, which may have disabled the component or deactivated its object.
    bool want = c->enabled_ && go->activeInHierarchy_;
    if (want && !c->live_) {
        c->live_ = true;
        Register(c);
        // startQueued_ keeps a component that is toggled several times before its Start from being
        // queued twice.
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            pendingStart_.emplace_back(c);
        }
        c->OnEnable();
    } else if (!want && c->live_) {
        c->live_ = false;
        Unregister(c);
        c->OnDisable();
    }
}

void World::RefreshHierarchy(GameObject* root) {
    if (!root || root->destroying_) return;
    // First settle the active-in-hierarchy flags of the whole tree, then run the callbacks, so that code in
    // a parent's OnEnable sees its children already active.
    std::vector<Ref<GameObject>> changed;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        Transform* p = go->transform_->parent_;
        // A child follows its parent's flag, which is already settled because parents are popped
        // before their children; a root follows its scene. An inactive parent thus switches off
        // the whole branch, whatever the children's own activeSelf_ says.
        bool want = go->activeSelf_ && !go->destroying_ &&
                    (p ? p->gameObject_->activeInHierarchy_ : (go->scene_ && go->scene_->IsLive()));
        // Unchanged: nothing below it changes either.
        if (want == go->activeInHierarchy_) continue;
        go->activeInHierarchy_ = want;
        changed.emplace_back(go);
        const auto& ch = go->transform_->children_;
        // Pushed last to first so that siblings are popped, and later get their callbacks, in
        // their own order.
        for (size_t i = ch.size(); i-- > 0;)
            stack.push_back(ch[i]->gameObject_);
    }
    for (auto& ref : changed) {
        GameObject* go = ref.Get();
        if (!go || go->destroying_) continue;
        if (!go->activeInHierarchy_) {
            // Deactivation ends the object's sequences and delayed calls; a disabled component keeps them.
            for (size_t i = 0; i < go->components_.size(); ++i)
                StopComponentWork(go->components_[i].get());
        }
        // The size is read on every round because a callback may add or remove components.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Ref<Component> c(go->components_[i].get());
            RefreshComponent(c.Get());
            if (!ref) break;
        }
    }
}

// Ends the component's coroutines and cancels all its delayed calls, whatever their method.
void World::StopComponentWork(Component* c) {
    if (!c) return;
    coroutines_.StopAll(c);
    CancelInvokes(c, {}, true);
}

GameObject* World::NewObject(std::string name, Scene* scene, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject* raw = go.get();
    // worldIndex_ must match the object's position in objects_; DetachObject relies on it to
    // remove the object without a search.
    raw->worldIndex_ = static_cast<int32_t>(objects_.size());
    objects_.push_back(std::move(go));
    auto t = std::make_unique<Transform>();
    t->gameObject_ = raw;
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    // A live parent decides the scene, and the scene argument is then ignored. A parent that is
    // dead or being destroyed is passed over: the object becomes a root of the given scene, else
    // of the active one, else of the persistent one.
    if (parent && IsAlive(parent) && !parent->gameObject_->destroying_) {
        raw->scene_ = parent->gameObject_->scene_;
        parent->children_.push_back(raw->transform_);
        raw->transform_->parent_ = parent;
    } else {
        if (!scene) scene = activeScene_ ? activeScene_ : persistentScene_;
        raw->scene_ = scene;
        scene->roots_.push_back(raw);
    }
    Transform* p = raw->transform_->parent_;
    raw->activeInHierarchy_ = p ? p->gameObject_->activeInHierarchy_ : raw->scene_->IsLive();
    // The transform's state is set directly instead of through RefreshComponent. Being started and
    // having an empty mask keeps it out of both the start queue and the dispatch list.
    raw->transform_->awakened_ = raw->activeInHierarchy_;
    raw->transform_->live_ = raw->activeInHierarchy_;
    raw->transform_->started_ = true;
    raw->transform_->frameMask_ = 0;
    return raw;
}

// Sets the scene of the object and everything below it. The scenes' root lists are not touched, so
// the caller has to update them.
void World::SetObjectScene(GameObject* go, Scene* scene) {
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = scene;
        for (Transform* c : g->transform_->children_)
            stack.push_back(c->gameObject_);
    }
}

void World::AddLooseObject(std::unique_ptr<Object> object) {
    if (object) looseObjects_.push_back(std::move(object));
}

void World::CollectLooseObjects(std::vector<Object*>& out) const {
    for (const auto& o : looseObjects_)
        if (o && !o->IsDestroyed()) out.push_back(o.get());
}

// --- Destruction -------------------------------------------------------------------------------------

void World::RequestDestroy(Object* object, float delaySeconds) {
    if (!IsAlive(object)) return;
    if (auto* t = dynamic_cast<Transform*>(object)) {
        (void)t;
        Log::Error("Destroying the transform component is not permitted. Destroy the GameObject instead.");
        return;
    }
    // A negative, NaN or infinite delay counts as none. The delay runs in game time: asked for at
    // time 2.0 with 0.5, the object is due at 2.5; without a delay it goes at the end of the
    // frame.
    double delay = (delaySeconds > 0.f && std::isfinite(delaySeconds)) ? delaySeconds : 0.0;
    pendingDestroy_.push_back({Ref<Object>(object), time_.time + delay});
}

void World::RunPendingDestroys() {
    // Destroy callbacks may destroy more: keep going while something is due, with a guard against loops.
    for (int pass = 0; pass < 16 && !pendingDestroy_.empty(); ++pass) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroy_) {
            // The target was already destroyed some other way, so the request is dropped.
            if (!p.target) continue;
            if (p.due <= time_.time + kTimeEpsilon) {
                due.push_back(std::move(p));
            } else {
                later.push_back(std::move(p));
            }
        }
        // Put back before any object is destroyed, so that requests made by the callbacks join
        // this list and are looked at in the next pass.
        pendingDestroy_ = std::move(later);
        if (due.empty()) break;
        for (auto& p : due)
            if (Object* o = p.target.Get()) DestroyNow(o);
    }
}

// Destroys at once, running the callbacks inside this call. An object that is null or already
// destroyed is ignored, so callers need not check.
void World::DestroyNow(Object* object) {
    if (!IsAlive(object)) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        // A transform may go only together with its object, whose destroying_ flag is set by then.
        if (dynamic_cast<Transform*>(c) && !c->gameObject_->destroying_) {
            Log::Error(
                "Destroying the transform component is not permitted. Destroy the GameObject instead.");
            return;
        }
        DestroyComponentNow(c, false);
    } else {
        auto* so = dynamic_cast<DataAsset*>(object);
        if (so) {
            so->OnDisable();
            so->OnDestroy();
        }
        object->MarkDestroyed();
        for (size_t i = 0; i < looseObjects_.size(); ++i) {
            if (looseObjects_[i].get() == object) {
                // Kept in the graveyard rather than freed, since code further up the call stack
                // may still hold the pointer.
                graveyard_.push_back(std::move(looseObjects_[i]));
                looseObjects_.erase(looseObjects_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
}

void World::DestroyComponentNow(Component* c, bool fromObject) {
    if (!c || c->destroying_) return;
    Ref<Component> keep(c);
    // Set before any callback, so a destroy request from inside OnDisable or OnDestroy does not
    // enter twice.
    c->destroying_ = true;
    // When the whole object is destroyed, the caller has already cleared live_, so OnDisable is
    // not run a second time.
    if (c->live_) {
        c->live_ = false;
        Unregister(c);
        c->OnDisable();
    }
    StopComponentWork(c);
    // A component that never woke, such as one on an object that was never active, gets no
    // OnDestroy.
    if (c->awakened_ && !dynamic_cast<Transform*>(c)) c->OnDestroy();
    StopComponentWork(c);  // OnDestroy may have started something
    c->MarkDestroyed();
    if (fromObject) return;  // the object frees its components itself
    GameObject* go = c->gameObject_;
    for (size_t i = 0; i < go->components_.size(); ++i) {
        if (go->components_[i].get() == c) {
            // A component destroyed on its own leaves its object now, but its memory waits in the
            // graveyard because one of its methods may be running.
            graveyard_.push_back(std::move(go->components_[i]));
            go->components_.erase(go->components_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

void World::DestroyGameObjectNow(GameObject* root) {
    if (!root || root->destroying_) return;
    // The whole tree, parents before children.
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->destroying_) continue;
        tree.push_back(g);
        const auto& ch = g->transform_->children_;
        for (size_t i = ch.size(); i-- > 0;)
            stack.push_back(ch[i]->gameObject_);
    }
    // The whole tree is marked before the first callback. From then on the refresh methods ignore
    // these objects, NewObject attaches nothing to them, and a nested destroy of any of them
    // returns at once.
    for (GameObject* g : tree)
        g->destroying_ = true;
    // OnDisable of every enabled component, then OnDestroy of every awakened one.
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->live_) {
                c->live_ = false;
                Unregister(c);
                c->OnDisable();
            }
            StopComponentWork(c);
        }
    }
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i)
            DestroyComponentNow(g->components_[i].get(), true);
    }
    // Children attached by the callbacks above go with their parents.
    for (GameObject* g : tree) {
        // Collected first, because destroying a child removes it from the children_ list being
        // read.
        std::vector<Transform*> extra;
        for (Transform* ch : g->transform_->children_)
            if (!ch->gameObject_->destroying_) extra.push_back(ch);
        for (Transform* ch : extra)
            DestroyGameObjectNow(ch->gameObject_);
    }
    // Children are detached before their parents, so each one can still take itself out of its
    // parent's list.
    for (size_t i = tree.size(); i-- > 0;)
        DetachObject(tree[i]);
}

void World::DetachObject(GameObject* go) {
    Transform* t = go->transform_;
    if (t->parent_) {
        t->DetachFromParentList();
        t->parent_ = nullptr;
    } else if (go->scene_) {
        // From the back: scenes and worlds are torn down last-first, which keeps this O(1) for them.
        auto& roots = go->scene_->roots_;
        auto it = std::find(roots.rbegin(), roots.rend(), go);
        // Turns the reverse iterator into a forward one to the same element: for B in A, B, C,
        // it.base() points at C and next(it).base() at B.
        if (it != roots.rend()) roots.erase(std::next(it).base());
    }
    for (Transform* ch : t->children_)
        ch->parent_ = nullptr;
    t->children_.clear();
    go->MarkDestroyed();
    go->activeInHierarchy_ = false;
    // Freed at the end of the frame: raw pointers held for the span of the current call stay valid.
    size_t idx = static_cast<size_t>(go->worldIndex_);
    // An object no longer in the list has index -1, which becomes a huge size_t and fails the
    // range check.
    if (idx < objects_.size() && objects_[idx].get() == go) {
        std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
        // The last object fills the gap: removing index 1 of 5 moves the one at 4 to 1 and updates
        // its worldIndex_. If the object is itself the last, its slot is already empty and must
        // not be dereferenced. The order of objects_ is therefore not creation order.
        if (idx + 1 != objects_.size()) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->worldIndex_ = static_cast<int32_t>(idx);
        }
        objects_.pop_back();
        go->worldIndex_ = -1;
        graveyard_.push_back(std::move(owned));
    }
}

void World::FreeGraveyard() {
    // Freeing runs destructors only (no game callbacks); anything they free lands in a fresh list.
    while (!graveyard_.empty()) {
        std::vector<std::unique_ptr<Object>> dead;
        dead.swap(graveyard_);
        dead.clear();
    }
}

// --- Delayed calls -----------------------------------------------------------------------------------

void World::ScheduleInvoke(Component* c, std::string_view method, float delay, float rate, bool repeating) {
    if (!IsAlive(c)) return;
    // The name is checked when the call is scheduled, so a wrong one is reported here and not when
    // it falls due.
    if (!Reflection::HasMethod(c, method)) {
        const TypeInfo* t = Reflection::TypeOf(c);
        Log::Error("Trying to Invoke method: {}.{} couldn't be called.",
                   t ? t->name : std::string("Component"), method);
        return;
    }
    // Without a positive rate a repeating call would never move forward in time; the negated test
    // catches NaN too.
    if (repeating && !(rate > 0.f)) {
        Log::Error("InvokeRepeating: the repeat rate of {} must be greater than 0; calling it once", method);
        repeating = false;
    }
    double d = (delay > 0.f && std::isfinite(delay)) ? delay : 0.0;
    // The component is stored twice: target tells whether it is still alive, while key is a plain
    // address compared by CancelInvokes and HasInvoke.
    invokes_.push_back({Ref<Component>(c), c, std::string(method), time_.time + d, rate, repeating, false});
}

// Only marks the entries, since RunInvokes may be walking the list. A call cancelled during that
// pass is skipped if its turn has not come yet; RunInvokes erases the marked ones when it ends.
void World::CancelInvokes(const Component* c, std::string_view method, bool all) {
    for (auto& inv : invokes_)
        if (inv.key == c && (all || inv.method == method)) inv.cancelled = true;
}

bool World::HasInvoke(const Component* c, std::string_view method, bool any) const {
    for (const auto& inv : invokes_)
        if (!inv.cancelled && inv.key == c && inv.target && (any || inv.method == method)) return true;
    return false;
}

void World::RunInvokes() {
    // Calls scheduled by the methods run here wait for the next frame, even with no delay.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n && i < invokes_.size(); ++i) {
        if (invokes_[i].cancelled || !invokes_[i].target) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (invokes_[i].due > time_.time + kTimeEpsilon) continue;
        Component* c = invokes_[i].target.Get();
        // Copied out before the call: the method may schedule another one, and the growing vector
        // would leave references into it dangling.
        std::string method = invokes_[i].method;
        if (invokes_[i].repeating) {
            // Counts from the due time, not the current time, so that the rhythm does not drift:
            // due 1.0 at rate 0.5 becomes 1.5 at time 1.1. After a long frame ending at 2.2 that
            // would be past, so it becomes 2.7; missed repeats are skipped, not caught up.
            invokes_[i].due += invokes_[i].rate;
            if (invokes_[i].due <= time_.time) invokes_[i].due = time_.time + invokes_[i].rate;
        } else {
            // Marked before the call, so the method sees itself as no longer pending and may
            // schedule itself again.
            invokes_[i].cancelled = true;
        }
        Reflection::CallMethod(c, method);
    }
    std::erase_if(invokes_, [](const PendingInvoke& p) { return p.cancelled || !p.target; });
}

// --- Application events ------------------------------------------------------------------------------

void World::Broadcast(const std::function<void(Component*)>& fn) {
    std::vector<Component*> all;
    detail::CollectSceneComponents(all, false, false);
    // Taken as Refs before the first call, because one component's handler may destroy others in
    // the list.
    std::vector<Ref<Component>> refs(all.begin(), all.end());
    for (auto& r : refs)
        if (Component* c = r.Get(); c && c->awakened_ && !dynamic_cast<Transform*>(c)) fn(c);
}

void World::Quit() {
    if (quitting_) return;
    quitRequested_ = true;
    // Set before the broadcast, so Quit called from OnApplicationQuit returns at once. Quit only
    // raises flags and informs the components; it does not end the running frame.
    quitting_ = true;
    Broadcast([](Component* c) { c->OnApplicationQuit(); });
}

void World::SetApplicationPaused(bool paused) {
    // Only a real change is announced; setting the same state again is silent.
    if (paused_ == paused) return;
    paused_ = paused;
    Broadcast([paused](Component* c) { c->OnApplicationPause(paused); });
}

void World::SetApplicationFocus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    Broadcast([focused](Component* c) { c->OnApplicationFocus(focused); });
}

// Step does not run this pass; it has to be called separately. Going through Dispatch, it reaches
// only components that are registered and started.
void World::RunGuiPass() {
    Dispatch(Component::kAllFrameCallbacks, [](Component* c) { c->OnGUI(); });
}

// --- Systems -----------------------------------------------------------------------------------------

WorldSystem* World::FindSystemByType(std::type_index type) const {
    auto it = systems_.find(type);
    return it == systems_.end() ? nullptr : it->second.get();
}

WorldSystem* World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system) {
    WorldSystem* raw = system.get();
    raw->world_ = this;
    // systems_ owns the system while sortedSystems_ keeps a raw pointer to it, so a type must be
    // added only once.
    systems_[type] = std::move(system);
    systemSeq_[raw] = systemCreation_++;
    sortedSystems_.push_back(raw);
    SortSystems();
    return raw;
}

void World::SortSystems() {
    std::stable_sort(sortedSystems_.begin(), sortedSystems_.end(), [this](WorldSystem* a, WorldSystem* b) {
        // Lower Order values run first, and equal ones run in order of creation.
        if (a->Order() != b->Order()) return a->Order() < b->Order();
        return systemSeq_[a] < systemSeq_[b];
    });
}

void World::ForEachSystem(const std::function<void(WorldSystem&)>& fn) {
    if (sortedSystems_.empty()) return;
    // Systems created inside a hook join from the next hook on.
    size_t n = sortedSystems_.size();
    // The hooks walk a copy because AddSystem changes and re-sorts the list. Up to 16 systems fit
    // on the stack, which spares an allocation for each hook of each frame.
    WorldSystem* local[16];
    if (n <= 16) {
        std::copy(sortedSystems_.begin(), sortedSystems_.end(), local);
        for (size_t i = 0; i < n; ++i)
            fn(*local[i]);
    } else {
        std::vector<WorldSystem*> copy = sortedSystems_;
        for (WorldSystem* s : copy)
            fn(*s);
    }
}

// --- Scenes ------------------------------------------------------------------------------------------

Scene* World::CreateScene(std::string name, std::string path, int buildIndex, bool loaded) {
    auto s = std::unique_ptr<Scene>(new Scene(this, std::move(name), std::move(path), buildIndex,
                                              nextSceneHandle_++, Scene::Kind::Normal));
    // Objects put into a scene that is not loaded stay inactive, without Awake, until
    // SetSceneLoaded is called.
    s->loaded_ = loaded;
    Scene* raw = s.get();
    scenes_.push_back(std::move(s));
    if (!activeScene_ && loaded) activeScene_ = raw;
    return raw;
}

void World::SetSceneLoaded(Scene* scene) {
    if (!scene || scene->removed_ || scene->loaded_) return;
    // Must be set before the refresh, which asks the scene whether it is live; the roots then wake
    // with their whole trees.
    scene->loaded_ = true;
    if (!activeScene_) activeScene_ = scene;
    // Copied because the callbacks may add, move or destroy roots.
    std::vector<Ref<GameObject>> roots(scene->roots_.begin(), scene->roots_.end());
    for (auto& r : roots)
        if (r) RefreshHierarchy(r.Get());
}

bool World::UnloadScene(Scene* scene) {
    // The persistent and template scenes cannot be unloaded.
    if (!scene || scene->removed_ || scene->kind_ != Scene::Kind::Normal) return false;
    std::vector<Ref<GameObject>> roots(scene->roots_.rbegin(), scene->roots_.rend());
    for (auto& r : roots)
        if (r) DestroyNow(r.Get());
    // Cleared after the roots are gone but before the hooks, so objects the hooks create here stay
    // inactive.
    scene->loaded_ = false;
    ForEachSystem([scene](WorldSystem& s) { s.OnSceneUnloaded(*scene); });
    if (OnSceneUnloaded.HasSubscribers()) OnSceneUnloaded.Invoke(*scene);
    // Objects created into it by the callbacks above go too.
    while (!scene->roots_.empty()) {
        GameObject* go = scene->roots_.back();
        DestroyNow(go);
        // An object that DestroyNow passed over is still last in the list and is taken out by
        // hand, or the loop would not end.
        if (!scene->roots_.empty() && scene->roots_.back() == go) scene->roots_.pop_back();
    }
    scene->removed_ = true;
    for (size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].get() == scene) {
            // The scene is kept, not freed, so that pointers to it still work and IsValid can
            // answer false.
            removedScenes_.push_back(std::move(scenes_[i]));
            scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (activeScene_ == scene) {
        // The first remaining normal scene that is loaded takes over; with none left there is no
        // active scene, and new objects without a scene go to the persistent one.
        activeScene_ = nullptr;
        for (auto& s : scenes_)
            if (s->kind_ == Scene::Kind::Normal && s->loaded_) {
                activeScene_ = s.get();
                break;
            }
    }
    // Inside a frame the memory must wait for the end of Step, as callbacks may still hold
    // pointers.
    if (!inFrame_) FreeGraveyard();
    return true;
}

bool World::SetActiveScene(Scene* scene) {
    if (!scene || scene->removed_ || !scene->loaded_ || scene->kind_ != Scene::Kind::Normal) return false;
    activeScene_ = scene;
    return true;
}

int World::GetSceneCount() const {
    int n = 0;
    for (const auto& s : scenes_)
        if (s->kind_ == Scene::Kind::Normal) ++n;
    return n;
}

// Counts normal scenes only: with the two built-in ones followed by A and B, index 1 gives B. A
// negative or too large index gives null.
Scene* World::GetSceneAt(int index) const {
    int n = 0;
    for (const auto& s : scenes_)
        if (s->kind_ == Scene::Kind::Normal && n++ == index) return s.get();
    return nullptr;
}

// Matches the name or path exactly, including case, and returns the first hit in order of
// creation.
Scene* World::FindScene(std::string_view nameOrPath) const {
    for (const auto& s : scenes_)
        if (s->kind_ == Scene::Kind::Normal && (s->name_ == nameOrPath || s->path_ == nameOrPath))
            return s.get();
    return nullptr;
}

// Unlike the searches above, this also finds the persistent and template scenes; an unloaded scene
// is no longer listed and gives null.
Scene* World::FindSceneByHandle(int handle) const {
    for (const auto& s : scenes_)
        if (s->handle_ == handle) return s.get();
    return nullptr;
}

bool World::MoveGameObjectToScene(GameObject* go, Scene* scene) {
    if (!IsAlive(go) || !scene || scene->removed_) return false;
    if (go->transform_->parent_) {
        Log::Error("MoveGameObjectToScene: only root objects can move to another scene ({})", go->GetName());
        return false;
    }
    if (go->scene_ == scene) return true;
    if (go->scene_) {
        auto& roots = go->scene_->roots_;
        auto it = std::find(roots.begin(), roots.end(), go);
        if (it != roots.end()) roots.erase(it);
    }
    scene->roots_.push_back(go);
    SetObjectScene(go, scene);
    // Comes last because it reads the new scene_: moving from a scene still loading into a live
    // one wakes the tree, and the reverse disables it.
    RefreshHierarchy(go);
    return true;
}

}  // namespace engine
