/*
 * Animates values through plugins that read a start value, map progress to a new value and write
 * it back through a setter. Creators wrap the caller's getter and setter in a plugin, place it in
 * a core taken from the current manager and return a handle. Handle calls resolve that core first
 * and do nothing once it is dead, so setters can be chained without checks. Sequence methods lay
 * tweens, gaps and callbacks out on a timeline by start time, and only until the sequence starts.
 * Running, rewinding and killing are passed on to TweenManager.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace tween_detail {
namespace {

// Animates three Euler angles as plain numbers, one axis at a time, so the turn follows the angle
// values and not the shortest arc between two orientations.
class EulerPlugin : public Plugin {
public:
    EulerPlugin(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end, RotateMode mode)
        : getter_(std::move(g)), setter_(std::move(s)), end_(end), mode_(mode) {}
    void Setup() override {
        // From() has already fixed both ends, so the getter is read only when it was not used. A
        // relative end becomes absolute in place here, and running this twice would add the start
        // twice.
        if (!fromSet_) {
            start_ = getter_();
            if (relative_) end_ = start_ + end_;
        }
        change_ = end_ - start_;
        // Fast replaces the raw difference by the shorter turn for each axis: 350 to 10 gives +20
        // instead of -340. Relative turns keep their full size, so adding 720 still spins twice.
        if (mode_ == RotateMode::Fast && !relative_) {
            for (int i = 0; i < 3; ++i)
                change_[i] = Mathf::DeltaAngle(start_[i], end_[i]);
        }
    }
    void Apply(float t, float, int loopIndex, bool incremental) override {
        Vec3 v = start_ + change_ * t;
        // Adds one whole change for each finished loop: with a change of 90, t = 0.5 in loop 2
        // gives start + 45 + 180.
        if (incremental) v += change_ * static_cast<float>(loopIndex);
        setter_(v);
    }
    void MakeFrom(bool relative) override {
        Vec3 current = getter_();
        // The start is worked out before end_ is overwritten, because end_ still holds the
        // caller's value at this point. fromSet_ then stops Setup from reading the moved value
        // back as the start.
        start_ = relative ? current + end_ : end_;
        end_ = current;
        fromSet_ = true;
        setter_(start_);
    }
    void SetRelative(bool r) override { relative_ = r; }
    float Distance() const override { return glm::length(change_); }

private:
    std::function<Vec3()> getter_;
    std::function<void(Vec3)> setter_;
    Vec3 start_{0.f}, end_{0.f}, change_{0.f};
    RotateMode mode_;
    bool relative_ = false, fromSet_ = false;
};

// Animates alpha alone. The colour is read again on each update, so changes made to red, green and
// blue elsewhere during the tween are kept.
class AlphaPlugin : public Plugin {
public:
    AlphaPlugin(std::function<Color()> g, std::function<void(Color)> s, float end)
        : getter_(std::move(g)), setter_(std::move(s)), end_(end) {}
    void Setup() override {
        if (!fromSet_) start_ = getter_().a;
        // A relative end is an offset until now: alpha 0.25 with an end of 0.5 runs to 0.75. After
        // From(), end_ is already the absolute current alpha and must not be shifted.
        if (relative_ && !fromSet_) end_ += start_;
    }
    void Apply(float t, float, int loopIndex, bool incremental) override {
        Color c = getter_();
        c.a = start_ + (end_ - start_) * t;
        if (incremental) c.a += (end_ - start_) * static_cast<float>(loopIndex);
        setter_(c);
    }
    void MakeFrom(bool relative) override {
        Color c = getter_();
        start_ = relative ? c.a + end_ : end_;
        end_ = c.a;
        fromSet_ = true;
        c.a = start_;
        setter_(c);
    }
    void SetRelative(bool r) override { relative_ = r; }

private:
    std::function<Color()> getter_;
    std::function<void(Color)> setter_;
    float start_ = 0.f, end_ = 0.f;
    bool relative_ = false, fromSet_ = false;
};

// Passes a number between two fixed ends to a callback. With no getter there is nothing to read at
// the start, and From() and SetRelative() have no effect because the base versions do nothing.
class FloatCallbackPlugin : public Plugin {
public:
    FloatCallbackPlugin(float from, float to, std::function<void(float)> f)
        : from_(from), to_(to), f_(std::move(f)) {}
    void Apply(float t, float, int loopIndex, bool incremental) override {
        float v = from_ + (to_ - from_) * t;
        if (incremental) v += (to_ - from_) * static_cast<float>(loopIndex);
        if (f_) f_(v);
    }

private:
    float from_, to_;
    std::function<void(float)> f_;
};

class NoopPlugin : public Plugin {
public:
    void Apply(float, float, int, bool) override {}
};

// Offsets (added to the start value) follow a path of points that starts and ends at zero.
class PathOffsetPlugin : public Plugin {
public:
    PathOffsetPlugin(std::function<Vec3()> g, std::function<void(Vec3)> s)
        : getter_(std::move(g)), setter_(std::move(s)) {}
    // The value at the start is the resting point that the offsets are added to; it is not read
    // again while the tween runs.
    void Setup() override { start_ = getter_(); }
    // Eases may leave 0..1, so progress is clamped to keep offsets on the path. Loop arguments are
    // ignored, since the path ends where it began and there is no change to build up.
    void Apply(float t, float, int, bool) override { setter_(start_ + Offset(Mathf::Clamp01(t))); }

protected:
    virtual Vec3 Offset(float t) const = 0;
    std::function<Vec3()> getter_;
    std::function<void(Vec3)> setter_;
    Vec3 start_{0.f};
};

// A sine wave along the punch vector that fades out over the tween.
class PunchPlugin : public PathOffsetPlugin {
public:
    PunchPlugin(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 punch, float swings,
                float elasticity)
        : PathOffsetPlugin(std::move(g), std::move(s)),
          punch_(punch),
          swings_(swings),
          elasticity_(Mathf::Clamp01(elasticity)) {}

protected:
    Vec3 Offset(float t) const override {
        // Each swing is half a sine wave. With 10 swings, t = 0.05 is the first peak: sin = 1,
        // times 0.95 for the fade, gives 0.95 of the punch.
        float s = std::sin(Mathf::PI * swings_ * t);
        // Only the swings away from the punch direction are scaled. With elasticity 0.5 and 10
        // swings, t = 0.15 gives -1 * 0.5 * 0.85 = -0.425 of the punch; with 0 the value never
        // passes behind the start.
        if (s < 0.f) s *= elasticity_;
        return punch_ * (s * (1.f - t));
    }

private:
    Vec3 punch_;
    float swings_;
    float elasticity_;
};

// Draws its random points once in Setup and then only interpolates between them, so updates need
// no random numbers and no allocation.
class ShakePlugin : public PathOffsetPlugin {
public:
    ShakePlugin(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 strength, int points,
                float randomness, bool fadeOut)
        : PathOffsetPlugin(std::move(g), std::move(s)),
          strength_(strength),
          count_(points < 2 ? 2 : (points > 4096 ? 4096 : points)),
          randomness_(Mathf::Clamp(randomness, 0.f, 180.f)),
          fadeOut_(fadeOut) {}
    void Setup() override {
        PathOffsetPlugin::Setup();
        // Each point swings roughly opposite the last; randomness bends that swing.
        RandomGenerator& rng = Random::Shared();
        // There are count_ + 1 points for count_ segments. The loop below fills only the inner
        // ones, which leaves the first and last at zero so the shake starts and ends at rest.
        points_.assign(static_cast<size_t>(count_) + 1, Vec3(0.f));
        Vec3 dir = Vector3::Normalize(rng.OnUnitSphere());
        for (int i = 1; i < count_; ++i) {
            // Randomness scales a random vector added to the reversed direction: 0 swings back and
            // forth on one line, 90 adds a vector up to length 1, and 180 one up to length 2.
            Vec3 bent = -dir + rng.InsideUnitSphere() * (randomness_ / 90.f);
            dir = Vector3::Normalize(bent);
            // The random part can cancel the reversed direction and leave nothing to normalize; a
            // fixed direction keeps this swing from vanishing.
            if (Vector3::SqrMagnitude(dir) == 0.f) dir = Vector3::Up();
            // Fades in equal steps: with 4 segments the inner points are scaled by 0.75, 0.5 and
            // 0.25.
            float decay = fadeOut_ ? 1.f - static_cast<float>(i) / static_cast<float>(count_) : 1.f;
            // Strength applies per axis, so a zero component keeps that axis still.
            points_[static_cast<size_t>(i)] = dir * strength_ * decay;
        }
    }

protected:
    Vec3 Offset(float t) const override {
        // The points exist only after Setup; before that the offset is zero.
        if (points_.empty()) return Vec3(0.f);
        float f = t * static_cast<float>(count_);
        int i = static_cast<int>(std::floor(f));
        // At t = 1 the index equals count_ and has no following point, so the last point is
        // returned directly. Below that, with 10 segments, t = 0.25 gives 2.5: halfway between
        // points 2 and 3.
        if (i >= count_) return points_.back();
        float u = f - static_cast<float>(i);
        return Vector3::LerpUnclamped(points_[static_cast<size_t>(i)], points_[static_cast<size_t>(i) + 1],
                                      u);
    }

private:
    Vec3 strength_;
    int count_;
    float randomness_;
    bool fadeOut_;
    std::vector<Vec3> points_;
};

// Moves in a line to the end value and adds hops on the Y axis.
class JumpPlugin : public Plugin {
public:
    JumpPlugin(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end, float power, int jumps)
        : getter_(std::move(g)),
          setter_(std::move(s)),
          end_(end),
          power_(power),
          jumps_(jumps < 1 ? 1 : jumps) {}
    void Setup() override { start_ = getter_(); }
    void Apply(float t, float rawT, int, bool) override {
        Vec3 p = Vector3::LerpUnclamped(start_, end_, t);
        // The hops use raw time while the travel uses eased time, so they stay evenly spaced under
        // any ease. With 2 jumps, raw time 0.25 is the top of the first hop and 0.5 is back on the
        // line. The arc is added to the travelled height, so start and end may differ in Y.
        p.y += power_ * std::fabs(std::sin(Mathf::PI * static_cast<float>(jumps_) * Mathf::Clamp01(rawT)));
        setter_(p);
    }

private:
    std::function<Vec3()> getter_;
    std::function<void(Vec3)> setter_;
    Vec3 start_{0.f}, end_;
    float power_;
    int jumps_;
};

// Times from game data: NaN and negatives count as 0.
float NonNegative(float v) {
    // Written as a greater-than test because NaN fails it and so falls through to 0.
    return v > 0.f ? v : 0.f;
}

// These two adapters let the Vec3 plugins drive a quaternion: angles are extracted on each read
// and rebuilt into a rotation on each write.
std::function<Vec3()> EulerGetter(std::function<Quat()> g) {
    return [g = std::move(g)] { return Quaternion::EulerAngles(g()); };
}
std::function<void(Vec3)> EulerSetter(std::function<void(Quat)> s) {
    return [s = std::move(s)](Vec3 e) { s(Quaternion::Euler(e)); };
}

}  // namespace
}  // namespace tween_detail

using namespace tween_detail;

// ---- handle ----

TweenCore* Tween::Core() const {
    // Cores are pooled and reused, and the generation tells whether this handle still means the
    // same tween. A core that is killed but not yet recycled still resolves, so callers that need
    // a live tween also test killed.
    return (core_ && core_->generation == generation_) ? core_ : nullptr;
}

bool Tween::IsActive() const {
    TweenCore* c = Core();
    return c && !c->killed;
}
bool Tween::IsPlaying() const {
    TweenCore* c = Core();
    return c && !c->killed && c->playing && !c->complete;
}
bool Tween::IsComplete() const {
    TweenCore* c = Core();
    return c && c->complete;
}
float Tween::Duration(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0.f;
    if (!includeLoops) return c->duration;
    // Looping forever has no finite length. The delay is not counted in either form.
    return c->loops < 0 ? Mathf::Infinity : c->duration * static_cast<float>(c->loops);
}
float Tween::Elapsed(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0.f;
    if (!includeLoops) return c->loopPosition;
    float done = c->duration * static_cast<float>(c->completedLoops);
    // Once complete, the last loop is already in completedLoops, so adding the loop position would
    // count it twice. While running, 2-second loops with one done and 0.5 s into the next give
    // 2.5.
    return c->complete ? done : done + c->loopPosition;
}
float Tween::ElapsedPercentage(bool includeLoops) const {
    float d = Duration(includeLoops);
    // Zero and infinite lengths cannot be divided into a fraction, so only completion counts. A
    // tween that loops forever thus reports 0 here; pass includeLoops = false to get progress
    // within the loop.
    if (!(d > 0.f) || std::isinf(d)) return IsComplete() ? 1.f : 0.f;
    return Mathf::Clamp01(Elapsed(includeLoops) / d);
}
int Tween::CompletedLoops() const {
    TweenCore* c = Core();
    return c ? c->completedLoops : 0;
}
float Tween::Delay() const {
    TweenCore* c = Core();
    return c ? c->delay : 0.f;
}

// Runs the body only on a live tween and then returns the handle for chaining, so it has to be the
// last statement of a setter. A body must not contain a comma outside parentheses, because the
// preprocessor would read it as a second argument.
#define TWEEN_EDIT(body)                          \
    if (TweenCore* c = Core(); c && !c->killed) { \
        body;                                     \
    }                                             \
    return *this

Tween& Tween::SetEase(Ease ease) {
    // Dropping the curve matters: a curve set earlier would otherwise stay in place beside the new
    // ease.
    TWEEN_EDIT(c->ease = ease == Ease::Unset ? kDefaultEase : ease; c->curve.reset());
}
Tween& Tween::SetEase(Ease ease, float overshoot) {
    TWEEN_EDIT(c->ease = ease == Ease::Unset ? kDefaultEase : ease; c->overshoot = overshoot;
               c->curve.reset());
}
Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    // Amplitude shares the overshoot field, so the last of these setters to be called decides its
    // value.
    TWEEN_EDIT(c->ease = ease == Ease::Unset ? kDefaultEase : ease; c->overshoot = amplitude;
               c->period = period; c->curve.reset());
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    // Keeps its own copy, so later edits to the caller's curve do not reach this tween.
    TWEEN_EDIT(c->curve = std::make_shared<const AnimationCurve>(curve));
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Ignored once nested, because the sequence has already measured this tween's length with its
    // loops. Any negative count means forever, and 0 becomes one loop.
    TWEEN_EDIT(if (!c->parent) {
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->loopType = type;
    });
}
Tween& Tween::SetDelay(float seconds) {
    // Has no effect after the start or inside a sequence, whose layout already includes the delay.
    // A zero, negative or NaN delay counts as already done.
    TWEEN_EDIT(if (!c->parent && !c->started) {
        c->delay = seconds > 0.f ? seconds : 0.f;
        c->delayDone = c->delay <= 0.f;
    });
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    TWEEN_EDIT(c->unscaled = unscaledTime);
}
Tween& Tween::SetSpeedBased(bool speedBased) {
    // The meaning of duration is settled when the tween starts, so later changes are ignored.
    // Sequences are refused because their duration is the laid-out length, and nested tweens need
    // a real duration.
    TWEEN_EDIT(if (!c->parent && !c->started && !c->isSequence) c->speedBased = speedBased);
}
Tween& Tween::SetAutoKill(bool autoKill) {
    TWEEN_EDIT(c->autoKill = autoKill);
}
Tween& Tween::SetRelative(bool relative) {
    // Plugins use this flag in Setup, so it must be set before the tween starts.
    TWEEN_EDIT(if (!c->started) {
        c->isRelative = relative;
        if (c->plugin) c->plugin->SetRelative(relative);
    });
}
Tween& Tween::SetTarget(const Object* target) {
    // The control block is kept beside the pointer so that a destroyed target can be noticed
    // without touching the object itself. A null target clears both.
    TWEEN_EDIT(c->target = target; c->targetControl = target ? target->GetControl() : nullptr);
}
Tween& Tween::SetId(int id) {
    TWEEN_EDIT(c->id = id);
}
Tween& Tween::From(bool relative) {
    // This calls the setter at once, so a destroyed target has to be ruled out first.
    TWEEN_EDIT(if (!c->started && c->plugin && !c->TargetGone()) c->plugin->MakeFrom(relative));
}
Tween& Tween::OnStart(std::function<void()> f) {
    // Each callback slot holds one function, and setting it again replaces the earlier one.
    TWEEN_EDIT(c->onStart = std::move(f));
}
Tween& Tween::OnPlay(std::function<void()> f) {
    TWEEN_EDIT(c->onPlay = std::move(f));
}
Tween& Tween::OnPause(std::function<void()> f) {
    TWEEN_EDIT(c->onPause = std::move(f));
}
Tween& Tween::OnUpdate(std::function<void()> f) {
    TWEEN_EDIT(c->onUpdate = std::move(f));
}
Tween& Tween::OnStepComplete(std::function<void()> f) {
    TWEEN_EDIT(c->onStepComplete = std::move(f));
}
Tween& Tween::OnComplete(std::function<void()> f) {
    TWEEN_EDIT(c->onComplete = std::move(f));
}
Tween& Tween::OnKill(std::function<void()> f) {
    TWEEN_EDIT(c->onKill = std::move(f));
}
Tween& Tween::OnRewind(std::function<void()> f) {
    TWEEN_EDIT(c->onRewind = std::move(f));
}

#undef TWEEN_EDIT

void Tween::Play() {
    TweenCore* c = Core();
    // A nested tween is driven by its sequence and cannot be played or paused alone. A complete
    // tween needs Restart() instead.
    if (!c || c->killed || c->parent || c->playing || c->complete) return;
    c->playing = true;
    // Called last, so the callback sees the new state and nothing here relies on the core after it
    // returns.
    if (c->onPlay) c->onPlay();
}
void Tween::Pause() {
    TweenCore* c = Core();
    if (!c || c->killed || c->parent || !c->playing) return;
    c->playing = false;
    if (c->onPause) c->onPause();
}
void Tween::TogglePause() {
    TweenCore* c = Core();
    if (c && c->playing)
        Pause();
    else
        Play();
}
void Tween::Restart(bool includeDelay) {
    if (TweenCore* c = Core()) TweenManager::RestartCore(*c, includeDelay);
}
void Tween::Rewind(bool includeDelay) {
    if (TweenCore* c = Core()) TweenManager::RewindCore(*c, includeDelay);
}
void Tween::Kill(bool complete) {
    if (TweenCore* c = Core()) TweenManager::KillCore(*c, complete);
}
void Tween::Complete() {
    if (TweenCore* c = Core()) TweenManager::CompleteCore(*c);
}
void Tween::Goto(float seconds, bool andPlay) {
    TweenCore* c = Core();
    if (!c || c->killed) return;
    TweenManager::GotoCore(*c, seconds);
    // Callbacks run by the jump may kill the tween, hence the second check. The flag is set
    // directly, so onPlay and onPause do not run for this change.
    if (!c->killed) c->playing = andPlay && !c->complete;
}

// ---- creators ----

Tween Tween::Create(std::unique_ptr<Plugin> plugin, float duration) {
    // The core is filled in before Activate puts it to work. The delay starts out as done because
    // a new tween has none; SetDelay() reopens it.
    TweenManager& m = TweenManager::Current();
    TweenCore* c = m.Allocate();
    c->plugin = std::move(plugin);
    c->duration = duration > 0.f ? duration : 0.f;
    c->delayDone = true;
    m.Activate(c);
    return Tween(c);
}

Tween Tween::ToEuler(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 endEuler,
                     float duration, RotateMode mode) {
    // Goes through quaternions, so the start angles are whatever the conversion yields and may
    // differ from the ones originally set.
    return ToEulerAngles(EulerGetter(std::move(getter)), EulerSetter(std::move(setter)), endEuler, duration,
                         mode);
}

Tween Tween::ToEulerAngles(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endEuler,
                           float duration, RotateMode mode) {
    return Create(std::make_unique<EulerPlugin>(std::move(getter), std::move(setter), endEuler, mode),
                  duration);
}

Tween Tween::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                     float duration) {
    return Create(std::make_unique<AlphaPlugin>(std::move(getter), std::move(setter), endAlpha), duration);
}

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return Create(std::make_unique<FloatCallbackPlugin>(from, to, std::move(onValue)), duration);
}

Tween Tween::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                   int vibrato, float elasticity) {
    // A whole number of swings, at least 2: vibrato 10 over 0.55 s gives 5, and over 0.1 s gives
    // 2.
    float want = std::floor(static_cast<float>(vibrato) * duration);
    float swings = want > 2.f ? want : 2.f;
    Tween t =
        Create(std::make_unique<PunchPlugin>(std::move(getter), std::move(setter), punch, swings, elasticity),
               duration);
    // Linear time keeps the swings evenly spaced; another ease would bunch them together. A caller
    // can still override it on the returned handle.
    t.SetEase(Ease::Linear);
    return t;
}

Tween Tween::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                   Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    float want = std::floor(static_cast<float>(vibrato) * duration);
    // The limits are applied while the number is still a float, since converting one too large for
    // int is undefined. NaN fails both tests and gives 2. Vibrato 10 over 0.75 s gives 7.
    int points = want > 4096.f ? 4096 : (want > 2.f ? static_cast<int>(want) : 2);
    Tween t = Create(std::make_unique<ShakePlugin>(std::move(getter), std::move(setter), strength, points,
                                                   randomness, fadeOut),
                     duration);
    t.SetEase(Ease::Linear);
    return t;
}

Tween Tween::PunchRotation(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 punch,
                           float duration, int vibrato, float elasticity) {
    // The punch is added to the Euler angles axis by axis and then turned back into a rotation.
    return Punch(EulerGetter(std::move(getter)), EulerSetter(std::move(setter)), punch, duration, vibrato,
                 elasticity);
}

Tween Tween::ShakeRotation(std::function<Quat()> getter, std::function<void(Quat)> setter, float duration,
                           Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(EulerGetter(std::move(getter)), EulerSetter(std::move(setter)), duration, strength, vibrato,
                 randomness, fadeOut);
}

Tween Tween::Jump(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue,
                  float jumpPower, int numJumps, float duration) {
    return Create(
        std::make_unique<JumpPlugin>(std::move(getter), std::move(setter), endValue, jumpPower, numJumps),
        duration);
}

// ---- sequence ----

Sequence Sequence::Create() {
    TweenManager& m = TweenManager::Current();
    TweenCore* c = m.Allocate();
    c->isSequence = true;
    // Linear, so timeline time runs evenly and each nested tween shows only its own ease.
    c->ease = Ease::Linear;
    c->delayDone = true;
    m.Activate(c);
    return Sequence(c);
}

TweenCore* Sequence::Editable() const {
    TweenCore* c = Core();
    // The layout is frozen once the sequence starts: every edit goes through here and is silently
    // dropped after that.
    return (c && !c->killed && c->isSequence && !c->started) ? c : nullptr;
}

bool Sequence::Adopt(TweenCore* seq, Tween& t) {
    TweenCore* c = t.Core();
    // Refuses dead, started or already nested tweens, the sequence itself, and tweens of another
    // manager. The parent test also keeps the same tween from being added twice.
    if (!c || c->killed || c == seq || c->parent || c->started || c->manager != seq->manager) return false;
    c->parent = seq;
    c->speedBased = false;  // a timeline needs durations up front
    // An endless tween has no length to place on a timeline; FullDuration() would return -1.
    if (c->loops < 0) c->loops = 1;
    // A paused tween must be set running here, because Play() is ignored once it has a parent.
    c->playing = true;
    c->delayDone = c->delay <= 0.f;
    seq->manager->RequestSweep();
    return true;
}

Sequence& Sequence::Insert(float atTime, Tween t) {
    TweenCore* s = Editable();
    if (!s || !Adopt(s, t)) return *this;
    TweenCore* c = t.Core();
    atTime = NonNegative(atTime);
    // Items stay in the order they were added, not sorted by time. The generation is stored so
    // that a recycled core can be told from the tween added here.
    s->items.push_back({c, c->generation, atTime, {}});
    s->sequenceLastItemStart = atTime;
    // Measured after Adopt, which may have changed the loops. The sequence grows only if the item
    // ends later: in a 3 s sequence, a 1 s tween at 1 leaves 3, and at 2.5 makes it 3.5.
    s->duration = Mathf::Max(s->duration, atTime + c->FullDuration());
    return *this;
}

Sequence& Sequence::Append(Tween t) {
    TweenCore* s = Editable();
    return s ? Insert(s->duration, t) : *this;
}

Sequence& Sequence::Join(Tween t) {
    TweenCore* s = Editable();
    if (!s) return *this;
    // Joined tweens share one start: after a 2 s and a 1 s tween are appended, a 3 s tween joins
    // at 2 and the sequence becomes 5 s long.
    float at = s->sequenceLastItemStart;
    Insert(at, t);
    s->sequenceLastItemStart = at;
    return *this;
}

Sequence& Sequence::Prepend(Tween t) {
    TweenCore* s = Editable();
    if (!s || !Adopt(s, t)) return *this;
    TweenCore* c = t.Core();
    float len = c->FullDuration();
    // Everything already placed moves later by the full length, delay and loops included: with 1
    // s, starts of 0 and 2 become 1 and 3.
    for (auto& item : s->items)
        item.start += len;
    s->items.insert(s->items.begin(), {c, c->generation, 0.f, {}});
    s->duration += len;
    // A following Join() starts together with the prepended tween.
    s->sequenceLastItemStart = 0.f;
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenCore* s = Editable()) {
        // The gap counts as the last item. After 2 s plus a 1 s gap, Join() starts at 2, inside
        // the gap, while Append() starts at 3.
        s->sequenceLastItemStart = s->duration;
        s->duration += NonNegative(seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenCore* s = Editable()) {
        seconds = NonNegative(seconds);
        // The gap needs no item of its own; it is simply time in which nothing is placed.
        for (auto& item : s->items)
            item.start += seconds;
        s->duration += seconds;
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> f) {
    if (TweenCore* s = Editable()) {
        atTime = NonNegative(atTime);
        // A null tween marks the item as a callback.
        s->items.push_back({nullptr, 0, atTime, std::move(f)});
        s->sequenceLastItemStart = atTime;
        // A callback has no length, but the sequence stretches to reach it, so one placed past the
        // end still lies on the timeline.
        s->duration = Mathf::Max(s->duration, atTime);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) {
    TweenCore* s = Editable();
    return s ? InsertCallback(s->duration, std::move(f)) : *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> f) {
    // Placed at time 0 ahead of the existing items; having no length, it shifts none of them.
    if (TweenCore* s = Editable()) s->items.insert(s->items.begin(), {nullptr, 0, 0.f, std::move(f)});
    return *this;
}

}  // namespace engine
