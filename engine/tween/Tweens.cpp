/*
 * Makes a timer from a tween that runs for the delay and calls back on completion.
 */
#include "engine/tween/Tweens.h"

namespace engine::Tweens {

Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    Tween t = Tween::Float(0.f, 1.f, delay, nullptr);
    t.SetEase(Ease::Linear).SetUpdate(ignoreTimeScale).OnComplete(std::move(callback));
    return t;
}

}  // namespace engine::Tweens
