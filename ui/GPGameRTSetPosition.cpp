/*
 * Moves the object's RectTransform to the configured anchored position in Awake; an object without
 * a RectTransform is left alone.
 */
#include "ui/GPGameRTSetPosition.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

void GPGameRTSetPosition::Awake() {
    if (auto* rt = engine::ui::RectTransform::Of(GetGameObject())) rt->SetAnchoredPosition(anchoredPosition);
}

ENGINE_TYPE(GPGameRTSetPosition, "GPGameRTSetPosition", engine::Component) {
    t.Field("anchoredPosition", &GPGameRTSetPosition::anchoredPosition);
}
