#pragma once
// Tween operations by target, and small helpers, on the current TweenManager.

#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine::Tweens {

// Kills the tweens bound to target (optionally completing them first, callbacks included).
inline int Kill(const Object* target, bool complete = false) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->Kill(target, complete) : 0;
}
// Jumps the target's tweens to their end, running their completion callbacks.
inline int Complete(const Object* target) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->Complete(target) : 0;
}
inline bool IsTweening(const Object* target, bool onlyPlaying = false) {
    TweenManager* m = TweenManager::Existing();
    return m && m->IsTweening(target, onlyPlaying);
}
inline int KillById(int id, bool complete = false) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->KillById(id, complete) : 0;
}
inline int KillAll(bool complete = false) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->KillAll(complete) : 0;
}
inline int PauseAll() {
    TweenManager* m = TweenManager::Existing();
    return m ? m->PauseAll() : 0;
}
inline int PlayAll() {
    TweenManager* m = TweenManager::Existing();
    return m ? m->PlayAll() : 0;
}
inline Sequence CreateSequence() {
    return Sequence::Create();
}

// Runs callback after delay seconds (real time when ignoreTimeScale).
Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);

}  // namespace engine::Tweens
