/*
 * Switches a RectTransform between the layout it had in Awake and a configured target layout. Both
 * directions go through Apply, which does nothing until Awake has found the RectTransform.
 */
#include "ui/GameRTSet.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

void GameRTSet::Awake() {
    rectTransform = engine::ui::RectTransform::Of(GetGameObject());
    if (!rectTransform) return;
    // Read once, before either layout is applied here, so ToInit returns to these values however
    // often the block has been switched.
    initAnchorMin = rectTransform->GetAnchorMin();
    initAnchorMax = rectTransform->GetAnchorMax();
    initPivot = rectTransform->GetPivot();
    initAnchoredPosition = rectTransform->GetAnchoredPosition();
    initSize = rectTransform->GetSizeDelta();
}

void GameRTSet::OnChange(bool toTarget) {
    if (toTarget)
        ToTarget();
    else
        ToInit();
}

void GameRTSet::ToTarget() {
    Apply(anchorMin, anchorMax, pivot, anchoredPosition, size);
}

void GameRTSet::ToInit() {
    Apply(initAnchorMin, initAnchorMax, initPivot, initAnchoredPosition, initSize);
}

void GameRTSet::Apply(engine::Vec2 aMin, engine::Vec2 aMax, engine::Vec2 p, engine::Vec2 pos,
                      engine::Vec2 s) {
    if (!rectTransform) return;
    // All five values are written each time; leaving one out would mix the two layouts after a
    // switch.
    rectTransform->SetAnchorMin(aMin);
    rectTransform->SetAnchorMax(aMax);
    rectTransform->SetPivot(p);
    rectTransform->SetAnchoredPosition(pos);
    rectTransform->SetSizeDelta(s);
}

ENGINE_TYPE(GameRTSet, "GameRTSet", engine::Component) {
    t.Field("anchorMin", &GameRTSet::anchorMin);
    t.Field("anchorMax", &GameRTSet::anchorMax);
    t.Field("pivot", &GameRTSet::pivot);
    t.Field("anchoredPosition", &GameRTSet::anchoredPosition);
    t.Field("size", &GameRTSet::size);
    t.Method("ToTarget", &GameRTSet::ToTarget);
    t.Method("ToInit", &GameRTSet::ToInit);
}
