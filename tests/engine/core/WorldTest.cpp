/*
 * Drives a World with hand-picked frame deltas and checks what ran, in which order and what the
 * clocks read. Systems and components append strings to a log that the test owns, and the test
 * compares that list with the expected sequence. Objects made with GameObject::Create and the
 * static Time calls take no world argument, yet they act on the world that the test has just
 * built. A component needs one step to start, so several tests spend a first step on that before
 * they measure anything. Later tests cover injected clocks, the scene life cycle and scripted
 * input.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"

namespace {

using engine::GameObject;
using engine::Time;
using Lines = std::vector<std::string>;

// Writes "name.callback" for each frame callback. The log pointer may stay null, in which case the
// frame callbacks and the unload callback record nothing, so a system can be fetched first and
// wired up afterwards.
struct Recorder : engine::WorldSystem {
    Lines* log = nullptr;
    int order = 0;
    std::string name = "sys";
    int Order() const override { return order; }
    void Note(const char* what) {
        if (log) log->push_back(name + "." + what);
    }
    void OnInput() override { Note("Input"); }
    void OnFixedStep(float) override { Note("FixedStep"); }
    void OnUpdate() override { Note("OnUpdate"); }
    void OnLateUpdate() override { Note("OnLateUpdate"); }
    void OnRender() override { Note("Render"); }
    void OnEndOfFrame() override { Note("EndOfFrame"); }
    void OnSceneUnloaded(engine::Scene& s) override {
        if (log) log->push_back("unloaded " + s.GetName());
    }
};
// Overrides Order() itself, so the inherited order field has no effect here and -1 sorts it ahead
// of a plain Recorder at 0.
struct Early : Recorder {
    int Order() const override { return -1; }
};

// Unlike Recorder it does not check for a null log, so log must be set between AddComponent and
// the first Step.
struct Framer : engine::Component {
    Lines* log = nullptr;
    void FixedUpdate() override {
        // Inside a fixed step DeltaTime must read exactly as the fixed delta. The "?" makes a
        // wrong value show up in the log comparison.
        log->push_back(std::string("FixedUpdate dt=") +
                       (Time::DeltaTime() == Time::FixedDeltaTime() ? "fixed" : "?"));
    }
    void Update() override {
        log->push_back("Update");
        // The coroutine is started once, from the first Update. Its body waits for the next frame
        // before it logs, so "Sequence" first appears one frame later.
        if (!started) {
            started = true;
            StartCoroutine(Body());
        }
    }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    engine::Coroutine Body() {
        for (;;) {
            co_await engine::NextFrame();
            log->push_back("Sequence");
        }
    }
    bool started = false;
};

class WorldTest : public ::testing::Test {
protected:
    engine::World world;
    Lines log;
};

TEST_F(WorldTest, FrameOrder) {
    auto* sys = world.GetSystem<Recorder>();
    sys->log = &log;
    EXPECT_EQ(world.GetSystem<Recorder>(), sys);  // one per world
    EXPECT_EQ(world.FindSystem<Early>(), nullptr);
    auto* f = GameObject::Create("F")->AddComponent<Framer>();
    f->log = &log;
    // The first step starts the component and its coroutine. Its lines are cleared so that the
    // second step shows a settled frame, with "Sequence" between Update and the systems' OnUpdate.
    world.Step(0.02f);
    log.clear();
    world.Step(0.02f);
    EXPECT_EQ(log, (Lines{"sys.Input", "FixedUpdate dt=fixed", "sys.FixedStep", "Update", "Sequence",
                          "sys.OnUpdate", "LateUpdate", "sys.OnLateUpdate", "sys.Render", "sys.EndOfFrame"}));
}

TEST_F(WorldTest, SystemsRunByOrderThenCreation) {
    // Created first but expected second: the lower Order() wins over creation order.
    auto* late = world.GetSystem<Recorder>();
    auto* early = world.GetSystem<Early>();
    late->log = early->log = &log;
    late->name = "late";
    early->name = "early";
    // One millisecond is too short for a fixed step, so the expected list has no FixedStep
    // entries.
    world.Step(0.001f);
    EXPECT_EQ(log, (Lines{"early.Input", "late.Input", "early.OnUpdate", "late.OnUpdate",
                          "early.OnLateUpdate", "late.OnLateUpdate", "early.Render", "late.Render",
                          "early.EndOfFrame", "late.EndOfFrame"}));
}

TEST_F(WorldTest, FixedStepsFollowScaledTimeWithGuard) {
    struct Counter : engine::Component {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    // A zero delta lets the component start without adding any time to the fixed accumulator.
    world.Step(0.f);  // Start
    struct Case {
        float timeScale, fixedDelta, dt;
        int frames, expected;
    };
    // Expected steps are frames * dt * timeScale / fixedDelta: 1 * 0.1 / 0.02 = 5, and 2 * 0.1 *
    // 0.5 / 0.02 = 5. A zero time scale or a zero fixed delta gives no steps. The last row would
    // need 300 steps and stops at the guard.
    for (const Case& k : std::vector<Case>{{1.f, 0.02f, 0.1f, 1, 5},
                                           {0.5f, 0.02f, 0.1f, 2, 5},
                                           {0.f, 0.02f, 0.1f, 3, 0},
                                           {1.f, 0.f, 0.1f, 3, 0},
                                           {1.f, 0.001f, 0.3f, 1, 8}}) {  // guard: at most 8 a frame
        c->n = 0;
        // Time left over from the previous row would otherwise count towards this row's steps.
        world.GetTime().fixedAccumulator = 0;
        Time::SetTimeScale(k.timeScale);
        Time::SetFixedDeltaTime(k.fixedDelta);
        world.RunFrames(k.frames, k.dt);
        EXPECT_EQ(c->n, k.expected) << k.timeScale << " " << k.fixedDelta;
    }
}

TEST_F(WorldTest, ClocksScaledUnscaledAndLevelLoad) {
    world.RunFor(1.f, 0.1f);
    EXPECT_NEAR(Time::GetTime(), 1.f, 1e-5f);
    EXPECT_EQ(Time::FrameCount(), 10);
    Time::SetTimeScale(0.f);
    // With a zero time scale, ten more frames leave scaled time at 1 s while the unscaled and
    // realtime clocks go on to 2 s.
    world.RunFor(1.f, 0.1f);
    EXPECT_NEAR(Time::GetTime(), 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.f);
    EXPECT_NEAR(Time::UnscaledTime(), 2.f, 1e-5f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.f, 1e-5f);
    Time::SetTimeScale(2.f);
    // Only the step after this reset counts, so the level time is 0.1 * 2 = 0.2 s.
    Time::ResetLevelLoadTime();
    world.Step(0.1f);
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.2f, 1e-5f);
    EXPECT_NEAR(Time::DeltaTime(), 0.2f, 1e-6f);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.1f, 1e-6f);
    // A negative scale is stored as 0, so time cannot run backwards.
    Time::SetTimeScale(-3.f);
    EXPECT_EQ(Time::TimeScale(), 0.f);
    world.Step(5.f);  // a long hitch counts as at most the maximum delta
    // The unscaled delta still reports the whole 5 s.
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 5.f, 1e-6f);
    Time::SetTargetFrameRate(60);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
}

TEST(WorldClockTest, InjectedClocks) {
    double real = 100.0, utc = 1700000000.0;
    engine::WorldOptions opt;
    // The lambdas capture by reference, so changing real later moves the world's clock. Both
    // variables are declared before the world and so outlive it.
    opt.realtimeClock = [&] { return real; };
    opt.utcClock = [&] { return utc; };
    engine::World world(opt);
    real = 103.5;
    world.Step(0.016f);
    // The injected value is returned as it is, not as the 3.5 s that passed since construction.
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartupAsDouble(), 103.5);
    EXPECT_DOUBLE_EQ(Time::UtcNowSeconds(), 1700000000.0);
    // Ticks are 100 ns counted from year 1: the ticks up to 1970 plus 1,700,000,000 s *
    // 10,000,000.
    EXPECT_EQ(Time::UtcNowTicks(), 621355968000000000LL + 17000000000000000LL);
}

TEST(WorldClockTest, DefaultUtcAdvancesWithFrames) {
    engine::World world;
    double start = Time::UtcNowSeconds();
    // Four frames of 0.5 s move UTC by 2 s although hardly any real time passes, so the default
    // clock follows the stepped time.
    world.RunFor(2.f, 0.5f);
    EXPECT_NEAR(Time::UtcNowSeconds() - start, 2.0, 1e-6);
}

TEST_F(WorldTest, SceneLoadedLaterRunsAwakeForItsObjects) {
    probe::Journal().clear();
    // The final false creates the scene as not yet loaded. Its objects stay inactive in the
    // hierarchy, and Awake is held back until SetSceneLoaded.
    engine::Scene* level = world.CreateScene("Level", "content/scenes/Level.json", 3, false);
    GameObject* go = GameObject::CreateInScene("Thing", level);
    auto* p = go->AddComponent<probe::Probe>();
    p->label = "t";
    EXPECT_FALSE(go->IsActiveInHierarchy());
    EXPECT_TRUE(probe::Journal().empty());
    world.SetSceneLoaded(level);
    EXPECT_EQ(probe::Journal(), (Lines{"t.Awake", "t.OnEnable"}));
    EXPECT_EQ(level->GetBuildIndex(), 3);
    EXPECT_EQ(world.FindScene("content/scenes/Level.json"), level);
    EXPECT_EQ(world.FindSceneByHandle(level->GetHandle()), level);
}

TEST_F(WorldTest, UnloadDestroysObjectsAndTellsListeners) {
    auto* sys = world.GetSystem<Recorder>();
    sys->log = &log;
    engine::Scene* level = world.CreateScene("Level");
    GameObject* go = GameObject::CreateInScene("Thing", level);
    engine::Ref<GameObject> ref(go);
    std::string heard;
    world.OnSceneUnloaded.Add([&](engine::Scene& s) { heard = s.GetName(); });
    // Made active first, so that the unload also has to choose a new active scene.
    EXPECT_TRUE(world.SetActiveScene(level));
    EXPECT_TRUE(world.UnloadScene(level));
    // The reference is already empty here, before any further step.
    EXPECT_FALSE(ref);
    EXPECT_EQ(heard, "Level");
    EXPECT_EQ(log, (Lines{"unloaded Level"}));
    EXPECT_EQ(world.GetActiveScene(), world.FindScene("Untitled"));
    // The persistent scene refuses to be unloaded.
    EXPECT_FALSE(world.UnloadScene(world.GetPersistentScene()));
    world.Step(0.01f);
    EXPECT_FALSE(level->IsValid());  // the old pointer stays safe to ask
    EXPECT_FALSE(world.UnloadScene(level));
}

TEST_F(WorldTest, MoveObjectToSceneAndRootOnly) {
    engine::Scene* other = world.CreateScene("Other");
    GameObject* root = GameObject::Create("Root");
    GameObject* kid = GameObject::Create("Kid", root->GetTransform());
    EXPECT_TRUE(world.MoveGameObjectToScene(root, other));
    EXPECT_EQ(kid->GetScene(), other);
    // Only a root can be moved; a child follows its parent, as kid did above.
    EXPECT_FALSE(world.MoveGameObjectToScene(kid, world.GetActiveScene()));
    kid->GetTransform()->SetParent(nullptr);
    EXPECT_EQ(kid->GetScene(), other);  // stays in its own scene at root
}

}  // namespace

namespace {

TEST(WorldInputTest, ScriptedPressIsSeenByFixedStepsAndUpdateOfThatFrame) {
    // Adds the bool results as 0 or 1, so the totals count the calls that saw the button down or
    // held.
    struct Reader : engine::Component {
        int fixedDowns = 0, updateDowns = 0, updateHeld = 0;
        void FixedUpdate() override { fixedDowns += engine::Input::GetMouseButtonDown(0); }
        void Update() override {
            updateDowns += engine::Input::GetMouseButtonDown(0);
            updateHeld += engine::Input::GetMouseButton(0);
        }
    };
    engine::World world;
    auto* r = GameObject::Create("R")->AddComponent<Reader>();
    world.Step(0.001f);  // Start
    engine::Input::Script script;
    // Takes four frames: press, two waits, release. The button is held in the first three, which
    // gives updateHeld = 3.
    script.Press({10, 10}).Wait(2).Release({10, 10});
    world.RunScript(script, 0.04f);  // two fixed steps a frame
    EXPECT_EQ(r->fixedDowns, 2);     // the edge holds for the whole frame
    EXPECT_EQ(r->updateDowns, 1);
    EXPECT_EQ(r->updateHeld, 3);
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
}

}  // namespace
