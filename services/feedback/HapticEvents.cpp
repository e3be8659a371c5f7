/*
 * Turns game events into vibration along two paths. Short events go through Haptic, which stops
 * what is playing and starts a preset. Continuous tool use only sets a target intensity and
 * sharpness, and the Rumble coroutine, started once in Start, reads them and keeps renewing a
 * short constant pattern. Both paths share one device and one hapticsEnabled switch, so a preset
 * interrupts the rumble until its next renewal.
 */
#include "services/feedback/HapticEvents.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "foundation/helpers/ParticlesAttractor.h"
#include "services/ads/AdManager.h"
#include "services/feedback/AutoButtonsAudio.h"
#include "services/feedback/HapticEvent.h"
#include "services/rewards/Pickup.h"

using engine::HapticPreset;

bool HapticEvents::StoredHaptics() {
    return engine::PlayerPrefs::GetInt(kHapticsKey, 1) == 1;
}

void HapticEvents::Start() {
    // The last component started becomes the shared instance; OnDestroy clears it only if it still
    // points to this one.
    inst = this;
    hapticsEnabled = StoredHaptics();
    // Builds a handler that ignores its arguments, so one helper fits events with different
    // parameter lists.
    auto preset = [this](HapticPreset p) { return [this, p](auto&&...) { Haptic(p); }; };
    subs_.On(HapticEvent::OnHapticEvent, [this](bool strong) {
        Haptic(strong ? HapticPreset::HeavyImpact : HapticPreset::MediumImpact);
    });
    subs_.On(AutoButtonsAudio::OnAutoAudio, preset(HapticPreset::SoftImpact));
    subs_.On(Brae::Effects::ParticlesAttractor::OnGlobalParticleKilled, preset(HapticPreset::SoftImpact));
    subs_.On(Pickup::OnPickedUp, preset(HapticPreset::LightImpact));
    subs_.On(AdManager::OnAdNotAvailable, preset(HapticPreset::Warning));
    subs_.On(AdManager::OnNotEnoughCurrency, preset(HapticPreset::Warning));
    subs_.On(AdManager::OnPurchased, preset(HapticPreset::Success));
    // Modules that registered a binding add their handlers to the same subs_, so the Clear in
    // OnDestroy removes those as well.
    FeedbackBindings<HapticEvents>::BindAll(*this, subs_);
    StartCoroutine(Rumble());
}

void HapticEvents::OnDestroy() {
    subs_.Clear();
    if (inst.Get() == this) inst = nullptr;
}

void HapticEvents::Stop() {
    engine::Haptics::Instance().Stop();
}

void HapticEvents::Haptic(HapticPreset preset) {
    // Stops even when haptics are off, so a pattern begun before the switch changed does not run
    // on.
    Stop();
    if (hapticsEnabled) engine::Haptics::Instance().PlayPreset(preset);
}

void HapticEvents::StrongHaptic() {
    Stop();
    if (hapticsEnabled)
        engine::Haptics::Instance().PlayConstant(strongHapticIntensity, strongHapticSharpness,
                                                 strongHapticDuration);
}

void HapticEvents::SetupContinuousHaptic(float intensityMult, float sharpnessMult) {
    // The old value is kept to spot the change from on to off. Stopping on every zero would let
    // repeated "not active" calls cut short an unrelated preset.
    const float previous = continuousIntensity;
    // A change between two positive strengths is not played here; Rumble picks it up at its next
    // renewal, up to half a second later.
    continuousIntensity = baseContinuousIntensity * intensityMult;
    continuousSharpness = baseContinuousSharpness * sharpnessMult;
    if (previous > 0 && continuousIntensity <= 0) Stop();
}

float HapticEvents::GetPerlin(float t) const {
    // Both coordinates move together, so the noise is sampled along a diagonal as time passes.
    // With perlinMin at 0.5, noise of 0.3 gives 0.8, and noise of 0.5 or more is held at 1.
    return std::clamp(engine::Mathf::PerlinNoise(perlinSpeed * t, perlinSpeed * t) + perlinMin, 0.f, 1.f);
}

void HapticEvents::OnStepActivated() {
    Stop();
    // Clears the launch limit, so the first launch of a new step is not held back by the last one
    // of the step before.
    lastLaunchSoftHapticTime = 0;
}

void HapticEvents::OnStepsFinished() {
    Stop();
    if (hapticsEnabled) engine::Haptics::Instance().PlayPreset(HapticPreset::MediumImpact);
}

void HapticEvents::OnLaunched() {
    Stop();
    const double now = engine::Time::RealtimeSinceStartupAsDouble();
    // With a delay of 0.2, launches at 10.00, 10.15 and 10.25 play the first and third: the
    // skipped one does not move the stored time, so the third is measured from 10.00.
    if (!hapticsEnabled || now - lastLaunchSoftHapticTime < minDelayBetweenLaunches) return;
    engine::Haptics::Instance().PlayPreset(HapticPreset::RigidImpact);
    lastLaunchSoftHapticTime = now;
}

// Each pattern outlasts the wait by about a frame, so the rumble is seamless while it is renewed and dies
// out within half a second once it is not (a pause, a lifted finger).
engine::Coroutine HapticEvents::Rumble() {
    for (;;) {
        const float dt = engine::Time::DeltaTime();
        // A frame time of 0, as when game time is stopped, counts as no rumble, though the target
        // strength is kept for when time moves again.
        if (hapticsEnabled && continuousIntensity > 0 && dt > 0) {
            const float t = engine::Time::RealtimeSinceStartup();
            // With the default base of 0.15, multipliers of 1 and noise giving 0.8, the intensity
            // is 0.12. At a frame time of 0.02 the pattern lasts 0.52 seconds against a wait of
            // 0.5.
            engine::Haptics::Instance().PlayConstant(
                continuousIntensity * GetPerlin(t) * continuousIntensityMultiplier,
                continuousSharpness * continuousSharpnessMultiplier, dt + 0.5f);
            // Waits in real time, so a slowed game clock cannot stretch the gap beyond the length
            // of the pattern.
            co_await engine::WaitForSecondsRealtime(0.5f);
        } else {
            // Idle passes check again every frame, so a new rumble starts without the half-second
            // wait.
            co_await engine::NextFrame();
        }
    }
}

// Exposes the tuning values only; the live intensity, sharpness and launch time stay out, as they
// are working state.
ENGINE_TYPE(HapticEvents, "HapticEvents", engine::Component) {
    using H = HapticEvents;
    t.Field("baseContinuousIntensity", &H::baseContinuousIntensity);
    t.Field("baseContinuousSharpness", &H::baseContinuousSharpness);
    t.Field("toolIntensityMult", &H::toolIntensityMult);
    t.Field("toolSharpnessMult", &H::toolSharpnessMult);
    t.Field("manipulatingIntensityMult", &H::manipulatingIntensityMult);
    t.Field("manipulatingSharpnessMult", &H::manipulatingSharpnessMult);
    t.Field("deformingIntensityMult", &H::deformingIntensityMult);
    t.Field("deformingSharpnessMult", &H::deformingSharpnessMult);
    t.Field("sculptingIntensityMult", &H::sculptingIntensityMult);
    t.Field("sculptingSharpnessMult", &H::sculptingSharpnessMult);
    t.Field("sprayingIntensityMult", &H::sprayingIntensityMult);
    t.Field("sprayingSharpnessMult", &H::sprayingSharpnessMult);
    t.Field("dragRotatingIntensityMult", &H::dragRotatingIntensityMult);
    t.Field("dragRotatingSharpnessMult", &H::dragRotatingSharpnessMult);
    t.Field("draggingIntensityMult", &H::draggingIntensityMult);
    t.Field("draggingSharpnessMult", &H::draggingSharpnessMult);
    t.Field("perlinSpeed", &H::perlinSpeed);
    t.Field("perlinMin", &H::perlinMin);
    t.Field("minDelayBetweenLaunches", &H::minDelayBetweenLaunches);
    t.Field("strongHapticIntensity", &H::strongHapticIntensity);
    t.Field("strongHapticSharpness", &H::strongHapticSharpness);
    t.Field("strongHapticDuration", &H::strongHapticDuration);
    t.Field("continuousIntensityMultiplier", &H::continuousIntensityMultiplier);
    t.Field("continuousSharpnessMultiplier", &H::continuousSharpnessMultiplier);
}
