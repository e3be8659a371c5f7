#pragma once
// Holds the live tweens and advances them once per frame. Tweens live in a pool and are recycled, so
// steady-state tweening allocates nothing.

#include <cstddef>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// What one tween may do in one frame: a tiny looping tween crosses many loops per frame, and its step
// callback runs at most this often (with a warning).
struct TweenLimits {
    static inline int maxStepCallbacksPerFrame = 64;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager new tweens go to: one installed with SetCurrent (tests), else the current world's
    // TweenSystem, else a process default.
    static TweenManager& Current();
    static void SetCurrent(TweenManager* manager);
    // Like Current(), but never creates the world's TweenSystem: null when the world has none yet (so
    // queries and kills made during teardown add nothing).
    static TweenManager* Existing();

    // Set by the world's TweenSystem: a tween made during a frame first advances on the next frame (a
    // tween used as a timer never fires in the frame that made it). Off for a bare manager.
    void SetFrameAware(bool on) { frameAware_ = on; }

    // Advances scaled tweens by scaledDt and real-time ones by unscaledDt.
    void Update(float scaledDt, float unscaledDt);

    TweenCore* Allocate();
    void Activate(TweenCore* core);
    void RequestSweep() { needsSweep_ = true; }

    // By target: tweens (top-level ones, like sequences tagged with SetTarget) whose target is `target`.
    int Kill(const Object* target, bool complete = false);
    int Complete(const Object* target);
    bool IsTweening(const Object* target, bool onlyPlaying = false) const;
    int KillById(int id, bool complete = false);
    int KillAll(bool complete = false);
    // Drops every tween without callbacks (their owners are gone).
    void KillAllSilently();
    int PauseAll();
    int PlayAll();

    size_t ActiveCount() const;
    // Tween slots ever made, over all managers. Slots are shared and never freed, so a handle that
    // outlives its manager (or its world) still reads a dead tween instead of freed memory.
    static size_t PoolSize();

    // Tween operations, shared with the Tween handle.
    static void KillCore(TweenCore& t, bool runComplete);
    static void CompleteCore(TweenCore& t);
    static void GotoCore(TweenCore& t, float seconds);
    static void RestartCore(TweenCore& t, bool includeDelay);
    static void RewindCore(TweenCore& t, bool includeDelay);
    static void StartupCore(TweenCore& t);

private:
    void Advance(TweenCore& t, float dt);
    void Sweep();
    void Recycle(TweenCore* t);

    std::vector<TweenCore*> active_;
    bool updating_ = false;
    bool frameAware_ = false;
    bool needsSweep_ = false;
};

}  // namespace engine
