#pragma once
// Small components scenes attach where needed.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Types.h"

#include "engine/core/Event.h"

namespace engine {
class Camera;
class Sprite;
namespace ui {
class Image;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace Brae::Entities {

// Keeps one object's active state equal to (or, with negate, the opposite of) another's, after all updates.
class ActivateBasedOnOther : public engine::Component {
public:
    engine::Ref<engine::GameObject> other;
    engine::Ref<engine::GameObject> toActivate;
    bool negate = false;

    void OnEnable() override;
    void LateUpdate() override;
};

// Faces the way the camera looks, optionally cancelling the parent's scale.
class Billboard : public engine::Component {
public:
    engine::Vec3 rotationOffset{0.f};
    float MinScreenSize = 0.f;
    bool NeutralizeScale = false;
    engine::Ref<engine::Camera> cam;

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void Refresh();
    static engine::Vec3 FieldDiv(const engine::Vec3& a, const engine::Vec3& b) { return a / b; }

private:
    engine::Vec3 initialScale{1.f};
    engine::Quat rotationOffsetQuat{1, 0, 0, 0};
};

}  // namespace Brae::Entities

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
