#pragma once
// A toggle's on and off looks.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Types.h"

namespace engine {
class Sprite;
namespace ui {
class Image;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace Brae::UI {

// Swaps its image's sprite and colour with the toggle's state and passes the state on.
class ToggleSwapSprites : public engine::Component {
public:
    using ValueChangedCallback = engine::Event<bool>;

    engine::Ref<engine::Sprite> onSprite, offSprite;
    engine::Color onColor{1, 1, 1, 1}, offColor{1, 1, 1, 1};
    engine::Ref<engine::ui::Image> image;
    ValueChangedCallback OnValueChanged;

    bool GetValue() const;
    void RefreshUI();
    void OnValueChange(bool on);

    void Awake() override;
    void OnEnable() override { RefreshUI(); }

private:
    engine::Ref<engine::ui::Toggle> toggle;
};

}  // namespace Brae::UI
