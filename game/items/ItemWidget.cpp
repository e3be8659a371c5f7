/*
 * Runs the shared behaviour of a strip entry: it passes on taps, shows selection and plays a
 * bounce. Awake records the resting scale and connects the button, SetItem ties the entry to an
 * item it does not own, and SetSelected switches the marker and, if wanted, the shadows.
 */
#include "game/items/ItemWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

void ItemWidget::Awake() {
    Init();
    if (engine::ui::Button* b = button.Get()) b->onClick.Add(this, [this] { OnTapped.Invoke(this); });
}

void ItemWidget::OnDisable() {
    StopAllCoroutines();
    CancelInvoke();
    // Finishes a running bounce, so the entry is not left at a scale in between.
    engine::Tweens::Complete(GetTransform());
}

void ItemWidget::Init() {
    defaultScale = GetTransform()->GetLocalScale();
}

void ItemWidget::SetItem(Item* newItem) {
    item = newItem;
    if (item) GetGameObject()->SetName(item->GetShortName() + "Widget");
}

void ItemWidget::SetSelected(bool sel, bool force) {
    // Force applies the state even when the flag already matches, for instance to bring marker and
    // shadows in line at the start.
    if (sel == isSelected && !force) return;
    isSelected = sel;
    if (engine::GameObject* marker = selected.Get()) marker->SetActive(sel);
    if (hideShadowWhenSelected) SetShadowsEnabled(!sel, selected.Get());
}

void ItemWidget::SetShadowsEnabled(bool enable, engine::GameObject* toSkip) {
    for (engine::ui::Shadow* s : GetGameObject()->GetComponentsInChildren<engine::ui::Shadow>(true)) {
        // Shadows under the marker stay as they are; with no marker, all are switched.
        if (toSkip && s->GetTransform()->IsChildOf(toSkip->GetTransform())) continue;
        s->SetEnabled(enable);
    }
}

void ItemWidget::Bounce() {
    engine::Transform* t = GetTransform();
    // Ending the old bounce before resetting the scale keeps quick repeats from adding up.
    engine::Tweens::Complete(t);
    t->SetLocalScale(defaultScale);
    engine::DOPunchScale(t, bouncePunch, bouncePunchDuration, bounceVibrato, bounceElasticity);
}

ENGINE_TYPE(ItemWidget, "ItemWidget", engine::Component) {
    using W = ItemWidget;
    t.Field("selected", &W::selected)
        .Field("button", &W::button)
        .Field("hideShadowWhenSelected", &W::hideShadowWhenSelected)
        .Field("bouncePunch", &W::bouncePunch)
        .Field("bouncePunchDuration", &W::bouncePunchDuration)
        .Field("bounceVibrato", &W::bounceVibrato)
        .Field("bounceElasticity", &W::bounceElasticity)
        .Field("dragMinYDelta", &W::dragMinYDelta)
        .Field("handleLocking", &W::handleLocking);
}
