// Glow items: when the show needs the dark, the night colour of a surface, the fade, and the light
// switch over every glow surface of the scene.

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/items/LinkWithItem.h"
#include "game/items/ModelItem.h"
#include "steps/decorating/GlowDataManager.h"
#include "steps/decorating/GlowFade.h"
#include "steps/decorating/GlowNailLight.h"

namespace {

// Tests when a piece needs the dark show, which shop type a level gets, how a colour fades to
// night, and how the light switch reaches a nail's material. The glow state is static and outlives
// a test, so the fixture sets the three switches and then calls GlowDataInit before each of its
// tests. Link puts named items under a head for the search to find. The fade is checked first as
// plain arithmetic on GlowFade, then through GlowNailLight over simulated frames.
struct GlowSwitches : ::testing::Test {
    void SetUp() override {
        GlowDataManager::Glow_For_RV = 0;
        GlowDataManager::Glow_For_Coins = 1;
        GlowDataManager::Glow_For_Mix = 0;
        GlowDataManager::GlowDataInit();
    }
};

// A placed item on the head: a model item linked to an object under it.
engine::GameObject* Link(engine::GameObject* under, const std::string& assetName, bool active = true) {
    auto* item = engine::DataAsset::CreateInstance<ModelItem>();
    // The item's name carries the asset name, so the word glow lands inside a longer one, as in
    // eyes_GLOW_green_Model.
    item->SetName(assetName + "_Model");
    engine::GameObject* go = engine::GameObject::Create(assetName, under->GetTransform());
    go->AddComponent<LinkWithItem>()->item = item;
    go->SetActive(active);
    return go;
}

TEST_F(GlowSwitches, ShowNeedsAGlowClayOrAnItemNamedGlow) {
    engine::World world;
    EXPECT_FALSE(GlowDataManager::IsNeedShowGlow()) << "no head on the locator";
    GlowDataManager::haveglowClay = true;
    EXPECT_TRUE(GlowDataManager::IsNeedShowGlow());
    // Drops the clay flag, so the answers that follow depend on the linked items alone.
    GlowDataManager::GlowDataInit();

    engine::GameObject* locator = engine::GameObject::Create("HeadLocator");
    engine::GameObject* head = engine::GameObject::Create("Head", locator->GetTransform());
    Link(head, "hat_red");
    Link(head, "eyes_green_GLOW", false);
    EXPECT_FALSE(GlowDataManager::IsNeedShowGlow()) << "a hidden item is not on the piece";
    engine::GameObject* glowing = Link(head, "eyes_GLOW_green");
    EXPECT_TRUE(GlowDataManager::IsNeedShowGlow()) << "any letter case";
    // With the glowing item gone, a true answer can only come from the stored result.
    engine::DestroyImmediate(glowing);
    EXPECT_TRUE(GlowDataManager::IsUseGlowItem()) << "latched until the next level";
    // Clears the stored result. The head still holds the red hat and the hidden glow item, and
    // neither counts.
    GlowDataManager::GlowDataInit();
    EXPECT_FALSE(GlowDataManager::IsNeedShowGlow());
    // Coins was the one switch left on, so now even glow clay cannot ask for the show.
    GlowDataManager::Glow_For_Coins = 0;
    GlowDataManager::haveglowClay = true;
    EXPECT_FALSE(GlowDataManager::IsNeedShowGlow()) << "every glow variant off";
}

TEST(GlowDataManager, ShopItemTypeByLevel) {
    // Entry 0 is level 2, so level 5 reads entry 3, floor. The order is no plain cycle: wall comes
    // before interior at levels 3 and 4, but after it at 6 and 7.
    const ShopType expected[] = {ShopType::floor, ShopType::wall,     ShopType::interior,
                                 ShopType::floor, ShopType::interior, ShopType::wall,
                                 ShopType::floor, ShopType::interior, ShopType::wall};
    for (int level = 2; level <= 10; ++level)
        EXPECT_EQ(GlowDataManager::GetShopItemType(level), expected[level - 2]) << level;
    // One level on each side of the table, and a negative one.
    for (int level : {1, 11, -3})
        EXPECT_EQ(GlowDataManager::GetShopItemType(level), ShopType::None) << level;
}

TEST(GlowFade, NightOfWhiteAndTheFadeRate) {
    GlowFade f;
    f.Init(engine::Color(1, 1, 1, 1));
    EXPECT_NEAR(f.night_col.r, 0.35f, 1e-5f);
    EXPECT_NEAR(f.night_col.g, 0.35f, 1e-5f);
    EXPECT_NEAR(f.night_col.b, 0.35f, 1e-5f);
    EXPECT_FLOAT_EQ(f.night_col.a, 1.f);
    f.target_col = f.night_col;
    // In 0.05 s the fade covers half of the 0.65 gap: 1 - 0.325 = 0.675. At that rate 0.25 s would
    // cover the gap two and a half times, so the step has to stop at the target.
    const engine::Color half = f.Step(engine::Color(1, 1, 1, 1), 0.05f);
    EXPECT_NEAR(half.r, 0.675f, 1e-5f);
    const engine::Color done = f.Step(engine::Color(1, 1, 1, 1), 0.25f);
    EXPECT_NEAR(done.r, 0.35f, 1e-5f) << "a long frame reaches the target, no overshoot";
}

TEST(GlowNailLight, LightSwitchFadesEverySurfaceAndTheKeyOnlyInDeveloperBuilds) {
    engine::World world;
    engine::GameObject* go = engine::GameObject::Create("nail");
    go->AddComponent<engine::MeshFilter>();
    auto mat = std::make_shared<engine::Material>("Sculpt/Lit");
    mat->SetColor("_Color", engine::Color(1, 0, 0, 1));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    auto* light = go->AddComponent<GlowNailLight>();
    // Gives the component a frame in daylight before the light is switched.
    world.RunFrames(1, 0.02f);
    // Taken from the renderer after that frame, so the checks read the material it really carries.
    engine::Material* m = go->GetComponent<engine::Renderer>()->GetSharedMaterial();
    GlowDataManager::SetLight(false, false);
    EXPECT_FALSE(GlowDataManager::isOnLight);
    world.RunFrames(3, 0.1f);
    EXPECT_NEAR(m->GetColor("_Color").r, light->fade.night_col.r, 1e-4f);
    // With the second argument true the colour jumps, so it is read without running a frame; with
    // false above it needed frames to fade.
    GlowDataManager::SetLight(true, true);
    EXPECT_FLOAT_EQ(m->GetColor("_Color").r, 1.f) << "back to day at once";

    // The night shortcut is a developer's: a shipped build ignores the key.
    engine::Application::SetDebugBuild(false);
    world.GetInputFeed().KeyDown(engine::Key::F);
    world.RunFrames(3, 0.1f);
    EXPECT_FLOAT_EQ(m->GetColor("_Color").r, 1.f);
    // The key is released and a frame run, so the next KeyDown counts as a new press.
    world.GetInputFeed().KeyUp(engine::Key::F);
    world.RunFrames(1, 0.1f);
    engine::Application::SetDebugBuild(true);
    world.GetInputFeed().KeyDown(engine::Key::F);
    world.RunFrames(3, 0.1f);
    EXPECT_LT(m->GetColor("_Color").r, 0.5f);
    engine::Application::SetDebugBuild(false);
}

}  // namespace
