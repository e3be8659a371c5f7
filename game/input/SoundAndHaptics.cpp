// What dragging and turning the piece sound and feel like.

#include "game/input/DragRotate.h"
#include "game/input/Manipulable.h"
#include "services/feedback/HapticEvents.h"
#include "services/feedback/SFXManager.h"

// Both kinds of drag end in the same StopLoop call, whichever one was running. The lambdas hold m
// by reference, so the subscriptions must not outlive it.
GAME_FEEDBACK_BINDING(Input, SFXManager) {
    subs.On(DragRotate::OnDrag, [&m](float amount) { m.OnDragRotating(amount); });
    subs.On(DragRotate::OnEndDrag, [&m] { m.StopLoop(); });
    subs.On(Manipulable::OnGlobalDragged, [&m](bool moved) { m.OnDragging(moved); });
    subs.On(Manipulable::OnGlobalDragEnd, [&m] { m.StopLoop(); });
}

// Listens to the same four events as the sound binding, but a drag end sends two zeros to the
// continuous haptic instead of a stop call.
GAME_FEEDBACK_BINDING(Input, HapticEvents) {
    subs.On(DragRotate::OnDrag, [&m](float amount) { m.OnDragRotating(amount); });
    subs.On(DragRotate::OnEndDrag, [&m] { m.SetupContinuousHaptic(0, 0); });
    subs.On(Manipulable::OnGlobalDragged, [&m](bool moved) { m.OnDragging(moved); });
    subs.On(Manipulable::OnGlobalDragEnd, [&m] { m.SetupContinuousHaptic(0, 0); });
}
