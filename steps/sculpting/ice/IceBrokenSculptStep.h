#pragma once
// Roughing out the ice with a chisel: while the finger is down the chisel hammers, chunks it touches drop
// and pull weakly held neighbours with them; once no more than a fifth is left, the rest drops and the
// step is done.

#include <string>

#include "engine/core/Event.h"
#include "game/flow/Step.h"

class IceBrokenControl;
class IceBrokenPieceFlag;

namespace engine {
class Animator;
}

namespace Game {

class IceBrokenSculptStep : public Step {
public:
    static constexpr float kSweepRatio = 0.2f;

    engine::Ref<engine::GameObject> m_toolWood;
    engine::Ref<engine::GameObject> m_brushZones;
    engine::Ref<engine::GameObject> m_axis;
    engine::Ref<engine::GameObject> m_sphereTrigger;
    engine::Vec2 rotationAmount{-30, -60};
    engine::Ref<engine::GameObject> m_tutorial;

    static inline engine::Event<> OnBrokenAction;

    void OnDestroy() override;
    void InitWith(Level* level, const Level::Override* levelOverride, engine::GameObject* root) override;
    float GetProgression() override { return m_stepEnd ? 1.f : 0.f; }
    int GetScore() override { return 100; }
    std::string GetLocation() override { return "stepEndIceBroken"; }
    bool GoesAutomaticallyToNextStep() override { return false; }
    void Complete() override;
    void Reset() override {}
    void Update() override;
    void FixedUpdate() override;

    void ShowSphereTrigger();
    void BrokenEnd() { m_stepEnd = true; }
    void HapticCheck();
    void OnIceBrokenTrigger(IceBrokenControl* chunk);

    int BrokenCount() const { return m_brokenCount; }
    bool HasSweptAll() const { return m_triggerAll; }
    // Whether the chunks left call for the final sweep; a block without chunks is done at once.
    static bool ShouldSweep(int left, int atStart);

private:
    engine::Ref<IceBrokenPieceFlag> m_pieceFlag;
    int m_brokenCount = 0;
    bool m_triggerAll = false;
    bool m_stepEnd = false;
    engine::Ref<engine::Animator> m_toolAnimator;
    engine::Ref<engine::GameObject> m_childParticle;
    bool m_broken = false;
    bool m_hammering = false;
};

}  // namespace Game
