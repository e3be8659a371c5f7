/*
 * Holds the tuning values and the handlers that translate each kind of tool use into one shared
 * pair of continuous intensity and sharpness. The handlers differ only in their multipliers and in
 * what counts as active. As the pair is shared, the latest call wins, and any handler reporting
 * inactivity ends the rumble whichever one began it.
 */
#pragma once
// Makes the phone vibrate on the game's events: short events play a preset, and tool use drives a
// continuous rumble whose strength wanders with noise.

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "platform/haptics/Haptics.h"
#include "services/feedback/FeedbackBindings.h"
#include "services/feedback/FeedbackSubscriptions.h"

class HapticEvents : public engine::Component {
public:
    // The base values are multiplied in when a handler is called, so changing them during a rumble
    // has no effect until the next call.
    float baseContinuousIntensity = 0.15f;
    float baseContinuousSharpness = 0.42f;
    float toolIntensityMult = 1, toolSharpnessMult = 1;
    float manipulatingIntensityMult = 1, manipulatingSharpnessMult = 1;
    float deformingIntensityMult = 1, deformingSharpnessMult = 1;
    float sculptingIntensityMult = 1, sculptingSharpnessMult = 1;
    float sprayingIntensityMult = 1, sprayingSharpnessMult = 1;
    float dragRotatingIntensityMult = 1, dragRotatingSharpnessMult = 1;
    float draggingIntensityMult = 1, draggingSharpnessMult = 1;
    float perlinSpeed = 2.f;
    // Added to the noise before clamping, so it sets the floor of the wandering strength: at 0.5
    // the rumble keeps at least half its intensity for noise of 0 or more.
    float perlinMin = 0.5f;
    // Seconds of real time between launch pulses that are actually played.
    float minDelayBetweenLaunches = 0.2f;
    float strongHapticIntensity = 1, strongHapticSharpness = 1, strongHapticDuration = 0.5f;
    // Applied each time the pattern is renewed, so unlike the base values these also affect a
    // rumble already running.
    float continuousIntensityMultiplier = 1, continuousSharpnessMultiplier = 1;

    static inline bool hapticsEnabled = true;
    static constexpr const char* kHapticsKey = "haptics";
    // The stored choice; absent counts as on, as haptics are at launch.
    static bool StoredHaptics();

    static inline engine::Ref<HapticEvents> inst;

    void Start() override;
    void OnDestroy() override;

    void Haptic(engine::HapticPreset preset);
    void StrongHaptic();
    void Stop();
    void SetupContinuousHaptic(float intensityMult, float sharpnessMult);
    float GetPerlin(float t) const;

    void OnTooling(bool b) { Continuous(b, toolIntensityMult, toolSharpnessMult); }
    void OnManipulating(bool b) {
        // Disabled haptics count as inactive here, so the target drops to zero; the other handlers
        // keep their target and leave the switch to Rumble.
        Continuous(b && hapticsEnabled, manipulatingIntensityMult, manipulatingSharpnessMult);
    }
    void OnDeforming(float amount) { Continuous(amount > 0, deformingIntensityMult, deformingSharpnessMult); }
    void OnSculpting(float amount) { Continuous(amount > 0, sculptingIntensityMult, sculptingSharpnessMult); }
    void OnSpraying(bool b) { Continuous(b, sprayingIntensityMult, sprayingSharpnessMult); }
    // Painting shares the spraying multipliers, so tuning one changes both.
    void OnPainting(bool painting) { Continuous(painting, sprayingIntensityMult, sprayingSharpnessMult); }
    void OnDragRotating(float amount) {
        Continuous(amount > 0, dragRotatingIntensityMult, dragRotatingSharpnessMult);
    }
    void OnDragging(bool b, bool multiple = false) {
        // Dragging several things doubles both values: with the defaults, intensity goes from 0.15
        // to 0.3 and sharpness from 0.42 to 0.84.
        const float k = multiple ? 2.f : 1.f;
        Continuous(b, draggingIntensityMult * k, draggingSharpnessMult * k);
    }
    void OnStepActivated();
    void OnStepsFinished();
    void OnLaunched();
    void OnStar(int i) {
        // The pulse grows with the index: 0 is light, 1 is medium, and any other value is heavy.
        Haptic(i == 0   ? engine::HapticPreset::LightImpact
               : i == 1 ? engine::HapticPreset::MediumImpact
                        : engine::HapticPreset::HeavyImpact);
    }

    float ContinuousIntensity() const { return continuousIntensity; }
    float ContinuousSharpness() const { return continuousSharpness; }

private:
    void Continuous(bool on, float intensityMult, float sharpnessMult) {
        if (on)
            SetupContinuousHaptic(intensityMult, sharpnessMult);
        else
            SetupContinuousHaptic(0, 0);
    }
    engine::Coroutine Rumble();

    double lastLaunchSoftHapticTime = 0;
    // Zero or less means no rumble is wanted; Rumble tests this on every pass.
    float continuousIntensity = 0;
    float continuousSharpness = 0;
    FeedbackSubscriptions subs_;
};
