/*
 * Drives a syringe that swells the mesh under it while the player holds the drag still. Each drag
 * event reaches OnDragged, which aims a ray, sorts what it hit, lets LoadAndInject fill the
 * loading ring and inject, and then moves the syringe to the spot. LateUpdate eases the syringe
 * back to its pose in frames without such a move. Awake has to run before OnEnable, which writes
 * the recorded drag sensitivity back. A startLoadingTime of 0 means that no loading is under way.
 */
#include "steps/sculpting/lipfiller/LipFillerBrush.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/input/Pointer.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "steps/sculpting/lipfiller/LipFillerMesh.h"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

void LipFillerBrush::Awake() {
    sphericalDrag = GetComponent<LipFillerDrag>();
    if (LipFillerDrag* d = sphericalDrag.Get()) {
        // Kept so that Reset can put the drag back as it was before the brush was used.
        defaultDragSensitivity = d->settings.dragSensitivity;
        defaultDragCenter = d->center.Get();
    }
}

void LipFillerBrush::OnEnable() {
    if (LipFillerDrag* d = sphericalDrag.Get()) {
        dragToken = d->OnDragged.Add(this, &LipFillerBrush::OnDragged);
        validToken = d->OnValidDrag.Add(this, &LipFillerBrush::OnValideDrag);
    }
    moveToImpactMovedThisFrame = false;
    SetDragSensitivity(defaultDragSensitivity);
    ResetLoading(false);
}

void LipFillerBrush::OnDisable() {
    ResetLoading(false);
    if (LipFillerDrag* d = sphericalDrag.Get()) {
        d->OnDragged.Remove(dragToken);
        d->OnValidDrag.Remove(validToken);
    }
}

void LipFillerBrush::Init(bool /*initRotateOnDrag*/) {
    // Called on each drag event but runs once, and keeps the first rest positions: reading them
    // again later would take a tool already moved for one at rest.
    if (initialized) return;
    initialized = true;
    tool.Init();
    if (engine::GameObject* s = m_syringTool.Get())
        m_recordInjectionPosition = s->GetTransform()->GetLocalPosition();
    if (engine::GameObject* b = m_syringToolItem.Get())
        m_localSyringToolPosition = b->GetTransform()->GetLocalPosition();
    SculptableMesh* head = sculptableMesh.Get();
    // A head without height would never swell; it keeps the tuned strength instead.
    const float h = head ? head->Height() : 0.f;
    // Strength grows with the head: one twice as tall as TEMP_MESH_HEIGHT gets a scale of 2.
    m_scale = h > 0.f ? h / TEMP_MESH_HEIGHT : 1.f;
    if (head) head->InitLipFiller();
}

void LipFillerBrush::SetRotateOnDrag(RotateOnDrag* control) {
    m_rotateDrag = control;
    // Links both ways: the control is given this brush's drag, and EaseToPose starts to choose a
    // pose by the drag's position.
    if (control) control->lipFillerDrag = sphericalDrag.Get();
}

float LipFillerBrush::GetLoadingFill() const {
    const engine::ui::Image* img = loading.Get();
    return img ? img->GetFillAmount() : 1.f;
}

void LipFillerBrush::SetFill(float f) {
    if (engine::ui::Image* img = loading.Get()) img->SetFillAmount(f);
}

void LipFillerBrush::SetDragSensitivity(float s) {
    if (LipFillerDrag* d = sphericalDrag.Get()) d->settings.dragSensitivity = s;
}

void LipFillerBrush::ResetLoading(bool keep) {
    startLoadingTime = 0.f;
    SetFill(0.f);
    SetActive(loadingProgressGo, keep);
}

void LipFillerBrush::OnValideDrag() {
    startLoadingTime = 0.f;
    SetFill(0.f);
    SetActive(loadingProgressGo, false);
}

int LipFillerBrush::CheckBrushType(const engine::RaycastHit& hit, SculptableMesh*& sculptable,
                                   LipFillerMesh*& inflatable) {
    sculptable = nullptr;
    inflatable = nullptr;
    engine::GameObject* go = hit.collider ? hit.collider->GetGameObject() : nullptr;
    if (!go) return Elsewhere;
    // The sculptable check comes first, so an object that carries both components is treated as
    // sculptable.
    if (SculptableMesh* sm = go->GetComponent<SculptableMesh>()) {
        sculptable = sm;
        return sm == sculptableMesh.Get() ? OwnMesh : OtherSculptable;
    }
    if (LipFillerMesh* lm = go->GetComponent<LipFillerMesh>()) {
        inflatable = lm;
        return Inflatable;
    }
    return Elsewhere;
}

bool LipFillerBrush::Aim(engine::RaycastHit& hit) const {
    engine::GameObject* tip = tool.tip.Get();
    engine::GameObject* target = m_rotateTarget.Get();
    if (!tip || !target) return false;
    engine::Transform* t = tip->GetTransform();
    const Vec3 up = t->Up(), p = t->GetPosition();
    // Started behind the tip, so that a tip resting on or slightly inside the mesh can still hit
    // it. With an offset of 0.1 the ray starts 1 unit back along the tip's up axis, while its
    // direction is taken from the tip to a point 0.1 below the target on that axis.
    const Vec3 origin = p - up * (rayStartOffset * 10.f);
    const Vec3 dir =
        engine::Vector3::Normalize(target->GetTransform()->GetPosition() - p - up * rayStartOffset);
    return engine::Physics::Raycast(engine::Ray(origin, dir), hit, engine::Physics::kInfinity);
}

void LipFillerBrush::OnDragged() {
    Init(false);
    moveToImpactMovedThisFrame = false;
    engine::RaycastHit hit;
    if (!canLipFiller || !Aim(hit)) {
        SetActive(loadingProgressGo, false);
        SetActive(injectionAreaGo, false);
        SetDragSensitivity(defaultDragSensitivity);
        return;
    }
    lastBrushPosition = hit.point;
    SculptableMesh* sculptable = nullptr;
    LipFillerMesh* inflatable = nullptr;
    const int type = CheckBrushType(hit, sculptable, inflatable);
    if (type == OwnMesh) sculptable->TriggerColorArea(hit);
    if (engine::ui::Image* c = injectionAreaCircle.Get())
        c->SetColor(type == OwnMesh || type == Inflatable ? engine::Color(1, 1, 1, 1)
                                                          : engine::Color(1, 0, 0, 1));
    SetActive(injectionAreaGo, true);
    const LipFillerDrag* d = sphericalDrag.Get();
    const float moved = d ? glm::length(d->DeltaPosition()) : 0.f;
    // Time held still adds up while the drag moves 0.01 or less per event. A larger move starts it
    // again from 0, which makes LoadAndInject empty the ring if the trigger time is above 0.
    m_stayTime = moved <= 0.01f ? m_stayTime + engine::Time::DeltaTime() : 0.f;
    if (type != Elsewhere) LoadAndInject(type, hit, inflatable);
    PlaceLoadingCanvas(hit);
    // A full ring sends the syringe to the hit; the call also sets the flag that keeps EaseToPose
    // from pulling it back in the same frame.
    if (tool.moveToImpact.Get() && loading.Get() && GetLoadingFill() >= 1.f) {
        MoveToImpact(hit);
        return;
    }
    SetDragSensitivity(defaultDragSensitivity);
}

// Waits for a still hold, then for the ring, then injects; false means the ring is not yet full.
// OnResetDrag goes out on each call before the hold is long enough, OnValidateDrag once when it
// becomes so.
bool LipFillerBrush::LoadAndInject(int type, const engine::RaycastHit& hit, LipFillerMesh* inflatable) {
    if (m_stayTime < m_loadingStayTimeTrigger) {
        OnResetDrag.Invoke();
        needShowLoading = false;
    } else if (!needShowLoading) {
        needShowLoading = true;
        OnValidateDrag.Invoke();
    }
    const float now = engine::Time::GetTime();
    if (startLoadingTime == 0.f && needShowLoading) startLoadingTime = now;
    if (loading.Get()) {
        if (needShowLoading) {
            // Checks the fill left by the call before, as the new one is set just below, so the
            // ring is hidden one call after it fills.
            SetActive(loadingProgressGo, GetLoadingFill() < 0.999f);
            // Loading begun at 2.0 with a duration of 0.5 shows half at 2.25 and is full at 2.5. A
            // duration of 0 or less fills at once and avoids a division by zero.
            SetFill(startLoadingTime == 0.f || loadingDuration <= 0.f
                        ? (startLoadingTime == 0.f ? 0.f : 1.f)
                        : (now - startLoadingTime) / loadingDuration);
        } else {
            startLoadingTime = 0.f;
            SetFill(0.f);
            SetActive(loadingProgressGo, false);
        }
    }
    if (loading.Get() && GetLoadingFill() < 1.f) return false;
    // The fill isn't emptied here, so as long as the hold stays still each further drag event
    // injects again.
    const float strength = m_scale * globalStrengthMultiplier * tool.brushMaxStrength;
    if (type == OwnMesh) {
        if (SculptableMesh* head = sculptableMesh.Get())
            head->ExtrudeAccordingToNormal(modificationToSensitivity, hit.point, brushSize, strength, true);
    } else if (type == Inflatable && inflatable) {
        inflatable->ExtrudeAccordingToNormal(modificationToSensitivity, hit.point, brushSize, strength, true);
    }
    OnInjection.Invoke();
    return true;
}

void LipFillerBrush::PlaceLoadingCanvas(const engine::RaycastHit& hit) {
    engine::GameObject* canvas = loadingCanvas.Get();
    if (!canvas) return;
    const auto* c = canvas->GetComponent<engine::ui::Canvas>();
    // A canvas that isn't in world space is left alone, as the hit is a world position.
    if (!c || c->GetRenderMode() != engine::ui::RenderMode::WorldSpace) return;
    engine::Transform* ct = canvas->GetTransform();
    ct->SetPosition(hit.point + hit.normal * loadingCanvasNormalOffset);
    const LipFillerDrag* d = sphericalDrag.Get();
    const Quat goRot = d && d->go.Get() ? d->go->GetTransform()->GetRotation() : Quat(1, 0, 0, 0);
    ct->SetRotation(engine::Quaternion::Slerp(ct->GetRotation(),
                                              goRot * engine::Quaternion::Euler(loadingCanvasRotationOffset),
                                              loadingCanvasRotationSlerp));
}

void LipFillerBrush::MoveToImpact(const engine::RaycastHit& hit) {
    const float k = std::clamp(tool.moveToImpactMoveLerp, 0.f, 1.f);
    if (engine::GameObject* s = m_syringTool.Get()) {
        engine::Transform* t = s->GetTransform();
        const Vec3 before = t->GetLocalPosition();
        // Set to the hit for a moment, to read that world point back in local space; the eased
        // position overwrites it below.
        t->SetPosition(hit.point);
        // The offset's z is applied along the syringe's own y axis, whereas the item below uses
        // the offset's y.
        const Vec3 pushed =
            t->GetLocalPosition() + t->GetLocalRotation() * Vec3(0.f, tool.moveToImpactOffset.z, 0.f);
        // With k at 0.25 and a gap of 2, this call moves 0.5 and the next a quarter of the 1.5
        // left, if the hit stays put.
        t->SetLocalPosition(before + (pushed - before) * k);
    }
    if (engine::GameObject* b = m_syringToolItem.Get()) {
        engine::Transform* t = b->GetTransform();
        const Vec3 target = m_localSyringToolPosition + Vec3(0.f, tool.moveToImpactOffset.y, 0.f);
        t->SetLocalPosition(engine::Vector3::Lerp(t->GetLocalPosition(), target, k));
    }
    moveToImpactMovedThisFrame = true;
}

engine::GameObject* LipFillerBrush::PoseFor(Vec2 p) const {
    if (p.x > 0.f && p.y > 0.f) return m_injectRightTopRotation.Get();
    if (p.x < 0.f && p.y > 0.f) return m_injectLeftTopRotation.Get();
    if (p.x > 0.f && p.y < 0.f) return m_injectRightBottomRotation.Get();
    if (p.x < 0.f && p.y < 0.f) return m_injectLeftBottomRotation.Get();
    // A position on an axis fits none of the quadrants: (0.5, 0) ends up with the left bottom
    // pose.
    return m_injectLeftBottomRotation.Get();
}

// Brings the parts a fixed share of the way to their rest on each run. If MoveToImpact ran this
// frame or no moveToImpact object is set, it returns early and the syringe isn't posed either.
void LipFillerBrush::EaseToPose() {
    engine::GameObject* impact = tool.moveToImpact.Get();
    if (!impact || moveToImpactMovedThisFrame) return;
    const float k = std::clamp(tool.moveToImpactMoveLerp, 0.f, 1.f);
    engine::Transform* it = impact->GetTransform();
    it->SetLocalPosition(
        engine::Vector3::Lerp(it->GetLocalPosition(), tool.defaultMoveToImpactLocalPosition, k));
    if (engine::GameObject* b = m_syringToolItem.Get())
        b->GetTransform()->SetLocalPosition(
            engine::Vector3::Lerp(b->GetTransform()->GetLocalPosition(), m_localSyringToolPosition, k));
    engine::GameObject* s = m_syringTool.Get();
    if (!s) return;
    engine::Transform* st = s->GetTransform();
    Vec3 targetPos = m_recordInjectionPosition + m_injectionOffset;
    Quat targetRot = st->GetLocalRotation();
    const LipFillerDrag* d = sphericalDrag.Get();
    if (m_rotateDrag.Get() && d) {
        // The x offset is mirrored to the side of the drag: 0.2 becomes -0.2 when position.x is
        // below 0, and exactly 0 keeps the plain offset.
        m_sign = d->position.x >= 0.f ? 1.f : -1.f;
        targetPos = m_recordInjectionPosition +
                    Vec3(m_sign * m_injectionOffset.x, m_injectionOffset.y, m_injectionOffset.z);
        if (engine::GameObject* pose = PoseFor(d->position))
            targetRot = pose->GetTransform()->GetLocalRotation();
    }
    st->SetLocalPosition(engine::Vector3::Lerp(st->GetLocalPosition(), targetPos, k));
    st->SetLocalRotation(engine::Quaternion::Slerp(st->GetLocalRotation(), targetRot, k));
}

void LipFillerBrush::LateUpdate() {
    // Has to come before the flag is cleared at the end, or the syringe would be pulled back in
    // the frame it was moved to the hit.
    EaseToPose();
    if (!Pointer::Held()) {
        if (engine::GameObject* r = tool.rotationAxis.Get())
            r->GetTransform()->SetLocalRotation(engine::Quaternion::Slerp(
                r->GetTransform()->GetLocalRotation(), Quat(1, 0, 0, 0), tool.rotationAxisSlerp));
        // Goes out in each frame without a press, not just on release, so listeners must bear
        // repeats.
        OnResetDrag.Invoke();
    }
    moveToImpactMovedThisFrame = false;
}

// Undoes the filler and the drag changes but leaves initialized set, so the rest positions and
// m_scale from the first Init stay in force. The centre is put back before ResetDrags, so the drag
// resets with the default one in place.
void LipFillerBrush::Reset() {
    ResetLoading(false);
    if (SculptableMesh* head = sculptableMesh.Get()) head->ResetFiller();
    SetDragSensitivity(defaultDragSensitivity);
    if (LipFillerDrag* d = sphericalDrag.Get()) d->center = defaultDragCenter.Get();
    ResetDrags();
}

void LipFillerBrush::ResetDrags() {
    if (LipFillerDrag* d = sphericalDrag.Get()) {
        d->InvalidateDrag();
        d->Reset();
    }
}

// The drag and its defaults aren't registered, as Awake takes them from this object, and the
// rotation control comes in through SetRotateOnDrag.
ENGINE_TYPE(LipFillerBrush, "LipFillerBrush", engine::Component) {
    t.Field("brushSize", &LipFillerBrush::brushSize);
    t.Field("globalStrengthMultiplier", &LipFillerBrush::globalStrengthMultiplier);
    t.Field("modificationToSensitivity", &LipFillerBrush::modificationToSensitivity);
    t.Field("sculptableMesh", &LipFillerBrush::sculptableMesh);
    t.Field("canLipFiller", &LipFillerBrush::canLipFiller);
    t.Field("rayStartOffset", &LipFillerBrush::rayStartOffset);
    t.Field("loadingCanvas", &LipFillerBrush::loadingCanvas);
    t.Field("loadingProgressGo", &LipFillerBrush::loadingProgressGo);
    t.Field("injectionAreaGo", &LipFillerBrush::injectionAreaGo);
    t.Field("injectionAreaCircle", &LipFillerBrush::injectionAreaCircle);
    t.Field("loadingCanvasRotationOffset", &LipFillerBrush::loadingCanvasRotationOffset);
    t.Field("loadingCanvasNormalOffset", &LipFillerBrush::loadingCanvasNormalOffset);
    t.Field("loadingCanvasRotationSlerp", &LipFillerBrush::loadingCanvasRotationSlerp);
    t.Field("loading", &LipFillerBrush::loading);
    t.Field("loadingDuration", &LipFillerBrush::loadingDuration);
    t.Field("tool", &LipFillerBrush::tool);
    t.Field("m_loadingStayTimeTrigger", &LipFillerBrush::m_loadingStayTimeTrigger);
    t.Field("m_rotateTarget", &LipFillerBrush::m_rotateTarget);
    t.Field("m_injectLeftTopRotation", &LipFillerBrush::m_injectLeftTopRotation);
    t.Field("m_injectRightTopRotation", &LipFillerBrush::m_injectRightTopRotation);
    t.Field("m_injectLeftBottomRotation", &LipFillerBrush::m_injectLeftBottomRotation);
    t.Field("m_injectRightBottomRotation", &LipFillerBrush::m_injectRightBottomRotation);
    t.Field("m_injectionOffset", &LipFillerBrush::m_injectionOffset);
    t.Field("m_syringTool", &LipFillerBrush::m_syringTool);
    t.Field("m_syringToolItem", &LipFillerBrush::m_syringToolItem);
}
