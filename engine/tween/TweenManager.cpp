/*
 * Advances live tweens and carries out seeks, completion, rewinds and kills. Update passes
 * top-level tweens to Advance, which uses up the delay, works out loop count and position, and
 * hands them to MoveTo to store, render and run callbacks. A sequence renders by seeking its
 * items, so nested tweens come back through MoveTo recursively. Killing only marks a tween; a
 * later Sweep returns its slot to a process-wide store under a new generation, which makes older
 * references stale.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

TweenManager* g_current = nullptr;
// Sequence callbacks are held back while a sequence silently rewinds for its next loop.
int g_suppressSequenceCallbacks = 0;

inline void Fire(std::function<void()>& f) {
    if (f) f();
}

// Marks t and its nested tweens dead without callbacks. The slots stay readable until they are
// recycled, so callers can test `killed` after a callback. The generation check passes over a
// child slot reused meanwhile.
void KillSilently(TweenCore& t) {
    if (t.killed) return;
    t.killed = true;
    t.playing = false;
    for (auto& item : t.items) {
        if (item.tween && item.tween->generation == item.generation) KillSilently(*item.tween);
    }
    if (t.manager) t.manager->RequestSweep();
}

// A curve is sampled over its own key range: with keys from 2 to 6, raw 0.25 reads it at 3.
float EaseValue(const TweenCore& t, float raw) {
    if (t.curve) {
        float span = t.curve->LastKeyTime() - t.curve->FirstKeyTime();
        return t.curve->Evaluate(t.curve->FirstKeyTime() + raw * span);
    }
    return EaseEvaluate(t.ease, raw * t.duration, t.duration, t.overshoot, t.period);
}

void MoveTo(TweenCore& t, int newLoops, float newLoopPos, bool toComplete);
void SeekWithin(TweenCore& t, float position);
void RenderSequence(TweenCore& s, int loopIndex, float tau);

// An endless child counts as one loop: delay 0.5 and duration 2 give 2.5, or 6.5 with three loops.
float ChildLength(const TweenCore& c) {
    return c.delay + c.duration * static_cast<float>(c.loops < 1 ? 1 : c.loops);
}

// Puts a nested tween at `local` seconds of its own timeline (delay included).
void SeekChild(TweenCore& c, float local) {
    if (local < c.delay) {
        if (!c.started) return;
        c.delayDone = false;
        MoveTo(c, 0, 0.f, false);
        return;
    }
    c.delayDone = true;
    SeekWithin(c, local - c.delay);
}

// Backward seeks visit the items in reverse, so where tweens share a value the earliest one writes
// last. `killed` is tested each turn because a callback may kill the sequence.
void SeekSequence(TweenCore& s, float from, float to) {
    const bool forward = to >= from;
    const size_t n = s.items.size();
    for (size_t k = 0; k < n && !s.killed; ++k) {
        size_t i = forward ? k : n - 1 - k;
        tween_detail::SequenceItem& item = s.items[i];
        if (!item.tween) {
            if (g_suppressSequenceCallbacks > 0) continue;
            float at = item.start;
            // Excludes the departure time and includes the arrival, so seeks 0.5 to 1 and 1 to 1.5
            // run a callback at 1 once.
            bool crossed = forward ? (from < at && at <= to) : (to <= at && at < from);
            if (crossed && item.callback) item.callback();
            continue;
        }
        TweenCore& c = *item.tween;
        if (c.generation != item.generation || c.killed) continue;
        if (c.TargetGone()) {
            KillSilently(c);
            continue;
        }
        float len = ChildLength(c);
        float cFrom = from - item.start, cTo = to - item.start;
        if (forward) {
            if (cTo < 0.f) continue;
            if (cFrom >= len && c.complete) continue;  // finished earlier: leave later tweens alone
        } else {
            // Going back, skips a child not reached yet, one still past its end, and one already
            // returned to its start.
            if (cFrom < 0.f && !c.started) continue;
            if (cTo >= len && c.complete) continue;
            if (cFrom <= 0.f && c.started && c.completedLoops == 0 && c.loopPosition == 0.f) continue;
        }
        // A child jumped over whole still gets its end value: 0.5 seconds long and placed at 1, a
        // seek from 0 to 3 puts it at 0.5, not 2.
        SeekChild(c, Mathf::Clamp(cTo, 0.f, len));
    }
}

// Odd yoyo loops are mirrored: with duration 2, 0.5 seconds into loop 1 gives raw 0.25, turned to
// 0.75. For a sequence the eased fraction becomes timeline seconds, so its ease bends the time of
// its items.
void Render(TweenCore& t, int loopIndex, float loopPos) {
    float raw = t.duration > 0.f ? loopPos / t.duration : 1.f;
    if (t.loopType == LoopType::Yoyo && (loopIndex % 2) == 1) raw = 1.f - raw;
    float eased = t.duration > 0.f ? EaseValue(t, raw) : 1.f;
    if (t.isSequence) {
        RenderSequence(t, loopIndex, eased * t.duration);
    } else if (t.plugin) {
        t.plugin->Apply(eased, raw, loopIndex, t.loopType == LoopType::Incremental);
    }
}

// On a change of loop the old loop is first played to its end, so its remaining items and
// callbacks run. A jump over several loops makes this change once.
void RenderSequence(TweenCore& s, int loopIndex, float tau) {
    if (loopIndex != s.lastSequenceLoop) {
        const bool yoyo = s.loopType == LoopType::Yoyo;
        bool prevBackward = yoyo && (s.lastSequenceLoop % 2) == 1;
        SeekSequence(s, s.lastSequenceTime, prevBackward ? 0.f : s.duration);
        if (s.killed) return;
        bool newBackward = yoyo && (loopIndex % 2) == 1;
        // A repeating loop puts its children back without running sequence callbacks. The time
        // becomes -1, not 0, so that callbacks at 0 count as crossed again.
        if (!yoyo) {
            ++g_suppressSequenceCallbacks;
            SeekSequence(s, s.duration, 0.f);
            --g_suppressSequenceCallbacks;
            s.lastSequenceTime = -1.f;
        } else {
            s.lastSequenceTime = newBackward ? s.duration : -1.f;
        }
        s.lastSequenceLoop = loopIndex;
    }
    SeekSequence(s, s.lastSequenceTime, tau);
    s.lastSequenceTime = tau;
}

// State is written before rendering, so callbacks see the new position. Callbacks may kill t,
// hence the repeated tests.
void MoveTo(TweenCore& t, int newLoops, float newLoopPos, bool toComplete) {
    if (t.TargetGone()) {
        KillSilently(t);
        return;
    }
    TweenManager::StartupCore(t);
    if (t.killed) return;
    int prev = t.completedLoops;
    bool wasComplete = t.complete;
    t.completedLoops = newLoops;
    t.loopPosition = newLoopPos;
    t.complete = toComplete;
    // A finished tween shows its last loop: two yoyo loops render index 1 at full position, which
    // mirrors back to the start value. Index 2 would show the far end.
    Render(t, toComplete ? std::max(0, newLoops - 1) : newLoops, newLoopPos);
    if (t.killed) return;
    Fire(t.onUpdate);
    const int crossed = newLoops - prev;
    if (crossed > TweenLimits::maxStepCallbacksPerFrame && t.onStepComplete)
        Log::Warning("A tween crossed {} loops in one frame; its step callback runs {} times", crossed,
                     TweenLimits::maxStepCallbacksPerFrame);
    // A backward move makes `crossed` negative, so no step callback runs. With the default limit,
    // 100 loops crossed give 64 calls.
    for (int i = 0; i < std::min(crossed, TweenLimits::maxStepCallbacksPerFrame) && !t.killed; ++i)
        Fire(t.onStepComplete);
    if (toComplete && !wasComplete && !t.killed) Fire(t.onComplete);
}

// Jumps to `position` seconds past the delay (loops included).
void SeekWithin(TweenCore& t, float position) {
    if (!(position > 0.f)) position = 0.f;  // NaN too
    if (!(t.duration > 0.f)) {
        MoveTo(t, t.loops < 0 ? 1 : std::max(1, t.loops), 0.f, true);
        return;
    }
    // With duration 2 and three loops, position 5 means two loops done and 1 second in; position 6
    // completes.
    double loopsDone = std::floor(static_cast<double>(position) / t.duration);
    if (t.loops >= 0 && loopsDone >= t.loops) {
        MoveTo(t, t.loops, t.duration, true);
        return;
    }
    int n = static_cast<int>(std::min(loopsDone, 1e9));
    float pos = static_cast<float>(position - n * static_cast<double>(t.duration));
    MoveTo(t, n, Mathf::Clamp(pos, 0.f, t.duration), false);
}

}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    if (g_current == this) g_current = nullptr;
    // Children go back with their sequence.
    for (TweenCore* t : active_) {
        if (t->active && !t->parent) {
            KillSilently(*t);
            Recycle(t);
        }
    }
    active_.clear();
}

TweenManager& TweenManager::Current() {
    if (g_current) return *g_current;
    if (World* world = World::Current()) return world->GetSystem<TweenSystem>()->Manager();
    static TweenManager fallback;
    return fallback;
}

void TweenManager::SetCurrent(TweenManager* manager) {
    g_current = manager;
}

TweenManager* TweenManager::Existing() {
    if (g_current) return g_current;
    if (World* world = World::Current()) {
        TweenSystem* system = world->FindSystem<TweenSystem>();
        return system ? &system->Manager() : nullptr;
    }
    return &Current();
}

namespace {

// Process-wide slot store; deliberately never destroyed (see PoolSize).
struct SlotStore {
    // Each core has its own allocation, so raw pointers to it stay valid when this vector grows.
    std::vector<std::unique_ptr<TweenCore>> slots;
    std::vector<TweenCore*> free;
};
SlotStore& Slots() {
    static SlotStore* store = new SlotStore();
    return *store;
}

}  // namespace

size_t TweenManager::PoolSize() {
    return Slots().slots.size();
}

TweenCore* TweenManager::Allocate() {
    SlotStore& store = Slots();
    TweenCore* t;
    if (!store.free.empty()) {
        t = store.free.back();
        store.free.pop_back();
    } else {
        store.slots.push_back(std::make_unique<TweenCore>());
        t = store.slots.back().get();
    }
    t->manager = this;
    return t;
}

void TweenManager::Activate(TweenCore* core) {
    if (!core || core->active) return;
    core->active = true;
    // Without frame awareness, -1 never equals the -2 that Update compares with, so such tweens
    // are not held back.
    core->createdFrame = frameAware_ ? Time::FrameCount() : -1;
    active_.push_back(core);
}

void TweenManager::Recycle(TweenCore* t) {
    for (auto& item : t->items) {
        if (item.tween && item.tween->generation == item.generation && item.tween->parent == t)
            Recycle(item.tween);
    }
    // Read before the reset below. Wrapping past the largest value gives 1, so a recycled slot
    // never carries generation 0.
    uint32_t gen = t->generation + 1;
    if (gen == 0) gen = 1;
    *t = TweenCore();  // also clears `active`, so a stale entry in a live list is dropped by Sweep
    t->generation = gen;
    Slots().free.push_back(t);
}

// Compacts the list in place, keeping order. It waits while Update runs, because Update walks the
// list by index.
void TweenManager::Sweep() {
    if (!needsSweep_ || updating_) return;
    needsSweep_ = false;
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        TweenCore* t = active_[r];
        if (!t->active) continue;  // recycled along with its sequence earlier in this pass
        if (t->parent) {
            t->active = false;  // driven by its sequence from now on
            continue;
        }
        if (t->killed) {
            Recycle(t);
            continue;
        }
        active_[w++] = t;
    }
    active_.resize(w);
}

// A call from inside a callback returns at once. The count is taken up front, so tweens activated
// during the pass wait for the next; access is by index because adding them may move the storage.
void TweenManager::Update(float scaledDt, float unscaledDt) {
    if (updating_) return;
    updating_ = true;
    const int64_t frame = frameAware_ ? Time::FrameCount() : -2;
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* t = active_[i];
        if (t->killed || t->parent || t->createdFrame == frame) continue;
        Advance(*t, t->unscaled ? unscaledDt : scaledDt);
    }
    updating_ = false;
    needsSweep_ = true;
    Sweep();
}

// Runs once, at the first move rather than at creation. `started` is set first, so an onStart
// callback that seeks t does not start it again.
void TweenManager::StartupCore(TweenCore& t) {
    if (t.started) return;
    t.started = true;
    if (t.isSequence) {
        // Timeline order, so that a tween starting later reads the value left by the ones before it.
        std::stable_sort(t.items.begin(), t.items.end(),
                         [](const tween_detail::SequenceItem& a, const tween_detail::SequenceItem& b) {
                             return a.start < b.start;
                         });
        t.lastSequenceTime = -1.f;
        t.lastSequenceLoop = 0;
    } else if (t.plugin) {
        t.plugin->Setup();
        // Until here duration holds a speed: distance 10 at speed 5 becomes 2 seconds. A zero
        // speed gives duration 0.
        if (t.speedBased) {
            float speed = t.duration;
            t.duration = speed > 0.f ? t.plugin->Distance() / speed : 0.f;
            if (!(t.duration > 0.f) || !std::isfinite(t.duration)) t.duration = 0.f;
        }
    }
    Fire(t.onStart);
}

void TweenManager::Advance(TweenCore& t, float dt) {
    if (!t.playing || t.complete || t.killed) return;
    if (t.TargetGone()) {
        KillSilently(t);
        return;
    }
    if (!(dt > 0.f)) dt = 0.f;  // NaN too
    // A zero step still lets an unstarted tween through, so one without delay shows its first
    // value while time stands still.
    if (dt == 0.f && t.started) return;
    if (!t.delayDone) {
        t.delayElapsed += dt;
        if (t.delayElapsed < t.delay) return;
        // Time past the delay goes into the motion: 0.9 waited of 1, plus a step of 0.3, leaves
        // 0.2.
        dt = t.delayElapsed - t.delay;
        t.delayElapsed = t.delay;
        t.delayDone = true;
    }
    StartupCore(t);  // speed-based tweens learn their duration here
    if (t.killed) return;
    if (!(t.duration > 0.f)) {
        SeekWithin(t, 0.f);
    } else {
        float pos = t.loopPosition + dt;
        int n = t.completedLoops;
        // With duration 2, position 1.5 and a step of 3, pos is 4.5: two loops crossed, 0.5 left
        // over. If that reaches the loop limit, the tween completes instead.
        if (pos >= t.duration) {
            double k = std::floor(static_cast<double>(pos) / t.duration);
            if (t.loops >= 0 && n + k >= t.loops) {
                MoveTo(t, t.loops, t.duration, true);
            } else {
                // Saturates well below int overflow however long an endless loop runs.
                int ki = static_cast<int>(std::min(k, std::max(0.0, 1e9 - n)));
                pos = static_cast<float>(pos - ki * static_cast<double>(t.duration));
                MoveTo(t, n + ki, Mathf::Clamp(pos, 0.f, t.duration), false);
            }
        } else {
            MoveTo(t, n, pos, false);
        }
    }
    if (t.complete && t.autoKill && !t.killed) KillCore(t, false);
}

// t is dead before onKill runs, so killing it again from there does nothing. Completing may
// already have killed it through autoKill, hence the second test.
void TweenManager::KillCore(TweenCore& t, bool runComplete) {
    if (t.killed) return;
    if (runComplete) {
        CompleteCore(t);
        if (t.killed) return;
    }
    KillSilently(t);
    Fire(t.onKill);
}

void TweenManager::CompleteCore(TweenCore& t) {
    if (t.killed || t.parent) return;
    if (t.TargetGone()) {
        KillSilently(t);
        return;
    }
    if (!t.complete) {
        t.delayDone = true;
        // An endless tween finishes at the end of its current loop. Otherwise the extra second
        // keeps rounding from leaving the last loop unfinished.
        if (t.loops < 0)
            MoveTo(t, t.completedLoops + 1, t.duration, true);
        else
            SeekWithin(t, t.duration * static_cast<float>(t.loops) + 1.f);
    }
    if (t.complete && t.autoKill && !t.killed) KillCore(t, false);
}

// `seconds` excludes the delay, and `playing` is not changed. Reaching the end completes t and may
// auto-kill it.
void TweenManager::GotoCore(TweenCore& t, float seconds) {
    if (t.killed || t.parent) return;
    t.delayDone = true;
    // Scrubbing through a sequence does not run the callbacks placed on its timeline.
    ++g_suppressSequenceCallbacks;
    SeekWithin(t, seconds);
    --g_suppressSequenceCallbacks;
    if (t.complete && t.autoKill && !t.killed) KillCore(t, false);
}

// Leaves t paused at its start. `started` stays set, so playing again does not repeat Setup or
// onStart.
void TweenManager::RewindCore(TweenCore& t, bool includeDelay) {
    if (t.killed || t.parent) return;
    if (t.TargetGone()) {
        KillSilently(t);
        return;
    }
    if (t.started) {
        if (t.isSequence) {
            // Walk back to the start of the loop being shown, then to time zero.
            ++g_suppressSequenceCallbacks;
            SeekSequence(t, std::max(t.lastSequenceTime, 0.f), 0.f);
            --g_suppressSequenceCallbacks;
            t.completedLoops = 0;
            t.loopPosition = 0.f;
            t.complete = false;
            t.lastSequenceLoop = 0;
            t.lastSequenceTime = -1.f;
        } else {
            t.completedLoops = 0;
            t.complete = false;
            Render(t, 0, 0.f);
            t.loopPosition = 0.f;
        }
        Fire(t.onRewind);
    }
    t.completedLoops = 0;
    t.loopPosition = 0.f;
    t.complete = false;
    t.delayElapsed = 0.f;
    t.delayDone = !includeDelay || t.delay <= 0.f;
    t.playing = false;
}

void TweenManager::RestartCore(TweenCore& t, bool includeDelay) {
    if (t.killed || t.parent) return;
    RewindCore(t, includeDelay);
    if (t.killed) return;
    t.playing = true;
    Fire(t.onPlay);
}

// Null is refused, so tweens without a target are not matched. The size is read each turn, so a
// matching tween added by a callback is visited too.
int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int count = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenCore* t = active_[i];
        if (t->killed || t->parent || t->target != target || t->TargetGone()) continue;
        KillCore(*t, complete);
        ++count;
    }
    return count;
}

int TweenManager::Complete(const Object* target) {
    if (!target) return 0;
    int count = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenCore* t = active_[i];
        if (t->killed || t->parent || t->complete || t->target != target || t->TargetGone()) continue;
        CompleteCore(*t);
        ++count;
    }
    return count;
}

bool TweenManager::IsTweening(const Object* target, bool onlyPlaying) const {
    if (!target) return false;
    for (const TweenCore* t : active_) {
        if (t->killed || t->parent || t->complete || t->target != target || t->TargetGone()) continue;
        if (onlyPlaying && !t->playing) continue;
        return true;
    }
    return false;
}

int TweenManager::KillById(int id, bool complete) {
    int count = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenCore* t = active_[i];
        if (t->killed || t->parent || t->id != id) continue;
        KillCore(*t, complete);
        ++count;
    }
    return count;
}

// Inside an Update callback Sweep returns at once, and the one ending Update recycles the slots.
void TweenManager::KillAllSilently() {
    for (TweenCore* t : active_)
        KillSilently(*t);
    needsSweep_ = true;
    Sweep();
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenCore* t = active_[i];
        if (t->killed || t->parent) continue;
        KillCore(*t, complete);
        ++count;
    }
    return count;
}

int TweenManager::PauseAll() {
    int count = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenCore* t = active_[i];
        if (t->killed || t->parent || !t->playing) continue;
        t->playing = false;
        Fire(t->onPause);
        ++count;
    }
    return count;
}

int TweenManager::PlayAll() {
    int count = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenCore* t = active_[i];
        if (t->killed || t->parent || t->playing || t->complete) continue;
        t->playing = true;
        Fire(t->onPlay);
        ++count;
    }
    return count;
}

// Killed tweens stay listed until the next sweep, so the list's size could be too high.
size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const TweenCore* t : active_) {
        if (!t->killed && !t->parent) ++n;
    }
    return n;
}

}  // namespace engine
