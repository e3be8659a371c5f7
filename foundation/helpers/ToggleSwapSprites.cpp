/*
 * Keeps an image in step with the toggle on the same object. Awake finds the toggle and subscribes
 * to its changes; each change then redraws the image and is passed on to this component's own
 * subscribers.
 */
#include "foundation/helpers/ToggleSwapSprites.h"

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Brae::UI {

void ToggleSwapSprites::Awake() {
    toggle = GetComponent<engine::ui::Toggle>();
    if (engine::ui::Toggle* t = toggle.Get()) t->onValueChanged.Add(this, &ToggleSwapSprites::OnValueChange);
}

// Without a toggle the value is false, so the image gets its off look.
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
    // The image is updated first, so subscribers already find the new look in place.
    RefreshUI();
    if (OnValueChanged.HasSubscribers()) OnValueChanged.Invoke(on);
}

}  // namespace Brae::UI

ENGINE_TYPE(Brae::UI::ToggleSwapSprites, "Brae.UI.ToggleSwapSprites", engine::Component) {
    using T = Brae::UI::ToggleSwapSprites;
    t.Field("onSprite", &T::onSprite);
    t.Field("offSprite", &T::offSprite);
    t.Field("onColor", &T::onColor);
    t.Field("offColor", &T::offColor);
    t.Field("image", &T::image);
}
