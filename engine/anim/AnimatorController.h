#pragma once
// A state machine asset: parameters, layers of states with clips, and transitions with conditions.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalised
    float duration = 0.25f;
    bool fixedDuration = true;  // seconds, else a fraction of the source state
    float offset = 0.f;         // normalised start of the destination
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> ownedClip;  // inline clips
    Ref<AnimationClip> clip;
    float speed = 1.f;
    std::string speedParameter;  // float parameter multiplying the speed
    float cycleOffset = 0.f;
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    float weight = 1.f;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    const AnimatorState* Find(std::string_view state) const;
};

class AnimatorController : public Object {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    // {"parameters": [{"name", "type": "Float|Int|Bool|Trigger", "default"}], "layers": [{"name", "weight",
    // "defaultState", "states": [{"name", "clip": "path" | {inline clip}, "speed", "speedParameter"}],
    // "transitions": [{"from" (omit: any state), "to", "conditions": [{"parameter", "mode", "threshold"}],
    // "hasExitTime", "exitTime", "duration", "fixedDuration", "offset"}]}]}
    static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& doc, std::string name,
                                                        std::string* error);
    const AnimatorParameter* FindParameter(std::string_view name) const;
};

}  // namespace engine
