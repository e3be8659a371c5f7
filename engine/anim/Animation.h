#pragma once
// The legacy animation player: clips by name, each with its own playing state.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"

namespace engine {

struct AnimationState {
    std::string name;
    Ref<AnimationClip> clip;
    float time = 0.f;  // unbounded play time; clip time is clip->WrapTime(time)
    float speed = 1.f;
    float weight = 1.f;
    bool enabled = false;
    int layer = 0;
    ClipWrapMode wrapMode = ClipWrapMode::Once;

    float Length() const { return clip ? clip->GetLength() : 0.f; }
    float NormalizedTime() const {
        const float len = Length();
        return len > 0.f ? time / len : 0.f;
    }
    void SetNormalizedTime(float t) { time = t * Length(); }
};

class Animation : public Component {
public:
    // Designer-set.
    Ref<AnimationClip> clip;  // the default clip
    std::vector<Ref<AnimationClip>> clips;
    bool playAutomatically = true;
    bool animatePhysics = false;

    // Plays the named clip (the default one when empty), stopping the others. False when unknown.
    bool Play(std::string_view name = {});
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Poses the object with every enabled state at its current time.
    void Sample();
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    void AddClip(AnimationClip* c, std::string name);
    int GetClipCount() const { return static_cast<int>(States().size()); }

    // Advances by dt (the animation system calls it once per frame).
    void Tick(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<AnimationState>& States() const;
    mutable std::vector<AnimationState> states_;
    mutable size_t builtFrom_ = static_cast<size_t>(-1);
    struct Fade {
        std::string to;
        float duration = 0, elapsed = 0;
    };
    std::unique_ptr<Fade> fade_;
};

}  // namespace engine
