/*
 * Shrinks a melting ice bit every frame, evenly on all axes and never below 0.
 */
#include "steps/sculpting/ice/IceMeltObj.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "steps/sculpting/ice/IceMeltTuning.h"

void IceMeltObj::Update() {
    if (!m_melting) return;
    // At the default speed of 3, full scale is gone in a third of a second.
    const float d = engine::Time::DeltaTime() * IceMeltTuning::m_meltSpeed;
    engine::Vec3 s = GetTransform()->GetLocalScale();
    for (int i = 0; i < 3; ++i)
        s[i] = std::clamp(s[i] - d, 0.f, 1.f);
    GetTransform()->SetLocalScale(s);
}

ENGINE_TYPE(IceMeltObj, "IceMeltObj", engine::Component) {}
