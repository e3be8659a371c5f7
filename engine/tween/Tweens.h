#pragma once
// Tween operations by target, and small helpers, on the current TweenManager.

#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine::Tweens {

// Kills the tweens bound to target (optionally completing them first, callbacks included).
inline int Kill(const Object* target, bool complete = false) {
    return TweenManager::Current().Kill(target, complete);
}
// Jumps the target's tweens to their end, running their completion callbacks.
inline int Complete(const Object* target) {
    return TweenManager::Current().Complete(target);
}
inline bool IsTweening(const Object* target, bool onlyPlaying = false) {
    return TweenManager::Current().IsTweening(target, onlyPlaying);
}
inline int KillById(int id, bool complete = false) {
    return TweenManager::Current().KillById(id, complete);
}
inline int KillAll(bool complete = false) {
    return TweenManager::Current().KillAll(complete);
}
inline Sequence CreateSequence() {
    return Sequence::Create();
}

// Runs callback after delay seconds (real time when ignoreTimeScale).
Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);

}  // namespace engine::Tweens
