/*
 * Clamps the fill to 0 to 1 and shows it as the local x and y scale, keeping z at 1.
 */
#include "steps/sculpting/core/RadialFill.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

void RadialFill::SetFill(float f) {
    fillAmount = std::clamp(f, 0.f, 1.f);
    GetTransform()->SetLocalScale(engine::Vec3(fillAmount, fillAmount, 1.f));
}

ENGINE_TYPE(RadialFill, "RadialFill", engine::Component) {
    t.Field("fillAmount", &RadialFill::fillAmount);
}
