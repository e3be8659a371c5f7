#pragma once
// The cutting stick: its body slides in before a cut and out after it; its drag reports the finger's
// movement to the cut step.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "game/input/IceSculptingDrag.h"

namespace engine {
class ParticleSystem;
}

class IceCutStick : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_stickRoot;
    engine::Vec3 m_stickStartOffset{0, 0, 0};

    void Awake() override;
    IceSculptingDrag* Drag() const { return m_drag.Get(); }
    void RegisterOnDrag(std::function<void()> callback);
    void SetPosition(const engine::Vec3& position) { GetTransform()->SetPosition(position); }
    void PlayEnter(std::function<void()> moveEnd);
    void PlayOut();
    void EnableDrag();
    void DisableDrag();
    void PlayParticles();
    void StopParticles();

private:
    engine::Ref<IceSculptingDrag> m_drag;
    std::vector<engine::Ref<engine::ParticleSystem>> m_particles;
};
