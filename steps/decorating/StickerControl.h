#pragma once
// The handle round the selected sticker: a remove button, and a corner that scales the sticker (1 to 3
// times its placed size) and turns it as the finger goes round.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
namespace ui {
class Button;
class RectTransform;
struct PointerEventData;
}  // namespace ui
}  // namespace engine
class ComUiDragOperationControl;

class StickerControl : public engine::Component {
public:
    engine::Ref<engine::ui::Button> m_RemoveButton;
    engine::Ref<ComUiDragOperationControl> m_spinButton;
    float m_OriginSize = 170.f;
    float m_ScaleRatio = 1.f;
    engine::Vec3 OriginDir{0.70710677f, -0.70710677f, 0.f};
    // The handle canvas's camera; none for an overlay canvas, whose world units are screen pixels.
    engine::Ref<engine::Camera> m_renderCamera;
    float oldAngle = 0.f, newAngle = 0.f, moveAngle = 0.f;

    engine::Event<> RemoveButtonCallBack;
    engine::Event<float> OnDragScale;
    engine::Event<float> OnDragRotate;

    void Awake() override;
    bool InDrag() const { return inDrag; }
    void SetScale(float ratio);
    void SetAngle(float angle);
    void OnDragEvent(int state, engine::ui::PointerEventData& data);
    // Signed degrees from OriginDir to the direction of w from the handle, in the screen plane.
    float AngleOf(const engine::Vec3& world) const;
    static float CalculateAngle(const engine::Vec3& a, const engine::Vec3& b);
    // The handle's world point for a screen point.
    engine::Vec3 ScreenToHandleWorld(const engine::Vec3& screen) const;

private:
    void SetRotate();
    engine::Ref<engine::ui::RectTransform> m_rectTransform;
    bool inDrag = false;
};
