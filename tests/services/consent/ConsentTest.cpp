// The banner backdrop, the more-apps button and the privacy button.

#include "services/consent/AskAdsTracking.h"
#include "services/consent/BackgroundController.h"
#include "services/consent/MoreAppButton.h"
#include "services/consent/PrivacySettingsHook.h"
#include "tests/services/EconomyWorld.h"

namespace {

class Consent : public economy_unit::EconomyWorld {
protected:
    // These statics outlive the world, so a height or switch left from one test would shape the
    // next one's start.
    ~Consent() override {
        BackgroundController::backgroundLastHeight = 0;
        ABTest3_0_0::more_apps_button = 0;
        ABTest3_0_0::MoreAppsReady = false;
    }
    BackgroundController* Backdrop(engine::GameObject*& image) {
        image = engine::GameObject::Create("Image", Canvas()->GetTransform());
        image->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({300, 10});
        engine::GameObject* go = engine::GameObject::Create("Backdrop");
        // The component is added while inactive so that backgroundImage is set before it wakes.
        go->SetActive(false);
        auto* b = go->AddComponent<BackgroundController>();
        b->backgroundImage = image;
        go->SetActive(true);
        return b;
    }
};

TEST_F(Consent, TheBackdropFollowsTheBannerHeight) {
    engine::GameObject* image = nullptr;
    BackgroundController* b = Backdrop(image);
    auto* rt = engine::ui::RectTransform::Of(image);
    struct Case {
        int banner;
        float height, y;
    } cases[] = {{50, 70, 25}, {0, 0, 0}};
    // A banner of 50 gives a height of 50 + 20 = 70 and an offset of 50 / 2 = 25. Without a banner
    // the extra 20 goes too, and both are 0.
    for (const Case& k : cases) {
        // Hidden before each call, so the last check proves that the call itself shows the image,
        // even at height 0.
        image->SetActive(false);
        b->ShowBannersBackground(k.banner);
        EXPECT_EQ(rt->GetSizeDelta(), engine::Vec2(300, k.height)) << k.banner;
        EXPECT_EQ(rt->GetAnchoredPosition().y, k.y) << k.banner;
        EXPECT_TRUE(image->IsActiveSelf());
    }
    // A second backdrop goes; the first keeps following the banner.
    engine::GameObject* other = nullptr;
    // A Ref reads as null once its target is destroyed, so it can be tested after the duplicate is
    // gone; a raw pointer could not.
    const engine::Ref<BackgroundController> second = Backdrop(other);
    Frames(1);
    EXPECT_EQ(BackgroundController::Instance.Get(), b);
    EXPECT_FALSE(second.Get());
    engine::PublisherSdk::Instance().ShowBanners();
    Frames(3);
    // The loop above left the height at 0, so 70 must come from the banner that was just shown.
    EXPECT_EQ(rt->GetSizeDelta().y, 70.f);
}

TEST_F(Consent, MoreAppsFollowsItsSwitchAndReadiness) {
    engine::GameObject* off = engine::GameObject::Create("Off");
    off->AddComponent<MoreAppButton>();
    EXPECT_FALSE(off->IsActiveSelf());
    ABTest3_0_0::more_apps_button = 1;
    ABTest3_0_0::MoreAppsReady = true;
    engine::GameObject* on = engine::GameObject::Create("On");
    on->AddComponent<MoreAppButton>();
    EXPECT_TRUE(on->IsActiveSelf());
    ABTest3_0_0::MoreAppsReady = false;
    // An assertion that ends the test, because the next line calls the callback.
    ASSERT_TRUE(ABTest3_0_0::onMoreAppsReady);
    ABTest3_0_0::onMoreAppsReady();
    EXPECT_FALSE(on->IsActiveSelf());
    engine::DestroyImmediate(on);
    // Destroying the button clears the static callback, so a later readiness change cannot call
    // into a dead component.
    EXPECT_FALSE(ABTest3_0_0::onMoreAppsReady);
}

TEST_F(Consent, PrivacyAndTrackingGoThroughTheSdk) {
    engine::GameObject* popup = engine::GameObject::Create("Popup");
    popup->SetActive(false);
    auto* hook = engine::GameObject::Create("Privacy")->AddComponent<PrivacySettingsHook>();
    hook->PP_TOU_POPUP = popup;
    // With no privacy screen available from the SDK, the hook falls back to the game's own popup.
    engine::PublisherSdk::Instance().Settings().privacySettingsAvailable = false;
    hook->ShowPrivacySettingsButtonHook();
    EXPECT_TRUE(popup->IsActiveSelf());

    auto* ask = engine::GameObject::Create("Ask")->AddComponent<AskAdsTracking>();
    int done = 0;
    ask->OnAskAdsTrack = [&] { ++done; };
    // Without a request to make, the callback runs inside the call; with one, it has to wait for a
    // frame.
    ask->OnShouldAskForIDFA(false);
    EXPECT_EQ(done, 1);
    ask->OnShouldAskForIDFA(true);
    EXPECT_EQ(done, 1);  // after the request, one frame later
    Frames(2);
    EXPECT_EQ(done, 2);
}

}  // namespace
