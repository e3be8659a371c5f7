/*
 * Ticks the tracked particle systems once per late update, rebuilds their quads towards the main
 * camera, then drops references whose system is gone.
 */
#include "engine/particles/ParticleSystemManager.h"

#include <algorithm>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"

namespace engine {

void ParticleSystemManager::Track(ParticleSystem* ps) {
    for (const auto& r : systems_)
        if (r.Get() == ps) return;
    systems_.emplace_back(ps);
}

void ParticleSystemManager::OnLateUpdate() {
    const float dt = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    Camera* cam = Camera::Main();
    const Vec3 camPos = cam ? cam->GetTransform()->GetPosition() : Vec3(0.f, 0.f, -10.f);
    const Vec3 camUp = cam ? cam->GetTransform()->Up() : Vec3(0.f, 1.f, 0.f);
    for (size_t i = 0; i < systems_.size(); ++i) {  // a collision callback may add systems
        ParticleSystem* ps = systems_[i].Get();
        if (!ps) continue;
        ps->Tick(ps->main.useUnscaledTime ? unscaled : dt);
        // Tick can run collision callbacks, so ps is checked again before its object is used.
        if (!IsAlive(ps)) continue;
        if (auto* r = ps->GetGameObject()->GetComponent<ParticleSystemRenderer>()) r->Rebuild(camPos, camUp);
    }
    // Cleanup waits until the loop is done, as erasing inside it would shift entries under i.
    systems_.erase(
        std::remove_if(systems_.begin(), systems_.end(), [](const Ref<ParticleSystem>& r) { return !r; }),
        systems_.end());
}

}  // namespace engine
