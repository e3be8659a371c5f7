/*
 * Turns drags of a tool into mesh deformation and zone progress. SphericalDrag raises OnDragged,
 * which casts a ray from the tool tip onto the mesh, finds the nearest unfinished zone, runs the
 * loading disc and, once that is full, modifies the mesh and advances the active zone. LateUpdate
 * eases the tool back and lets go of the zone once the pointer is up; moveToImpactMovedThisFrame
 * tells it whether a drag already placed the tool. A tool must be selected before strokes have any
 * effect, and Init, run by the first drag, records the default settings that ActivateZone and
 * Reset go back to.
 */
#include "steps/sculpting/core/SculptableBrush.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "game/input/Pointer.h"
#include "game/stage/SnapReceiver.h"
#include "services/startup/switches/RedesignUIDataManager.h"
#include "steps/sculpting/core/SculptRemoteTuning.h"
#include "steps/sculpting/core/SculptableMesh.h"

using engine::Color;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// Read in Tool::Init, so a change after Awake does not rescale the tools.
bool& SculptableBrush::SmallTools = SculptRemoteTuning::SmallTools;

namespace {
engine::SpriteRenderer* FirstSprite(engine::GameObject* go) {
    return go ? go->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
}
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

// ----- Tool -----

void SculptableBrush::Tool::Init() {
    // The tip's pose is kept in world space, but the impact part's in local space, so that part
    // can glide back relative to its parent wherever the drag has taken it.
    if (engine::GameObject* t = tip.Get()) {
        defaultTipPosition = t->GetTransform()->GetPosition();
        defaultTipRotation = t->GetTransform()->GetRotation();
    } else {
        defaultTipPosition = Vec3(0.f);
        defaultTipRotation = Quat(1, 0, 0, 0);
    }
    if (engine::GameObject* m = moveToImpact.Get()) {
        defaultMoveToImpactLocalPosition = m->GetTransform()->GetLocalPosition();
        defaultMoveToImpactLocalRotation = m->GetTransform()->GetLocalRotation();
    } else {
        defaultMoveToImpactLocalPosition = Vec3(0.f);
        defaultMoveToImpactLocalRotation = Quat(1, 0, 0, 0);
    }
    if (SmallTools)
        if (engine::GameObject* r = rotationAxis.Get()) r->GetTransform()->SetLocalScale(smallToolsScale);
}

void SculptableBrush::Tool::Reset() {
    if (engine::GameObject* t = tip.Get()) {
        t->GetTransform()->SetPosition(defaultTipPosition);
        t->GetTransform()->SetRotation(defaultTipRotation);
    }
    if (engine::GameObject* m = moveToImpact.Get()) {
        m->GetTransform()->SetLocalPosition(defaultMoveToImpactLocalPosition);
        m->GetTransform()->SetLocalRotation(defaultMoveToImpactLocalRotation);
    }
}

// The tip and the impact part are switched separately, so neither needs to be a child of the
// other.
void SculptableBrush::Tool::SetVisible(bool visible) {
    SetActive(tip, visible);
    SetActive(moveToImpact, visible);
}

// ----- SculptZone -----

void SculptableBrush::SculptZone::Init() {
    // Without an instance the zone keeps its colours and progress, so the instance has to be
    // assigned first.
    if (!instance.Get()) return;
    // The colours come from the template, not the copy, so a tint already put on a copy cannot
    // become the default. A template alpha of 0.8 with a sculptingSpriteAlpha of 0.5 gives 0.4
    // while sculpting.
    if (engine::SpriteRenderer* s = FirstSprite(prefab.Get())) {
        defaultInstancesColors = s->GetColor();
        sculptingColor = defaultInstancesColors;
        sculptingColor.a *= sculptingSpriteAlpha;
    }
    progress = 0.f;
}

void SculptableBrush::SculptZone::SetSculpting(bool on) {
    if (engine::SpriteRenderer* s = FirstSprite(instance.Get()))
        s->SetColor(on ? sculptingColor : defaultInstancesColors);
}

void SculptableBrush::SculptZone::FadeOut() {
    engine::SpriteRenderer* s = FirstSprite(instance.Get());
    if (!s) return;
    // The fade may outlive the marker, for example when OnDisable destroys the instances, so the
    // tween checks its Ref before reading or writing.
    engine::Ref<engine::SpriteRenderer> ref(s);
    // Keeping the red, green and blue of the default makes the marker fade without shifting its
    // hue.
    Color end = defaultInstancesColors;
    end.a = 0.f;
    engine::Tween::To([ref] { return ref.Get() ? ref->GetColor() : Color(0, 0, 0, 0); },
                      [ref](Color c) {
                          if (ref.Get()) ref->SetColor(c);
                      },
                      end, fadeOutDuration)
        .SetTarget(s);
    engine::Transform* t = s->GetTransform();
    // The target is relative to the current scale, so the marker keeps its proportions.
    engine::DOScale(t, t->GetLocalScale() * fadeOutScale, fadeOutDuration);
}

Vec3 SculptableBrush::SculptZone::GetPosition() const {
    engine::GameObject* i = instance.Get();
    // The origin stands for a missing marker; FindClosestZone skips such zones first, so it never
    // measures against it.
    return i ? i->GetTransform()->GetPosition() : Vec3(0.f);
}

// Adds progress per call, with no time step: 0.95 plus 0.01 × a speed of 10 is 1.05, clamped to 1,
// which returns true. The clamp lets areAllZonesFinished test against exactly 1.
bool SculptableBrush::SculptZone::AddToProgress(float speed) {
    progress = std::clamp(progress + velocityToProgress * speed, 0.f, 1.f);
    return progress >= 1.f;
}

// ----- SculptableBrush -----

void SculptableBrush::Awake() {
    sphericalDrag = GetComponent<SphericalDrag>();
    if (SphericalDrag* d = sphericalDrag.Get()) {
        // Captured before a stroke or zone can change them; these are the values that misses,
        // releases and Reset restore.
        defaultDragSensitivity = d->GetSettings().dragSensitivity;
        defaultDragCenter = d->center.Get();
    }
    // Reset puts the flag back to this, so changing it during play lasts until then.
    defaultSculptWithoutZones = sculptWithoutZones;
    const bool ab = RedesignUIDataManager::IsDetailsChanges();
    if (engine::Transform* n = normalLoadingRoot.Get()) n->GetGameObject()->SetActive(!ab);
    if (engine::Transform* a = ABTestLoadingRoot.Get()) a->GetGameObject()->SetActive(ab);
    // From here on the rest of the class deals with this one disc and need not know which variant
    // is shown.
    loading = ab ? ABTestLoadingImg.Get() : normalLoadingImg.Get();
    for (Tool& t : tools)
        t.Init();
}

void SculptableBrush::OnEnable() {
    if (SphericalDrag* d = sphericalDrag.Get())
        dragToken = d->OnDragged.Add(this, &SculptableBrush::OnDragged);
    moveToImpactMovedThisFrame = false;
    // A rest glide still running would fight the strokes.
    if (engine::GameObject* impact = tool ? tool->moveToImpact.Get() : nullptr)
        engine::Tweens::Kill(impact->GetTransform());
    // Starts from a known state: an earlier stroke may have left its own sensitivity and a
    // part-filled disc.
    SetDragSensitivity(defaultDragSensitivity);
    ResetLoading(false);
}

void SculptableBrush::OnDisable() {
    DestroySculptZonesInstances();
    ResetLoading(false);
    if (SphericalDrag* d = sphericalDrag.Get()) d->OnDragged.Remove(dragToken);
    dragToken = 0;
    ReturnToolToRest();
    // A null zone with zero change tells listeners that sculpting has stopped.
    OnSculpting.Invoke(nullptr, 0.f);
}

// Does with one tween what LateUpdate otherwise does frame by frame. A glide already under way is
// killed first so two do not compete, and a duration of zero or less snaps at once. The rotation
// is left alone.
void SculptableBrush::ReturnToolToRest() {
    engine::GameObject* impact = tool ? tool->moveToImpact.Get() : nullptr;
    if (!impact) return;
    engine::Transform* it = impact->GetTransform();
    engine::Tweens::Kill(it);
    if (toolRestDuration <= 0.f) {
        it->SetLocalPosition(tool->defaultMoveToImpactLocalPosition);
        return;
    }
    engine::DOLocalMove(it, tool->defaultMoveToImpactLocalPosition, toolRestDuration)
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(it);
}

void SculptableBrush::SetDragSensitivity(float s) {
    if (SphericalDrag* d = sphericalDrag.Get()) d->GetSettings().dragSensitivity = s;
}

float SculptableBrush::Fill() const {
    // A missing disc reads as 0, the same as an empty one, so callers that must tell them apart
    // test the pointer too.
    return loading.Get() ? loading->GetFill() : 0.f;
}
float SculptableBrush::GetLoadingFill() const {
    return Fill();
}
void SculptableBrush::SetFill(float f) {
    if (RadialFill* l = loading.Get()) l->SetFill(f);
}

// Runs once, however often OnDragged calls it. The default records have to be taken before
// ActivateZone swaps in a zone's own, or the zone's settings would become the defaults.
void SculptableBrush::Init(bool initRotateOnDrag) {
    if (initialized) return;
    defaultRotateSettings = rotateOnDrag.Get() ? rotateOnDrag->GetSettingsRecord() : nullptr;
    defaultDragSettings = sphericalDrag.Get() ? sphericalDrag->GetSettingsRecord() : nullptr;
    if (SphericalDrag* d = sphericalDrag.Get()) d->Init();
    if (initRotateOnDrag)
        if (RotateOnDrag* r = rotateOnDrag.Get()) r->SnapDragTargetRotation();
    InstantiateSculptZones();
    lastActivatedZoneTime = 0.f;
    initialized = true;
}

// The selected tool is known by its address inside tools, so that vector must not be resized while
// a tool is selected. Returns -1 for no selection.
int SculptableBrush::GetSelectedToolIndex() const {
    for (size_t i = 0; i < tools.size(); ++i)
        if (&tools[i] == tool) return static_cast<int>(i);
    return -1;
}

void SculptableBrush::SelectTool(int index, bool force) {
    // An index out of range leaves the current selection as it is.
    if (index < 0 || index >= static_cast<int>(tools.size())) return;
    SelectTool(&tools[index], force);
}

void SculptableBrush::SelectTool(Tool* t, bool force) {
    // force applies the visibility and the drag target again for a tool that is already selected.
    if (t == tool && !force) return;
    tool = t;
    for (Tool& each : tools)
        each.SetVisible(&each == tool);
    // The drag moves the selected tip; with no tool it gets null and has nothing to move.
    if (SphericalDrag* d = sphericalDrag.Get()) d->go = tool ? tool->tip.Get() : nullptr;
}

void SculptableBrush::ResetLoading(bool keep) {
    // Zero means that loading has not started; OnDragged tests for it. The keep flag affects the
    // canvas alone, as the fill is emptied either way.
    startLoadingTime = 0.f;
    SetFill(0.f);
    if (engine::GameObject* c = loadingCanvas.Get()) c->SetActive(keep);
}

void SculptableBrush::BounceTool(float delay) {
    if (!tool) return;
    engine::GameObject* tip = tool->tip.Get();
    if (!tip) return;
    // Finishes a running punch first, so the new one starts from the settled scale and repeated
    // bounces do not build up.
    engine::Tweens::Complete(tip->GetTransform());
    engine::DOPunchScale(tip->GetTransform(), bouncePunch, bouncePunchDuration, bouncePunchVibrato,
                         bouncePunchElasticity)
        .SetDelay(delay);
}

int SculptableBrush::EnabledZoneCount() const {
    int m = 0;
    for (const SculptZone& z : zones)
        m += z.enabled ? 1 : 0;
    return m;
}

bool SculptableBrush::areAllZonesFinished() const {
    // Disabled zones do not count, and with no enabled zone the answer is true; OnDragged
    // therefore checks the zone count separately.
    for (const SculptZone& z : zones)
        if (z.enabled && z.progress < 1.f) return false;
    return true;
}

void SculptableBrush::DestroySculptZonesInstances() {
    for (SculptZone& z : zones) {
        if (engine::GameObject* i = z.instance.Get()) engine::Destroy(i);
        // Clearing the reference makes FindClosestZone skip the zone until a new marker is placed.
        z.instance = nullptr;
    }
}

// Gives each enabled zone a marker on the first suitable receiver with its tag. Old markers are
// destroyed first, so calling it again does not leave duplicates behind.
void SculptableBrush::InstantiateSculptZones() {
    if (zones.empty()) return;
    DestroySculptZonesInstances();
    SculptableMesh* sm = sculptableMesh.Get();
    engine::Transform* parent = sm ? sm->GetTransform()->GetParent() : nullptr;
    // The search starts at the mesh's parent when it has one, so receivers beside the mesh are
    // found as well as those below it.
    engine::GameObject* root = parent ? parent->GetGameObject() : (sm ? sm->GetGameObject() : nullptr);
    std::vector<SnapReceiver*> used;
    for (SculptZone& z : zones) {
        if (!z.enabled) continue;
        for (SnapReceiver* r : SnapReceiver::FindSnapReceivers(root, z.tag)) {
            // The threshold is the smallest step below zero: a receiver at x = -0.2 is on the
            // left, one at exactly 0 is not.
            const bool left = r->GetTransform()->GetLocalPosition().x < -1.401298e-45f;
            if (left && z.direction == Direction::Right) continue;
            // Zones sharing a tag go to different parts (both ears, both cheeks), not all onto the first.
            if (std::find(used.begin(), used.end(), r) != used.end()) continue;
            used.push_back(r);
            // The holder carries position and scale, while the copy inside it is set to identity
            // with scale 1. The template's own scale goes into the holder's instead, so it is not
            // applied twice.
            engine::GameObject* holder = engine::GameObject::Create(z.tag + "zone");
            engine::GameObject* tmpl = z.prefab.Get();
            Vec3 tmplScale(1.f);
            if (tmpl) {
                tmplScale = tmpl->GetTransform()->GetLocalScale();
                if (auto* copy = engine::Instantiate(tmpl, holder->GetTransform())) {
                    copy->SetActive(true);
                    engine::Transform* ct = copy->GetTransform();
                    ct->SetLocalPosition(Vec3(0.f));
                    ct->SetLocalRotation(Quat(1, 0, 0, 0));
                    ct->SetLocalScale(Vec3(1.f));
                }
            }
            engine::Transform* ht = holder->GetTransform();
            ht->SetParent(r->GetTransform(), false);
            ht->SetLocalPosition(Mirror(z.localPosition, left));
            ht->SetLocalRotation(Quat(1, 0, 0, 0));
            // Dividing by the receiver's world scale keeps the marker's size independent of the
            // part it sits on. With a receiver scale of 2, a zone scale of 1, a template scale of
            // 0.5 and an offset of 1, the local scale is 0.25, which is 0.5 in the world. An axis
            // of zero uses a factor of 1 to avoid dividing by zero.
            const Vec3 ws = r->GetTransform()->GetLossyScale();
            Vec3 s;
            for (int a = 0; a < 3; ++a)
                s[a] = z.scale * (ws[a] != 0.f ? 1.f / ws[a] : 1.f) * tmplScale[a] * r->scaleOffset[a];
            // A negative x scale mirrors the graphic to match the mirrored position.
            if (left) s.x = -s.x;
            ht->SetLocalScale(s);
            z.progress = 0.f;
            z.snapReceiver = r;
            z.instance = holder;
            break;
        }
        // Comes after the loop because Init does nothing until an instance is set.
        z.Init();
    }
}

// Measures on screen rather than on the surface, so the reach feels the same at any depth. The
// limit is a fraction of the pointer width: 0.1 of 1080 is 108 pixels, the limit itself included.
// Finished zones and those without a marker are passed over; null means nothing is in reach.
SculptableBrush::SculptZone* SculptableBrush::FindClosestZone(const Vec3& p) {
    SculptableMesh* sm = sculptableMesh.Get();
    engine::Camera* cam = sm ? sm->RefreshCamera() : engine::Camera::Main();
    if (!cam) return nullptr;
    const float limit = (sculptOutsideZones ? zoneSnapeDistOutside : zoneSnapDist) * Pointer::Width();
    const Vec2 sp(cam->WorldToScreenPoint(p));
    SculptZone* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    for (SculptZone& z : zones) {
        if (!z.enabled || !z.snapReceiver.Get() || !z.instance.Get() || z.progress >= 1.f) continue;
        const float d = glm::length(Vec2(cam->WorldToScreenPoint(z.GetPosition())) - sp);
        if (d <= limit && d <= bestD) {  // the later zone wins a tie
            bestD = d;
            best = &z;
        }
    }
    return best;
}

// Switches the drag and rotation settings to the zone's, or back to the defaults for null. A
// disabled zone is refused and the current one stays active. Zone fields are set before the events
// go out, so listeners see the new state.
void SculptableBrush::ActivateZone(SculptZone* zone) {
    if (zone && !zone->enabled) {
        engine::Log::Error("SculptableBrush: " + GetGameObject()->GetName() +
                           " is trying to enable disabled zone: " + zone->tag);
        return;
    }
    SphericalDrag* d = sphericalDrag.Get();
    if (zone) {
        activeSculptZone = zone;
        if (d) {
            d->SetSettings(&zone->dragSettings);
            // The drag now circles the zone's marker instead of the default centre.
            if (engine::GameObject* i = zone->instance.Get()) d->center = i->GetTransform();
        }
    } else {
        if (activeSculptZone) activeSculptZone->SetSculpting(false);
        activeSculptZone = nullptr;
        if (d) {
            // When the default is the component's own settings member, null is passed instead of a
            // pointer to it; the rotation settings below follow the same rule.
            d->SetSettings(defaultDragSettings == &d->settings ? nullptr : defaultDragSettings);
            d->center = defaultDragCenter.Get();
        }
    }
    if (RotateOnDrag* r = rotateOnDrag.Get()) {
        RotateOnDrag::Settings* s = zone ? &zone->rotateSettings : defaultRotateSettings;
        r->SetSettingsRecord(s == &r->settings ? nullptr : s);
    }
    // Must follow the change of settings and centre, so that the drag works from the new ones.
    if (d) d->ComputePositionFromTransform(0.025f);
    OnZoneActivated.Invoke(zone);
    // The last zone is already at progress 1 when OnDragged releases it with null, so this is
    // where the finishing events go out, after OnZoneActivated.
    if (areAllZonesFinished()) {
        OnFinishedZones.Invoke();
        OnGlobalFinishedZones.Invoke(this);
    }
}

void SculptableBrush::OnDragged() {
    // Lazy set-up: the first drag records the defaults and places the markers.
    Init(true);
    moveToImpactMovedThisFrame = false;
    SphericalDrag* drag = sphericalDrag.Get();
    engine::GameObject* tip = tool ? tool->tip.Get() : nullptr;
    SculptableMesh* sm = sculptableMesh.Get();
    engine::MeshCollider* mc = sm ? sm->GetMeshCollider() : nullptr;
    engine::RaycastHit hit;
    bool hitSomething = false;
    if (canSculpt && tip && mc) {
        const Vec3 up = tip->GetTransform()->Up();
        // The ray starts behind the tip, so a surface the tip has already sunk into is still hit.
        const engine::Ray ray(tip->GetTransform()->GetPosition() - up * rayStartOffset,
                              engine::Vector3::Normalize(up));
        hitSomething = mc->Raycast(ray, hit, engine::Physics::kInfinity);
    }
    // Off the mesh, the stroke pauses: tint, canvas and sensitivity go back, and listeners hear
    // zero. The active zone and the loading start time are kept, so coming back onto the mesh
    // carries on with the same load.
    if (!hitSomething) {
        if (activeSculptZone) activeSculptZone->SetSculpting(false);
        if (engine::GameObject* c = loadingCanvas.Get()) c->SetActive(false);
        SetDragSensitivity(defaultDragSensitivity);
        OnSculpting.Invoke(activeSculptZone, 0.f);
        return;
    }
    SculptZone* zone = FindClosestZone(hit.point);
    const int m = EnabledZoneCount();
    lastBrushPosition = hit.point;
    const float now = engine::Time::GetTime();
    const bool details = RedesignUIDataManager::IsDetailsChanges();

    if (startLoadingTime == 0.f) {
        // After a zone is finished, loading waits a moment if others remain. With a minimum of 0.5
        // and a zone finished at 10.0, a drag at 10.3 leaves the start at 0, and one at 10.6
        // starts loading at 10.6.
        const bool pause = m >= 1 && !zones.empty() && !sculptWithoutZones && !areAllZonesFinished() &&
                           now - lastActivatedZoneTime < minZoneActivationTimeToShowLoading;
        startLoadingTime = pause ? 0.f : now;
    }
    RadialFill* fillImg = loading.Get();
    if (fillImg) {
        if (zone || m == 0 || zones.empty() || sculptWithoutZones) {
            const float before = Fill();
            // Loading goes by the clock, not by distance: started at 10.0 with a duration of 0.4,
            // it is 0.25 full at 10.1. A duration of zero or less fills the disc as soon as
            // loading starts, and before the start it stays empty.
            SetFill(startLoadingTime > 0.f && loadingDuration > 0.f
                        ? (now - startLoadingTime) / loadingDuration
                        : (startLoadingTime > 0.f ? 1.f : 0.f));
            // Comparing with the fill from before raises this on the step up from zero, not on
            // every drag that follows.
            if (before <= 0.f && zone && Fill() > 0.f) OnStartLoadingZone.Invoke(zone);
        } else if (deselectZoneOnRelease || !activeSculptZone) {
            // No zone is in reach, so loading starts over, unless an active zone is meant to
            // survive the release of the pointer.
            startLoadingTime = 0.f;
            SetFill(0.f);
        }
    }
    engine::Animator* tipAnimator = tip->GetComponent<engine::Animator>();
    if (engine::GameObject* canvas = loadingCanvas.Get()) {
        bool show;
        if (sculptOutsideZones) {
            // In this mode there is no loading wait, and the disc shows the zone's progress
            // instead.
            show = activeSculptZone != nullptr;
            if (show && fillImg) fillImg->SetFill(activeSculptZone->progress);
            if (details && tipAnimator) tipAnimator->SetInteger("state", 0);
        } else if (!fillImg || Fill() < 1.f) {
            // Free sculpting shows the disc at once; with zones it also waits out the pause after
            // a finished zone.
            show =
                zones.empty() || m == 0 || sculptWithoutZones ||
                (!areAllZonesFinished() && now - lastActivatedZoneTime >= minZoneActivationTimeToShowLoading);
        } else {
            // The disc is full and sculpting has begun, so it would only cover the work.
            show = false;
        }
        canvas->SetActive(show);
        engine::Transform* ct = canvas->GetTransform();
        // Raised along the surface normal, so the canvas does not sink into the mesh.
        ct->SetPosition(hit.point + hit.normal * loadingCanvasNormalOffset);
        const Quat goRot =
            drag && drag->go.Get() ? drag->go->GetTransform()->GetRotation() : Quat(1, 0, 0, 0);
        // Turns part of the way on each drag, which smooths sudden changes of the tool's rotation.
        ct->SetRotation(engine::Quaternion::Slerp(
            ct->GetRotation(), goRot * engine::Quaternion::Euler(loadingCanvasRotationOffset),
            loadingCanvasRotationSlerp));
    }
    float change = 0.f;
    const float speed = drag ? glm::length(drag->GetInstantVelocity()) : 0.f;
    // The mesh changes only from here on: when there is no disc, when zones do not need loading,
    // or when the disc is full.
    if (!fillImg || sculptOutsideZones || Fill() >= 1.f) {
        float size, strength;
        if (activeSculptZone) {
            // An active zone replaces the tool's brush. Strength grows with speed up to a cap: a
            // speed of 3 at 0.5 per unit gives 1.5, which a maximum of 1 cuts to 1.
            size = activeSculptZone->brushSize;
            strength = std::min(activeSculptZone->brushMaxStrength,
                                speed * activeSculptZone->brushVelocityToStrength);
        } else {
            size = brushSize;
            strength = tool ? tool->GetBrushVelocityStrength(speed) : 0.f;
        }
        // Comes before the activation below, so the first change near a new zone still uses the
        // general brush. The ray hit above guarantees that the mesh exists.
        change = sm->ModifyMesh(lastBrushPosition, size, globalStrengthMultiplier * strength, true);
        // A zone is taken up only while none is active, so passing near a neighbour does not
        // switch zones. Its progress starts with the next drag.
        if (zone && !activeSculptZone) {
            ActivateZone(zone);
        } else if (activeSculptZone) {
            // The local copy is needed because ActivateZone(nullptr) clears the member.
            SculptZone* z = activeSculptZone;
            if (z->AddToProgress(speed)) {
                // Restores the normal colour before the fade, which starts from whatever colour
                // the sprite has.
                z->SetSculpting(false);
                z->FadeOut();
                OnZoneFinished.Invoke(z);
                ActivateZone(nullptr);
                // Empties the disc so that the next zone has to load again; the time stored below
                // starts the pause before that.
                ResetLoading(false);
                lastActivatedZoneTime = now;
            } else {
                z->SetSculpting(true);
            }
        }
    }
    if (details && tipAnimator) tipAnimator->SetInteger("state", speed > 0.f ? 1 : 0);
    engine::GameObject* impact = tool->moveToImpact.Get();
    // The fill is read again here: a zone finished above has emptied the disc, so that drag
    // usually does not move the part. Without a disc, the part follows only when the mesh really
    // changed.
    const bool follow =
        impact && (sculptOutsideZones || (fillImg && Fill() >= 1.f) || (!fillImg && change > 0.f));
    if (follow) {
        if (!details) {
            engine::Transform* it = impact->GetTransform();
            const Vec3 p0 = it->GetLocalPosition();
            // Going through the world position turns the hit point into local coordinates, where
            // the offset and the blend from p0 are applied.
            it->SetPosition(hit.point);
            it->SetLocalPosition(it->GetLocalPosition() + tool->moveToImpactOffset);
            // An empty curve leaves the sensitivity alone. Otherwise it eases towards the default
            // times the curve: with a default and current value of 2, a curve value of 0.5 and a
            // lerp of 0.2, it goes from 2 to 1.8.
            if (drag && modificationToSensitivity.Keys().size() > 0) {
                float& s = drag->GetSettings().dragSensitivity;
                s += (defaultDragSensitivity * modificationToSensitivity.Evaluate(change) - s) *
                     std::clamp(sensitivityLerp, 0.f, 1.f);
            }
            const Vec3 p1 = it->GetLocalPosition();
            it->SetLocalPosition(p0 + (p1 - p0) * std::clamp(tool->moveToImpactMoveLerp, 0.f, 1.f));
        }
        // Set even when the part was not moved here, so LateUpdate does not pull it towards rest
        // during the stroke.
        moveToImpactMovedThisFrame = true;
        // A listener called earlier in this drag may have switched the brush off, in which case
        // the change is reported as zero.
        OnSculpting.Invoke(activeSculptZone, IsActiveAndEnabled() ? change : 0.f);
    } else {
        OnSculpting.Invoke(activeSculptZone, 0.f);
        // With a zone active, the sensitivity stays as it is.
        if (!activeSculptZone) SetDragSensitivity(defaultDragSensitivity);
    }
}

void SculptableBrush::LateUpdate() {
    if (tool) {
        if (engine::GameObject* impact = tool->moveToImpact.Get(); impact && !moveToImpactMovedThisFrame) {
            engine::Transform* it = impact->GetTransform();
            // Covers a fixed share of the remaining distance each frame, so the part slows as it
            // nears rest.
            it->SetLocalPosition(engine::Vector3::Lerp(it->GetLocalPosition(),
                                                       tool->defaultMoveToImpactLocalPosition,
                                                       std::clamp(tool->moveToImpactMoveLerp, 0.f, 1.f)));
        }
    }
    if (!Pointer::Held()) {
        // The finger is up: a collider tree worn by the stroke's refits is rebuilt off the frame.
        if (SculptableMesh* sm = sculptableMesh.Get())
            if (engine::MeshCollider* mc = sm->GetMeshCollider()) mc->RebuildWornTree();
        if (tool)
            if (engine::GameObject* r = tool->rotationAxis.Get())
                r->GetTransform()->SetLocalRotation(engine::Quaternion::Slerp(
                    r->GetTransform()->GetLocalRotation(), Quat(1, 0, 0, 0), tool->rotationAxisSlerp));
        // Goes through ActivateZone so that the settings, the tint and the listeners all follow.
        if (activeSculptZone && deselectZoneOnRelease) ActivateZone(nullptr);
        // A zone that is kept after release keeps its disc as well.
        if (!activeSculptZone || deselectZoneOnRelease) {
            bool keep = false;
            if (tool)
                if (engine::GameObject* impact = tool->moveToImpact.Get())
                    keep = glm::length(impact->GetTransform()->GetLocalPosition() -
                                       tool->defaultMoveToImpactLocalPosition) <= showLoadingCanvasToolDist;
            ResetLoading(keep);
        }
        OnSculpting.Invoke(activeSculptZone, 0.f);
    }
    // Cleared last, so each frame needs a new drag to hold the part in place.
    moveToImpactMovedThisFrame = false;
}

// Starts the sculpting over with the defaults taken by Awake and Init; initialized is left as it
// is, so those defaults are not recorded again.
void SculptableBrush::Reset() {
    ResetLoading(false);
    if (SculptableMesh* sm = sculptableMesh.Get()) sm->Init();
    SetDragSensitivity(defaultDragSensitivity);
    SphericalDrag* d = sphericalDrag.Get();
    if (d) {
        d->SetSettings(defaultDragSettings == &d->settings ? nullptr : defaultDragSettings);
        d->center = defaultDragCenter.Get();
    }
    for (Tool& t : tools)
        t.Reset();
    // Comes after the settings, the centre and the tool poses are back, so the drag restarts from
    // them.
    if (d) d->Reset();
    sculptWithoutZones = defaultSculptWithoutZones;
    if (RotateOnDrag* r = rotateOnDrag.Get()) {
        r->SetSettingsRecord(defaultRotateSettings == &r->settings ? nullptr : defaultRotateSettings);
        r->SetTargetRotation(r->GetStartLocalRotation());
        // Snaps after the new target is set, so the piece does not turn slowly back from its old
        // angle.
        r->SnapDragTargetRotation();
    }
    // Cleared directly rather than through ActivateZone, so no activation or finishing event goes
    // out.
    activeSculptZone = nullptr;
    InstantiateSculptZones();
    lastActivatedZoneTime = 0.f;
    OnSculpting.Invoke(nullptr, 0.f);
}

// The light version of Reset: both drags start afresh while the mesh, the zones and the selected
// tool stay untouched. Both are invalidated before either is reset.
void SculptableBrush::ResetDrags() {
    SphericalDrag* d = sphericalDrag.Get();
    if (d) d->InvalidateDrag();
    RotateOnDrag* r = rotateOnDrag.Get();
    if (r) r->InvalidateDrag();
    if (d) d->Reset();
    if (r) r->SetTargetRotation(r->GetStartLocalRotation());
}

ENGINE_ENUM(SculptableBrush::Direction, "SculptableBrush.Direction", {"Both", 0}, {"Left", 1}, {"Right", 2});

// The recorded rest poses are not listed, because Tool::Init fills them at run time.
ENGINE_STRUCT(SculptableBrush::Tool, "SculptableBrush.Tool") {
    t.Field("tip", &SculptableBrush::Tool::tip);
    t.Field("rotationAxis", &SculptableBrush::Tool::rotationAxis);
    t.Field("rotationAxisSlerp", &SculptableBrush::Tool::rotationAxisSlerp);
    t.Field("moveToImpact", &SculptableBrush::Tool::moveToImpact);
    t.Field("moveToImpactOffset", &SculptableBrush::Tool::moveToImpactOffset);
    t.Field("moveToImpactMoveLerp", &SculptableBrush::Tool::moveToImpactMoveLerp);
    t.Field("brushStrengthMultiplier", &SculptableBrush::Tool::brushStrengthMultiplier);
    t.Field("brushMaxStrength", &SculptableBrush::Tool::brushMaxStrength);
    t.Field("brushVelocityToStrength", &SculptableBrush::Tool::brushVelocityToStrength);
}

// Progress, instance and receiver are run-time state set by InstantiateSculptZones, so they are
// left out.
ENGINE_STRUCT(SculptableBrush::SculptZone, "SculptableBrush.SculptZone") {
    t.Field("enabled", &SculptableBrush::SculptZone::enabled);
    t.Field("tag", &SculptableBrush::SculptZone::tag);
    t.Field("direction", &SculptableBrush::SculptZone::direction);
    t.Field("localPosition", &SculptableBrush::SculptZone::localPosition);
    t.Field("scale", &SculptableBrush::SculptZone::scale);
    t.Field("prefab", &SculptableBrush::SculptZone::prefab);
    t.Field("brushSize", &SculptableBrush::SculptZone::brushSize);
    t.Field("brushVelocityToStrength", &SculptableBrush::SculptZone::brushVelocityToStrength);
    t.Field("brushMaxStrength", &SculptableBrush::SculptZone::brushMaxStrength);
    t.Field("velocityToProgress", &SculptableBrush::SculptZone::velocityToProgress);
    t.Field("dragSettings", &SculptableBrush::SculptZone::dragSettings);
    t.Field("rotateSettings", &SculptableBrush::SculptZone::rotateSettings);
    t.Field("fadeOutDuration", &SculptableBrush::SculptZone::fadeOutDuration);
    t.Field("fadeOutScale", &SculptableBrush::SculptZone::fadeOutScale);
}

// The selected tool, the active zone and the chosen disc are worked out at run time and so are not
// listed. The strings are separate from the member names: renaming a member does not change its
// key.
ENGINE_TYPE(SculptableBrush, "SculptableBrush", engine::Component) {
    t.Field("brushSize", &SculptableBrush::brushSize);
    t.Field("globalStrengthMultiplier", &SculptableBrush::globalStrengthMultiplier);
    t.Field("sculptWithoutZones", &SculptableBrush::sculptWithoutZones);
    t.Field("sculptOutsideZones", &SculptableBrush::sculptOutsideZones);
    t.Field("loadingCanvas", &SculptableBrush::loadingCanvas);
    t.Field("normalLoadingRoot", &SculptableBrush::normalLoadingRoot);
    t.Field("ABTestLoadingRoot", &SculptableBrush::ABTestLoadingRoot);
    t.Field("normalLoadingImg", &SculptableBrush::normalLoadingImg);
    t.Field("ABTestLoadingImg", &SculptableBrush::ABTestLoadingImg);
    t.Field("loadingCanvasRotationOffset", &SculptableBrush::loadingCanvasRotationOffset);
    t.Field("loadingCanvasNormalOffset", &SculptableBrush::loadingCanvasNormalOffset);
    t.Field("loadingCanvasRotationSlerp", &SculptableBrush::loadingCanvasRotationSlerp);
    t.Field("loadingDuration", &SculptableBrush::loadingDuration);
    t.Field("showLoadingCanvasToolDist", &SculptableBrush::showLoadingCanvasToolDist);
    t.Field("minZoneActivationTimeToShowLoading", &SculptableBrush::minZoneActivationTimeToShowLoading);
    t.Field("modificationToSensitivity", &SculptableBrush::modificationToSensitivity);
    t.Field("sensitivityLerp", &SculptableBrush::sensitivityLerp);
    t.Field("bouncePunch", &SculptableBrush::bouncePunch);
    t.Field("bouncePunchDuration", &SculptableBrush::bouncePunchDuration);
    t.Field("bouncePunchElasticity", &SculptableBrush::bouncePunchElasticity);
    t.Field("toolRestDuration", &SculptableBrush::toolRestDuration);
    t.Field("bouncePunchVibrato", &SculptableBrush::bouncePunchVibrato);
    t.Field("deselectZoneOnRelease", &SculptableBrush::deselectZoneOnRelease);
    t.Field("rayStartOffset", &SculptableBrush::rayStartOffset);
    t.Field("sculptableMesh", &SculptableBrush::sculptableMesh);
    t.Field("canSculpt", &SculptableBrush::canSculpt);
    t.Field("zoneSnapDist", &SculptableBrush::zoneSnapDist);
    t.Field("zoneSnapeDistOutside", &SculptableBrush::zoneSnapeDistOutside);
    t.Field("tools", &SculptableBrush::tools);
    t.Field("zones", &SculptableBrush::zones);
    t.Field("rotateOnDrag", &SculptableBrush::rotateOnDrag);
}
