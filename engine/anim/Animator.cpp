/*
 * Plays a controller's states on an object: time advances, clip events fire, transitions are
 * judged and the tree is posed, layer by layer. Ensure builds the run-time data lazily from the
 * assigned controller and starts over when another one is assigned. Play and the cross-fades only
 * set up a layer's run; the pose follows at the next Update, which also carries fades to their
 * end. Times are stored in unwrapped seconds and become fractions of the clip length where callers
 * or exit times need them.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

// Returns at once if the assigned controller is the one last built; otherwise resets parameters to
// their defaults and puts each layer into its default state. False means there is no controller,
// and layers_ must not be indexed.
bool Animator::Ensure() const {
    const AnimatorController* c = runtimeAnimatorController.Get();
    if (c == built_) return c != nullptr;
    built_ = c;
    layers_.clear();
    params_.clear();
    if (!c) return false;
    for (const auto& p : c->parameters) {
        Param v;
        v.type = p.type;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        params_[p.name] = v;
    }
    layers_.resize(c->layers.size());
    for (size_t i = 0; i < c->layers.size(); ++i) {
        // The first layer starts at full weight, whatever weight the controller gives it.
        layers_[i].weight = i == 0 ? 1.f : c->layers[i].weight;
        Start(layers_[i], c->layers[i].Find(c->layers[i].defaultState), 0.f);
    }
    return true;
}

// Cuts straight to a state, dropping any fade in progress. A null state leaves the layer idle,
// since Update skips it.
void Animator::Start(LayerRun& run, const AnimatorState* s, float time) const {
    run.current.state = s;
    run.current.time = time;
    run.next = {};
    run.inTransition = false;
    run.fadeDuration = run.fadeElapsed = 0.f;
}

float Animator::Length(const AnimatorState* s) {
    return (s && s->clip) ? s->clip->GetLength() : 0.f;
}

// A named parameter multiplies the designed speed: 2 with the parameter at 0.5 gives 1. An unknown
// parameter changes nothing.
float Animator::StateSpeed(const AnimatorState* s) const {
    if (!s) return 0.f;
    float v = s->speed;
    if (!s->speedParameter.empty())
        if (const Param* p = FindParam(s->speedParameter)) v *= p->f;
    return v;
}

// A negative layer searches all layers in order, and the first match wins. The index found is
// written back through layer; on failure it keeps its value, so callers may index with it only
// after a non-null result.
const AnimatorState* Animator::FindState(int& layer, std::string_view state) const {
    if (!Ensure()) return nullptr;
    const auto& layers = built_->layers;
    // "Base Layer.Idle" names a layer too.
    std::string_view layerName, stateName = state;
    if (auto dot = state.find('.'); dot != std::string_view::npos) {
        layerName = state.substr(0, dot);
        stateName = state.substr(dot + 1);
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layer >= 0 && static_cast<size_t>(layer) != i) continue;
        if (!layerName.empty() && layers[i].name != layerName) continue;
        if (const AnimatorState* s = layers[i].Find(stateName)) {
            layer = static_cast<int>(i);
            return s;
        }
        if (layerName.empty())
            if (const AnimatorState* s = layers[i].Find(state)) {
                layer = static_cast<int>(i);
                return s;
            }
    }
    return nullptr;
}

// The time is a fraction of the clip: 0.5 in a 2 s clip starts at 1 s.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int l = layer;
    const AnimatorState* s = FindState(l, state);
    if (!s) {
        Log::Warning("Animator.GotoState: State could not be found ({}) on '{}'", state,
                     GetGameObject()->GetName());
        return;
    }
    LayerRun& run = layers_[static_cast<size_t>(l)];
    const float len = Length(s);
    if (std::isinf(normalizedTime)) {
        // Without a time, a state that is already playing goes on; another one starts from its beginning.
        if (run.current.state == s && !run.inTransition) return;
        Start(run, s, 0.f);
    } else {
        Start(run, s, normalizedTime * len);
    }
}

// Converts seconds to the fraction Play expects: 0.5 s in a 2 s clip is passed as 0.25. States
// without length bypass the division and go to Play directly.
void Animator::PlayInFixedTime(std::string_view state, int layer, float fixedTime) {
    int l = layer;
    const AnimatorState* s = FindState(l, state);
    if (!s || Length(s) <= 0.f) {
        Play(state, layer, std::isinf(fixedTime) ? fixedTime : 0.f);
        return;
    }
    Play(state, l, std::isinf(fixedTime) ? fixedTime : fixedTime / Length(s));
}

// Sets up a fade for Update to advance. With no duration, or nothing playing to blend from, it
// cuts instead.
void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float fixedOffset) {
    int l = layer;
    const AnimatorState* s = FindState(l, state);
    if (!s) {
        Log::Warning("Animator.CrossFade: State could not be found ({}) on '{}'", state,
                     GetGameObject()->GetName());
        return;
    }
    LayerRun& run = layers_[static_cast<size_t>(l)];
    if (seconds <= 0.f || !run.current.state) {
        Start(run, s, fixedOffset);
        return;
    }
    // Repeating the call every frame must not reset fadeElapsed, or the fade would never end.
    if (run.inTransition && run.next.state == s) return;  // already fading there
    if (run.inTransition) run.current = run.next;  // interrupting: the destination so far becomes the source
    run.next = {s, fixedOffset};
    run.fadeDuration = seconds;
    run.fadeElapsed = 0.f;
    run.inTransition = true;
}

// The duration is a fraction of the playing state's length, the offset one of the target's. With a
// 2 s source and a 4 s target, 0.25 and 0.5 give a 0.5 s fade starting 2 s into the target.
void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedOffset) {
    int l = layer;
    const AnimatorState* s = FindState(l, state);
    if (!s) {
        CrossFadeInFixedTime(state, 0.f, layer, 0.f);
        return;
    }
    const float sourceLength = Length(layers_[static_cast<size_t>(l)].current.state);
    CrossFadeInFixedTime(state, normalizedDuration * (sourceLength > 0 ? sourceLength : 1.f), l,
                         normalizedOffset * Length(s));
}

// The setters need a matching type too: SetFloat on an Int parameter warns and changes nothing.
// The pointer lasts until the next rebuild.
Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type, bool warn) {
    Ensure();
    auto it = params_.find(std::string(name));
    if (it == params_.end() || it->second.type != type) {
        if (warn)
            Log::Warning("Animator: parameter '{}' does not exist on '{}'", name, GetGameObject()->GetName());
        return nullptr;
    }
    return &it->second;
}

// The getters ignore the type, so the wrong getter yields that field's default, which the setters
// refuse to change.
const Animator::Param* Animator::FindParam(std::string_view name) const {
    Ensure();
    auto it = params_.find(std::string(name));
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetFloat(std::string_view n, float v) {
    if (Param* p = FindParam(n, AnimatorParameterType::Float, true)) p->f = v;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (Param* p = FindParam(n, AnimatorParameterType::Int, true)) p->i = v;
}
void Animator::SetBool(std::string_view n, bool v) {
    if (Param* p = FindParam(n, AnimatorParameterType::Bool, true)) p->b = v;
}
void Animator::SetTrigger(std::string_view n) {
    if (Param* p = FindParam(n, AnimatorParameterType::Trigger, true)) p->b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    if (Param* p = FindParam(n, AnimatorParameterType::Trigger, true)) p->b = false;
}
float Animator::GetFloat(std::string_view n) const {
    const Param* p = FindParam(n);
    return p ? p->f : 0.f;
}
int Animator::GetInteger(std::string_view n) const {
    const Param* p = FindParam(n);
    return p ? p->i : 0;
}
bool Animator::GetBool(std::string_view n) const {
    const Param* p = FindParam(n);
    return p && p->b;
}
bool Animator::HasParameter(std::string_view n) const {
    return FindParam(n) != nullptr;
}
int Animator::GetParameterCount() const {
    Ensure();
    return static_cast<int>(params_.size());
}

// All conditions must hold, and an empty list passes. A condition on an unknown parameter fails,
// even IfNot.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const Param* p = FindParam(c.parameter);
        if (!p) return false;
        const float v = p->type == AnimatorParameterType::Float ? p->f : static_cast<float>(p->i);
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = p->b;
                break;
            case ConditionMode::IfNot:
                ok = !p->b;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Bools keep their value. Layers share the parameters and are evaluated in order, so a trigger
// used by layer 0 is already cleared for layer 1 in the same step.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions)
        if (auto it = params_.find(c.parameter);
            it != params_.end() && it->second.type == AnimatorParameterType::Trigger)
            it->second.b = false;
}

// Starts at most one transition per call and none during a fade, so a trigger set meanwhile stays
// set until the fade ends. prevN is the normalized time before this step.
void Animator::Evaluate(LayerRun& run, const AnimatorLayer& layer, float prevN) {
    if (run.inTransition || !run.current.state) return;
    const float len = Length(run.current.state);
    const float curN = len > 0 ? run.current.time / len : 1.f;
    const bool loops = run.current.state->clip && run.current.state->clip->IsLooping();
    // In a looping clip an exit time below 1 comes round on each pass. With 0.75, a step from 2.7
    // to 2.8 crosses 2.75 and passes, while one from 2.8 to 3.1 does not; the last test catches a
    // step long enough to reach 3.75. Otherwise total progress is compared.
    auto exitReached = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime) return true;
        if (t.exitTime >= 1.f || !loops) return curN >= t.exitTime;
        const float target = std::floor(prevN) + t.exitTime;
        return (prevN < target && curN >= target) || curN >= target + 1.f;
    };
    // Any-state transitions first, then the current state's own, in designed order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : layer.transitions) {
            const bool any = t.from.empty();
            if ((pass == 0) != any) continue;
            if (!any && t.from != run.current.state->name) continue;
            // Otherwise an any-state transition would keep restarting its own target while its
            // conditions hold.
            if (any && t.to == run.current.state->name && !t.canTransitionToSelf) continue;
            if (t.conditions.empty() && !t.hasExitTime) continue;  // would fire every frame
            if (!exitReached(t) || !ConditionsHold(t)) continue;
            const AnimatorState* to = layer.Find(t.to);
            if (!to) continue;
            ConsumeTriggers(t);
            const float seconds = t.fixedDuration ? t.duration : t.duration * len;
            if (seconds <= 0.f) {
                Start(run, to, t.offset * Length(to));
            } else {
                run.next = {to, t.offset * Length(to)};
                run.fadeDuration = seconds;
                run.fadeElapsed = 0.f;
                run.inTransition = true;
            }
            return;
        }
    }
}

// Later layers pose over earlier ones. Within a layer, events fire for the span just played, then
// fades and transitions settle, and the pose comes last, so a cut shows in the same step. A layer
// at weight 0 still advances and fires events.
void Animator::Update(float dt) {
    if (!Ensure()) return;
    GameObject* go = GetGameObject();
    const float step = dt * speed;
    for (size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorLayer& layer = built_->layers[i];
        LayerRun& run = layers_[i];
        if (!run.current.state) continue;
        const float len = Length(run.current.state);
        const float prevTime = run.current.time;
        const float prevN = len > 0 ? prevTime / len : 0.f;
        // Left unwrapped, because FireClipEvents works out the loops crossed from play times and
        // exit times count whole passes.
        run.current.time += step * StateSpeed(run.current.state);
        if (run.current.state->clip) FireClipEvents(*run.current.state->clip, go, prevTime, run.current.time);
        if (!IsAlive(go) || !Ensure() || i >= layers_.size()) return;
        if (run.inTransition) {
            const float nextPrev = run.next.time;
            run.next.time += step * StateSpeed(run.next.state);
            if (run.next.state->clip) FireClipEvents(*run.next.state->clip, go, nextPrev, run.next.time);
            if (!IsAlive(go)) return;
            // Absolute, so that a fade also ends when speed is negative. At speed 0 it stands
            // still; state speeds do not affect it.
            run.fadeElapsed += std::fabs(step);
            if (run.fadeElapsed >= run.fadeDuration) {
                run.current = run.next;
                run.next = {};
                run.inTransition = false;
            }
        }
        Evaluate(run, layer, prevN);

        const float w = run.weight;
        auto sample = [&](const Playing& p, float weight) {
            if (!p.state || !p.state->clip) return;
            const AnimationClip& clip = *p.state->clip;
            const float t =
                clip.IsLooping() ? clip.WrapTime(p.time) : std::clamp(p.time, 0.f, clip.GetLength());
            clip.SampleAnimation(go, t, weight);
        };
        // The source is written at the layer's weight and the target blended over it: 0.1 s into a
        // 0.4 s fade at layer weight 0.5, the target gets 0.125.
        sample(run.current, w);
        if (run.inTransition && run.fadeDuration > 0.f)
            sample(run.next, w * std::min(1.f, run.fadeElapsed / run.fadeDuration));
    }
}

// While disabled, states and times are kept and resume later. A direct Update skips this check.
void Animator::Tick(float dt) {
    if (!IsActiveAndEnabled()) return;
    Update(dt);
}

// With a controller assigned, this also discards parameter values and layer weights set by code.
void Animator::Rebind() {
    built_ = nullptr;
    Ensure();
}

// Without a state, as for next outside a fade, the defaults are returned.
AnimatorStateInfo Animator::Info(const Playing& p) const {
    AnimatorStateInfo info;
    if (!p.state) return info;
    info.name = p.state->name;
    info.length = Length(p.state);
    info.normalizedTime = info.length > 0 ? p.time / info.length : 0.f;
    info.speed = StateSpeed(p.state);
    info.loop = p.state->clip && p.state->clip->IsLooping();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!Ensure() || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
    return Info(layers_[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!Ensure() || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
    return Info(layers_[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return Ensure() && layer >= 0 && static_cast<size_t>(layer) < layers_.size() &&
           layers_[static_cast<size_t>(layer)].inTransition;
}

bool Animator::HasState(int layer, std::string_view state) const {
    int l = layer;
    return FindState(l, state) != nullptr;
}

int Animator::GetLayerCount() const {
    return Ensure() ? static_cast<int>(layers_.size()) : 0;
}

float Animator::GetLayerWeight(int layer) const {
    return (Ensure() && layer >= 0 && static_cast<size_t>(layer) < layers_.size())
               ? layers_[static_cast<size_t>(layer)].weight
               : 0.f;
}

void Animator::SetLayerWeight(int layer, float w) {
    if (Ensure() && layer >= 0 && static_cast<size_t>(layer) < layers_.size())
        layers_[static_cast<size_t>(layer)].weight = std::clamp(w, 0.f, 1.f);
}

// Runs on each enable; Track ignores an Animator already listed.
void Animator::OnEnable() {
    if (World* w = World::Current()) w->GetSystem<AnimationSystem>()->Track(this);
}

}  // namespace engine

ENGINE_ENUM(engine::AnimatorUpdateMode, "AnimatorUpdateMode", {"Normal", 0}, {"UnscaledTime", 1});

// Registers the designer-set fields; layers and parameters are left out, being rebuilt from the
// controller.
ENGINE_TYPE(engine::Animator, "Animator", engine::Component) {
    using A = engine::Animator;
    t.Field("runtimeAnimatorController", &A::runtimeAnimatorController)
        .Field("speed", &A::speed)
        .Field("applyRootMotion", &A::applyRootMotion)
        .Field("updateMode", &A::updateMode);
    t.Method("Rebind", &A::Rebind);
}
