/*
 * Loads single files and folders from the test resources, registers loaders and generators, and
 * releases what is no longer used. A request goes from a path to one shared object, then to a type
 * check that gives null on a mismatch. Repeated loads are compared by pointer, since one file must
 * give one object while it stays loaded. Unloading is finished by a world step, and a test that
 * registers loaders also removes them.
 */
#include <gtest/gtest.h>

#include "engine/content/AsyncOperation.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "tests/engine/content/ContentFixture.h"

namespace contenttest {
namespace {

using engine::GameObject;
using engine::Resources;
using engine::TextAsset;

using ResourcesTest = ContentTest;

TEST_F(ResourcesTest, LoadsByPathWithOrWithoutExtension) {
    struct Case {
        const char* path;
        const char* startsWith;
    };
    for (const Case& c :
         {Case{"text/notes", "hello"}, Case{"text/notes.txt", "hello"}, Case{"json/Language.json", "[{"},
          Case{"json/Language", "[{"}, Case{"TEXT/Notes", "hello"}, Case{"text/table", "a,b"}}) {
        auto* t = Resources::Load<TextAsset>(c.path);
        ASSERT_NE(t, nullptr) << c.path;
        // A search backwards from position 0 can only match at the very start, so a result of 0
        // means "starts with".
        EXPECT_EQ(t->GetText().rfind(c.startsWith, 0), 0u) << c.path;
    }
    auto* notes = Resources::Load<TextAsset>("text/notes");
    EXPECT_EQ(notes, Resources::Load<TextAsset>("text/notes.txt"));  // one asset per file
    EXPECT_EQ(notes->GetName(), "notes");
    EXPECT_EQ(notes->GetBytes().size(), 11u);
}

TEST_F(ResourcesTest, MissingOrEscapingPathsGiveNull) {
    // LoadObject asks for no type, so null here can't come from a type mismatch. The last path
    // enters text, then climbs two levels and leaves the resource folder.
    for (const char* p : {"text/none", "", "../scenes/alpha", "/etc/passwd", "text/../../scenes/alpha.json"})
        EXPECT_EQ(Resources::LoadObject(p), nullptr) << p;
}

TEST_F(ResourcesTest, DataAssetsAreBuiltFromTheirType) {
    auto* s = Resources::Load<TestSettings>("data/settings");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isEnabled);
    EXPECT_EQ(s->level, 7);
    EXPECT_EQ(s->languageCode, "fr");
    // A data asset is awake as soon as it is loaded, unlike a template, whose components wait for
    // a copy.
    EXPECT_TRUE(s->awoken);
    EXPECT_EQ(s->GetName(), "settings");
    auto* dbg = Resources::Load<TestSettings>("debug/debug_settings");
    ASSERT_NE(dbg, nullptr);
    EXPECT_EQ(dbg->level, 1);
    // Asked as another type: null.
    EXPECT_EQ(Resources::Load<TextAsset>("data/settings"), nullptr);
    EXPECT_EQ(Resources::Load<GameObject>("data/settings"), nullptr);
    EXPECT_EQ(Resources::Load<TestSettings>("text/notes"), nullptr);
}

TEST_F(ResourcesTest, TemplateIsDormantAndInstantiatesIntoLiveCopies) {
    auto* tpl = Resources::Load<GameObject>("Templates/Popup");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->GetName(), "Popup");
    EXPECT_EQ(tpl->GetScene(), world->GetTemplateScene());
    EXPECT_EQ(Resources::Load<GameObject>("Templates/Popup"), tpl);
    // SetUp emptied the list, so loading the template twice has run no recorded Awake.
    EXPECT_TRUE(Recorder::Events().empty());

    // A component type gives the template root's component.
    EXPECT_EQ(Resources::Load<Recorder>("Templates/Popup"), tpl->GetComponent<Recorder>());
    EXPECT_EQ(Resources::Load<Recorder>("text/notes"), nullptr);

    GameObject* a = engine::Instantiate(tpl);
    GameObject* b = engine::Instantiate(tpl);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetScene(), world->GetActiveScene());
    for (GameObject* copy : {a, b}) {
        auto* rec = copy->GetComponent<Recorder>();
        auto* panel = copy->GetTransform()->Find("Panel");
        ASSERT_TRUE(rec && panel);
        // References inside the template must be redirected in every copy. One that still pointed
        // at the template's own Panel would fail here.
        EXPECT_EQ(rec->target.Get(), panel->GetGameObject());
        EXPECT_EQ(rec->buddy.Get(), panel->GetGameObject()->GetComponent<Recorder>());
    }
    // One per copy. A third would mean that the template itself had been woken.
    EXPECT_EQ(std::count(Recorder::Events().begin(), Recorder::Events().end(), "popup:Awake"), 2);
    EXPECT_EQ(std::count(Recorder::Events().begin(), Recorder::Events().end(), "panel:Awake"), 2);
}

TEST_F(ResourcesTest, LoadAllListsAFolder) {
    auto texts = Resources::LoadAll<TextAsset>("text");
    ASSERT_EQ(texts.size(), 2u);
    // The results are read by position, so the order counts: notes before table.
    EXPECT_EQ(texts[0]->GetName(), "notes");
    EXPECT_EQ(texts[1]->GetName(), "table");
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("nothing/here").empty());
    // For a folder the empty path means the whole resource tree, whereas a single load of "" gives
    // null. The two settings come from data and debug, so subfolders are searched.
    auto settings = Resources::LoadAll<TestSettings>("");
    EXPECT_EQ(settings.size(), 2u);
}

// Keeps what a loader was handed, the file's bytes or the generator's parameters, so the test can
// look at it afterwards.
class FakeAsset : public engine::Object {
public:
    std::string bytes;
    nlohmann::json params;
};

TEST_F(ResourcesTest, RegisteredLoadersAndGenerators) {
    int calls = 0;
    // A key with a leading dot is a file extension, and its case doesn't matter: ".FAKE" serves
    // gen/thing.fake and is removed below as ".fake".
    Resources::RegisterLoader(".FAKE", [&](const engine::AssetSource& src) {
        ++calls;
        auto a = std::make_unique<FakeAsset>();
        a->bytes = src.data;
        return a;
    });
    Resources::RegisterLoader("Sphere", [](const engine::AssetSource& src) {
        auto a = std::make_unique<FakeAsset>();
        a->params = src.params;
        return a;
    });
    auto* f = Resources::Load<FakeAsset>("gen/thing");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->bytes, "FAKE");
    EXPECT_EQ(f->GetName(), "thing");
    EXPECT_EQ(Resources::Load<FakeAsset>("gen/thing.fake"), f);
    // The load with the extension returned the existing object without running the loader again.
    EXPECT_EQ(calls, 1);

    auto* s = dynamic_cast<FakeAsset*>(Resources::Generate("Sphere", {{"radius", 2}}));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->params["radius"], 2);
    // Equal parameters give the same object, so generated assets are shared like loaded ones.
    EXPECT_EQ(Resources::Generate("Sphere", {{"radius", 2}}), s);
    engine::Log::Capture cap;
    EXPECT_EQ(Resources::Generate("Cube"), nullptr);
    EXPECT_TRUE(cap.Contains("no generator named \"Cube\""));
    // The loader holds a reference to the local calls, so it must not stay registered after this
    // test ends.
    Resources::UnregisterLoader(".fake");
    Resources::UnregisterLoader("Sphere");
    EXPECT_FALSE(Resources::HasLoader("Sphere"));
}

// A loader may make a data asset: the world takes it over, awake, and it stays loaded.
TEST_F(ResourcesTest, ALoadersDataAssetIsOwnedByTheWorld) {
    Resources::RegisterLoader(".fake", [](const engine::AssetSource&) {
        auto s = std::make_unique<TestSettings>();
        s->level = 4;
        return s;
    });
    engine::Ref<TestSettings> s(Resources::Load<TestSettings>("gen/thing"));
    ASSERT_TRUE(s);
    // The loader sets only the level; waking and naming happen after it returns.
    EXPECT_TRUE(s->awoken);
    EXPECT_EQ(s->GetName(), "thing");
    // Lets two frames pass to show that nothing clears the asset away in between.
    world->RunFrames(2);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->level, 4);
    EXPECT_EQ(Resources::Load<TestSettings>("gen/thing.fake"), s.Get());
    Resources::UnregisterLoader(".fake");
}

TEST_F(ResourcesTest, UnloadUnusedAssetsKeepsReferencedOnes) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("alpha"));  // holds text/notes, the template, data/settings
    // These references only watch. Language and dbg are held here as well and still go, so what
    // keeps an asset loaded is its use by the scene.
    engine::Ref<TextAsset> notes(Resources::Load<TextAsset>("text/notes"));
    engine::Ref<TextAsset> language(Resources::Load<TextAsset>("json/Language"));
    engine::Ref<GameObject> tpl(Resources::Load<GameObject>("Templates/Popup"));
    engine::Ref<TestSettings> dbg(Resources::Load<TestSettings>("debug/debug_settings"));
    ASSERT_TRUE(notes && language && tpl && dbg);

    auto op = Resources::UnloadUnusedAssets();
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->IsDone());
    // Still there, because the call only starts the operation and the next step does the
    // unloading.
    EXPECT_TRUE(language);
    world->Step(1.f / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(language);
    EXPECT_FALSE(dbg);
    EXPECT_TRUE(notes);
    EXPECT_TRUE(tpl);
    // A later load makes it anew.
    auto* again = Resources::Load<TextAsset>("json/Language");
    ASSERT_NE(again, nullptr);
    // Checks the content and not the address, since the old object is gone and its memory may be
    // used again.
    EXPECT_NE(again->GetText().find("hello"), std::string::npos);
}

}  // namespace
}  // namespace contenttest
