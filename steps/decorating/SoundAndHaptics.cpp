// What painting, placing, launching and wrapping sound and feel like.

#include "services/feedback/HapticEvents.h"
#include "services/feedback/SFXManager.h"
#include "steps/decorating/DragPaint.h"
#include "steps/decorating/HitPaintBrush.h"
#include "steps/decorating/ModelSelector.h"
#include "steps/decorating/PaintingStep.h"
#include "steps/decorating/TapLauncher.h"
#include "steps/decorating/WrapStep.h"

using engine::HapticPreset;

// The handlers hold the manager by reference, so it must outlive these subscriptions.
GAME_FEEDBACK_BINDING(Decorating, SFXManager) {
    subs.On(WrapStep::OnSlide, [&m] { m.PlaySFX(m.giftSlide); });
    subs.On(WrapStep::OnWrap, [&m] { m.PlaySFX(m.giftWrap); });
    subs.On(ModelSelector::OnGlobalSnapped, [&m](engine::GameObject*) { m.PlaySFX(m.itemSnap); });
    subs.On(TapLauncher::OnLaunched, [&m] { m.PlaySFX(m.launched); });
    // The flag picks the sound: true plays the showing one, false the hiding one.
    subs.On(PaintingStep::OnVisualMask,
            [&m](bool show) { m.PlaySFX(show ? m.showVisualMask : m.hideVisualMask); });
    subs.On(HitPaintBrush::OnActivateTool, [&m](auto*) { m.PlaySFX(m.activateTool); });
    // Both true and false are passed on, so the manager also hears when painting stops.
    subs.On(HitPaintBrush::OnPainting, [&m](bool b) { m.OnTooling(b); });
    // The flags arrive as subtractive, painting, spray and are forwarded in that order; swapping
    // two would still compile, as all are bool.
    subs.On(DragPaint::OnGlobalPaintingReal, [&m](bool subtractive, bool painting, bool spray) {
        m.OnPainting(subtractive, painting, spray);
    });
}

// Same events as the sounds where both apply, but snapping has no haptic here, and selecting a
// wrap or starting to paint has no sound.
GAME_FEEDBACK_BINDING(Decorating, HapticEvents) {
    subs.On(WrapStep::OnSlide, [&m] { m.Haptic(HapticPreset::MediumImpact); });
    subs.On(WrapStep::OnWrap, [&m] { m.Haptic(HapticPreset::MediumImpact); });
    subs.On(WrapStep::OnSelected, [&m] { m.Haptic(HapticPreset::Selection); });
    subs.On(TapLauncher::OnLaunched, [&m] { m.OnLaunched(); });
    subs.On(DragPaint::OnStartPaint, [&m] { m.Haptic(HapticPreset::SoftImpact); });
    subs.On(PaintingStep::OnVisualMask, [&m](bool) { m.Haptic(HapticPreset::SoftImpact); });
    subs.On(HitPaintBrush::OnActivateTool, [&m](auto*) { m.Haptic(HapticPreset::HeavyImpact); });
    subs.On(HitPaintBrush::OnPainting, [&m](bool b) { m.OnTooling(b); });
    // Only the middle flag matters for haptics, so erasing and spraying feel the same as plain
    // painting.
    subs.On(DragPaint::OnGlobalPaintingReal, [&m](bool, bool painting, bool) { m.OnPainting(painting); });
}
