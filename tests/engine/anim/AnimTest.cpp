/*
 * Builds clips, animator controllers and timelines from inline JSON, puts them on objects in a
 * fresh World, moves time forward and checks the poses, states and calls that result. Time moves
 * in one of two ways: through the World's frames, or by a direct Update or sample call when a test
 * needs an exact time step. A Probe component records calls made by name, so events and signals
 * are checked by order and count as well as by effect. The curves are mostly straight lines or
 * constants, so an expected position can be worked out by hand and shows which state, time or
 * blend weight produced it. Assets are owned by the test or its fixture and handed to components
 * as raw pointers, so they have to stay alive while frames run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace animtest {

// Records the calls that clips, animators and timelines make by name.
class Probe : public engine::Component {
public:
    // Starts at 0, a value the test curve does not give at the time sampled, so a match shows that
    // the clip wrote it.
    float glow = 0.f;
    // Kept in call order, and tests clear it between steps so that each check sees just the calls
    // of its own step.
    std::vector<std::string> calls;
    void ShowSphere() { calls.push_back("ShowSphere"); }
    // The argument becomes part of the entry, so an event with "int": 7 is recorded as "Hit7" and
    // a lost or wrong argument fails the comparison.
    void Hit(int n) { calls.push_back("Hit" + std::to_string(n)); }
};

}  // namespace animtest

// The string "AnimTest.Probe" is what the curve documents give as "type", and the field and method
// names below are what curves, events and signals look up. Renaming one here means renaming it in
// the JSON too.
ENGINE_TYPE(animtest::Probe, "AnimTest.Probe", engine::Component) {
    t.Field("glow", &animtest::Probe::glow);
    t.Method("ShowSphere", &animtest::Probe::ShowSphere).Method("Hit", &animtest::Probe::Hit);
}

namespace engine {
namespace {

using Json = nlohmann::json;
using animtest::Probe;

// Turns a literal into a clip and puts the loader's own message in the failure. It uses EXPECT
// because gtest's ASSERT macros return without a value and so cannot be used in a function that
// returns one.
std::unique_ptr<AnimationClip> Clip(const char* json, const char* name = "clip") {
    std::string error;
    auto clip = AnimationClip::FromJson(Json::parse(json), name, &error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// The World is a member, so each test starts with a new one, already built when the test body or a
// derived SetUp creates its objects.
class AnimTest : public ::testing::Test {
protected:
    World world_;
};

TEST_F(AnimTest, ClipDrivesTransformsFieldsAndActiveFlags) {
    // Paths are relative to the sampled object: "" is the object itself and "lid/fx" is a child of
    // its child. The four curves cover a position, an angle, a reflected component field and the
    // active flag.
    auto clip = Clip(R"({"curves": [
        {"path": "", "type": "Transform", "property": "localPosition.y", "keys": [[0, 0], [1, 2]]},
        {"path": "lid", "type": "Transform", "property": "localEulerAngles.x", "keys": [[0, 0], [1, 90]]},
        {"path": "", "type": "AnimTest.Probe", "property": "glow", "keys": [[0, 1], [1, 0]]},
        {"path": "lid/fx", "type": "GameObject", "property": "m_IsActive", "keys": [[0, 0, 0, 0], [0.5, 1, 0, 0]]}]})");
    GameObject* root = GameObject::Create("oven");
    auto* probe = root->AddComponent<Probe>();
    GameObject* lid = GameObject::Create("lid", root->GetTransform());
    GameObject* fx = GameObject::Create("fx", lid->GetTransform());
    // Half way along the keys: y is 1 of 2, the lid's angle 45 of 90, and glow 0.5 on its way down
    // from 1. The active curve reaches its key of 1 exactly here.
    clip->SampleAnimation(root, 0.5f);
    EXPECT_NEAR(root->GetTransform()->GetLocalPosition().y, 1.f, 1e-4);
    EXPECT_NEAR(lid->GetTransform()->GetLocalEulerAngles().x, 45.f, 1e-3);
    EXPECT_NEAR(probe->glow, 0.5f, 1e-4);
    EXPECT_TRUE(fx->IsActiveSelf());
    // Sampling backwards has to switch the object off again, so the flag follows the sampled time
    // and does not latch once set.
    clip->SampleAnimation(root, 0.1f);
    EXPECT_FALSE(fx->IsActiveSelf());
    // Half weight blends from the current pose.
    root->GetTransform()->SetLocalPosition({0, 0, 0});
    // The curve gives 2 at the end and the pose was just reset to 0, so a weight of 0.5 lands on
    // 1. Without the reset, the pose left by the earlier samples would be mixed in.
    clip->SampleAnimation(root, 1.f, 0.5f);
    EXPECT_NEAR(root->GetTransform()->GetLocalPosition().y, 1.f, 1e-4);
    // The document gives no "length", so it comes from the last key, at 1 s.
    EXPECT_FLOAT_EQ(clip->GetLength(), 1.f);
}

TEST_F(AnimTest, BrokenClipDocumentsAreRefused) {
    // Each entry is valid JSON, so parsing succeeds and the refusal has to come from the clip
    // loader. The faults in order: a root that is not an object, curves that are not a list, a
    // curve without a property, a key with a time but no value, and an event without a function.
    const char* bad[] = {R"([1, 2])", R"({"curves": 3})", R"({"curves": [{"keys": [[0, 1]]}]})",
                         R"({"curves": [{"property": "x", "keys": [[0]]}]})", R"({"events": [{"time": 1}]})"};
    for (const char* doc : bad) {
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJson(Json::parse(doc), "bad", &error)) << doc;
        // A refusal has to give a reason as well as a null clip, since the helpers here print that
        // text when a document fails to load.
        EXPECT_FALSE(error.empty()) << doc;
    }
}

TEST_F(AnimTest, EventsFireOncePerCrossingEvenAcrossSeveralLoops) {
    auto clip = Clip(R"({"length": 1, "wrapMode": "Loop",
        "events": [{"time": 0, "function": "ShowSphere"}, {"time": 0.5, "function": "Hit", "int": 7}]})");
    GameObject* go = GameObject::Create("go");
    auto* probe = go->AddComponent<Probe>();
    // A window that starts at 0 includes the event at 0, otherwise an event on the first instant
    // of a clip would be lost.
    FireClipEvents(*clip, go, 0.f, 0.4f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"ShowSphere"}));
    probe->calls.clear();
    // The end of a window is included and its start is not, so back-to-back windows that share the
    // bound 0.5 fire the event once, in the first of them.
    FireClipEvents(*clip, go, 0.4f, 0.5f);
    FireClipEvents(*clip, go, 0.5f, 0.6f);  // 0.5 already fired
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit7"}));
    probe->calls.clear();
    // Times run on past the clip's length of 1 s: the window passes 1.0, 1.5, 2.0 and 2.5, which
    // gives the start event and the middle event twice each, in time order.
    FireClipEvents(*clip, go, 0.6f, 2.7f);  // crosses two loop starts and two middles
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"ShowSphere", "Hit7", "ShowSphere", "Hit7"}));
}

TEST_F(AnimTest, LegacyAnimationPlaysByNameAndStopsAtTheEnd) {
    auto open = Clip(R"({"curves": [{"property": "localScale.x", "keys": [[0, 1], [1, 3]]}]})", "open");
    auto spin =
        Clip(R"({"wrapMode": "Loop", "curves": [{"property": "localPosition.z", "keys": [[0, 0], [1, 1]]}]})",
             "spin");
    GameObject* go = GameObject::Create("box");
    auto* anim = go->AddComponent<Animation>();
    // The component is given plain pointers, while the two unique_ptrs above keep ownership.
    anim->clips = {open.get(), spin.get()};
    EXPECT_TRUE(anim->Play("open"));
    // A failed Play must leave the running clip alone; the checks after the next run show "open"
    // still playing.
    EXPECT_FALSE(anim->Play("missing"));
    world_.RunFor(0.5f, 0.05f);
    EXPECT_NEAR(go->GetTransform()->GetLocalScale().x, 2.f, 0.01f);
    EXPECT_TRUE(anim->IsPlaying("open"));
    // That makes 1.1 s in total, past the 1 s clip. Without a wrap mode it stops by itself and
    // leaves the scale at the last key, 3.
    world_.RunFor(0.6f, 0.05f);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_NEAR(go->GetTransform()->GetLocalScale().x, 3.f, 1e-4);

    // Sampling a state at a chosen time, as the game does to pose without playing.
    AnimationState* s = anim->GetState("spin");
    ASSERT_TRUE(s);
    // The state was never played, so it is enabled by hand before Sample is asked to apply it. The
    // looping clip moves z from 0 to 1, so a normalized time of 0.25 gives 0.25.
    s->enabled = true;
    s->SetNormalizedTime(0.25f);
    anim->Sample();
    EXPECT_NEAR(go->GetTransform()->GetLocalPosition().z, 0.25f, 1e-4);
}

// A controller whose x position tells the state: idle holds 0, work holds 10 and open climbs from
// 20 to 40. The transition to "open" names no source and so can start from any state, as the
// animator test does from work. Durations of 0 make the changes cuts, and an exit time of 1 means
// one whole pass of the 2 s clip.
std::unique_ptr<AnimatorController> Controller() {
    const char* doc = R"({
      "parameters": [{"name": "state", "type": "Int"}, {"name": "open", "type": "Trigger"},
                     {"name": "mirror", "type": "Bool"}],
      "layers": [{"defaultState": "idle",
        "states": [
          {"name": "idle", "clip": {"wrapMode": "Loop", "length": 1,
              "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 0]]}]}},
          {"name": "work", "clip": {"wrapMode": "Loop", "length": 1,
              "curves": [{"property": "localPosition.x", "keys": [[0, 10], [1, 10]]}],
              "events": [{"time": 0.5, "function": "ShowSphere"}]}},
          {"name": "open", "clip": {"length": 2,
              "curves": [{"property": "localPosition.x", "keys": [[0, 20], [2, 40]]}]}}],
        "transitions": [
          {"from": "idle", "to": "work", "conditions": [{"parameter": "state", "mode": "Equals", "threshold": 1}],
           "duration": 0},
          {"to": "open", "conditions": [{"parameter": "open", "mode": "If"}], "duration": 0},
          {"from": "open", "to": "idle", "hasExitTime": true, "exitTime": 1, "duration": 0}]}]})";
    std::string error;
    auto c = AnimatorController::FromJson(Json::parse(doc), "oven", &error);
    EXPECT_TRUE(c) << error;
    return c;
}

TEST_F(AnimTest, AnimatorFollowsParametersTriggersAndExitTimes) {
    auto controller = Controller();
    GameObject* go = GameObject::Create("oven");
    auto* probe = go->AddComponent<Probe>();
    auto* animator = go->AddComponent<Animator>();
    animator->runtimeAnimatorController = controller.get();
    world_.RunFrames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    animator->SetInteger("state", 1);
    world_.RunFrames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("work"));
    EXPECT_FLOAT_EQ(go->GetTransform()->GetLocalPosition().x, 10.f);
    // Work has only just begun, so 0.6 s carries it past its event at 0.5 s but not as far as the
    // same event in the next loop.
    world_.RunFor(0.6f, 0.05f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"ShowSphere"}));  // the animation event, by name

    // Cleared before the trigger because open leads back to idle: with state still at 1, idle
    // would go straight on to work and the last idle check would fail.
    animator->SetInteger("state", 0);
    animator->SetTrigger("open");
    // A trigger that is set but not yet used reads as true through GetBool; the transition that
    // takes it clears it.
    EXPECT_TRUE(animator->GetBool("open"));
    world_.RunFrames(1);
    ASSERT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "open");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("open"));
    EXPECT_FALSE(animator->GetBool("open"));  // consumed
    world_.RunFor(2.1f, 0.05f);               // the exit time brings it back to idle
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    animator->SetInteger("missing", 3);  // warned about, ignored
    EXPECT_FALSE(animator->HasParameter("missing"));
}

TEST_F(AnimTest, PlayAtAFractionThenUpdateZeroPosesAtOnce) {
    auto controller = Controller();
    GameObject* go = GameObject::Create("oven");
    auto* animator = go->AddComponent<Animator>();
    animator->runtimeAnimatorController = controller.get();
    // No frame has run yet, so this also covers Play on an animator that has not entered its
    // default state. The zero-length Update then applies the pose without moving time: half of 2 s
    // is 1 s, and x is 20 + 10 = 30.
    animator->Play("open", 0, 0.5f);
    animator->Update(0.f);
    EXPECT_FLOAT_EQ(go->GetTransform()->GetLocalPosition().x, 30.f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 2.f);
}

TEST_F(AnimTest, CrossFadeBlendsOverFixedSeconds) {
    auto controller = Controller();
    GameObject* go = GameObject::Create("oven");
    auto* animator = go->AddComponent<Animator>();
    animator->runtimeAnimatorController = controller.get();
    // Enters the default state first, so that the fade has idle to start from.
    animator->Update(0.f);
    animator->CrossFadeInFixedTime("work", 1.f);
    // Half of the 1 s fade: idle's 0 and work's 10 mix evenly to 5. Both curves are constant, so x
    // measures the fade weight alone.
    animator->Update(0.5f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_NEAR(go->GetTransform()->GetLocalPosition().x, 5.f, 1e-3);
    // The total is now 1.1 s, past the fade, so work is the current state and its pose applies in
    // full.
    animator->Update(0.6f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("work"));
    EXPECT_FLOAT_EQ(go->GetTransform()->GetLocalPosition().x, 10.f);
}

// A trigger-driven transition with a fade and an offset into the target, and a state without a clip.
std::unique_ptr<AnimatorController> FadingController() {
    // Here "duration" is a fraction of the source state's length and "offset" a fraction of the
    // target's: 0.5 of idle's 1 s and 0.5 of open's 2 s, so open is entered 1 s in.
    const char* doc = R"({
      "parameters": [{"name": "go", "type": "Trigger"}, {"name": "count", "type": "Int"}],
      "layers": [{"defaultState": "idle",
        "states": [
          {"name": "idle", "clip": {"wrapMode": "Loop", "length": 1,
              "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 0]]}]}},
          {"name": "open", "clip": {"length": 2,
              "curves": [{"property": "localPosition.x", "keys": [[0, 20], [2, 40]]}]}},
          {"name": "empty"}],
        "transitions": [
          {"from": "idle", "to": "open", "conditions": [{"parameter": "go", "mode": "If"}],
           "duration": 0.5, "offset": 0.5}]}]})";
    std::string error;
    auto c = AnimatorController::FromJson(Json::parse(doc), "fader", &error);
    EXPECT_TRUE(c) << error;
    return c;
}

TEST_F(AnimTest, TransitionFadesIntoItsTargetFromTheOffset) {
    auto controller = FadingController();
    GameObject* go = GameObject::Create("lid");
    auto* animator = go->AddComponent<Animator>();
    animator->runtimeAnimatorController = controller.get();
    animator->Update(0.f);
    animator->SetTrigger("go");
    // The update that takes the transition leaves the target exactly at its offset. While the fade
    // lasts, the source is still reported as current and the target as next.
    animator->Update(0.1f);
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("open"));
    EXPECT_NEAR(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);  // half way in
    // The target runs during the fade: 0.1 s of a 2 s clip adds 0.05 to its normalized time.
    animator->Update(0.1f);
    EXPECT_NEAR(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.55f, 1e-4f);
    // The fade has now had 0.55 s against its 0.5 s. Open started at 1 s and has run 0.55 s, so it
    // stands at 1.55 s, which gives x = 35.5 at 10 units a second.
    animator->Update(0.45f);  // the fade (half of idle's 1 s) is over
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("open"));
    EXPECT_FALSE(animator->GetNextAnimatorStateInfo(0).IsName("open"));
    EXPECT_NEAR(go->GetTransform()->GetLocalPosition().x, 20.f + 1.55f * 10.f, 1e-3f);
}

TEST_F(AnimTest, ResetTriggerCancelsAPendingTransition) {
    auto controller = FadingController();
    auto* animator = GameObject::Create("lid")->AddComponent<Animator>();
    animator->runtimeAnimatorController = controller.get();
    animator->Update(0.f);
    animator->SetTrigger("go");
    // Set and reset both fall between two updates, so the animator must not act on a trigger that
    // was up only in that gap.
    animator->ResetTrigger("go");
    EXPECT_FALSE(animator->GetBool("go"));
    animator->Update(0.1f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetInteger("count"), 0);
    // An unknown name reads as 0, the same as a declared integer that was never set; HasParameter
    // is what tells the two apart.
    EXPECT_EQ(animator->GetInteger("nothing"), 0);
}

TEST_F(AnimTest, StatesWithoutAClipAndLayersPastTheEnd) {
    auto controller = FadingController();
    auto* animator = GameObject::Create("lid")->AddComponent<Animator>();
    animator->runtimeAnimatorController = controller.get();
    // A state without a clip can still be entered and reported by name, with a length of 0 and no
    // looping.
    animator->Play("empty", 0, 0.f);
    animator->Update(0.1f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("empty"));
    EXPECT_EQ(info.length, 0.f);
    EXPECT_FALSE(info.loop);
    // The controller has one layer, so index 1 is past the end. Queries there return an empty info
    // or false.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).name.empty());
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(1).name.empty());
    EXPECT_FALSE(animator->IsInTransition(1));
    animator->Play("idle", 0, 0.f);
    animator->Update(0.f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).loop);
}

// A timeline with one track of each kind. An empty binding means the director's own object and
// "cloud" is a child of it. No duration is given, so the 3 s come from the latest clip end.
std::unique_ptr<TimelineAsset> Timeline() {
    const char* doc = R"({"tracks": [
        {"kind": "Activation", "binding": "cloud", "clips": [{"start": 1, "end": 2}]},
        {"kind": "Animation", "binding": "", "clips": [{"start": 0, "end": 3,
            "clip": {"curves": [{"property": "localPosition.y", "keys": [[0, 0], [3, 3]]}]}}]},
        {"kind": "Signal", "binding": "", "signals": [{"time": 2.5, "method": "Hit", "int": 1}]}]})";
    std::string error;
    auto t = TimelineAsset::FromJson(Json::parse(doc), "intro", &error);
    EXPECT_TRUE(t) << error;
    return t;
}

TEST_F(AnimTest, TimelineRunsTracksAtItsSpeedAndStopsAtTheEnd) {
    auto timeline = Timeline();
    GameObject* go = GameObject::Create("director");
    auto* probe = go->AddComponent<Probe>();
    GameObject* cloud = GameObject::Create("cloud", go->GetTransform());
    // Hidden beforehand, so that seeing it active later proves the activation track did it.
    cloud->SetActive(false);
    auto* director = go->AddComponent<PlayableDirector>();
    int stops = 0;
    director->stopped.Add([&](PlayableDirector*) { ++stops; });
    director->playableAsset = timeline.get();
    director->Play();
    EXPECT_DOUBLE_EQ(director->GetDuration(), 3.0);
    director->SetSpeed(2.0);
    world_.RunFor(0.75f, 0.05f);  // 1.5 s of timeline
    EXPECT_NEAR(director->GetTime(), 1.5, 0.06);
    EXPECT_TRUE(cloud->IsActiveSelf());
    EXPECT_NEAR(go->GetTransform()->GetLocalPosition().y, 1.5f, 0.07f);
    // The timeline is now near 2.5 s: the cloud's clip ended at 2 s and the signal at 2.5 s has
    // fired.
    world_.RunFor(0.5f, 0.05f);
    EXPECT_FALSE(cloud->IsActiveSelf());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit1"}));
    // This would reach 3.5 s, past the end. In the default mode the director stops once, reports
    // Paused and goes back to time 0, and that jump back must not fire the signal again.
    world_.RunFor(0.5f, 0.05f);
    EXPECT_EQ(director->GetState(), PlayState::Paused);
    EXPECT_EQ(stops, 1);
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.0);
    EXPECT_EQ(probe->calls.size(), 1u);  // the signal fired once
}

TEST_F(AnimTest, TimelineSpeedZeroHoldsAndTimeScaleZeroFreezesGameTime) {
    auto timeline = Timeline();
    GameObject* go = GameObject::Create("director");
    // There is no cloud child and no Probe here, so the activation binding and the signal have no
    // target, and the timeline still has to run to its end.
    auto* director = go->AddComponent<PlayableDirector>();
    director->playableAsset = timeline.get();
    director->extrapolationMode = DirectorWrapMode::Hold;
    director->Play();
    // A speed of 0 is not a pause: the director goes on playing but its time stays put.
    director->SetSpeed(0.0);
    world_.RunFor(1.f, 0.05f);
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.0);
    director->SetSpeed(1.0);
    Time::SetTimeScale(0.f);
    world_.RunFor(1.f, 0.05f);
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.0);
    // Speed is already back at 1, so restoring the time scale is what lets time move. The 5 s run
    // goes past the 3 s end, where Hold keeps the time at 3 and the state Playing instead of
    // stopping.
    Time::SetTimeScale(1.f);
    world_.RunFor(5.f, 0.05f);
    EXPECT_DOUBLE_EQ(director->GetTime(), 3.0);  // held at the end
    EXPECT_EQ(director->GetState(), PlayState::Playing);
}

// A 3 s timeline whose cloud shows from 1 to 2 s and stays shown once stopped, with signals at 0 and 2.5 s.
std::unique_ptr<TimelineAsset> LoopingTimeline() {
    // The duration is written out because the last clip ends at 2 s. The signals are listed out of
    // time order on purpose of no test step, and looping is not set here: it comes from the
    // director's extrapolationMode.
    const char* doc = R"({"duration": 3, "tracks": [
        {"kind": "Activation", "binding": "cloud", "postPlaybackActive": true, "clips": [{"start": 1, "end": 2}]},
        {"kind": "Signal", "binding": "", "signals": [{"time": 2.5, "method": "Hit", "int": 1},
                                                      {"time": 0, "method": "Hit", "int": 0}]}]})";
    std::string error;
    auto t = TimelineAsset::FromJson(Json::parse(doc), "loop", &error);
    EXPECT_TRUE(t) << error;
    return t;
}

// Sets up a director with a hidden cloud child and a Probe on its own object, but does not start
// it, so a test can choose the mode, initial time or clock before Play.
class DirectorTest : public AnimTest {
protected:
    void SetUp() override {
        timeline = LoopingTimeline();
        go = GameObject::Create("director");
        probe = go->AddComponent<Probe>();
        cloud = GameObject::Create("cloud", go->GetTransform());
        cloud->SetActive(false);
        director = go->AddComponent<PlayableDirector>();
        // Play and pause notices are counted, so tests can tell a real change of state from a
        // repeated call or a resume.
        director->played.Add([this](PlayableDirector*) { ++plays; });
        director->paused.Add([this](PlayableDirector*) { ++pauses; });
        director->playableAsset = timeline.get();
    }
    std::unique_ptr<TimelineAsset> timeline;
    GameObject* go = nullptr;
    Probe* probe = nullptr;
    GameObject* cloud = nullptr;
    PlayableDirector* director = nullptr;
    int plays = 0, pauses = 0;
};

TEST_F(DirectorTest, ALoopFiresItsSignalsEveryRoundAndWrapsTheTime) {
    director->extrapolationMode = DirectorWrapMode::Loop;
    director->Play();
    // Checked before a frame runs, so the signal at 0 comes from Play itself.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit0"})) << "a signal at 0 fires on play";
    // Over 7.2 s the 3 s timeline makes two full rounds and 1.2 s of a third. The signal at 2.5
    // falls at 2.5 and 5.5 s, so twice; the one at 0 falls at 0, 3 and 6 s, so three times. At 1.2
    // s the cloud is inside its clip.
    world_.RunFor(7.2f, 0.05f);
    EXPECT_NEAR(director->GetTime(), 1.2, 0.06);
    EXPECT_EQ(director->GetState(), PlayState::Playing);
    EXPECT_TRUE(cloud->IsActiveSelf());
    EXPECT_EQ(std::count(probe->calls.begin(), probe->calls.end(), "Hit1"), 2);
    EXPECT_EQ(std::count(probe->calls.begin(), probe->calls.end(), "Hit0"), 3)
        << "and the one at 0 each round";
}

TEST_F(DirectorTest, PauseHoldsResumeGoesOnAndStopLeavesTheCloudInItsEndState) {
    // Playback starts here instead of at 0, so 0.7 s of running reaches about 1.2 s, inside the
    // cloud's clip.
    director->initialTime = 0.5;
    director->Play();
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.5);
    world_.RunFor(0.7f, 0.05f);
    director->Pause();
    director->Pause();
    EXPECT_EQ(pauses, 1) << "a second pause is not a new one";
    const double held = director->GetTime();
    world_.RunFor(1.f, 0.05f);
    EXPECT_DOUBLE_EQ(director->GetTime(), held);
    EXPECT_TRUE(cloud->IsActiveSelf());
    director->Resume();
    // From about 1.2 s to 2.2 s, past the end of the cloud's clip at 2 s, so it is hidden just
    // before Stop and the change after Stop is visible.
    world_.RunFor(1.f, 0.05f);
    EXPECT_GT(director->GetTime(), held + 0.9);
    EXPECT_FALSE(cloud->IsActiveSelf());
    // Stop goes back to 0, not to initialTime. The play count of 1 below also shows that Resume
    // does not announce a new play.
    director->Stop();
    EXPECT_TRUE(cloud->IsActiveSelf()) << "after playback the track leaves the cloud shown";
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.0);
    EXPECT_EQ(plays, 1);
}

TEST_F(DirectorTest, UnscaledTimeRunsThroughAPauseOfTheGameAndManualTimeNeverRuns) {
    struct Case {
        DirectorUpdateMode mode;
        bool runs;
    } cases[] = {{DirectorUpdateMode::UnscaledGameTime, true},
                 {DirectorUpdateMode::GameTime, false},
                 {DirectorUpdateMode::Manual, false}};
    // The game clock is frozen for all three cases, so a director that advances must be using
    // unscaled time.
    Time::SetTimeScale(0.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Each case needs a stopped director at time 0, otherwise the 0.5 s reached by the
        // unscaled case would carry over and make the later ones look as if they ran.
        director->Stop();
        director->timeUpdateMode = c.mode;
        director->Play();
        world_.RunFor(0.5f, 0.05f);
        EXPECT_EQ(director->GetTime() > 0.4, c.runs);
    }
    // The scale is set through the static Time interface and not on the fixture, so the test puts
    // it back itself.
    Time::SetTimeScale(1.f);
}

}  // namespace
}  // namespace engine
