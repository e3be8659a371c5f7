/*
 * Turns drags on the corner button into a size and a turn for the handle, and reports both through
 * events. The ratio is measured afresh from the finger's position, while the turn is the
 * difference from the angle kept at the last drag event. The listener applies both to the sticker;
 * SetScale and SetAngle also let it match the handle to a new selection without raising an event.
 */
#include "steps/decorating/StickerControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "steps/decorating/ComUiDragOperationControl.h"

using engine::Vec3;

// Hides the handle until a sticker is selected; the camera's object is switched on last.
void StickerControl::Awake() {
    m_rectTransform = engine::ui::RectTransform::Of(this);
    if (engine::ui::Button* b = m_RemoveButton.Get())
        b->onClick.Add(this, [this] { RemoveButtonCallBack.Invoke(); });
    if (ComUiDragOperationControl* s = m_spinButton.Get())
        s->DragEvent.Add(this, &StickerControl::OnDragEvent);
    GetGameObject()->SetActive(false);
    if (engine::Camera* c = m_renderCamera.Get()) c->GetGameObject()->SetActive(true);
}

Vec3 StickerControl::ScreenToHandleWorld(const Vec3& screen) const {
    if (engine::Camera* c = m_renderCamera.Get()) return c->ScreenToWorldPoint(screen);
    return Vec3(screen.x, screen.y, 0.f);
}

// Signed angle in degrees, positive when a lies counterclockwise from b in the xy plane. With b at
// the lower right (0.707, -0.707), a = (1, 0) gives +45. A zero-length vector gives 0, and the
// clamp keeps rounding from pushing acos out of its range.
float StickerControl::CalculateAngle(const Vec3& a, const Vec3& b) {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < 1e-15f) return 0.f;
    const float cosine = std::clamp(glm::dot(a, b) / lengths, -1.f, 1.f);
    const float angle = std::acos(cosine) * 57.29578f;
    return glm::dot(glm::cross(a, b), Vec3(0, 0, -1)) < 0.f ? -angle : angle;
}

float StickerControl::AngleOf(const Vec3& world) const {
    Vec3 a = world - GetTransform()->GetPosition();
    a.z = 0.f;
    return CalculateAngle(a, OriginDir);
}

// State 0 records the starting angle, 1 is a move, 2 ends the drag.
void StickerControl::OnDragEvent(int state, engine::ui::PointerEventData& data) {
    const Vec3 w = ScreenToHandleWorld(Vec3(data.position, 0.f));
    if (state == 0) {
        oldAngle = newAngle = AngleOf(w);
    } else if (state == 1) {
        // In the handle's own space its turn doesn't affect the measure. With m_OriginSize 170, a
        // finger 85 units out on the larger axis gives 1, 170 gives 2, and 255 or more stays at 3.
        const Vec3 l = GetTransform()->InverseTransformPoint(w);
        const float ratio =
            std::clamp(2.f * std::max(std::fabs(l.x), std::fabs(l.y)) / m_OriginSize, 1.f, 3.f);
        SetScale(ratio);
        OnDragScale.Invoke(m_ScaleRatio);
        const float a = AngleOf(w);
        // The signed shortest turn: a finger crossing the angle's wrap keeps turning the same way.
        moveAngle = engine::Mathf::DeltaAngle(oldAngle, a);
        oldAngle = newAngle = a;
        SetRotate();
        // Listeners get the turn with its sign reversed; the handle itself turned by moveAngle.
        OnDragRotate.Invoke(-moveAngle);
        inDrag = true;
    } else if (state == 2) {
        inDrag = false;
    }
}

// Resizes the rect rather than the transform's scale, keeping the pivot in place. From 170 to
// ratio 2 the size grows by 170; with the pivot at 0.5 each side moves out by 85.
void StickerControl::SetScale(float ratio) {
    m_ScaleRatio = ratio;
    engine::ui::RectTransform* rt = m_rectTransform.Get();
    if (!rt) return;
    const engine::Vec2 size = rt->GetRect().width > 0.f
                                  ? engine::Vec2(rt->GetRect().width, rt->GetRect().height)
                                  : engine::Vec2(0.f);
    const engine::Vec2 d = engine::Vec2(m_OriginSize * ratio) - size;
    const engine::Vec2 pivot = rt->GetPivot();
    rt->SetOffsetMin(rt->GetOffsetMin() - d * pivot);
    rt->SetOffsetMax(rt->GetOffsetMax() + d * (engine::Vec2(1.f) - pivot));
}

void StickerControl::SetRotate() {
    GetTransform()->Rotate(Vec3(0, 0, 1), moveAngle, engine::Space::Self);
}

// Sets the turn outright and raises no event; the next press records its own starting angle.
void StickerControl::SetAngle(float angle) {
    oldAngle = newAngle = angle;
    GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0.f, 0.f, angle));
}

ENGINE_TYPE(StickerControl, "StickerControl", engine::Component) {
    using C = StickerControl;
    t.Field("m_RemoveButton", &C::m_RemoveButton)
        .Field("m_spinButton", &C::m_spinButton)
        .Field("m_OriginSize", &C::m_OriginSize)
        .Field("OriginDir", &C::OriginDir)
        .Field("m_renderCamera", &C::m_renderCamera);
}
