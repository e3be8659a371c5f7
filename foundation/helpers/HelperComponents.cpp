/*
 * Holds three small components and registers their fields for content. One makes a target object
 * follow another's active state, one turns its object to the camera's viewing direction, and one
 * swaps an image's sprite and colour with a toggle. They share no state: the first two do their
 * work mainly in late update, the last reacts to the toggle's change event.
 */
#include "foundation/helpers/HelperComponents.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Brae::Entities {

// Hides the target until LateUpdate decides.
void ActivateBasedOnOther::OnEnable() {
    if (engine::GameObject* target = toActivate.Get()) target->SetActive(false);
}

void ActivateBasedOnOther::LateUpdate() {
    engine::GameObject* o = other.Get();
    engine::GameObject* target = toActivate.Get();
    if (o == nullptr || target == nullptr) return;
    bool wanted = o->IsActiveInHierarchy();
    if (negate) wanted = !wanted;
    // Skips the call when the target's own flag already matches.
    if (wanted != target->IsActiveSelf()) target->SetActive(wanted);
}

void Billboard::Awake() {
    // Captured once, so each refresh divides the same base scale and the result does not drift
    // from frame to frame.
    initialScale = GetTransform()->GetLocalScale();
    rotationOffsetQuat = engine::Quaternion::Euler(rotationOffset);
}

void Billboard::Refresh() {
    // Falls back to the main camera while the reference is empty; without one the object keeps its
    // rotation and scale.
    if (!cam) cam = engine::Camera::Main();
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) return;
    engine::Transform* t = GetTransform();
    const engine::Vec3 forward = camera->GetTransform()->Forward();
    t->SetRotation(engine::Quaternion::LookRotation(forward, engine::Vec3(0, 1, 0)) * rotationOffsetQuat);
    if (NeutralizeScale) {
        engine::Transform* parent = t->GetParent();
        t->SetLocalScale(parent ? FieldDiv(initialScale, parent->GetLossyScale()) : initialScale);
    }
}

}  // namespace Brae::Entities

namespace Brae::UI {

void ToggleSwapSprites::Awake() {
    toggle = GetComponent<engine::ui::Toggle>();
    // Only subscribes: the image is first updated by a value change or an outside call to
    // RefreshUI.
    if (engine::ui::Toggle* t = toggle.Get()) t->onValueChanged.Add(this, &ToggleSwapSprites::OnValueChange);
}

// A missing toggle counts as off.
bool ToggleSwapSprites::GetValue() const {
    const engine::ui::Toggle* t = toggle.Get();
    return t != nullptr && t->GetIsOn();
}

void ToggleSwapSprites::RefreshUI() {
    engine::ui::Image* img = image.Get();
    if (img == nullptr) return;
    const bool on = GetValue();
    img->SetSprite(on ? onSprite.Get() : offSprite.Get());
    img->SetColor(on ? onColor : offColor);
}

void ToggleSwapSprites::OnValueChange(bool on) {
    // The image is updated first, so subscribers already see the new look.
    RefreshUI();
    if (OnValueChanged.HasSubscribers()) OnValueChanged.Invoke(on);
}

}  // namespace Brae::UI

ENGINE_TYPE(Brae::Entities::ActivateBasedOnOther, "Brae.Entities.ActivateBasedOnOther", engine::Component) {
    t.Field("other", &Brae::Entities::ActivateBasedOnOther::other);
    t.Field("toActivate", &Brae::Entities::ActivateBasedOnOther::toActivate);
    t.Field("negate", &Brae::Entities::ActivateBasedOnOther::negate);
}
ENGINE_TYPE(Brae::Entities::Billboard, "Brae.Entities.Billboard", engine::Component) {
    t.Field("rotationOffset", &Brae::Entities::Billboard::rotationOffset);
    t.Field("MinScreenSize", &Brae::Entities::Billboard::MinScreenSize);
    t.Field("NeutralizeScale", &Brae::Entities::Billboard::NeutralizeScale);
    t.Field("cam", &Brae::Entities::Billboard::cam);
}
ENGINE_TYPE(Brae::UI::ToggleSwapSprites, "Brae.UI.ToggleSwapSprites", engine::Component) {
    using T = Brae::UI::ToggleSwapSprites;
    t.Field("onSprite", &T::onSprite);
    t.Field("offSprite", &T::offSprite);
    t.Field("onColor", &T::onColor);
    t.Field("offColor", &T::offColor);
    t.Field("image", &T::image);
}
