#pragma once
// Tweens: animate a value over time with an ease, delay, loops, callbacks and optional real-time updates.
// A Tween is a cheap handle; once its tween is killed (or recycled) every call on it is a no-op.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };
// Fast: each Euler angle takes its shorter way round. FastBeyond360: goes through the given Euler values
// (a turn to 720 spins twice).
enum class RotateMode { Fast, FastBeyond360 };

class TweenManager;
struct TweenCore;

namespace tween_detail {

// What a tween animates. Made once per tween; Apply runs every frame without allocating.
class Plugin {
public:
    virtual ~Plugin() = default;
    // Reads the starting value; called when the tween first starts (after its delay).
    virtual void Setup() {}
    // Sets the value for eased progress `t` (may leave 0..1) in loop `loopIndex`; `incremental` asks for
    // the change to be added once per finished loop.
    virtual void Apply(float t, float rawT, int loopIndex, bool incremental) = 0;
    // Makes the tween run from `from`-side: implemented by value plugins.
    virtual void MakeFrom(bool /*relative*/) {}
    // How far the value travels (units, or degrees for rotations), for speed-based tweens; after Setup.
    virtual float Distance() const { return 0.f; }
    virtual void SetRelative(bool /*relative*/) {}
};

struct SequenceItem {
    TweenCore* tween = nullptr;  // null for a callback
    uint32_t generation = 0;
    float start = 0.f;
    std::function<void()> callback;
};

}  // namespace tween_detail

// Tween state, owned by a TweenManager's pool. Game code uses the Tween handle instead.
struct TweenCore {
    uint32_t generation = 1;
    TweenManager* manager = nullptr;
    std::unique_ptr<tween_detail::Plugin> plugin;

    // Timing.
    float duration = 0.f;
    float delay = 0.f;
    float delayElapsed = 0.f;
    int loops = 1;  // -1 forever
    LoopType loopType = LoopType::Restart;
    int completedLoops = 0;
    float loopPosition = 0.f;  // time inside the current loop

    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;
    float period = kDefaultPeriod;
    std::shared_ptr<const AnimationCurve> curve;  // designer curve used as the ease

    bool isSequence = false;
    bool unscaled = false;
    bool autoKill = true;
    bool playing = true;
    bool started = false;
    bool delayDone = false;
    bool complete = false;
    bool killed = false;
    bool active = false;  // in the manager's live list
    bool isRelative = false;
    bool speedBased = false;  // `duration` holds a speed until the tween starts

    // Target the tween animates; a destroyed target kills the tween before it is touched.
    const Object* target = nullptr;
    std::shared_ptr<ObjectControl> targetControl;
    int id = 0;
    int64_t createdFrame = -1;  // world frame the tween was made in (see TweenManager::SetFrameAware)

    TweenCore* parent = nullptr;  // owning sequence, when nested
    std::vector<tween_detail::SequenceItem> items;
    float lastSequenceTime = 0.f;
    int lastSequenceLoop = 0;
    float sequenceLastItemStart = 0.f;

    std::function<void()> onStart, onPlay, onPause, onUpdate, onStepComplete, onComplete, onKill, onRewind;

    bool TargetGone() const { return targetControl && targetControl->object == nullptr; }
    // Time of one loop including nothing else; for sequences, the laid-out length.
    float FullDuration() const { return loops < 0 ? -1.f : delay + duration * static_cast<float>(loops); }
};

class Tween {
public:
    Tween() = default;
    explicit Tween(TweenCore* core) : core_(core), generation_(core ? core->generation : 0) {}

    // True while the tween exists (not killed). A completed tween with auto-kill off stays valid.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    float Delay() const;
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude);
    Tween& SetEase(Ease ease, float amplitude, float period);
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // true: runs on real time (ignores time scale and pauses of scaled time).
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetAutoKill(bool autoKill);
    // The duration given at creation is a speed (units, or degrees, per second); the real duration is set
    // from the distance when the tween starts. Not for tweens inside sequences.
    Tween& SetSpeedBased(bool speedBased = true);
    Tween& SetRelative(bool relative = true);
    Tween& SetTarget(const Object* target);
    Tween& SetId(int id);
    // Runs from the given end value to the current one; the start is applied at once.
    Tween& From(bool relative = false);

    Tween& OnStart(std::function<void()> f);
    Tween& OnPlay(std::function<void()> f);
    Tween& OnPause(std::function<void()> f);
    Tween& OnUpdate(std::function<void()> f);
    Tween& OnStepComplete(std::function<void()> f);
    Tween& OnComplete(std::function<void()> f);
    Tween& OnKill(std::function<void()> f);
    Tween& OnRewind(std::function<void()> f);

    void Play();
    void Pause();
    void TogglePause();
    // Back to the start (values included) and playing; includeDelay re-runs the delay.
    void Restart(bool includeDelay = true);
    // Back to the start, paused.
    void Rewind(bool includeDelay = true);
    void Kill(bool complete = false);
    // Jumps to the end, running the completion callbacks (forever-looping tweens end their current loop).
    void Complete();
    // Jumps to `seconds` (loops included, delay excluded) and plays or pauses. Callbacks placed on a
    // sequence's timeline are skipped; the tweens' own callbacks run.
    void Goto(float seconds, bool andPlay = false);

    TweenCore* Core() const;
    bool operator==(const Tween& o) const { return Core() == o.Core(); }

    // Generic value tweens. The getter/setter pair reads and writes the value; T is float, Vec2, Vec3,
    // Vec4, Color or Quat (a Quat goes by the shorter arc).
    template <class Getter, class Setter, class T>
    static Tween To(Getter getter, Setter setter, T endValue, float duration);
    // A member of an object: Tween::To(oven, &Oven::progression, 1.f, 2.f). When the owner is an engine
    // Object the tween is bound to it (killed with it).
    template <class O, class T>
    requires std::is_class_v<O>
    static Tween To(O* owner, T O::*member, T endValue, float duration);
    // Rotation through Euler values (see RotateMode).
    static Tween ToEuler(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 endEuler,
                         float duration, RotateMode mode = RotateMode::Fast);
    // The same through an owner's own Euler values (a Transform reads back the angles it was given, where
    // a quaternion read back may be an equivalent but flipped triple).
    static Tween ToEulerAngles(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endEuler,
                               float duration, RotateMode mode = RotateMode::Fast);
    // Only the alpha of a colour.
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                         float duration);
    // A number from `from` to `to`, handed to `onValue` each update (no target of its own).
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    // Shakes around the start and comes back to it. vibrato: swings per second; elasticity 0..1: how far the
    // swing goes past the start on the way back.
    static Tween Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                       float duration, int vibrato = 10, float elasticity = 1.f);
    // Random shake around the start, back to it at the end. randomness in degrees (0..180).
    static Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                       Vec3 strength, int vibrato = 10, float randomness = 90.f, bool fadeOut = true);
    // Rotation shake/punch in Euler degrees around the start rotation.
    static Tween PunchRotation(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 punch,
                               float duration, int vibrato = 10, float elasticity = 1.f);
    static Tween ShakeRotation(std::function<Quat()> getter, std::function<void(Quat)> setter, float duration,
                               Vec3 strength, int vibrato = 10, float randomness = 90.f, bool fadeOut = true);
    // Moves to endValue while hopping numJumps times jumpPower high (along Y).
    static Tween Jump(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue,
                      float jumpPower, int numJumps, float duration);

    // Builds a tween in the current manager from a plugin (for other folders' own value kinds).
    static Tween Create(std::unique_ptr<tween_detail::Plugin> plugin, float duration);

protected:
    TweenCore* core_ = nullptr;
    uint32_t generation_ = 0;
};

// A timeline of tweens, intervals and callbacks, itself a tween (ease, loops, callbacks apply to it).
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(TweenCore* core) : Tween(core) {}
    static Sequence Create();

    // Places t after everything so far. A tween can be in one sequence only; forever loops become one.
    Sequence& Append(Tween t);
    // Starts t together with the last appended or joined one.
    Sequence& Join(Tween t);
    Sequence& Insert(float atTime, Tween t);
    Sequence& Prepend(Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> f);
    Sequence& InsertCallback(float atTime, std::function<void()> f);
    Sequence& PrependCallback(std::function<void()> f);

    // Chainable setters returning the sequence.
    Sequence& SetEase(Ease e) { return Chain(Tween::SetEase(e)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Chain(Tween::SetLoops(loops, type));
    }
    Sequence& SetDelay(float d) { return Chain(Tween::SetDelay(d)); }
    Sequence& SetUpdate(bool unscaled) { return Chain(Tween::SetUpdate(unscaled)); }
    Sequence& SetAutoKill(bool k) { return Chain(Tween::SetAutoKill(k)); }
    Sequence& SetTarget(const Object* t) { return Chain(Tween::SetTarget(t)); }
    Sequence& SetId(int id) { return Chain(Tween::SetId(id)); }
    Sequence& OnStart(std::function<void()> f) { return Chain(Tween::OnStart(std::move(f))); }
    Sequence& OnUpdate(std::function<void()> f) { return Chain(Tween::OnUpdate(std::move(f))); }
    Sequence& OnStepComplete(std::function<void()> f) { return Chain(Tween::OnStepComplete(std::move(f))); }
    Sequence& OnComplete(std::function<void()> f) { return Chain(Tween::OnComplete(std::move(f))); }
    Sequence& OnKill(std::function<void()> f) { return Chain(Tween::OnKill(std::move(f))); }

private:
    Sequence& Chain(Tween&) { return *this; }
    TweenCore* Editable() const;
    bool Adopt(TweenCore* seq, Tween& t);
};

namespace tween_detail {

template <class T>
T LerpValue(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}

template <class T>
class ValuePlugin : public Plugin {
public:
    ValuePlugin(std::function<T()> g, std::function<void(T)> s, T end)
        : getter_(std::move(g)), setter_(std::move(s)), end_(end) {}
    void Setup() override {
        if (!fromSet_) {
            start_ = getter_();
            if (relative_) end_ = start_ + end_;
        }
        change_ = end_ - start_;
    }
    void Apply(float t, float, int loopIndex, bool incremental) override {
        T v = start_ + change_ * t;
        if (incremental) v = v + change_ * static_cast<float>(loopIndex);
        setter_(v);
    }
    void MakeFrom(bool relative) override {
        T current = getter_();
        start_ = relative ? current + end_ : end_;
        end_ = current;
        fromSet_ = true;
        setter_(start_);
    }
    void SetRelative(bool r) override { relative_ = r; }
    float Distance() const override {
        if constexpr (std::is_same_v<T, float>) {
            return change_ < 0.f ? -change_ : change_;
        } else if constexpr (std::is_same_v<T, Color>) {
            return glm::length(Vec4(change_.r, change_.g, change_.b, change_.a));
        } else {
            return glm::length(change_);
        }
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{}, end_{}, change_{};
    bool relative_ = false, fromSet_ = false;
};

class QuatPlugin : public Plugin {
public:
    QuatPlugin(std::function<Quat()> g, std::function<void(Quat)> s, Quat end)
        : getter_(std::move(g)), setter_(std::move(s)), end_(end) {}
    // End computed when the tween starts (look-at tweens aim at where the target is then).
    QuatPlugin(std::function<Quat()> g, std::function<void(Quat)> s, std::function<Quat()> endAtStart)
        : getter_(std::move(g)), setter_(std::move(s)), endAtStart_(std::move(endAtStart)) {}
    void Setup() override {
        if (endAtStart_) end_ = endAtStart_();
        if (!fromSet_) {
            start_ = getter_();
            if (relative_) end_ = start_ * end_;
        }
    }
    void Apply(float t, float, int loopIndex, bool incremental) override {
        Quat v = Quaternion::SlerpUnclamped(start_, end_, t);
        if (incremental && loopIndex > 0) {
            Quat step = end_ * Quaternion::Inverse(start_);
            for (int i = 0; i < loopIndex && i < 64; ++i)
                v = step * v;
        }
        setter_(v);
    }
    void MakeFrom(bool relative) override {
        Quat current = getter_();
        start_ = relative ? current * end_ : end_;
        end_ = current;
        fromSet_ = true;
        setter_(start_);
    }
    void SetRelative(bool r) override { relative_ = r; }
    float Distance() const override { return Quaternion::Angle(start_, end_); }

private:
    std::function<Quat()> getter_;
    std::function<void(Quat)> setter_;
    std::function<Quat()> endAtStart_;
    Quat start_{1, 0, 0, 0}, end_{1, 0, 0, 0};
    bool relative_ = false, fromSet_ = false;
};

}  // namespace tween_detail

template <class Getter, class Setter, class T>
Tween Tween::To(Getter getter, Setter setter, T endValue, float duration) {
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, Quat>) {
        return Create(std::make_unique<tween_detail::QuatPlugin>(std::function<Quat()>(std::move(getter)),
                                                                 std::function<void(Quat)>(std::move(setter)),
                                                                 endValue),
                      duration);
    } else {
        using U = std::conditional_t<std::is_same_v<V, double> || std::is_same_v<V, int>, float, V>;
        return Create(std::make_unique<tween_detail::ValuePlugin<U>>(
                          std::function<U()>(std::move(getter)), std::function<void(U)>(std::move(setter)),
                          static_cast<U>(endValue)),
                      duration);
    }
}

template <class O, class T>
requires std::is_class_v<O> Tween Tween::To(O* owner, T O::*member, T endValue, float duration) {
    if (!owner) return Tween();
    Tween t = To([owner, member] { return owner->*member; }, [owner, member](T v) { owner->*member = v; },
                 endValue, duration);
    if constexpr (std::is_base_of_v<Object, O>) t.SetTarget(owner);
    return t;
}

}  // namespace engine
