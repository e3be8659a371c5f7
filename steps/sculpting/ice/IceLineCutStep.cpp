/*
 * Runs one cut from the stick's entry until the cut has gone round. PickUp must supply the line
 * before PlayStickEnter, whose callback turns dragging on; from then on each OnDrag moves a raw
 * position, maps it onto the line and shifts one of two marks, left from the start or right from
 * the end. When the marks meet, PlayOut sets m_finish, which stops further drags and makes
 * GetProgression report 1. Complete hides the pieces gathered on entry.
 */
#include "steps/sculpting/ice/IceLineCutStep.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "steps/sculpting/ice/IceCutPiece.h"
#include "steps/sculpting/ice/IceCutStick.h"
#include "steps/sculpting/ice/IceFlag.h"
#include "steps/sculpting/ice/IceLineRendererTool.h"

using engine::Vec2;
using engine::Vec3;

namespace Game {

namespace {
// Shared by the entry pose and the drag pose; two different yaws would make the stick jump on the
// first drag.
constexpr float kStickYaw = -249.241f;
}

void IceLineCutStep::OnDestroy() {
    // OnAudioEvents is static and outlives the step, so a step destroyed in mid-cut still has to
    // send the false.
    OnAudioEvents.Invoke(false);
    Step::OnDestroy();
}

void IceLineCutStep::InitWith(Level* lvl, const Level::Override* over, engine::GameObject* r) {
    Step::InitWith(lvl, over, r);
    engine::GameObject* under = rotateOnDrag.Get() ? rotateOnDrag->GetGameObject() : r;
    m_iceFlag = under ? under->GetComponentInChildren<IceFlag>() : nullptr;
    if (IceCutStick* stick = m_cutStick.Get()) {
        stick->RegisterOnDrag([this] { OnDrag(); });
        // Drags stay off until OnStickEntered, so the stick cannot cut while it is still moving
        // in.
        stick->DisableDrag();
    }
    m_finish = false;
    if (engine::GameObject* t = m_tutorial.Get()) t->SetActive(true);
}

void IceLineCutStep::PickUp(IceLineRendererTool* tool, engine::GameObject* cutObj) {
    m_iceLineRenderTool = tool;
    m_iceCutObj = cutObj;
    if (tool) tool->Show(m_leftProgress, m_rightProgress);
}

// The fold gives a tangent and its opposite the same tilt: (1, -1) measures 135, while (-1, 1)
// measures 45, turns to -45 for its left side and folds to 135. A tangent with no length in the
// screen plane gives 0.
float IceLineCutStep::TiltAngle(const Vec3& t, bool fold) {
    const Vec3 flat(t.x, t.y, 0.f);
    const Vec3 up(0.f, 1.f, 0.f);
    float a = 0.f;
    const float d = std::sqrt(glm::dot(flat, flat) * glm::dot(up, up));
    if (d >= 1e-15f) a = std::acos(std::clamp(glm::dot(flat, up) / d, -1.f, 1.f)) * 57.29578f;
    if (!(t.x > 0.f)) a = -a;
    if (fold && a < 0.f) a += 180.f;
    return a;
}

// A raw -0.25 lands on 0.75, a quarter back from the end; beyond a full turn either way the clamp
// holds it at 1 or 0.
float IceLineCutStep::LinePosition(float raw) {
    return std::clamp(raw < 0.f ? 1.f - std::fabs(raw) : raw, 0.f, 1.f);
}

void IceLineCutStep::PlayStickEnter() {
    IceCutStick* stick = m_cutStick.Get();
    IceLineRendererTool* tool = m_iceLineRenderTool.Get();
    if (!stick || !tool) return;
    if (!tool->HasLine()) {
        // Nothing to cut along: the cut is over rather than stuck.
        engine::Log::Error("Ice cut " + GetGameObject()->GetName() + " has no cutting line; it ends at once");
        PlayOut();
        return;
    }
    stick->SetPosition(tool->GetPositionByDistance(0.f));
    engine::Ref<IceLineCutStep> self(this);
    stick->PlayEnter([self] {
        if (IceLineCutStep* s = self.Get()) s->OnStickEntered();
    });
    // The entry tilt follows the travel rule, so the stick does not flip on the first drag frame.
    const float a = TiltAngle(tool->GetTangentByDistance(0.f), true);
    stick->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(a, kStickYaw, 0.f));
}

void IceLineCutStep::OnStickEntered() {
    m_cutPieces.clear();
    if (engine::GameObject* obj = m_iceCutObj.Get())
        for (IceCutPiece* p : obj->GetComponentsInChildren<IceCutPiece>(false)) {
            m_cutPieces.emplace_back(p);
            p->ShowAllWeldingPoints();
        }
    if (IceCutStick* stick = m_cutStick.Get()) stick->EnableDrag();
    OnAudioEvents.Invoke(true);
}

void IceLineCutStep::OnDrag() {
    IceCutStick* stick = m_cutStick.Get();
    IceLineRendererTool* tool = m_iceLineRenderTool.Get();
    if (!stick || !tool || m_finish) return;
    const Vec2 raw = stick->Drag() ? stick->Drag()->position : Vec2(0.f);
    const Vec2 d = glm::length(raw) > 0.00001f ? glm::normalize(raw) : Vec2(0.f);
    const Vec3 t = tool->GetTangentByDistance(m_realProgress);
    const Vec3 q = tool->GetPositionByDistance(m_realProgress);
    Vec2 screenDir(0.f);
    if (engine::Camera* cam = m_camera.Get() ? m_camera.Get() : engine::Camera::Main()) {
        const Vec3 s =
            engine::Vector3::Normalize(cam->WorldToScreenPoint(q + t) - cam->WorldToScreenPoint(q));
        const Vec2 s2(s.x, s.y);
        screenDir = glm::length(s2) > 0.00001f ? glm::normalize(s2) : Vec2(0.f);
    }
    // Only the side of the drag counts, not its length: a dot of 0 or more goes forward, so
    // without a camera every real drag does. At the default speed of 0.3 a full round takes about
    // 3.3 seconds of dragging.
    const float sign = glm::dot(d, screenDir) >= 0.f ? 1.f : -1.f;
    const float moving = glm::length(d) > 0.f ? 1.f : 0.f;
    m_currentProgress += sign * engine::Time::DeltaTime() * m_moveDeltaSpeed * moving;
    const float r = m_currentProgress;
    const float p = LinePosition(r);
    // Forward cuts raise the left mark and backward cuts lower the right one; going back over a
    // cut stretch changes neither. With left at 0.3, a raw -0.71 lands on 0.29, and the check
    // below lifts right back to 0.3, where the marks meet.
    if (r >= 0.f && p > m_leftProgress) m_leftProgress = p;
    if (r < 0.f && p < m_rightProgress) m_rightProgress = p;
    if (r < m_previousProgress) m_flag = true;
    if (r > m_previousProgress) m_flag = false;
    const float a = TiltAngle(m_flag ? -t : t, true);
    stick->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(a, kStickYaw, 0.f));
    m_previousProgress = r;
    if (m_rightProgress < m_leftProgress) m_rightProgress = m_leftProgress;
    tool->FreshAnimCurve(m_leftProgress, m_rightProgress);
    stick->SetPosition(tool->GetPositionByDistance(p));
    m_realProgress = p;
    OnDragging.Invoke(true);
    if (std::fabs(m_leftProgress - m_rightProgress) <= 0.0001f) {
        PlayOut();
        OnDragging.Invoke(false);
    }
}

void IceLineCutStep::PlayOut() {
    if (IceCutStick* stick = m_cutStick.Get()) {
        stick->DisableDrag();
        stick->PlayOut();
    }
    m_finish = true;
    OnAudioEvents.Invoke(false);
}

void IceLineCutStep::Complete() {
    Step::Complete();
    // The list is filled in OnStickEntered, so a cut that ended for want of a line hides nothing
    // here.
    for (auto& p : m_cutPieces)
        if (IceCutPiece* piece = p.Get()) piece->GetGameObject()->SetActive(false);
    OnAudioEvents.Invoke(false);
}

void IceLineCutStep::TurnFlag(float degrees, bool shortest) {
    IceFlag* flag = m_iceFlag.Get();
    if (!flag) return;
    engine::Transform* t = flag->GetTransform();
    Vec3 e = engine::Quaternion::EulerAngles(t->GetRotation());
    // Wraps each angle into 0..360 before the turn: -90 becomes 270, and adding 180 then gives
    // 450, which FastBeyond360 takes as it stands.
    for (int i = 0; i < 3; ++i)
        e[i] = std::fmod(std::fmod(e[i], 360.f) + 360.f, 360.f);
    e.y += degrees;
    if (shortest)
        engine::DOLocalRotate(t, e, 0.5f);
    else
        engine::DOLocalRotate(t, e, 0.5f, engine::RotateMode::FastBeyond360);
}

}  // namespace Game

#define ICE_CUT_FIELDS(T)                              \
    t.Field("m_cutStick", &T::m_cutStick);             \
    t.Field("m_leftProgress", &T::m_leftProgress);     \
    t.Field("m_rightProgress", &T::m_rightProgress);   \
    t.Field("m_moveDeltaSpeed", &T::m_moveDeltaSpeed); \
    t.Field("m_camera", &T::m_camera);                 \
    t.Field("m_tutorial", &T::m_tutorial);

ENGINE_TYPE(Game::IceLineCutStep, "Game.IceLineCutStep", Game::Step) {
    ICE_CUT_FIELDS(Game::IceLineCutStep)
    t.Method("PlayStickEnter", &Game::IceLineCutStep::PlayStickEnter);
}
