/*
 * Keeps one playing state per clip name and turns those states into poses as time passes. The
 * state list is built on demand from the designer's clips, and the lookups go through it. Playing
 * or fading marks states as enabled and registers the player with the animation system, whose Tick
 * then moves weights and times, fires clip events and samples the clips. Events run foreign code
 * in the middle of a Tick, so state references must be fetched again after them.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

std::vector<AnimationState>& Animation::States() const {
    // A cheap mark of what the list was built from: three clips plus a default give 1003. When it
    // differs from the stored mark the list is rebuilt, which invalidates pointers and references
    // to states.
    const size_t signature = clips.size() + (clip ? 1000 : 0);
    if (builtFrom_ != signature) {
        std::vector<AnimationState> old = std::move(states_);
        states_.clear();
        auto add = [&](AnimationClip* c) {
            if (!c) return;
            // The first clip with a given name wins, and the default clip is added first.
            for (const auto& s : states_)
                if (s.name == c->GetName()) return;
            AnimationState s;
            s.name = c->GetName();
            s.clip = c;
            s.wrapMode = c->wrapMode;
            // A state that existed before the rebuild is carried over whole, so a playing clip
            // keeps its time and weight.
            for (const auto& o : old)
                if (o.name == s.name) s = o;
            states_.push_back(std::move(s));
        };
        add(clip.Get());
        for (const auto& c : clips)
            add(c.Get());
        for (auto& o : old)  // clips added at run time stay
            if (std::none_of(states_.begin(), states_.end(),
                             [&](const AnimationState& s) { return s.name == o.name; }))
                states_.push_back(std::move(o));
        builtFrom_ = signature;
    }
    return states_;
}

void Animation::AddClip(AnimationClip* c, std::string name) {
    if (!c) return;
    auto& states = States();
    // A known name just gets the new clip; its time, weight and wrap mode stay.
    for (auto& s : states)
        if (s.name == name) {
            s.clip = c;
            return;
        }
    AnimationState s;
    s.name = std::move(name);
    s.clip = c;
    s.wrapMode = c->wrapMode;
    states.push_back(std::move(s));
}

AnimationState* Animation::GetState(std::string_view name) {
    // The returned pointer holds until the list next grows or is rebuilt, so callers should not
    // store it.
    for (auto& s : States())
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    if (name.empty()) {
        if (!clip) return false;
        name = clip->GetName();
    }
    AnimationState* target = GetState(name);
    if (!target) return false;
    for (auto& s : States()) {
        if (&s == target) continue;
        s.enabled = false;
    }
    target->enabled = true;
    target->weight = 1.f;
    // Playing a clip that is already running restarts it from the beginning.
    target->time = 0.f;
    // A leftover fade would go on changing the weights in the next Tick.
    fade_.reset();
    if (World* w = World::Current()) w->GetSystem<AnimationSystem>()->Track(this);
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = GetState(name);
    if (!target) return false;
    if (fadeLength <= 0.f) return Play(name);
    // A target that is already playing keeps its time and weight, so fading to it does not make it
    // jump. The other states stay enabled and are faded out by Tick.
    if (!target->enabled) {
        target->enabled = true;
        target->time = 0.f;
        target->weight = 0.f;
    }
    // There is one fade at a time; a new one replaces the old and starts from the current weights.
    fade_ = std::make_unique<Fade>(Fade{std::string(name), fadeLength, 0.f});
    if (World* w = World::Current()) w->GetSystem<AnimationSystem>()->Track(this);
    return true;
}

void Animation::Stop() {
    for (auto& s : States()) {
        s.enabled = false;
        s.time = 0.f;
    }
    fade_.reset();
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->time = 0.f;
    }
}

bool Animation::IsPlaying() const {
    for (const auto& s : States())
        if (s.enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const auto& s : States())
        if (s.name == name) return s.enabled;
    return false;
}

void Animation::Sample() {
    for (const auto& s : States())
        if (s.enabled && s.clip) {
            s.clip->SampleAnimation(GetGameObject(), s.clip->WrapTime(s.time), s.weight);
        }
}

void Animation::Tick(float dt) {
    if (!IsActiveAndEnabled()) return;
    auto& states = States();
    if (fade_) {
        fade_->elapsed += dt;
        // Half a second fade, 0.1 s in: k = 0.2, so the target's weight is at least 0.2 and the
        // others' at most 0.8. Using max and min keeps a weight from moving back when a fade
        // begins part way.
        const float k = std::min(1.f, fade_->elapsed / fade_->duration);
        for (auto& s : states) {
            if (!s.enabled) continue;
            if (s.name == fade_->to)
                s.weight = std::max(s.weight, k);
            else
                s.weight = std::min(s.weight, 1.f - k);
            if (s.weight <= 0.f && s.name != fade_->to) s.enabled = false;
        }
        if (k >= 1.f) fade_.reset();
    }
    // Goes by index because an event handler can add clips and so move the vector's storage.
    for (size_t i = 0; i < states.size(); ++i) {
        AnimationState& s = states[i];
        if (!s.enabled || !s.clip) continue;
        const float before = s.time;
        s.time += dt * s.speed;
        const float len = s.clip->GetLength();
        GameObject* go = GetGameObject();
        FireClipEvents(*s.clip, go, before, s.time);
        // A handler may have destroyed the object or disabled this component, after which nothing
        // here may be touched.
        if (!IsAlive(go) || !IsActiveAndEnabled()) return;
        AnimationState& again = States()[i];  // an event may have added clips
        const bool loops = again.wrapMode == ClipWrapMode::Loop || again.wrapMode == ClipWrapMode::PingPong;
        if (!loops && again.wrapMode != ClipWrapMode::ClampForever && again.time >= len) {
            // Shows the exact last pose before stopping, as the step usually overshoots: at length
            // 1 and time 1.02 the clip is sampled at 1. ClampForever skips this branch and holds
            // that pose while enabled.
            again.clip->SampleAnimation(go, len, again.weight);
            again.enabled = false;
            again.time = 0.f;
            continue;
        }
        const float t = loops ? again.clip->WrapTime(again.time) : std::min(again.time, len);
        again.clip->SampleAnimation(go, t, again.weight);
    }
}

void Animation::OnEnable() {
    if (World* w = World::Current()) w->GetSystem<AnimationSystem>()->Track(this);
    // OnDisable has cleared every state, so enabling again starts the default clip from 0 unless
    // something was set playing meanwhile.
    if (playAutomatically && clip && !IsPlaying()) Play();
}

void Animation::OnDisable() {
    // Disabling rewinds and stops every clip.
    Stop();
}

}  // namespace engine

ENGINE_TYPE(engine::Animation, "Animation", engine::Component) {
    using A = engine::Animation;
    t.Field("clip", &A::clip).Field("clips", &A::clips).Field("playAutomatically", &A::playAutomatically);
    // Stop is overloaded; the cast picks the version without arguments.
    t.Method("Stop", static_cast<void (A::*)()>(&A::Stop));
}
