// What sculpting and deforming the dough sound and feel like.

#include "services/feedback/HapticEvents.h"
#include "services/feedback/SFXManager.h"
#include "steps/sculpting/core/DeformableBrush.h"
#include "steps/sculpting/core/SculptableBrush.h"

using engine::HapticPreset;

// The handlers capture the sound manager by reference, so these subscriptions must not outlive it.
GAME_FEEDBACK_BINDING(Sculpting, SFXManager) {
    subs.On(SculptableBrush::OnZoneFinished,
            [&m](SculptableBrush::SculptZone*) { m.PlaySFX(m.validateZone); });
    // The sound side gets the zone along with the amount, whereas the haptic handler for this
    // event drops the zone.
    subs.On(SculptableBrush::OnSculpting,
            [&m](SculptableBrush::SculptZone* zone, float amount) { m.OnSculpting(zone, amount); });
    subs.On(DeformableBrush::OnDeforming, [&m](float amount) { m.OnDeforming(amount); });
}

// Zone events play one fixed preset each, while sculpting and deforming pass their amount on for
// HapticEvents to handle.
GAME_FEEDBACK_BINDING(Sculpting, HapticEvents) {
    subs.On(SculptableBrush::OnZoneFinished,
            [&m](SculptableBrush::SculptZone*) { m.Haptic(HapticPreset::MediumImpact); });
    subs.On(SculptableBrush::OnZoneActivated, [&m](SculptableBrush::SculptZone* zone) {
        // A null zone gives no tap.
        if (zone) m.Haptic(HapticPreset::LightImpact);
    });
    subs.On(SculptableBrush::OnStartLoadingZone,
            [&m](SculptableBrush::SculptZone*) { m.Haptic(HapticPreset::SoftImpact); });
    subs.On(SculptableBrush::OnSculpting,
            [&m](SculptableBrush::SculptZone*, float amount) { m.OnSculpting(amount); });
    subs.On(DeformableBrush::OnDeforming, [&m](float amount) { m.OnDeforming(amount); });
}
