/*
 * Connects the SDK's consent, banner and promotion features to scene objects. The tracking flow
 * and the banner backdrop are driven by SDK events: each stores the token it got when subscribing
 * and hands it back in OnDestroy. The privacy and promotion buttons act when their methods are
 * called. The backdrop keeps its instance and last height in statics, so a height outlives the
 * object that received it, while the promotion button follows the readiness flag held by
 * ABTest3_0_0.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/NativeBinding.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/consent/AskAdsTracking.h"
#include "services/consent/BackgroundController.h"
#include "services/consent/MoreAppButton.h"
#include "services/consent/PrivacySettingsHook.h"
#include "services/startup/switches/ABTest3_0_0.h"

// ---- tracking consent

void AskAdsTracking::RegisterListener() {
    if (token_ == 0)
        token_ = engine::PublisherSdk::Instance().OnShouldAskForTracking.Add(
            this, &AskAdsTracking::OnShouldAskForIDFA);
}

void AskAdsTracking::OnDestroy() {
    engine::PublisherSdk::Instance().OnShouldAskForTracking.Remove(token_);
}

void AskAdsTracking::OnShouldAskForIDFA(bool shouldAsk) {
    // The flow needs an active object to run its coroutine on. When this check fails,
    // OnAskAdsTrack is not called for this signal.
    if (!GetGameObject()->IsActiveInHierarchy()) {
        engine::Log::Error("AskAdsTracking: cannot start the consent flow on an inactive object");
        return;
    }
    StartCoroutine(LaunchFlow(shouldAsk));
}

engine::Coroutine AskAdsTracking::LaunchFlow(bool shouldAsk) {
    // Both branches lead to OnAskAdsTrack: at once when no question is due, otherwise from
    // AskForAtt after the request.
    if (shouldAsk) {
        co_await AskForAtt();
    } else if (OnAskAdsTrack) {
        OnAskAdsTrack();
    }
}

engine::Coroutine AskAdsTracking::AskForAtt() {
    engine::PublisherSdk::Instance().RequestTrackingAuthorization();
    // The callback follows one frame after the request is made; its timing is not tied to the
    // player's answer.
    co_await engine::NextFrame();
    if (OnAskAdsTrack) OnAskAdsTrack();
}

void AskAdsTracking::ShowFerrowApproachPopup(std::function<void(int)> onButton) {
    Ostrel::Native::NativeBinding::Instance()->ShowAlertView(
        FERROW_POPUP_TITLE, FERROW_POPUP_MESSAGE, FERROW_POPUP_BUTTON, "", "", std::move(onButton));
}

// ---- banner backdrop

void BackgroundController::Awake() {
    if (engine::Application::IsEditor()) {
        engine::Destroy(GetGameObject());
        return;
    }
    // A second backdrop, for example from a scene loaded again, removes itself before it
    // subscribes, so the first one keeps the banner events.
    if (BackgroundController* other = Instance.Get(); other && other != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    Instance = this;
    // Set only past both early exits. OnDestroy tests it, so a rejected duplicate touches neither
    // the subscription nor Instance.
    owner_ = true;
    engine::DontDestroyOnLoad(GetGameObject());
    // Must come before the replay below, which sizes the backdrop through this reference.
    if (engine::GameObject* g = backgroundImage.Get()) backgroundRect = engine::ui::RectTransform::Of(g);
    token_ = engine::PublisherSdk::Instance().OnBannerStatusChanged.Add(
        this, [this](engine::BannerStatus, int height) { ShowBannersBackground(height); });
    // Replays the height left by an earlier instance, so the backdrop need not wait for the next
    // banner event.
    if (backgroundLastHeight > 0) ShowBannersBackground(backgroundLastHeight);
}

void BackgroundController::OnDestroy() {
    if (!owner_) return;
    engine::PublisherSdk::Instance().OnBannerStatusChanged.Remove(token_);
    if (Instance.Get() == this) Instance.Reset();
}

void BackgroundController::ShowBannersBackground(int adHeight) {
    backgroundLastHeight = adHeight;
    // The margin is added only to a real banner: a height of 100 gives 120, while 0 or less gives
    // 0 and flattens the backdrop.
    const float h = adHeight > 0 ? static_cast<float>(adHeight + kMargin) : 0.f;
    if (engine::ui::RectTransform* rt = backgroundRect.Get()) {
        engine::Vec2 size = rt->GetSizeDelta();
        rt->SetSizeDelta(engine::Vec2(size.x, h));
        engine::Vec2 pos = rt->GetAnchoredPosition();
        // Half the height less half the margin: for a banner of 100, 120 * 0.5 - 10 = 50, which is
        // the middle of the banner itself.
        rt->SetAnchoredPosition(engine::Vec2(pos.x, h > 0.f ? h * 0.5f - kMargin / 2.f : 0.f));
    }
    if (engine::GameObject* g = backgroundImage.Get()) g->SetActive(true);
}

void BackgroundController::Close() {
    if (engine::GameObject* g = backgroundImage.Get()) engine::Destroy(g);
}

// ---- privacy and more apps

void PrivacySettingsHook::ShowPrivacySettingsButtonHook() {
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    if (sdk.ShouldShowPrivacySettings())
        sdk.ShowPrivacySettings();
    else if (engine::GameObject* p = PP_TOU_POPUP.Get())
        p->SetActive(true);
}

void MoreAppButton::Awake() {
    // With any switch value but 1 the button hides and never registers for the readiness callback,
    // so later readiness cannot bring it back.
    if (ABTest3_0_0::more_apps_button != 1) {
        GetGameObject()->SetActive(false);
        return;
    }
    engine::Log::Error("ABTest3_0_0.MoreAppsReady: {}", ABTest3_0_0::MoreAppsReady ? "True" : "False");
    GetGameObject()->SetActive(ABTest3_0_0::MoreAppsReady);
    // The callback is static and may run when the button is gone, so it holds a checked reference
    // instead of this.
    engine::Ref<engine::GameObject> self(GetGameObject());
    ABTest3_0_0::onMoreAppsReady = [self] {
        // The flag is read when the callback runs, so the same handler can show the button or hide
        // it.
        if (engine::GameObject* g = self.Get()) g->SetActive(ABTest3_0_0::MoreAppsReady);
    };
}

void MoreAppButton::OnDestroy() {
    ABTest3_0_0::onMoreAppsReady = nullptr;
}

void MoreAppButton::ShowMoreApps() {
    // Readiness is tested again on the press, since the flag may have changed since the button was
    // shown.
    if (ABTest3_0_0::MoreAppsReady) engine::PublisherSdk::Instance().ShowPromotion("moreApps");
}

// Each entry pairs a text name with a member pointer; renaming the member in code does not change
// the text.
ENGINE_TYPE(AskAdsTracking, "AskAdsTracking", engine::Component) {
    t.Field("FERROW_POPUP_TITLE", &AskAdsTracking::FERROW_POPUP_TITLE);
    t.Field("FERROW_POPUP_BUTTON", &AskAdsTracking::FERROW_POPUP_BUTTON);
    t.Field("FERROW_POPUP_MESSAGE", &AskAdsTracking::FERROW_POPUP_MESSAGE);
    t.Method("RegisterListener", &AskAdsTracking::RegisterListener);
}
ENGINE_TYPE(BackgroundController, "BackgroundController", engine::Component) {
    t.Field("backgroundImage", &BackgroundController::backgroundImage);
    t.Method("Close", &BackgroundController::Close);
}
ENGINE_TYPE(PrivacySettingsHook, "PrivacySettingsHook", engine::Component) {
    t.Field("PP_TOU_POPUP", &PrivacySettingsHook::PP_TOU_POPUP);
    t.Method("ShowPrivacySettingsButtonHook", &PrivacySettingsHook::ShowPrivacySettingsButtonHook);
}
ENGINE_TYPE(MoreAppButton, "MoreAppButton", engine::Component) {
    t.Method("ShowMoreApps", &MoreAppButton::ShowMoreApps);
}
