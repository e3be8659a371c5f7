#pragma once
// The one engine context of the process: objects, scenes, systems, clocks, input and the frame loop.
//   engine::World world;                 // a test's world; the app makes one with real clocks
//   world.RunFor(1.f);                   // 60 frames of 1/60 s
// Frame order: input -> fixed steps (FixedUpdate, then systems' OnFixedStep, as often as the accumulated
// scaled time asks) -> Update -> timed sequences and delayed calls -> systems' OnUpdate (tweens) ->
// LateUpdate -> systems' OnLateUpdate -> render -> end-of-frame waits -> pending destroys.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace engine {

class World;

// A piece of another engine folder that plugs into the frame (physics, tweens, rendering, UI events...).
// Created lazily per world by GetSystem<T>(); override only the hooks needed.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Systems run in ascending order within each hook; equal orders keep creation order.
    virtual int Order() const { return 0; }
    virtual void OnInput() {}
    virtual void OnFixedStep(float /*fixedDelta*/) {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    virtual void OnSceneUnloaded(Scene& /*scene*/) {}
    // The world is going away; objects are already destroyed.
    virtual void OnWorldShutdown() {}

    World& GetWorld() const { return *world_; }

private:
    friend class World;
    World* world_ = nullptr;
};

struct WorldOptions {
    float fixedDeltaTime = 0.02f;
    int maxFixedStepsPerFrame = 8;
    float maximumDeltaTime = 1.f / 3.f;
    // Injected clocks. Empty: real time follows the frame deltas, and UTC starts at utcAtStart.
    std::function<double()> realtimeClock;
    std::function<double()> utcClock;
    double utcAtStart = 1735689600.0;
    int localUtcOffsetMinutes = 0;
    // A first empty scene, so that objects made before any load have a home.
    bool createDefaultScene = true;
    std::string defaultSceneName = "Untitled";
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The newest living world (the app has exactly one).
    static World* Current();
    // Unique to this world for the whole process (1 for the first): a run of the game, where an address
    // may be reused by a later world.
    uint64_t Serial() const { return serial_; }

    void Step(float dt);
    void RunFor(float seconds, float dt = 1.f / 60.f);
    void RunFrames(int frames, float dt = 1.f / 60.f);
    // Plays an input script, one step per frame, then returns.
    void RunScript(const InputScript& script, float dt = 1.f / 60.f);

    // Sends OnApplicationQuit and flags the app loop to stop.
    void Quit();
    bool IsQuitRequested() const { return quitRequested_; }
    bool IsQuitting() const { return quitting_; }
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return paused_; }
    void SetApplicationFocus(bool focused);
    // Calls OnGUI on every enabled, started component (the app calls it inside its GUI frame).
    void RunGuiPass();
    bool HasApplicationFocus() const { return focused_; }

    template <class T>
    T* GetSystem();
    template <class T>
    T* FindSystem() const;

    TimeState& GetTime() { return time_; }
    InputFeed& GetInputFeed() { return inputFeed_; }
    InputState& GetInputState() { return input_; }
    CoroutineRunner& GetCoroutines() { return coroutines_; }
    int64_t GetFrameCount() const { return time_.frameCount; }
    bool IsInFrame() const { return inFrame_; }

    // --- Scenes (the scene manager in engine/content builds on these) ---
    // A new scene. `loaded` false: objects built into it get no callbacks until SetSceneLoaded.
    Scene* CreateScene(std::string name, std::string path = "", int buildIndex = -1, bool loaded = true);
    // Marks the scene loaded and runs Awake/OnEnable of its objects in hierarchy order.
    void SetSceneLoaded(Scene* scene);
    // Destroys the scene's objects at once, tells systems and OnSceneUnloaded listeners, and drops it.
    // The active scene moves to the first remaining loaded scene.
    bool UnloadScene(Scene* scene);
    Scene* GetActiveScene() const { return activeScene_; }
    bool SetActiveScene(Scene* scene);
    // Normal scenes in load order (the persistent scene and the template store are not listed).
    int GetSceneCount() const;
    Scene* GetSceneAt(int index) const;
    Scene* FindScene(std::string_view nameOrPath) const;
    Scene* FindSceneByHandle(int handle) const;
    Scene* GetPersistentScene() const { return persistentScene_; }
    // Holds template objects (loaded prefabs and bundle assets): they never get callbacks.
    Scene* GetTemplateScene() const { return templateScene_; }
    // Moves a root object (and its tree) to another scene.
    bool MoveGameObjectToScene(GameObject* go, Scene* scene);
    Event<Scene&> OnSceneUnloaded;

    // Every scene, including the persistent one and the template store.
    const std::vector<std::unique_ptr<Scene>>& AllScenes() const { return scenes_; }
    size_t GetObjectCount() const { return objects_.size(); }

    // --- Internal machinery used by GameObject, Component and the free functions ---
    GameObject* NewObject(std::string name, Scene* scene, Transform* parent);
    void AddLooseObject(std::unique_ptr<Object> object);
    void CollectLooseObjects(std::vector<Object*>& out) const;
    void RequestDestroy(Object* object, float delaySeconds);
    void DestroyNow(Object* object);
    void RefreshComponent(Component* c);
    void RefreshHierarchy(GameObject* root);
    void ScheduleInvoke(Component* c, std::string_view method, float delay, float rate, bool repeating);
    void CancelInvokes(const Component* c, std::string_view method, bool all);
    bool HasInvoke(const Component* c, std::string_view method, bool any) const;
    void SetObjectScene(GameObject* go, Scene* scene);
    // Instantiate's work: copy into the template store (no callbacks), copy fields, then place.
    GameObject* InstantiateTree(const GameObject* original, Transform* parent, bool worldPositionStays,
                                const Vec3* position, const Quat* rotation, Scene* scene);

private:
    uint64_t serial_ = 0;
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    struct PendingInvoke {
        Ref<Component> target;
        const Component* key;
        std::string method;
        double due;
        float rate;
        bool repeating;
        bool cancelled;
    };

    void Register(Component* c);
    void Unregister(Component* c);
    void CompactDispatch();
    void RunStarts();
    void RunFixedSteps();
    template <class F>
    void Dispatch(uint8_t mask, F&& call);
    void RunInvokes();
    void RunPendingDestroys();
    void FreeGraveyard();
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c, bool fromObject);
    void DetachObject(GameObject* go);
    void StopComponentWork(Component* c);
    void Broadcast(const std::function<void(Component*)>& fn);
    void SortSystems();
    void ForEachSystem(const std::function<void(WorldSystem&)>& fn);
    WorldSystem* AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system);
    WorldSystem* FindSystemByType(std::type_index type) const;

    WorldOptions options_;
    TimeState time_;
    InputFeed inputFeed_;
    InputState input_;
    CoroutineRunner coroutines_;
    World* previousWorld_ = nullptr;
    TimeState* previousTime_ = nullptr;
    InputState* previousInput_ = nullptr;
    CoroutineRunner* previousRunner_ = nullptr;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    Scene* templateScene_ = nullptr;
    int nextSceneHandle_ = 1;
    // Unloaded scenes stay allocated (and read !IsValid()) until the world goes, so old pointers are safe.
    std::vector<std::unique_ptr<Scene>> removedScenes_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Object>> looseObjects_;
    std::vector<std::unique_ptr<Object>> graveyard_;

    std::vector<Component*> dispatch_;
    size_t dispatchHoles_ = 0;
    int dispatchDepth_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<PendingInvoke> invokes_;

    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> sortedSystems_;
    uint64_t systemCreation_ = 0;
    std::unordered_map<WorldSystem*, uint64_t> systemSeq_;

    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool quitting_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool shuttingDown_ = false;
};

template <class T>
T* World::GetSystem() {
    static_assert(std::is_base_of_v<WorldSystem, T>, "GetSystem<T>: T must derive from WorldSystem");
    if (WorldSystem* s = FindSystemByType(typeid(T))) return static_cast<T*>(s);
    if constexpr (std::is_constructible_v<T, World&>) {
        return static_cast<T*>(AddSystem(typeid(T), std::make_unique<T>(*this)));
    } else {
        return static_cast<T*>(AddSystem(typeid(T), std::make_unique<T>()));
    }
}

template <class T>
T* World::FindSystem() const {
    return static_cast<T*>(FindSystemByType(typeid(T)));
}

}  // namespace engine
