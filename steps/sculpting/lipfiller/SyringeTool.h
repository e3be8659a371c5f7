#pragma once
// The syringe's plunger: it goes down as the injection fills.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class SyringeTool : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_syring;
    // Plunger height at progress 0 and at 1.
    engine::Vec2 m_syringInjectFromTo{0, 0};

    void Init() { SetProgress(0.f); }
    void SetProgress(float progress);
    float GetProgress() const { return m_syringProgress; }
    void Update() override;

private:
    float m_syringProgress = 0.f;
};
