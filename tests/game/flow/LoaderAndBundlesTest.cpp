// Additive scene loading with its busy count, and counted asset bundles.

#include <gtest/gtest.h>

#include "engine/content/AssetBundle.h"
#include "engine/content/SceneManager.h"
#include "engine/io/Paths.h"
#include "engine/render/Material.h"
#include "game/items/ModelItem.h"
#include "game/scenes/BundlesShadersPatcher.h"
#include "game/scenes/ManageBundle.h"
#include "game/scenes/SceneLoader.h"
#include "tests/game/flow/FlowFixture.h"

using flow_test::RunUntil;
using Game::ManageBundle;
using Game::SceneLoader;

namespace {

// Tests two counting schemes: the busy count that SceneLoader raises while scenes load or unload,
// and the reference count that ManageBundle keeps for each bundle in its table. LoaderTest
// collects the values sent by OnBusy and steps the world until the pending work is done, since
// loads and unloads finish over later frames. BundleTest works on a table shared by the whole
// process, so its tests give back the references they take. The last test covers the shader patch
// for materials.
class LoaderTest : public flow_test::FlowTest {
protected:
    LoaderTest() {
        loader = engine::GameObject::Create("Loader")->AddComponent<SceneLoader>();
        busyToken = SceneLoader::OnBusy.Add([this](int b) { busy.push_back(b); });
    }
    // OnBusy is static and outlives the fixture; a handler left in it would write to a destroyed
    // busy list.
    ~LoaderTest() override { SceneLoader::OnBusy.Remove(busyToken); }
    SceneLoader* loader = nullptr;
    // The counts in the order they were sent, the latest at the back.
    std::vector<int> busy;
    engine::EventToken busyToken = 0;
};

TEST_F(LoaderTest, LoadUnloadLoadAgain) {
    bool done = false;
    EXPECT_TRUE(loader->LoadScene("studio", true, [&] { done = true; }));
    // The name counts as loaded from the moment of the request, well before the callback runs,
    // which is what lets a second request be refused.
    EXPECT_TRUE(loader->isSceneLoaded("studio"));
    EXPECT_TRUE(loader->isBusy());
    ASSERT_TRUE(RunUntil(world(), [&] { return done; }));
    EXPECT_EQ(loader->GetBusyCount(), 0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->GetName(), "studio");

    engine::Log::Capture log;
    EXPECT_FALSE(loader->LoadScene("studio", false));
    EXPECT_TRUE(log.Contains("A scene named: studio is already loaded"));

    bool unloaded = false;
    EXPECT_TRUE(loader->UnloadScene("studio", [&] { unloaded = true; }));
    EXPECT_FALSE(loader->isSceneLoaded("studio"));  // the name leaves when the unload starts
    // Requested while the old scene is still on its way out. This works because the name has
    // already been given up.
    EXPECT_TRUE(loader->LoadScene("studio", false));
    // Both conditions are needed: the unload callback alone says nothing about the load that was
    // queued with it.
    ASSERT_TRUE(RunUntil(world(), [&] { return unloaded && !loader->isBusy(); }));
    EXPECT_NE(engine::SceneManager::GetSceneByName("studio"), nullptr);
    EXPECT_EQ(busy.back(), 0);
}

TEST_F(LoaderTest, UnloadsRunOneAfterTheOther) {
    loader->LoadScene("studio", false);
    loader->LoadScene("steps_alpha", false);
    ASSERT_TRUE(RunUntil(world(), [&] { return !loader->isBusy(); }));
    std::vector<std::string> order;
    // Both unloads are requested without a step in between, so the second has to wait for the
    // first.
    loader->UnloadScene("studio", [&] { order.push_back("studio"); });
    loader->UnloadScene("steps_alpha", [&] {
        // The unloading state is already cleared when the last callback runs, so code called from
        // there sees an idle loader.
        EXPECT_FALSE(loader->isUnloadingScene());
        order.push_back("steps_alpha");
    });
    ASSERT_TRUE(RunUntil(world(), [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"studio", "steps_alpha"}));
}

TEST_F(LoaderTest, IgnoreBusyAndUnknownNames) {
    bool done = false;
    // The final true keeps this load out of the busy count. The test therefore steps a fixed two
    // frames and checks its own flag, as isBusy could not tell when the load ends.
    loader->LoadScene(
        "studio", false, [&] { done = true; }, true);
    EXPECT_TRUE(busy.empty());
    world().Step(1.f / 60.f);
    world().Step(1.f / 60.f);
    EXPECT_TRUE(done);
    EXPECT_TRUE(busy.empty());

    bool called = false;
    EXPECT_FALSE(loader->UnloadScene("nowhere", [&] { called = true; }));
    // The callback runs even though the call returns false, so a caller that waits for it is not
    // stuck on a name that was never loaded.
    EXPECT_TRUE(called);
    called = false;
    EXPECT_FALSE(loader->UnloadScene("", [&] { called = true; }));
    EXPECT_TRUE(called);
    // A scene that is not in the build is refused instead of leaving its caller waiting.
    engine::Log::Capture log;
    EXPECT_FALSE(loader->LoadScene("no_such_scene", false, [&] { called = false; }));
    EXPECT_FALSE(loader->isSceneLoaded("no_such_scene"));
}

TEST_F(LoaderTest, BusyCountNeverGoesBelowZero) {
    engine::Log::Capture log;
    loader->AddBusy(1);
    // 1 - 2 would give -1; the count is held at 0, and 0 is also the value sent to the listeners.
    loader->AddBusy(-2);
    EXPECT_TRUE(log.Contains("Programming error, busy count mismatch"));
    EXPECT_EQ(loader->GetBusyCount(), 0);
    EXPECT_EQ(busy, (std::vector<int>{1, 0}));
}

TEST_F(LoaderTest, SecondLoaderReplacesTheFirst) {
    engine::Log::Capture log;
    auto* second = engine::GameObject::Create("Loader2")->AddComponent<SceneLoader>();
    EXPECT_TRUE(log.Contains("Multiple SceneLoaders found"));
    EXPECT_EQ(SceneLoader::inst, second);
}

class BundleTest : public flow_test::FlowTest {
protected:
    static std::string PathOf(const std::string& name) {
        return engine::Paths::Combine(ModelItem::GetAssetBundlesPath(), name);
    }
};

TEST_F(BundleTest, PathsInAnyCaseShareOneCountedBundle) {
    engine::AssetBundle* a = ManageBundle::LoadFromFile(PathOf("level_alpha"));
    ASSERT_NE(a, nullptr);
    std::string upper = PathOf("level_alpha");
    // "level_alpha" has 11 characters, so only the file name at the end changes case and the
    // folder stays as it was.
    upper.replace(upper.size() - 11, 11, "LEVEL_ALPHA");
    engine::AssetBundle* b = ManageBundle::LoadFromFile(upper);
    EXPECT_EQ(a, b);
    EXPECT_EQ(ManageBundle::RefCount(a), 2);
    // The Ref turns null once the bundle is destroyed, whereas the raw pointer would dangle and
    // could not be tested.
    engine::Ref<engine::AssetBundle> ref(a);
    // Two loads made the count 2: the first release leaves 1 and the bundle stays, the second
    // reaches 0 and unloads it.
    ManageBundle::AddRef(a, -1);
    EXPECT_NE(ref.Get(), nullptr);
    ManageBundle::AddRef(a, -1);
    EXPECT_EQ(ref.Get(), nullptr);  // unloaded at zero
    EXPECT_EQ(ManageBundle::TableSize(), 0u);
    // Loading again after that reads the file anew.
    engine::AssetBundle* again = ManageBundle::LoadFromFile(PathOf("level_alpha"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ManageBundle::RefCount(again), 1);
    ManageBundle::AddRef(again, -1);
}

TEST_F(BundleTest, OverReleaseAndUnknownBundles) {
    engine::AssetBundle* a = ManageBundle::LoadFromFile(PathOf("level_beta"));
    ASSERT_NE(a, nullptr);
    // Taking 5 from a count of 1 is treated as reaching zero: the entry leaves the table instead
    // of staying with a negative count.
    ManageBundle::AddRef(a, -5);
    EXPECT_EQ(ManageBundle::TableSize(), 0u);
    engine::Log::Capture log;
    // Loaded through the engine directly, so the table has no entry for it.
    engine::AssetBundle* outside = engine::AssetBundle::LoadFromFile(PathOf("shared"));
    ASSERT_NE(outside, nullptr);
    ManageBundle::AddRef(outside, -1);  // loaded outside the table: never released this way
    EXPECT_FALSE(outside->IsDestroyed());
    ManageBundle::AddRef(outside, 1);
    EXPECT_TRUE(log.Contains("Cannot find bundle to AddRef to: "));
    EXPECT_EQ(ManageBundle::LoadFromFile(PathOf("missing")), nullptr);
    EXPECT_TRUE(log.Contains("Couldn't load asset bundle at: "));
}

TEST_F(BundleTest, ComponentHoldsOneReference) {
    engine::AssetBundle* a = ManageBundle::LoadFromFile(PathOf("level_alpha"));
    engine::AssetBundle* b = ManageBundle::LoadFromFile(PathOf("level_beta"));
    ManageBundle::AddRef(a, 1);  // someone else holds alpha too
    auto* holder = engine::GameObject::Create("Model")->AddComponent<ManageBundle>();
    holder->SetBundle(a);
    // SetBundle takes over the reference made by the load and adds none of its own. Alpha goes
    // from 2 to 1 when the holder switches, and beta stays at the 1 from its load.
    holder->SetBundle(b);  // lets go of alpha first
    EXPECT_EQ(ManageBundle::RefCount(a), 1);
    EXPECT_EQ(ManageBundle::RefCount(b), 1);
    engine::Ref<engine::AssetBundle> refB(b);
    // Beta's only reference belongs to the holder, so destroying the object brings it to 0 and
    // unloads it.
    engine::DestroyImmediate(holder->GetGameObject());
    EXPECT_EQ(refB.Get(), nullptr);
    // Gives back the other holder's reference, so that alpha does not stay in the table for the
    // next test.
    ManageBundle::AddRef(a, -1);
}

}  // namespace

namespace {

TEST_F(BundleTest, ShaderPatchKeepsQueuesExceptForGlow) {
    engine::Material plain("Sculpt/Lit");
    plain.SetName("clay");
    plain.SetRenderQueue(3100);
    // Same shader and same queue as the clay material, so the name is all that can make the
    // results differ.
    engine::Material glow("Sculpt/Lit");
    glow.SetName("glow");
    glow.SetRenderQueue(3100);
    engine::Material unknown("No/Such/Shader");
    unknown.SetName("odd");
    Game::BundlesShadersPatcher::PatchShader(&plain);
    Game::BundlesShadersPatcher::PatchShader(&glow);
    engine::Log::Capture log;
    Game::BundlesShadersPatcher::PatchShader(&unknown);
    // A null material has to be accepted without a crash.
    Game::BundlesShadersPatcher::PatchShader(nullptr);
    EXPECT_EQ(plain.GetRenderQueue(), 3100);
    // Glow loses its 3100 and takes the queue of the shader itself.
    EXPECT_EQ(glow.GetRenderQueue(), engine::ShaderLibrary::Find("Sculpt/Lit")->renderQueue);
    EXPECT_TRUE(log.Contains("Couldn't patch shader: No/Such/Shader not found for material: odd"));
    // When the lookup fails, the material keeps the shader name it had.
    EXPECT_EQ(unknown.GetShaderName(), "No/Such/Shader");
}

}  // namespace
