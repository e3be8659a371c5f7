#pragma once
// Keyframed curves that drive transforms, reflected component fields and active flags of an object tree,
// plus events that call methods by name at given times.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/MethodArg.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

class GameObject;

enum class ClipWrapMode { Once, Loop, PingPong, ClampForever };

struct CurveBinding {
    std::string path;      // child path from the animated root; empty: the root itself
    std::string type;      // "Transform", "GameObject" or a reflected component type
    std::string property;  // "localPosition.x", "localEulerAngles.y", "localScale.z", "m_IsActive", "field.x"
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0.f;
    std::string functionName;
    MethodArg arg;
};

class AnimationClip : public Object {
public:
    std::vector<CurveBinding> curves;
    std::vector<AnimationEvent> events;  // kept sorted by time
    float frameRate = 60.f;
    ClipWrapMode wrapMode = ClipWrapMode::Once;

    // {"curves": [{"path", "type", "property", "keys": [[t, v], [t, v, in, out]...]}], "events": [{"time",
    // "function", "int"|"float"|"string"}], "length", "frameRate", "wrapMode"}. Null with `error` on bad
    // input.
    static std::unique_ptr<AnimationClip> FromJson(const nlohmann::json& doc, std::string name,
                                                   std::string* error);

    // The designed length, else the last key or event time.
    float GetLength() const;
    void SetLength(float seconds) { length_ = seconds; }
    bool IsLooping() const { return wrapMode == ClipWrapMode::Loop || wrapMode == ClipWrapMode::PingPong; }
    // Clip-local time for an unbounded play time.
    float WrapTime(float time) const;
    void SortEvents();

    // Poses the tree at `time` (clip-local); `weight` < 1 blends from the current values.
    void SampleAnimation(GameObject* root, float time, float weight = 1.f) const;

private:
    float length_ = -1.f;
};

// Fires the clip's events whose times lie in (from, to] of clip-local time, on every component of `target`
// that has the method. Handles loops crossed by a long frame.
void FireClipEvents(const AnimationClip& clip, GameObject* target, float fromPlayTime, float toPlayTime);

// What one step of one clip may do, whatever its content says (a tiny looping clip would otherwise fire
// its events thousands of times a frame). Reaching a limit drops the rest of the step, with a warning.
struct AnimationLimits {
    static inline int maxEventsPerStep = 256;
    static inline int maxLoopsPerStep = 64;
};

}  // namespace engine
