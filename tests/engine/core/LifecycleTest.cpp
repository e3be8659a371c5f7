/*
 * Pins down the order and timing of component callbacks through activation, frames, destruction
 * and world teardown. Probe writes each callback to the shared journal as label, dot, callback
 * name. A test acts, calls Take() and compares the lines with an exact list. Take empties the
 * journal, so a list covers only what happened since the one before. Small components declared
 * inside the tests cause changes in the middle of a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"

using engine::GameObject;
using probe::Journal;
using probe::Probe;
using Lines = std::vector<std::string>;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    // The journal outlives the fixture, and the world's teardown after a test logs OnDisable and
    // OnDestroy lines too, so leftovers must go before the next test.
    void SetUp() override { Journal().clear(); }
    engine::World world;

    Probe* Add(GameObject* go, std::string label) {
        auto* p = go->AddComponent<Probe>();
        p->label = std::move(label);
        return p;
    }
    // Label is set after AddComponent, so Awake/OnEnable of an active object log under the default label.
    Lines Take() {
        // The copy has to come before the clear, because Journal() returns the shared list itself.
        Lines out = Journal();
        Journal().clear();
        return out;
    }
};

TEST_F(LifecycleTest, AwakeAndEnableRunInsideAddComponentThenStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    Add(go, "a");
    EXPECT_EQ(Take(), (Lines{"p.Awake", "p.OnEnable"}));
    world.Step(0.01f);  // under the fixed step: no FixedUpdate this frame
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
    // The two steps add up to 0.02, which is enough for one fixed step, so FixedUpdate now runs,
    // ahead of Update.
    world.Step(0.01f);
    EXPECT_EQ(Take(), (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    // The label is set while the object is still inactive, so even Awake is logged as "a" rather
    // than the default "p".
    Probe* p = Add(go, "a");
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(p->HasAwoken());
    world.Step(0.01f);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a.OnDisable", "a.OnEnable"}));  // Awake only once
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotEnableOrStart) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    Probe* p = Add(go, "a");
    // Awake depends only on the object being active. OnEnable and Start wait for the component to
    // be enabled as well.
    p->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a.Awake"}));
    world.Step(0.01f);
    EXPECT_TRUE(Take().empty());
    p->SetEnabled(true);
    EXPECT_EQ(Take(), (Lines{"a.OnEnable"}));
    // The steps so far total 0.011, still under the fixed step, so the list has no FixedUpdate.
    world.Step(0.001f);
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivationEnablesThem) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->GetTransform());
    Add(parent, "p");
    Add(child, "c");
    Take();
    parent->SetActive(false);
    // Only the effective state follows the parent. The child's own flag stays true, which is why
    // it comes back when the parent does.
    EXPECT_FALSE(child->IsActiveInHierarchy());
    EXPECT_TRUE(child->IsActiveSelf());
    EXPECT_EQ(Take(), (Lines{"p.OnDisable", "c.OnDisable"}));
    world.Step(0.01f);
    EXPECT_TRUE(Take().empty());  // no Start, no Update while inactive
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, ChildInactiveSelfStaysInactiveWhenParentActivates) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->GetTransform());
    child->SetActive(false);
    Add(child, "c");
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(child->IsActiveInHierarchy());
    // The parent's activation does not override the child's own flag, so the probe has never
    // awoken and nothing was logged.
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : engine::Component {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // Awake and OnEnable run inside this call under the default label. Callbacks from the
            // next frame on read "late".
            auto* p = GetGameObject()->AddComponent<Probe>();
            p->label = "late";
        }
    };
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Spawner>();
    world.Step(0.001f);
    EXPECT_EQ(Take(), (Lines{"p.Awake", "p.OnEnable"}));  // no LateUpdate before its Start
    world.Step(0.001f);
    EXPECT_EQ(Take(), (Lines{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndRunsDisableThenDestroy) {
    struct Killer : engine::Component {
        engine::Ref<GameObject> target;
        bool aliveAfterCall = false;
        void Update() override {
            // The Ref reads null once the target is gone, so later frames would not destroy it
            // again.
            if (!target) return;
            engine::Destroy(target.Get());
            // Destroy only schedules the object, so it still counts as alive right after the call.
            aliveAfterCall = engine::IsAlive(target.Get());
        }
    };
    GameObject* victim = GameObject::Create("V");
    Add(victim, "v");
    GameObject* k = GameObject::Create("K");
    auto* killer = k->AddComponent<Killer>();
    killer->target = victim;
    world.Step(0.01f);
    EXPECT_TRUE(killer->aliveAfterCall);
    EXPECT_FALSE(killer->target);
    // The victim finishes its frame, LateUpdate included, before it is disabled and destroyed. Its
    // first two lines come from Add and carry the default label.
    EXPECT_EQ(Take(), (Lines{"p.Awake", "p.OnEnable", "v.Start", "v.Update", "v.LateUpdate", "v.OnDisable",
                             "v.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyImmediateRunsCallbacksAtOnceAndRefReadsNull) {
    GameObject* go = GameObject::Create("A");
    GameObject* child = GameObject::Create("B", go->GetTransform());
    Add(go, "a");
    Probe* c = Add(child, "b");
    engine::Ref<Probe> ref(c);
    engine::Ref<GameObject> goRef(go);
    Take();
    engine::DestroyImmediate(go);
    // The tree is walked twice, parent before child each time: first OnDisable for both objects,
    // then OnDestroy. When the first OnDestroy runs, the whole tree is already disabled.
    EXPECT_EQ(Take(), (Lines{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(engine::GameObject::Find("A"), nullptr);
    // The end of the next frame must not run the callbacks a second time.
    world.Step(0.01f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, OnDestroyOnlyForAwakenedComponents) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    Add(go, "a");
    engine::DestroyImmediate(go);
    // The object was never active, so the probe never awoke and gets no OnDestroy to match.
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledSeconds) {
    GameObject* go = GameObject::Create("A");
    engine::Ref<GameObject> ref(go);
    engine::Destroy(go, 0.5f);
    // This uses up 0.4 of the 0.5 seconds. The second at scale 0 adds nothing, and the last 0.1
    // completes the wait.
    world.RunFor(0.4f, 0.1f);
    EXPECT_TRUE(ref);
    engine::Time::SetTimeScale(0.f);
    world.RunFor(1.f, 0.1f);
    EXPECT_TRUE(ref);  // frozen with the scaled clock
    engine::Time::SetTimeScale(1.f);
    world.RunFor(0.1f, 0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyComponentKeepsObjectAndTransformCannotBeDestroyed) {
    GameObject* go = GameObject::Create("A");
    Probe* p = Add(go, "a");
    Take();
    engine::Log::Capture cap;
    // Refused with a logged error. The object and its transform stay, as the checks at the end
    // show.
    engine::DestroyImmediate(go->GetTransform());
    EXPECT_TRUE(
        cap.Contains(engine::Log::Level::Error, "Destroying the transform component is not permitted"));
    engine::Destroy(p);
    // The destroy is still pending, so the component can be found until the frame ends.
    EXPECT_NE(go->GetComponent<Probe>(), nullptr);
    world.Step(0.01f);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(engine::IsAlive(go));
    // The component left over is the transform, which counts as one.
    EXPECT_EQ(go->GetComponentCount(), 1u);
}

TEST_F(LifecycleTest, SelfDeactivationDuringUpdateSkipsLaterCallbacks) {
    struct Hider : engine::Component {
        void Update() override { GetGameObject()->SetActive(false); }
    };
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Hider>();
    Add(go, "b");
    Take();
    // Start runs for the waiting components before the first Update, so b.Start is logged although
    // b never gets to update.
    world.Step(0.01f);
    // Hider's Update runs first and hides the object: b gets no Update or LateUpdate.
    EXPECT_EQ(Take(), (Lines{"b.Start", "b.OnDisable"}));
}

TEST_F(LifecycleTest, ApplicationEventsReachActiveComponents) {
    GameObject* go = GameObject::Create("A");
    Add(go, "a");
    GameObject* off = GameObject::Create("B");
    Add(off, "b");
    off->SetActive(false);
    // Drops the lines from setting up, among them the OnDisable of the object just switched off.
    Take();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(true);  // unchanged: no second call
    world.SetApplicationFocus(false);
    // Quit notifies the components and sets a flag to be read afterwards. It does not end the
    // process.
    world.Quit();
    EXPECT_EQ(Take(), (Lines{"a.Pause", "a.Blur", "a.Quit"}));
    EXPECT_TRUE(world.IsQuitRequested());
}

TEST_F(LifecycleTest, WorldTeardownDestroysEverything) {
    {
        // A new World becomes the current one, so Create puts the object into it. When it goes out
        // of scope, the fixture's world is current again.
        engine::World inner;
        GameObject* go = GameObject::Create("A");
        Add(go, "a");
        Take();
    }
    EXPECT_EQ(Take(), (Lines{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(engine::World::Current(), &world);
}

}  // namespace

namespace {

// An OnDestroy callback may create new objects while the world is being torn down. The teardown
// has to destroy those as well, or they would be left behind without their own OnDestroy.
TEST(WorldTeardownTest, ObjectsCreatedByDestroyCallbacksGoToo) {
    struct Spawner : engine::Component {
        void OnDestroy() override {
            engine::GameObject::Create("Late")->AddComponent<Probe>()->label = "late";
        }
    };
    // There is no fixture here to clear the journal, and lines from earlier tests would spoil the
    // count.
    Journal().clear();
    {
        engine::World world;
        for (int i = 0; i < 3; ++i)
            engine::GameObject::Create("S")->AddComponent<Spawner>();
    }
    // Each late object was created (Awake, OnEnable) and destroyed again with the world.
    int destroyed = 0;
    for (const auto& l : Journal())
        if (l == "late.OnDestroy") ++destroyed;
    // Three spawners make one late object each, so a lower count would mean that one was missed.
    EXPECT_EQ(destroyed, 3);
}

}  // namespace

namespace {

TEST(FrameCallbacksTest, OptedOutComponentsStartButGetNoFrameCalls) {
    struct Quiet : engine::Component {
        int updates = 0, starts = 0, guis = 0;
        // Opts out of the frame callbacks, OnGUI included. Start is not among them and still runs
        // once.
        Quiet() { SetFrameCallbacks(0); }
        void Start() override { ++starts; }
        void Update() override { ++updates; }
        void OnGUI() override { ++guis; }
    };
    struct Loud : engine::Component {
        int guis = 0;
        void OnGUI() override { ++guis; }
    };
    engine::World world;
    auto* go = engine::GameObject::Create("Q");
    auto* q = go->AddComponent<Quiet>();
    auto* l = go->AddComponent<Loud>();
    world.RunFrames(2);
    world.RunGuiPass();
    EXPECT_EQ(q->starts, 1);
    EXPECT_EQ(q->updates, 0);
    EXPECT_EQ(q->guis, 0);
    // OnGUI belongs to the GUI pass, not to the frame: two frames and one pass give a single call.
    EXPECT_EQ(l->guis, 1);
}

}  // namespace
