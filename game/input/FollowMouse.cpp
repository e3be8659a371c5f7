/*
 * Moves a UI element to the pointer each frame, pulled back onto a circle around an optional
 * centre element when the pointer is beyond the limit. While the pointer is up the element stays
 * where it was, unless it is set to follow then too.
 */
#include "game/input/FollowMouse.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/input/Pointer.h"

using engine::Vec2;
using engine::Vec3;

void FollowMouse::Update() {
    engine::ui::RectTransform* f = mouseFollower.Get();
    if (!f || (!Pointer::Held() && !followWhenNotPressing)) return;
    const Vec2 p = Pointer::Position();
    engine::ui::RectTransform* c = center.Get();
    const Vec2 cp = c ? Vec2(c->GetTransform()->GetPosition()) : p;
    const float d = c ? glm::length(p - cp) : 0.f;
    // With the centre at (100, 100), maxDistance 100 and the pointer at (400, 500), d is 500 and
    // the target is (160, 180). Without a centre d is 0, so a maxDistance of zero or more leaves p
    // as it is and never divides by zero.
    const Vec2 target = d > maxDistance ? cp + (p - cp) / d * maxDistance : p;
    f->GetTransform()->SetPosition(Vec3(target, 0.f));
}

ENGINE_TYPE(FollowMouse, "FollowMouse", engine::Component) {
    t.Field("mouseFollower", &FollowMouse::mouseFollower);
    t.Field("center", &FollowMouse::center);
    t.Field("maxDistance", &FollowMouse::maxDistance);
    t.Field("followWhenNotPressing", &FollowMouse::followWhenNotPressing);
}
