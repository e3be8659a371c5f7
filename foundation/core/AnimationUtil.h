#pragma once
// Posing an animation at a chosen time without letting it run.

#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace Ostrel::Core {

struct AnimationUtil {
    // The playback state of the named clip (the default clip when the name is empty); none when missing.
    static engine::AnimationState* GetAnimState(engine::Animation* animation,
                                                const std::string& clipName = "");
    // Poses the clip at the time (a fraction of the clip when normalized); the state does not advance.
    static void Sample(engine::Animation* animation, float time, const std::string& clipName = "",
                       bool normalized = false);
    // Plays the state on layer 0 from the time and applies the pose at once.
    static void Sample(engine::Animator* animator, float time, const std::string& stateName,
                       bool normalized = false);
};
using AnimationExtensions = AnimationUtil;

}  // namespace Ostrel::Core
