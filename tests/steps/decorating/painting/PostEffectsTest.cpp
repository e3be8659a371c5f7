// The glow show's screen effects: a camera glows only while its post-processing layer, a volume and the
// volume's bloom are all on, and the show's room light switches the three together.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraGlow.h"
#include "steps/decorating/BloomEffect.h"
#include "steps/decorating/GlowDataManager.h"
#include "steps/decorating/PostProcessLayer.h"
#include "steps/decorating/PostProcessVolume.h"
#include "steps/sculpting/clay/ShowStep.h"

namespace {

// Builds a camera with a layer and a separate object with a volume and bloom, then reads the
// resulting glow from a registry shared by all cameras, under the camera's instance id. Tests
// change a component or call the show's ChangeLight, usually step the world one frame, and look
// the glow up again. A null result means that the camera does not glow. Both the glow registry and
// the light flag are static, so the tests put them back when they finish.
constexpr float kFrame = 1.f / 60.f;

struct Effects {
    engine::World world;
    engine::Camera* cam = nullptr;
    PostProcessLayer* layer = nullptr;
    PostProcessVolume* volume = nullptr;
    BloomEffect* bloom = nullptr;

    Effects() {
        engine::GameObject* camGo = engine::GameObject::Create("ShowCamera");
        cam = camGo->AddComponent<engine::Camera>();
        layer = camGo->AddComponent<PostProcessLayer>();
        engine::GameObject* v = engine::GameObject::Create("Glow");
        volume = v->AddComponent<PostProcessVolume>();
        bloom = v->AddComponent<BloomEffect>();
        // A value the tests can recognise: 3 comes through whole at the volume's default weight,
        // and as 1.5 at weight 0.5.
        bloom->intensity = 3.f;
    }
    // The glow registry outlives the world, so entries left here could be found by a later test.
    ~Effects() { engine::CameraGlow::ClearAll(); }
    // Looks the entry up on each call, so a test sees the present state and not a pointer kept
    // from before a switch.
    const engine::GlowSettings* Glow() const { return engine::CameraGlow::Find(cam->GetInstanceID()); }
    void SetAll(bool on) {
        layer->SetEnabled(on);
        volume->SetEnabled(on);
        bloom->SetEnabled(on);
    }
};

}  // namespace

TEST(PostProcessLayer, GlowsOnlyWhileLayerVolumeAndBloomAreAllOn) {
    Effects e;
    e.world.Step(kFrame);
    ASSERT_NE(e.Glow(), nullptr);
    EXPECT_FLOAT_EQ(e.Glow()->intensity, 3.f);
    // Any one of the three off: no glow.
    for (engine::Component* off :
         {static_cast<engine::Component*>(e.layer), static_cast<engine::Component*>(e.volume),
          static_cast<engine::Component*>(e.bloom)}) {
        off->SetEnabled(false);
        e.world.Step(kFrame);
        EXPECT_EQ(e.Glow(), nullptr) << off->GetGameObject()->GetName();
        // Switched on again before the next turn, so exactly one of the three is off each time and
        // each is shown to be enough to stop the glow.
        off->SetEnabled(true);
        e.world.Step(kFrame);
        EXPECT_NE(e.Glow(), nullptr);
    }
    // At once, without a frame between: the end screen takes its photo right after switching.
    e.layer->SetEnabled(false);
    EXPECT_EQ(e.Glow(), nullptr);
    e.layer->SetEnabled(true);
    EXPECT_NE(e.Glow(), nullptr);
    e.volume->weight = 0.5f;
    e.world.Step(kFrame);
    EXPECT_FLOAT_EQ(e.Glow()->intensity, 1.5f) << "the volume's weight scales its bloom";
    // The volume and bloom components stay enabled here; only their object is inactive, which must
    // count the same.
    e.volume->GetGameObject()->SetActive(false);
    e.world.Step(kFrame);
    EXPECT_EQ(e.Glow(), nullptr) << "an inactive volume counts as off";
}

TEST(PostProcessLayer, TheHigherPriorityVolumeWins) {
    Effects e;
    engine::GameObject* strong = engine::GameObject::Create("Strong");
    strong->AddComponent<PostProcessVolume>()->priority = 2.f;
    // The threshold serves as a marker: only this bloom is given 0.9, so reading it back tells
    // which volume was chosen. The first volume keeps its default priority.
    strong->AddComponent<BloomEffect>()->threshold = 0.9f;
    e.world.Step(kFrame);
    ASSERT_NE(e.Glow(), nullptr);
    EXPECT_FLOAT_EQ(e.Glow()->threshold, 0.9f);
}

TEST(ShowLight, TheRoomLightSwitchesTheScreenEffectsTheOtherWay) {
    struct Case {
        int mode;
        bool effectsOn;
    };
    // 1 turns the light off; 0 and the back key (2) bring it back.
    const Case cases[] = {{1, true}, {0, false}, {2, false}};
    for (const Case& c : cases) {
        Effects e;
        auto* show = engine::GameObject::Create("Show")->AddComponent<Game::ShowStep>();
        show->glowPostEffect = e.bloom;
        show->postProcessVolume = e.volume;
        show->postProcessLayer = e.layer;
        // Starts from the opposite state, so a ChangeLight that did nothing would fail. For mode 1
        // all three begin off and must come on.
        e.SetAll(!c.effectsOn);
        show->ChangeLight(c.mode);
        EXPECT_EQ(e.layer->IsEnabled(), c.effectsOn) << c.mode;
        EXPECT_EQ(e.volume->IsEnabled(), c.effectsOn) << c.mode;
        EXPECT_EQ(e.bloom->IsEnabled(), c.effectsOn) << c.mode;
        e.world.Step(kFrame);
        EXPECT_EQ(e.Glow() != nullptr, c.effectsOn) << c.mode;
        // Unknown values change nothing.
        show->ChangeLight(7);
        EXPECT_EQ(e.layer->IsEnabled(), c.effectsOn) << c.mode;
    }
    // The flag is static and outlives the test, so it is set back to lit for whatever runs next.
    GlowDataManager::isOnLight = true;
}

TEST(ShowLight, UnsetEffectsAreSkipped) {
    Effects e;
    auto* show = engine::GameObject::Create("Show")->AddComponent<Game::ShowStep>();
    // Only the layer is handed over; the show's volume and bloom stay unset, and ChangeLight must
    // get past them in both directions.
    show->postProcessLayer = e.layer;
    e.layer->SetEnabled(false);
    show->ChangeLight(1);
    EXPECT_TRUE(e.layer->IsEnabled());
    show->ChangeLight(0);
    EXPECT_FALSE(e.layer->IsEnabled());
    EXPECT_TRUE(e.volume->IsEnabled()) << "not the show's to switch";
    GlowDataManager::isOnLight = true;
}
