/*
 * Keeps the injection progress within 0 to 1 and moves the plunger to the matching height on each
 * update.
 */
#include "steps/sculpting/lipfiller/SyringeTool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

void SyringeTool::SetProgress(float progress) {
    m_syringProgress = std::clamp(progress, 0.f, 1.f);
}

void SyringeTool::Update() {
    engine::GameObject* plunger = m_syring.Get();
    if (!plunger) return;
    const engine::Vec2 ft = m_syringInjectFromTo;
    // From 2 to 0.5 at progress 0.5 the height is 2 - 1.5 * 0.5 = 1.25; x and z are set to 0.
    plunger->GetTransform()->SetLocalPosition(
        engine::Vec3(0.f, ft.x + (ft.y - ft.x) * m_syringProgress, 0.f));
}

ENGINE_TYPE(SyringeTool, "SyringeTool", engine::Component) {
    t.Field("m_syring", &SyringeTool::m_syring);
    t.Field("m_syringInjectFromTo", &SyringeTool::m_syringInjectFromTo);
}
