/*
 * Holds the state machine that callers steer by setting parameters or naming states, while Tick
 * drives Update once a frame. What plays is kept in one LayerRun per controller layer: a current
 * state and, during a fade, the next one. This data is filled on first use from the assigned
 * controller, so even const queries may build it.
 */
#pragma once
// Runs an animator controller on an object: parameters, states per layer, transitions and cross-fades.

#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"

namespace engine {

// The animation system reads this to choose which frame delta it passes to Tick.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// A copy taken at the time of the call; it does not follow the Animator. 5 s into a 2 s clip gives
// a normalizedTime of 2.5.
struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.f;  // whole part counts loops
    float length = 0.f;
    // The state's speed with its speed parameter applied, but without the Animator's own speed.
    float speed = 1.f;
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
public:
    // Means that no start time was given: a state already playing goes on, another starts at 0. It
    // is recognised by being infinite.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // Designer-set.
    Ref<AnimatorController> runtimeAnimatorController;
    float speed = 1.f;
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    void PlayInFixedTime(std::string_view state, int layer = -1, float fixedTime = kKeepTime);
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedOffset = 0.f);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float fixedOffset = 0.f);

    void SetFloat(std::string_view name, float v);
    void SetInteger(std::string_view name, int v);
    void SetBool(std::string_view name, bool v);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    int GetParameterCount() const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, std::string_view state) const;
    int GetLayerCount() const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float w);

    // Steps the machine by dt (scaled by `speed`) and poses the object; Update(0) applies a Play at once.
    void Update(float dt);
    void Rebind();

    // Called by the animation system each frame.
    void Tick(float dt);

protected:
    void OnEnable() override;

private:
    struct Playing {
        const AnimatorState* state = nullptr;
        float time = 0.f;  // seconds into the state
    };
    // next counts only while inTransition is set; when the fade ends it becomes current with its
    // time kept.
    struct LayerRun {
        Playing current, next;
        float fadeDuration = 0.f, fadeElapsed = 0.f;
        bool inTransition = false;
        float weight = 1.f;
    };
    // type decides which field is in use; triggers share b with bools.
    struct Param {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };

    bool Ensure() const;
    void Start(LayerRun& run, const AnimatorState* s, float time) const;
    float StateSpeed(const AnimatorState* s) const;
    static float Length(const AnimatorState* s);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void Evaluate(LayerRun& run, const AnimatorLayer& layer, float prevNormalized);
    const AnimatorState* FindState(int& layer, std::string_view state) const;
    Param* FindParam(std::string_view name, AnimatorParameterType type, bool warn);
    const Param* FindParam(std::string_view name) const;
    AnimatorStateInfo Info(const Playing& p) const;

    // Compared by address only, so changes made inside the same controller are not picked up until
    // Rebind. The state pointers in layers_ come from this controller and are not owned.
    mutable const AnimatorController* built_ = nullptr;
    mutable std::vector<LayerRun> layers_;
    mutable std::unordered_map<std::string, Param> params_;
};

}  // namespace engine
