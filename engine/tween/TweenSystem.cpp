/*
 * Advances the world's tweens each frame with scaled and real time.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/time/Time.h"

namespace engine {

void TweenSystem::OnUpdate() {
    manager_.Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

}  // namespace engine
