/*
 * Projects a 3D target to the screen in each Update and converts that point into the parent's
 * rectangle to place the circle.
 */
#include "steps/sculpting/ice/UpdateCirclePosition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "steps/sculpting/ice/IceLayers.h"

using engine::Vec3;

void UpdateCirclePosition::Start() {
    engine::Transform* parent = GetTransform()->GetParent();
    // The parent's rectangle is used because the local position set in Update is relative to the
    // parent. With no parent, or no RectTransform on it, Update does nothing.
    m_rectTransform = parent ? parent->GetGameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
}

void UpdateCirclePosition::Update() {
    engine::Transform* target = m_target.Get();
    engine::Camera* cam = m_camera.Get();
    engine::ui::RectTransform* rt = m_rectTransform.Get();
    if (!target || !cam || !rt) return;
    const Vec3 screen = cam->WorldToScreenPoint(target->GetPosition());
    engine::Vec2 local;
    // If the conversion fails the circle keeps its last place; otherwise its depth is set to 0.
    if (engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, engine::Vec2(screen),
                                                                             m_uiCamera.Get(), local))
        GetTransform()->SetLocalPosition(Vec3(local, 0.f));
}

ENGINE_TYPE(UpdateCirclePosition, "UpdateCirclePosition", engine::Component) {
    t.Field("m_target", &UpdateCirclePosition::m_target);
    t.Field("m_camera", &UpdateCirclePosition::m_camera);
    t.Field("m_uiCamera", &UpdateCirclePosition::m_uiCamera);
}
