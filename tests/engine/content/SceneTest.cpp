/*
 * Loads JSON scene documents through SceneManager and checks the objects, events and log lines
 * that come out. Recorder components append "label:Callback" strings to one static list, which
 * tells a test whose lifecycle callbacks ran. Synchronous loads are checked right after the call,
 * while asynchronous loads and unloads move forward as the test steps the fixture's world. Log
 * captures are opened before the faulty call so that its errors are collected. The build list test
 * at the end sets the content root itself instead of using the fixture.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "tests/engine/content/ContentFixture.h"

namespace contenttest {
namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;

// Looks at root objects alone, so a child such as Desk has to be reached through its parent's
// transform. With duplicate names the first match wins. The result is null when nothing matches,
// so callers assert on it before use.
GameObject* Root(engine::Scene* s, const std::string& name) {
    for (GameObject* go : s->GetRootGameObjects())
        if (go->GetName() == name) return go;
    return nullptr;
}

using SceneLoad = ContentTest;

TEST_F(SceneLoad, RestoresObjectsFieldsAndInnerReferences) {
    engine::Scene* scene = SceneManager::LoadScene("alpha");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), scene);
    EXPECT_EQ(scene->GetName(), "alpha");
    // Scene alpha is entry 0 of the build list; beta is 1 and broken is 2, which the tests that
    // load by index rely on.
    EXPECT_EQ(scene->GetBuildIndex(), 0);
    GameObject* studio = Root(scene, "Studio");
    ASSERT_NE(studio, nullptr);
    EXPECT_EQ(studio->GetTag(), "Respawn");
    EXPECT_EQ(studio->GetLayer(), 5);
    auto* t = studio->GetTransform();
    EXPECT_FLOAT_EQ(t->GetLocalPosition().y, 2.f);
    EXPECT_NEAR(t->GetLocalEulerAngles().y, 90.f, 1e-3);
    EXPECT_FLOAT_EQ(t->GetLocalScale().z, 2.f);

    auto* rec = studio->GetComponent<Recorder>();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->count, 3);
    EXPECT_FLOAT_EQ(rec->speed, 2.5f);
    EXPECT_TRUE(rec->flag);
    EXPECT_EQ(rec->offset, engine::Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(rec->tint.r, 1.f);
    // The expected alpha is 128 / 255, about 0.50196. The tolerance of 0.001 is tight enough to
    // reject a plain 0.5, which is off by about 0.00196.
    EXPECT_NEAR(rec->tint.a, 128 / 255.f, 1e-3);
    EXPECT_EQ(rec->mode, Mode::Second);
    EXPECT_EQ(rec->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rec->reward.quantity, 4);
    EXPECT_EQ(rec->reward.kind, "gems");

    GameObject* desk = studio->GetTransform()->Find("Desk")->GetGameObject();
    // Compares identity, not content: the reference has to resolve to the very object created in
    // this scene.
    EXPECT_EQ(rec->target.Get(), desk);
    // Desk's own active flag is off, which is why its Awake is expected to be missing from the
    // events below.
    EXPECT_FALSE(desk->IsActiveSelf());
    ASSERT_TRUE(rec->buddy);
    EXPECT_EQ(rec->buddy->GetGameObject(), desk);
    EXPECT_FALSE(rec->buddy->IsEnabled());
    ASSERT_TRUE(rec->notes);
    EXPECT_EQ(rec->notes->GetText(), "hello notes");
    ASSERT_TRUE(rec->prefab);
    // A prefab field refers to the template itself, which lives in the world's template scene and
    // not in the loaded scene.
    EXPECT_EQ(rec->prefab->GetScene(), world->GetTemplateScene());
    ASSERT_TRUE(rec->settings);
    EXPECT_EQ(rec->settings->level, 7);

    // Callbacks ran once everything was in place; the inactive desk's did not.
    EXPECT_TRUE(Recorder::Has("studio:Awake"));
    EXPECT_FALSE(Recorder::Has("desk:Awake"));
    // The template itself stays dormant: only the scene's instance of it woke.
    EXPECT_EQ(std::count(Recorder::Events().begin(), Recorder::Events().end(), "popup:Awake"), 1);
}

// Checks that a scene can change fields inside a template instance and that the instance is wired
// up as a copy of its own.
TEST_F(SceneLoad, TemplateInstanceInSceneTakesOverrides) {
    engine::Scene* scene = SceneManager::LoadScene("alpha");
    ASSERT_NE(scene, nullptr);
    GameObject* popup = Root(scene, "PopupA");
    ASSERT_NE(popup, nullptr);
    auto* rootRec = popup->GetComponent<Recorder>();
    auto* panel = popup->GetTransform()->Find("Panel");
    ASSERT_TRUE(rootRec && panel);
    auto* panelRec = panel->GetGameObject()->GetComponent<Recorder>();
    EXPECT_EQ(panelRec->label, "overridden");
    // The template's inner references point into this copy, not into the template.
    EXPECT_EQ(rootRec->target.Get(), panel->GetGameObject());
    EXPECT_EQ(rootRec->buddy.Get(), panelRec);
    // Note reads the label at the moment of the callback, so this entry also proves that the
    // override was applied before Awake ran. Applied later, the event would carry the template's
    // label instead.
    EXPECT_TRUE(Recorder::Has("overridden:Awake"));
}

// References by an object's id, assets converted to a component field's type or refused when they cannot
// be, and a template instance named after its template.
TEST_F(SceneLoad, ReferencesByIdAndAssetsOfTheFieldsType) {
    engine::Log::Capture cap;
    engine::Scene* scene = SceneManager::LoadScene("refs");
    ASSERT_NE(scene, nullptr);
    GameObject* shelf = Root(scene, "Shelf");
    GameObject* keeper = Root(scene, "Keeper");
    ASSERT_TRUE(shelf && keeper);
    auto* rec = keeper->GetComponent<Recorder>();
    // Keeper names Shelf by id, and the reference must end at the live object in this scene.
    EXPECT_EQ(rec->target.Get(), shelf);
    auto* tpl = engine::Resources::Load<GameObject>("Templates/Popup");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(rec->buddy.Get(), tpl->GetComponent<Recorder>());  // the template's root component
    // The notes field takes a TextAsset. An asset of another type leaves the reference empty and
    // logs an error, but the rest of the component still loads.
    EXPECT_FALSE(rec->notes);
    // The text after '#' is a JSON pointer with indices from zero: the second object, its first
    // component, the field notes.
    EXPECT_TRUE(
        cap.Contains(engine::Log::Level::Error, "scenes/refs.json#/objects/1/components/0/fields/notes"));
    EXPECT_TRUE(cap.Contains("is not of the field's type"));
    EXPECT_NE(Root(scene, "Popup"), nullptr);
}

// The active-scene event fires once per real change, with the scenes before and after, and not when the
// active scene is set to itself.
TEST_F(SceneLoad, ActiveSceneChangesAreAnnouncedOnce) {
    engine::Scene* alpha = SceneManager::LoadScene("alpha");
    ASSERT_NE(alpha, nullptr);
    std::vector<std::pair<std::string, std::string>> changes;
    // Names are stored instead of pointers because a single load replaces the old scene, whose
    // pointer should not be used afterwards. Either side may be null and is then recorded as an
    // empty string.
    auto tok = SceneManager::activeSceneChanged.Add([&](engine::Scene* before, engine::Scene* after) {
        changes.emplace_back(before ? before->GetName() : "", after ? after->GetName() : "");
    });
    // Setting the scene that is already active still returns true, so the result does not tell
    // whether the event fired.
    EXPECT_TRUE(SceneManager::SetActiveScene(alpha));
    EXPECT_TRUE(changes.empty());
    engine::Scene* beta = SceneManager::LoadScene("beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), beta);
    // The switch must arrive as one pair. Passing through a state with no active scene would show
    // up as {"alpha", ""} followed by {"", "beta"}.
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"alpha", "beta"}}));
    // The handler holds a reference to the local vector, so it has to leave the static event
    // before the vector goes out of scope.
    SceneManager::activeSceneChanged.Remove(tok);
}

TEST_F(SceneLoad, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    ASSERT_TRUE(SceneManager::LoadScene("alpha"));
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>()->label = "keeper";
    engine::DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, so the test can ask about Studio after the
    // load. A raw pointer could not answer that.
    engine::Ref<GameObject> studio(GameObject::Find("Studio"));
    ASSERT_TRUE(studio);

    std::vector<std::string> unloaded;
    std::vector<std::pair<std::string, LoadSceneMode>> loaded;
    auto t1 = SceneManager::sceneUnloaded.Add([&](engine::Scene& s) { unloaded.push_back(s.GetName()); });
    auto t2 = SceneManager::sceneLoaded.Add(
        [&](engine::Scene& s, LoadSceneMode m) { loaded.emplace_back(s.GetName(), m); });

    engine::Scene* beta = SceneManager::LoadScene(1);
    // Both handlers are removed before the next ASSERT. A failing ASSERT returns from the test at
    // once, and the handlers refer to its local vectors.
    SceneManager::sceneUnloaded.Remove(t1);
    SceneManager::sceneLoaded.Remove(t2);

    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->GetName(), "beta");
    // Keeper is still alive at this point, so whatever holds the persistent objects does not count
    // as a loaded scene.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), beta);
    EXPECT_FALSE(studio);
    EXPECT_TRUE(Recorder::Has("studio:OnDestroy"));
    EXPECT_TRUE(IsAlive(keeper));
    EXPECT_FALSE(Recorder::Has("keeper:OnDestroy"));
    EXPECT_EQ(unloaded, (std::vector<std::string>{"alpha"}));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].first, "beta");
    EXPECT_EQ(loaded[0].second, LoadSceneMode::Single);
}

TEST_F(SceneLoad, AdditiveLoadThenAsyncUnload) {
    engine::Scene* alpha = SceneManager::LoadScene("alpha");
    engine::Scene* beta = SceneManager::LoadScene("beta", LoadSceneMode::Additive);
    ASSERT_TRUE(alpha && beta);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    // An additive load leaves the active scene as it was; making beta active takes an explicit
    // SetActiveScene.
    EXPECT_EQ(SceneManager::GetActiveScene(), alpha);
    EXPECT_EQ(SceneManager::GetSceneByName("beta"), beta);
    engine::Ref<GameObject> betaObj(GameObject::Find("Beta"));
    ASSERT_TRUE(betaObj);

    int activeChanges = 0;
    auto tok = SceneManager::activeSceneChanged.Add([&](engine::Scene*, engine::Scene*) { ++activeChanges; });
    auto op = SceneManager::UnloadSceneAsync("beta");
    ASSERT_TRUE(op);
    // Unloading is deferred: until the world steps, the operation is pending and beta's objects
    // are still alive.
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(betaObj);
    world->Step(1.f / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(betaObj);
    EXPECT_TRUE(Recorder::Has("beta:OnDestroy"));
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByName("beta"), nullptr);
    EXPECT_TRUE(GameObject::Find("Studio"));
    EXPECT_EQ(activeChanges, 0);  // beta was not the active scene

    // Unloading the active scene moves the active scene on.
    ASSERT_TRUE(SceneManager::LoadScene("beta", LoadSceneMode::Additive));
    ASSERT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("beta")));
    // The count goes to 1 for alpha to beta here, and to 2 when unloading beta hands the active
    // role back to alpha.
    EXPECT_EQ(activeChanges, 1);
    ASSERT_TRUE(SceneManager::UnloadSceneAsync("beta"));
    world->Step(1.f / 60);
    EXPECT_EQ(activeChanges, 2);
    EXPECT_EQ(SceneManager::GetActiveScene(), alpha);
    SceneManager::activeSceneChanged.Remove(tok);

    // The last loaded scene cannot be unloaded, and unknown names are refused.
    engine::Log::Capture cap;
    // A refused unload gives a null operation. Beta is gone by now, so alpha is the last scene
    // left.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("alpha"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("nope"), nullptr);
    // One error for each of the two refusals.
    EXPECT_EQ(cap.Count(engine::Log::Level::Error), 2u);
}

TEST_F(SceneLoad, AsyncLoadHoldsActivationUntilAllowed) {
    ASSERT_TRUE(SceneManager::LoadScene("alpha"));
    auto op = SceneManager::LoadSceneAsync("beta", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    // Set before the first step, so the load cannot reach activation before the hold is in place.
    op->SetAllowSceneActivation(false);
    int completed = 0;
    op->completed.Add([&](engine::AsyncOperation* o) {
        EXPECT_EQ(o, op.get());
        ++completed;
    });
    bool loadedEvent = false;
    auto tok = SceneManager::sceneLoaded.Add([&](engine::Scene& s, LoadSceneMode) {
        loadedEvent = s.GetName() == "beta";
        EXPECT_EQ(completed, 0);  // the scene event comes before completion
    });

    float last = op->Progress();
    for (int i = 0; i < 6; ++i) {
        world->Step(1.f / 60);
        // Progress may stand still between frames but must not fall.
        EXPECT_GE(op->Progress(), last);
        last = op->Progress();
    }
    // While activation is held, progress stops at 0.9 and the operation is not done. The last
    // tenth stands for the activation itself.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FALSE(Recorder::Has("beta:Awake"));
    // The held scene can already be found by name, so finding a scene does not mean that it is
    // loaded. IsLoaded tells the two apart.
    engine::Scene* beta = SceneManager::GetSceneByName("beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_FALSE(beta->IsLoaded());

    op->SetAllowSceneActivation(true);
    // One step after the release is enough for Awake, the scene event and the completion callback.
    world->Step(1.f / 60);
    SceneManager::sceneLoaded.Remove(tok);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(loadedEvent);
    EXPECT_TRUE(beta->IsLoaded());
    EXPECT_TRUE(Recorder::Has("beta:Awake"));
    // Start is required only after a further frame, and that frame must not raise the completion
    // event again.
    world->Step(1.f / 60);
    EXPECT_TRUE(Recorder::Has("beta:Start"));
    EXPECT_EQ(completed, 1);
}

// Operations are worked off in order, so a held load also blocks the ones queued behind it.
TEST_F(SceneLoad, HeldLoadKeepsLaterOperationsWaiting) {
    ASSERT_TRUE(SceneManager::LoadScene("alpha"));
    auto first = SceneManager::LoadSceneAsync("beta", LoadSceneMode::Additive);
    first->SetAllowSceneActivation(false);
    auto second = SceneManager::LoadSceneAsync("broken", LoadSceneMode::Additive);
    engine::Log::Capture cap;
    world->RunFrames(5);
    // The second load is not held itself; it waits because the first has not finished. After the
    // release the same five frames are enough for both.
    EXPECT_FALSE(second->IsDone());
    first->SetAllowSceneActivation(true);
    world->RunFrames(5);
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(second->IsDone());
    // Alpha, beta and broken: a scene with faulty entries still counts as loaded.
    EXPECT_EQ(SceneManager::SceneCount(), 3);
}

// A sequence waiting on the load resumes once it is done.
class Waiter : public engine::Component {
public:
    // Has to be assigned before the coroutine starts, since Wait reads it on reaching the
    // co_await.
    std::shared_ptr<engine::AsyncOperation> op;
    bool resumed = false;
    engine::Coroutine Wait() {
        co_await op;
        resumed = true;
    }
};

TEST_F(SceneLoad, SequencesCanAwaitAsyncLoads) {
    ASSERT_TRUE(SceneManager::LoadScene("alpha"));
    GameObject* go = GameObject::Create("Waiter");
    auto* w = go->AddComponent<Waiter>();
    w->op = SceneManager::LoadSceneAsync("beta", LoadSceneMode::Single);
    w->StartCoroutine(w->Wait());
    // The single load replaces the scene in which Waiter was created. Without this call the
    // component and its coroutine would go with that scene, and the checks below would read a
    // destroyed object.
    engine::DontDestroyOnLoad(go);
    world->RunFrames(6);
    EXPECT_TRUE(w->op->IsDone());
    EXPECT_TRUE(w->resumed);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "beta");
}

struct BrokenInput {
    // Becomes the last part of the test's name, so it must be unique in the table and limited to
    // letters, digits and underscores.
    const char* label;
    const char* pointer;  // JSON pointer of the reported problem
    // Part of the message, searched for in the same log line as the pointer.
    const char* reason;
};

// Each case loads the same broken document again and looks for one of its faults, so the cases do
// not depend on each other.
class BrokenScene : public ContentTest, public ::testing::WithParamInterface<BrokenInput> {};

TEST_P(BrokenScene, IsReportedAndTheRestLoads) {
    engine::Log::Capture cap;
    engine::Scene* scene = SceneManager::LoadScene("broken");
    ASSERT_NE(scene, nullptr);
    const BrokenInput& c = GetParam();
    // Matched as a substring, so "/objects/1" would also fit a message about "/objects/1/type" or
    // "/objects/10". Requiring the reason in the same line narrows it down.
    std::string expected = std::string("scenes/broken.json#") + c.pointer;
    bool found = false;
    for (const auto& line : cap.Lines()) {
        if (line.level == engine::Log::Level::Error && line.text.find(expected) != std::string::npos &&
            line.text.find(c.reason) != std::string::npos)
            found = true;
    }
    EXPECT_TRUE(found) << "no error at " << expected << " with '" << c.reason << "'";
    // The sound parts are all there.
    GameObject* bad = Root(scene, "Bad");
    ASSERT_NE(bad, nullptr);
    auto* rec = bad->GetComponent<Recorder>();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->label, "bad");
    // A value of the wrong type leaves the field at its default of 0, while the valid label next
    // to it is still set.
    EXPECT_EQ(rec->count, 0);
    EXPECT_FALSE(rec->target);
    EXPECT_FALSE(rec->notes);
    // Faults in other entries must not stop this object from being created and woken.
    EXPECT_NE(Root(scene, "Survivor"), nullptr);
    EXPECT_TRUE(Recorder::Has("survivor:Awake"));
}

// Pointers give positions in the document, not among the components created. The unknown component
// at index 0 is reported, yet the faults of the next component still say components/1.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenScene,
    ::testing::Values(
        BrokenInput{"unknown_component", "/objects/0/components/0/type", "unknown component type"},
        BrokenInput{"wrong_field_type", "/objects/0/components/1/fields/count", "expected an integer"},
        BrokenInput{"dangling_reference", "/objects/0/components/1/fields/target", "dangling reference"},
        BrokenInput{"unknown_field", "/objects/0/components/1/fields/nosuchfield", "unknown field"},
        BrokenInput{"missing_asset", "/objects/0/components/1/fields/notes", "asset not found"},
        BrokenInput{"not_an_object", "/objects/1", "expected an object entry"},
        BrokenInput{"missing_template", "/objects/3/template", "template not found"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SceneLoad, MalformedDocumentLoadsAnEmptySceneWithAnError) {
    engine::Log::Capture cap;
    engine::Scene* scene = SceneManager::LoadScene("badjson");
    // A document that exists but cannot be parsed still gives a scene, with no roots. A missing
    // document gives null instead.
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetRootCount(), 0);
    // The pointer after '#' is empty because the error concerns the whole document.
    EXPECT_TRUE(cap.Contains(engine::Log::Level::Error, "scenes/badjson.json#: malformed JSON"));
}

TEST_F(SceneLoad, MissingSceneIsRefusedAndNothingIsUnloaded) {
    ASSERT_TRUE(SceneManager::LoadScene("alpha"));
    engine::Log::Capture cap;
    EXPECT_EQ(SceneManager::LoadScene("nowhere"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync("nowhere"), nullptr);
    EXPECT_EQ(SceneManager::LoadScene(42), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync(42), nullptr);
    EXPECT_TRUE(cap.Contains("Cannot load scene: invalid scene build index 42"));
    // Alpha loads by its plain name above, so it is the "../" that gets this path refused.
    EXPECT_EQ(SceneManager::LoadScene("../scenes/alpha"), nullptr);
    // Five refusals, and the path leaving the scenes folder says so too.
    EXPECT_EQ(cap.Count(engine::Log::Level::Error), 6u);
    EXPECT_TRUE(cap.Contains("Refused path outside its folder: ../scenes/alpha.json"));
    EXPECT_TRUE(cap.Contains("Scene 'nowhere' couldn't be loaded"));
    // A refused load must fail before anything is unloaded, so alpha is still active and its
    // objects are still there.
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "alpha");
    EXPECT_TRUE(GameObject::Find("Studio"));
}

TEST_F(SceneLoad, BuildListGivesIndicesAndCount) {
    EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(1), "scenes/beta.json");
    // With three entries the valid indices are 0 to 2. The index just past the end gives an empty
    // string.
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(3), "");
    engine::Scene* s = SceneManager::LoadScene(2, LoadSceneMode::Single);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetName(), "broken");
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(2), s);
    auto op = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    world->RunFrames(5);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(SceneManager::GetSceneByName("beta"));
}

}  // namespace
}  // namespace contenttest

namespace contenttest {
namespace {

// The switcher calls LoadScene from its own Update, so the scene being replaced is the one whose
// component is running at that moment.
TEST_F(SceneLoad, SingleLoadFromAnUpdateReplacesTheCallersScene) {
    ASSERT_TRUE(SceneManager::LoadScene("switcher"));
    engine::Ref<GameObject> switcher(GameObject::Find("Switcher"));
    world->RunFrames(3);
    EXPECT_FALSE(switcher);
    EXPECT_TRUE(Recorder::Has("switcher:OnDestroy"));
    EXPECT_TRUE(Recorder::Has("bystander:OnDestroy"));
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "beta");
    EXPECT_TRUE(Recorder::Has("beta:Start"));
}

TEST_F(SceneLoad, ScenesInFoldersKeepTheirPath) {
    engine::Scene* s = SceneManager::LoadScene("steps/Level_1");
    ASSERT_NE(s, nullptr);
    // The name is the last part of the path without folder or extension, and lookup by name uses
    // that short form. GetPath keeps the folder, so "steps/Level_1" becomes
    // "scenes/steps/Level_1.json".
    EXPECT_EQ(s->GetName(), "Level_1");
    EXPECT_EQ(s->GetPath(), "scenes/steps/Level_1.json");
    EXPECT_EQ(SceneManager::GetSceneByName("Level_1"), s);
}

TEST_F(SceneLoad, TemplateThatContainsItselfIsCutOff) {
    engine::Log::Capture cap;
    auto* loop = engine::Resources::Load<GameObject>("Templates/Loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(cap.Contains("circular reference"));
    // The template's root survives with its Recorder, but neither a nested child nor the prefab
    // reference leads back into the template.
    EXPECT_EQ(loop->GetTransform()->GetChildCount(), 0);
    EXPECT_FALSE(loop->GetComponent<Recorder>()->prefab);
}

}  // namespace
}  // namespace contenttest

namespace contenttest {
namespace {

TEST_F(SceneLoad, SingleLoadDuringAHeldAsyncLoadDropsTheHeldScene) {
    ASSERT_TRUE(SceneManager::LoadScene("alpha"));
    auto op = SceneManager::LoadSceneAsync("beta", LoadSceneMode::Additive);
    op->SetAllowSceneActivation(false);
    world->RunFrames(3);
    // Beta must exist in its held state first, or its disappearance after the next load would
    // prove nothing.
    ASSERT_NE(SceneManager::GetSceneByName("beta"), nullptr);
    ASSERT_TRUE(SceneManager::LoadScene("steps/Level_1"));
    EXPECT_EQ(SceneManager::GetSceneByName("beta"), nullptr);
    op->SetAllowSceneActivation(true);
    world->RunFrames(2);
    // The operation still finishes although its scene is gone, so code waiting on it is not left
    // hanging. Beta's objects must not wake.
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(Recorder::Has("beta:Awake"));
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Level_1");
}

// Released late, a held single load whose scene was dropped meanwhile must not clear the scenes that
// replaced it.
TEST_F(SceneLoad, HeldSingleLoadDroppedMeanwhileLeavesTheNewSceneAlone) {
    ASSERT_TRUE(SceneManager::LoadScene("alpha"));
    // Unlike the additive case above, activating a single load would normally clear the other
    // scenes, which by then include Level_1.
    auto op = SceneManager::LoadSceneAsync("beta", LoadSceneMode::Single);
    op->SetAllowSceneActivation(false);
    world->RunFrames(3);
    ASSERT_TRUE(SceneManager::LoadScene("steps/Level_1"));
    op->SetAllowSceneActivation(true);
    world->RunFrames(2);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(Recorder::Has("beta:Awake"));
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Level_1");
}

}  // namespace
}  // namespace contenttest

namespace contenttest {
namespace {

TEST(BuildList, FollowsTheContentRootAndReportsAMissingList) {
    engine::Content::SetRoot(FixtureRoot());
    EXPECT_EQ(engine::BuildList::Count(), 3);
    EXPECT_EQ(engine::BuildList::IndexOf("beta"), 1);
    // An index outside the list gives an empty optional, not an error.
    EXPECT_EQ(engine::BuildList::NameAt(-1), std::nullopt);
    engine::Log::Capture cap;
    // Moving the root is enough to change the list; no Reload call is needed in between. This
    // folder has no build list, so the count drops to 0 and the absence is logged.
    engine::Content::SetRoot(FixtureRoot() / "resources");
    EXPECT_EQ(engine::BuildList::Count(), 0);
    EXPECT_TRUE(cap.Contains("build list not found"));
    engine::BuildList::Set({"x"});
    EXPECT_EQ(engine::BuildList::NameAt(0), "x");
    // The root and the list outlast this test. The root is cleared first and the list reloaded
    // after it, so that {"x"} does not reach later tests.
    engine::Content::SetRoot({});
    engine::BuildList::Reload();
}

}  // namespace
}  // namespace contenttest
