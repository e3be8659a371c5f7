/*
 * Runs the spray brush as a hold-to-paint tool: a press starts a timer, a gauge fills, and once it
 * is full the screen painters are switched on. DragOnScreen's events set the timer and the aim;
 * FixedUpdate casts the ray, lets Gate switch the painters, steers the glitter emitter and
 * reports, and LateUpdate blinks the mask. The enabled flag of hit is the painting state these
 * methods share. Awake has to come first, because radius, rotation and positions are later set
 * from the defaults it saves.
 */
#include "steps/decorating/DragPaint.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/paint/Paintable.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/helpers/Billboard.h"
#include "game/input/DragOnScreen.h"
#include "game/input/Pointer.h"
#include "steps/decorating/ParticleCollisionMeshGenerator.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;

void DragPaint::Awake() {
    dragOnScreen = GetComponent<DragOnScreen>();
    billboard = GetComponentInChildren<Brae::Entities::Billboard>(true);
    defaultPosition = GetTransform()->GetPosition();
    // Kept apart from the live radius, so that SetBrushRadiusScale scales the original each time
    // and repeated calls don't add up.
    if (engine::PaintSphere* p = paint.Get()) defaultBrushRadius = p->radius;
    if (DragOnScreen* d = dragOnScreen.Get()) {
        defaultDraggingRotation = d->brushDraggingRotation;
        d->OnStartDrag.Add(this, &DragPaint::OnStartDrag);
        d->OnDrag.Add(this, &DragPaint::OnDrag);
        d->OnEndDrag.Add(this, &DragPaint::OnEndDrag);
    }
    if (engine::GameObject* g = loadingGroup.Get())
        defaultLoadingGroupLocalPosition = g->GetTransform()->GetLocalPosition();
    if (engine::ParticleSystem* e = glitterEmitter.Get())
        defaultGlitterEmitterLocalRotation = e->GetTransform()->GetLocalRotation();
}

// Keeps the colour painter and the glitter painter in step; either may be missing.
void DragPaint::ForPainters(const std::function<void(engine::HitScreenPainter&)>& f) {
    if (engine::HitScreenPainter* h = hit.Get()) f(*h);
    if (engine::HitScreenPainter* h = paintGlitterHit.Get()) f(*h);
}

void DragPaint::SetPainters(bool enabled) {
    ForPainters([&](engine::HitScreenPainter& h) {
        h.SetEnabled(enabled);
        // Raised on enabling but not lowered on disabling: OnEnable, OnStartDrag and a lifted
        // pointer in FixedUpdate lower it.
        if (enabled) h.forceDrag = true;
    });
}

// Only the colour painter is asked, so without hit the brush never counts as painting, even if the
// glitter painter is on.
bool DragPaint::IsPainting() const {
    engine::HitScreenPainter* h = hit.Get();
    return h && h->IsEnabled();
}

void DragPaint::ShowGauge(bool show) {
    if (engine::GameObject* g = loadingGroup.Get()) g->SetActive(show);
}

void DragPaint::OnEnable() {
    // Painters start off and unconnected, so a brush just shown paints nothing until Gate has seen
    // the gauge fill.
    ForPainters([](engine::HitScreenPainter& h) {
        h.ClearInputs();
        h.SetEnabled(false);
        h.ResetConnections();
        h.forceDrag = false;
    });
    SetupGlitterRoot();
    ShowGauge(false);
}

void DragPaint::OnDisable() {
    // Drops a glitter start still waiting. The two events below tell listeners that painting has
    // ended, since a disabled brush gets no further report from FixedUpdate.
    CancelInvoke();
    OnPaintingReal.Invoke(false);
    OnGlobalPaintingReal.Invoke(subtractive, false, false);
}

void DragPaint::OnStartDrag() {
    if (!Live()) return;
    // A press while the brush flies home takes it at once: the way home must not pull it off the finger.
    if (DragOnScreen* d = dragOnScreen.Get())
        if (engine::GameObject* b = d->brush.Get()) engine::DOKill(b->GetTransform());
    ShowGauge(false);
    ForPainters([](engine::HitScreenPainter& h) {
        h.ClearInputs();
        h.SetEnabled(false);
        h.forceDrag = false;
    });
    if (DragOnScreen* d = dragOnScreen.Get()) d->rotateOnDrag = false;
    // Starts the hold timer that Gate measures. OnDrag leaves it alone, so moving the brush does
    // not restart the wait.
    lastTimeBrushMoved = engine::Time::GetTime();
}

// Offsets are fractions of the screen height, which keeps the distance alike on different screens:
// 0.05 at a height of 2000 is 100 pixels.
Vec2 DragPaint::CurrentOffset() const {
    const Vec3 o = subtractive ? subtractivePaintOffset : paintOffset;
    return Vec2(o.x, o.y) * Pointer::Height();
}

// With the brush at (500, 900), the finger at (500, 700) and an offset of (0, 100), the painters
// get (0, 100). Added to the finger that aims at (500, 800), the brush's point less the offset.
void DragPaint::OnDrag(Vec2 brushScreen) {
    if (!Live()) return;
    // The painters aim at the brush's own screen point, shifted by the offset.
    const Vec2 offset = brushScreen - Pointer::Position() - CurrentOffset();
    ForPainters([&](engine::HitScreenPainter& h) { h.screenOffset = offset; });
}

void DragPaint::OnEndDrag(Vec2) {
    if (!Live()) return;
    ShowGauge(false);
    // Switched off before the next Gate, which then finds no change and does not send
    // OnPainting(false) a second time.
    ForPainters([](engine::HitScreenPainter& h) { h.SetEnabled(false); });
    OnPainting.Invoke(false);
    ResetDefaultPosition(true);
    OnPaintingReal.Invoke(false);
    OnGlobalPaintingReal.Invoke(subtractive, false, false);
}

// Takes every part of the brush to one colour and mode: visuals, both paint layers, gauge and
// dragging angle. Whatever the eraser changes is also set back for a normal colour, so calls may
// come in any order.
void DragPaint::SetColor(const Color& color, bool isSubtractive, bool showGlitter, bool spray) {
    subtractive = isSubtractive;
    needSpray = spray;
    const float g = spray ? 1.f : 0.f;
    for (const auto& ref : toColorize) {
        engine::Renderer* r = ref.Get();
        if (!r) continue;
        if (auto* ps = r->GetComponent<engine::ParticleSystem>();
            ps && dynamic_cast<engine::ParticleSystemRenderer*>(r)) {
            // Particles keep their own alpha and take only the colour. Another renderer that
            // merely sits beside a particle system goes on to the material below.
            ps->main.startColor.color = Color(color.r, color.g, color.b, ps->main.startColor.color.a);
            continue;
        }
        if (engine::Material* m = r->GetMaterial()) {
            m->SetColor(brushMatColorName, color);
            m->SetFloat("_UseGlitterResult", g);
        }
    }
    if (engine::GameObject* go = glitter.Get()) go->SetActive(showGlitter);
    if (engine::ParticleSystem* e = glitterEmitter.Get(); e && colorizeGlitterEmitter)
        e->main.startColor.color = Color(color.r, color.g, color.b, e->main.startColor.color.a);
    if (engine::PaintSphere* p = paint.Get()) {
        p->color = color;
        p->blendMode =
            isSubtractive ? engine::PaintBlendMode::Subtractive : engine::PaintBlendMode::AlphaBlend;
        p->channelWeights = engine::Vec4(1.f);
    }
    // The glitter tab sprays white into the glitter mask, the normal tab black.
    if (engine::PaintSphere* p = paintGlitter.Get()) p->color = Color(g, g, g, 1.f);
    if (OnSprayChange) OnSprayChange(spray);
    if (engine::GameObject* v = subtractiveVisuals.Get()) v->SetActive(isSubtractive);
    if (engine::GameObject* v = nonSubtractiveVisuals.Get()) v->SetActive(!isSubtractive);
    // The gauge stays opaque even for a see-through colour.
    if (engine::ui::Image* l = loading.Get()) l->SetColor(Color(color.r, color.g, color.b, 1.f));
    if (DragOnScreen* d = dragOnScreen.Get())
        d->brushDraggingRotation = isSubtractive ? subtractiveBrushDraggingRotation : defaultDraggingRotation;
    if (engine::GameObject* gg = loadingGroup.Get())
        gg->GetTransform()->SetLocalPosition(isSubtractive ? loadingGroupSubtractiveLocalPosition
                                                           : defaultLoadingGroupLocalPosition);
}

void DragPaint::SetBrushRadiusScale(float scale) {
    if (engine::PaintSphere* p = paint.Get()) p->radius = defaultBrushRadius * scale;
    if (engine::PaintSphere* p = paintGlitter.Get()) p->radius = defaultBrushRadius * scale;
}

// Finds the material in the slot that the first paintable texture on the renderer or below it
// names. A missing paintable or a slot outside the list gives null, and the callers pass over that
// renderer.
engine::Material* DragPaint::MaskMaterial(engine::Renderer* r) const {
    if (!r) return nullptr;
    auto* paintable = r->GetComponentInChildren<engine::PaintableTexture>(true);
    if (!paintable) return nullptr;
    std::vector<engine::Material*> mats = r->GetSharedMaterials();
    const int slot = paintable->slotIndex;
    return slot >= 0 && slot < static_cast<int>(mats.size()) ? mats[static_cast<size_t>(slot)] : nullptr;
}

void DragPaint::ShowMask() {
    for (const auto& ref : maskRenderers) {
        engine::Renderer* r = ref.Get();
        if (!r) continue;
        // Brings a flash still running to its end, the hidden colour, so the new one does not
        // start from a colour halfway.
        engine::Tweens::Complete(r);
        engine::Material* m = MaskMaterial(r);
        if (!m) continue;
        // Held as a reference that the tween checks on each use, because the material may be gone
        // before the flash ends.
        engine::Ref<engine::Material> mat(m);
        const std::string slot = showMaskMatColorName;
        auto get = [mat, slot] { return mat ? mat->GetColor(slot) : Color(0, 0, 0, 0); };
        auto set = [mat, slot](Color c) {
            if (mat) mat->SetColor(slot, c);
        };
        // Show, hide, show, hide: a duration of 1 second gives four legs of 0.25, ending on the
        // hidden colour.
        const float leg = showMaskDuration / 4.f;
        engine::Sequence seq = engine::Sequence::Create();
        for (const Color& c : {showMaskColor, hideMaskColor, showMaskColor, hideMaskColor})
            seq.Append(engine::Tween::To(get, set, c, leg));
        // Tied to the renderer so that Complete above can find it, and so that LateUpdate leaves
        // this renderer alone until the flash is over.
        seq.SetTarget(r);
    }
}

void DragPaint::ResetDefaultPosition(bool blend) {
    GetTransform()->SetPosition(defaultPosition);
    if (DragOnScreen* d = dragOnScreen.Get()) d->Reset(blend);
}

void DragPaint::ForceValidateDrag() {
    DragOnScreen* d = dragOnScreen.Get();
    if (!d) return;
    // A drag already under way keeps its aim and its connections.
    if (Pointer::Held() && d->isDragging()) return;
    d->ForceValidateDrag();
    engine::Camera* cam = d->cam.Get() ? d->cam.Get() : engine::Camera::Main();
    engine::GameObject* b = d->brush.Get() ? d->brush.Get() : GetGameObject();
    const Vec2 offset =
        cam ? Vec2(cam->WorldToScreenPoint(b->GetTransform()->GetPosition())) - Pointer::Position()
            : Vec2(0.f);
    // Aims at the brush right away, before any OnDrag. It follows the drag check because an
    // OnStartDrag raised there would lower forceDrag again.
    ForPainters([&](engine::HitScreenPainter& h) {
        h.ResetConnections();
        h.forceDrag = true;
        h.screenOffset = offset;
    });
}

// Wipes the paint and puts the brush away. Layers not activated or marked for normal map
// conversion are passed over, and the brush goes home without a blend because its object is
// switched off at the end.
void DragPaint::Clear() {
    engine::Tweens::Complete(GetTransform());
    // Every paint layer of the part, so glitter goes with the colour.
    for (const auto& ref : maskRenderers)
        if (engine::Renderer* r = ref.Get())
            for (engine::PaintableTexture* p :
                 r->GetGameObject()->GetComponentsInChildren<engine::PaintableTexture>(true))
                if (p->IsActivated() && !p->normalMapConversion) p->Clear();
    ResetDefaultPosition(false);
    SetupGlitterRoot();
    GetGameObject()->SetActive(false);
}

void DragPaint::Bounce() {
    DragOnScreen* d = dragOnScreen.Get();
    engine::GameObject* target = d && d->brush.Get() ? d->brush.Get() : GetGameObject();
    // Finishes an earlier punch first, so the new one starts from the resting scale.
    engine::Tweens::Complete(target->GetTransform());
    engine::DOPunchScale(target->GetTransform(), bouncePunch, bouncePunchDuration, bouncePunchVibrato,
                         bouncePunchElasticity);
}

void DragPaint::SetupGlitterRoot() {
    engine::ParticleSystem* e = glitterEmitter.Get();
    if (!e) return;
    if (auto* gen = e->GetComponent<ParticleCollisionMeshGenerator>()) gen->generatedMeshParent = glitterRoot;
}

// Started by name through Invoke, so the text in FixedUpdate and in the type registration has to
// match if this is renamed.
void DragPaint::PlayGlitterInvoke() {
    if (engine::ParticleSystem* e = glitterEmitter.Get()) e->Play();
}

// Casts from the point the painters aim at, not from the finger. All hits are looked through, so a
// collider without paint in front does not hide the piece; the first match in the list is taken,
// and point is left unchanged when there is none.
bool DragPaint::PointsAtPiece(Vec3& point) const {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return false;
    const Vec2 screen = Pointer::Position() + (hit.Get() ? hit->screenOffset : Vec2(0.f));
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(cam->ScreenPointToRay(Vec3(screen, 0.f)))) {
        engine::GameObject* go = h.GetGameObject();
        if (go && go->GetComponentInChildren<engine::PaintableTexture>()) {
            point = h.point;
            return true;
        }
    }
    return false;
}

void DragPaint::FixedUpdate() {
    Vec3 point(0.f);
    bool hits = false;
    if (Pointer::Held())
        hits = PointsAtPiece(point);
    else
        ForPainters([](engine::HitScreenPainter& h) { h.forceDrag = false; });
    // Comes before the glitter and the report, as both read the painting state that Gate sets
    // here.
    Gate(hits, point);
    if (engine::ParticleSystem* e = glitterEmitter.Get()) {
        const bool spraying = IsPainting() && glitter.Get() && glitter->IsActiveInHierarchy();
        // The emitter follows the painters, and only while the glitter visual is showing.
        if (spraying) {
            engine::Transform* et = e->GetTransform();
            if (hits)
                et->LookAt(point, Vec3(0, 1, 0));
            else
                et->SetLocalRotation(defaultGlitterEmitterLocalRotation);
            // Playing starts after a delay, and the IsInvoking check stops each tick of that delay
            // from queueing another start.
            if (!e->IsPlaying() && !IsInvoking("PlayGlitterInvoke"))
                Invoke("PlayGlitterInvoke", playGlitterDelay);
        } else if (e->IsPlaying()) {
            CancelInvoke("PlayGlitterInvoke");
            e->Stop();
        }
    }
    if (Brae::Entities::Billboard* b = billboard.Get())
        if (DragOnScreen* d = dragOnScreen.Get()) b->cam = d->cam;
    Report();
}

// Decides on each fixed step whether the brush may paint. A press first waits
// notMovingStartLoading with an empty gauge, then fills it over loadingTime, and only a full gauge
// enables the painters. Off the drag the timer and painters are reset, provided a loading group is
// set.
void DragPaint::Gate(bool hits, const Vec3&) {
    DragOnScreen* d = dragOnScreen.Get();
    const float now = engine::Time::GetTime();
    if (Pointer::Held() && d && d->isDragging()) {
        // Taken before anything is switched, to compare with the state at the end; OnPainting is
        // thus sent on a change and not on each step.
        const bool was = IsPainting();
        const float e = now - lastTimeBrushMoved;
        ShowGauge(true);
        if (e < notMovingStartLoading) {
            if (engine::ui::Image* l = loading.Get()) l->SetFillAmount(0.f);
            if (engine::ui::Image* l = loading2.Get()) l->SetFillAmount(0.f);
            if (engine::ui::CanvasGroup* b = loadingBlender.Get()) b->SetAlpha(0.f);
            ForPainters([](engine::HitScreenPainter& h) { h.SetEnabled(false); });
            d->rotateOnDrag = false;
        } else {
            // Last step's fill. Once the gauge is full, sliding off the piece no longer restarts
            // it.
            const bool full0 = loading.Get() && loading->GetFillAmount() >= 1.f;
            // Pointing off the piece restarts the gauge until it is full.
            if (!full0 && needsToHitPaintableForLoading && !hits) lastTimeBrushMoved = now;
            // With a wait of 0.2, a loading time of 0.5 and a press at 10.0, raw is 0.5 at 10.45
            // and reaches 1 at 10.7. The lower bound keeps a loading time of zero from dividing by
            // zero.
            const float raw =
                (now - (lastTimeBrushMoved + notMovingStartLoading)) / std::max(loadingTime, 1e-6f);
            // Raw is negative just after a restart, -0.4 with a wait of 0.2 and a loading time of
            // 0.5, and shows as empty.
            const float fill = std::clamp(raw, 0.f, 1.f);
            if (engine::ui::Image* l = loading.Get()) l->SetFillAmount(fill);
            if (engine::ui::Image* l = loading2.Get()) l->SetFillAmount(fill);
            // The gauge stays solid until raw reaches 1.1, a moment past full, then loses a share
            // of its alpha each step: a lerp of 0.2 leaves 0.8, then 0.64.
            if (engine::ui::CanvasGroup* b = loadingBlender.Get())
                b->SetAlpha(raw < 1.1f ? 1.f
                                       : b->GetAlpha() * (1.f - std::clamp(loadingFadeOutLerp, 0.f, 1.f)));
            // Without a gauge image the elapsed time alone decides.
            const bool full = loading.Get() ? loading->GetFillAmount() >= 1.f : raw >= 1.f;
            d->rotateOnDrag = full;
            SetPainters(full);
        }
        const bool is = IsPainting();
        if (is && !was) {
            // Old inputs and connections are dropped, so the new stroke is not joined to the last
            // one.
            ForPainters([](engine::HitScreenPainter& h) {
                h.ClearInputs();
                h.ResetConnections();
            });
            OnStartPaint.Invoke();
            OnPainting.Invoke(true);
            if (showMaskWhenPainting) ShowMask();
        } else if (!is && was) {
            OnPainting.Invoke(false);
        }
    } else if (loadingGroup.Get()) {
        const bool was = IsPainting();
        lastTimeBrushMoved = 0.f;
        ShowGauge(false);
        ForPainters([](engine::HitScreenPainter& h) { h.SetEnabled(false); });
        if (was) OnPainting.Invoke(false);
    }
}

// Sent on every fixed step, not just on a change, so listeners must cope with repeats. The last
// flag marks glitter spray and is never true for the eraser.
void DragPaint::Report() {
    if (IsPainting()) {
        OnPaintingReal.Invoke(true);
        OnGlobalPaintingReal.Invoke(subtractive, true, !subtractive && needSpray);
    } else {
        OnPaintingReal.Invoke(false);
        OnGlobalPaintingReal.Invoke(subtractive, false, false);
    }
}

void DragPaint::LateUpdate() {
    // A speed of zero or less stops all blinking, the one for an idle brush included.
    if (!(blinkMaskSpeed > 0.f)) return;
    const float time = engine::Time::GetTime();
    DragOnScreen* d = dragOnScreen.Get();
    float t;
    // The cosine is brought from -1..1 to 0..1, so limits of 0.2 and 0.8 give 0.5 when it is 0.
    // While a drag is still filling the gauge the mask rests at the lower limit.
    if (IsPainting())
        t = blinkMaskMinT + (blinkMaskMaxT - blinkMaskMinT) *
                                std::clamp((std::cos(time * blinkMaskSpeed) + 1.f) / 2.f, 0.f, 1.f);
    else if (Pointer::Held() && d && d->isDragging())
        t = blinkMaskMinT;
    else
        t = notPaintingBlinkMaskMinT +
            (notPaintingBlinkMaskMaxT - notPaintingBlinkMaskMinT) *
                std::clamp((std::cos(time * notPaintingBlinkMaskSpeed) + 1.f) / 2.f, 0.f, 1.f);
    const Color target = hideMaskColor + (showMaskColor - hideMaskColor) * std::clamp(t, 0.f, 1.f);
    // The share of the remaining way to the target covered in a frame: 0.1 takes a channel from 0
    // towards 1 as 0.1, then 0.19. This softens the jump between painting and idle blinking.
    const float k = std::clamp(blinkMaskColorLerp, 0.f, 1.f);
    for (const auto& ref : maskRenderers) {
        engine::Renderer* r = ref.Get();
        if (!r || engine::Tweens::IsTweening(r)) continue;
        if (engine::Material* m = MaskMaterial(r)) {
            const Color c = m->GetColor(showMaskMatColorName);
            m->SetColor(showMaskMatColorName, c + (target - c) * k);
        }
    }
}

ENGINE_TYPE(DragPaint, "DragPaint", engine::Component) {
    t.Field("paint", &DragPaint::paint);
    t.Field("paintOffset", &DragPaint::paintOffset);
    t.Field("subtractivePaintOffset", &DragPaint::subtractivePaintOffset);
    t.Field("hit", &DragPaint::hit);
    t.Field("paintGlitter", &DragPaint::paintGlitter);
    t.Field("paintGlitterHit", &DragPaint::paintGlitterHit);
    t.Field("subtractiveBrushDraggingRotation", &DragPaint::subtractiveBrushDraggingRotation);
    t.Field("subtractiveVisuals", &DragPaint::subtractiveVisuals);
    t.Field("nonSubtractiveVisuals", &DragPaint::nonSubtractiveVisuals);
    t.Field("maskRenderers", &DragPaint::maskRenderers);
    t.Field("showMaskWhenPainting", &DragPaint::showMaskWhenPainting);
    t.Field("loadingGroup", &DragPaint::loadingGroup);
    t.Field("loadingGroupSubtractiveLocalPosition", &DragPaint::loadingGroupSubtractiveLocalPosition);
    t.Field("loading", &DragPaint::loading);
    t.Field("loading2", &DragPaint::loading2);
    t.Field("notMovingStartLoading", &DragPaint::notMovingStartLoading);
    t.Field("loadingBlender", &DragPaint::loadingBlender);
    t.Field("loadingTime", &DragPaint::loadingTime);
    t.Field("loadingFadeOutLerp", &DragPaint::loadingFadeOutLerp);
    t.Field("needsToHitPaintableForLoading", &DragPaint::needsToHitPaintableForLoading);
    t.Field("toColorize", &DragPaint::toColorize);
    t.Field("glitter", &DragPaint::glitter);
    t.Field("glitterRoot", &DragPaint::glitterRoot);
    t.Field("glitterEmitter", &DragPaint::glitterEmitter);
    t.Field("playGlitterDelay", &DragPaint::playGlitterDelay);
    t.Field("brushMatColorName", &DragPaint::brushMatColorName);
    t.Field("colorizeGlitterEmitter", &DragPaint::colorizeGlitterEmitter);
    t.Field("showMaskMatColorName", &DragPaint::showMaskMatColorName);
    t.Field("showMaskDuration", &DragPaint::showMaskDuration);
    t.Field("showMaskColor", &DragPaint::showMaskColor);
    t.Field("hideMaskColor", &DragPaint::hideMaskColor);
    t.Field("bouncePunch", &DragPaint::bouncePunch);
    t.Field("bouncePunchDuration", &DragPaint::bouncePunchDuration);
    t.Field("bouncePunchElasticity", &DragPaint::bouncePunchElasticity);
    t.Field("bouncePunchVibrato", &DragPaint::bouncePunchVibrato);
    t.Field("blinkMaskSpeed", &DragPaint::blinkMaskSpeed);
    t.Field("blinkMaskMinT", &DragPaint::blinkMaskMinT);
    t.Field("blinkMaskMaxT", &DragPaint::blinkMaskMaxT);
    t.Field("blinkMaskColorLerp", &DragPaint::blinkMaskColorLerp);
    t.Field("notPaintingBlinkMaskSpeed", &DragPaint::notPaintingBlinkMaskSpeed);
    t.Field("notPaintingBlinkMaskMinT", &DragPaint::notPaintingBlinkMaskMinT);
    t.Field("notPaintingBlinkMaskMaxT", &DragPaint::notPaintingBlinkMaskMaxT);
    t.Method("PlayGlitterInvoke", &DragPaint::PlayGlitterInvoke);
}
