#pragma once
// Trimming the block's base: switches on the cut the ice block carries for it and waits until that cut
// reports its end. Skipped when the block carries none.

#include <string>

#include "game/flow/Step.h"

class IceCuttingControl;

namespace Game {

class IceTrimStep : public Step {
public:
    float m_startDelay = 0.6f;
    engine::Ref<engine::GameObject> m_tutorial;

    bool AcceptsActivation(engine::GameObject* root) override { return Find(root) != nullptr; }
    void InitWith(Level* level, const Level::Override* levelOverride, engine::GameObject* root) override;
    float GetProgression() override { return m_finish ? 1.f : 0.f; }
    int GetScore() override { return 100; }
    std::string GetLocation() override { return "NoPlayAd"; }
    bool GoesAutomaticallyToNextStep() override { return true; }
    void Complete() override;
    void Reset() override {}

    // Waits for the block to stop turning after the cut before.
    void Begin();
    IceCuttingControl* GetCuttingControl() const { return m_control.Get(); }

private:
    static IceCuttingControl* Find(engine::GameObject* root);
    void OnCutEnd() { m_finish = true; }

    engine::Ref<IceCuttingControl> m_control;
    bool m_finish = false;
};

}  // namespace Game
