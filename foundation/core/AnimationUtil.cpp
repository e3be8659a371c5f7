/*
 * Poses animations at a given time, with one path for clip-based Animation components and one for
 * state-based Animators. Both start playback first and then force an evaluation, so the pose is
 * there when the call returns.
 */
#include "foundation/core/AnimationUtil.h"

namespace Ostrel::Core {

engine::AnimationState* AnimationUtil::GetAnimState(engine::Animation* animation,
                                                    const std::string& clipName) {
    if (animation == nullptr) return nullptr;
    std::string name = clipName;
    if (name.empty()) {
        engine::AnimationClip* clip = animation->clip.Get();
        if (clip == nullptr) return nullptr;
        name = clip->GetName();
    }
    return animation->GetState(name);
}

void AnimationUtil::Sample(engine::Animation* animation, float time, const std::string& clipName,
                           bool normalized) {
    engine::AnimationState* state = GetAnimState(animation, clipName);
    if (state == nullptr) return;
    const std::string name = state->name;
    // Play may change the states, so the name is copied beforehand and the state is fetched again
    // afterwards.
    animation->Play(name);
    state = animation->GetState(name);
    if (state == nullptr) return;
    if (normalized) {
        state->SetNormalizedTime(time);
    } else {
        state->time = time;
    }
    // The state is enabled just for this one sample and switched off after it, so that time does
    // not carry it on.
    state->enabled = true;
    animation->Sample();
    state->enabled = false;
}

void AnimationUtil::Sample(engine::Animator* animator, float time, const std::string& stateName,
                           bool normalized) {
    if (animator == nullptr) return;
    if (normalized) {
        animator->Play(stateName, 0, time);
    } else {
        animator->PlayInFixedTime(stateName, 0, time);
    }
    // A zero step applies the pose without moving time. Unlike the Animation version, nothing here
    // stops the animator from playing on afterwards.
    animator->Update(0.f);
}

}  // namespace Ostrel::Core
