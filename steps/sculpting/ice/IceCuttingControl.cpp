/*
 * Cuts along a spline by moving a stick with the finger. OnEnable builds and samples the line and
 * slides the stick to the line's start; OnStickIn then shows the welding points and opens the
 * drag. Each drag event moves the raw progress and can narrow the uncut stretch between the left
 * and right marks. When the marks meet, End sends the stick away and raises OnCutControlEnd.
 * OnDrag ignores input while m_cutting is false, so drags before arrival or after the end change
 * nothing.
 */
#include "steps/sculpting/ice/IceCuttingControl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/spline/SplineContainer.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/input/IceSculptingDrag.h"
#include "steps/sculpting/ice/IceCutPiece.h"
#include "steps/sculpting/ice/IceCutStick.h"
#include "steps/sculpting/ice/IceLineCutStep.h"
#include "steps/sculpting/ice/IceLineRendererTool.h"

using engine::Vec2;
using engine::Vec3;

// The control's own drag wins; the stick's drag serves when none is assigned.
IceSculptingDrag* IceCuttingControl::Drag() const {
    if (IceSculptingDrag* d = m_drag.Get()) return d;
    return m_stick.Get() ? m_stick->Drag() : nullptr;
}

engine::LineRenderer* IceCuttingControl::GetLineRenderer() const {
    return m_lineRenderer.Get();
}

void IceCuttingControl::BuildLine() {
    // The old line and samples go first, so each early return below leaves HasLine false, which
    // OnEnable reads as nothing to cut.
    IceLineRendererTool::DeleteLine(GetTransform());
    m_lineRenderer = nullptr;
    m_samples.clear();
    if (!m_spline.Get()) m_spline = GetGameObject()->GetComponentInChildren<engine::SplineContainer>(true);
    engine::MeshFilter* mf = GetComponent<engine::MeshFilter>();
    engine::SplineContainer* spline = m_spline.Get();
    if (!mf || !mf->GetSharedMesh() || !spline) {
        engine::Log::Error("Ice cutting control " + GetGameObject()->GetName() +
                           " has no outline mesh or spline");
        return;
    }
    if (!IceLineRendererTool::AddLine(*mf->GetSharedMesh(), *spline)) return;
    m_samples = IceLineRendererTool::Sample(*spline, m_pieces, GetTransform());
    m_lineRenderer =
        IceLineRendererTool::AddSingleLine(0, m_samples, GetTransform(), m_material.Get(), false);
    // The spline's object is switched off only after sampling; OnDrag goes on evaluating the
    // spline through m_spline.
    spline->GetGameObject()->SetActive(false);
}

void IceCuttingControl::OnEnable() {
    m_cutting = false;
    m_ended = false;
    BuildLine();
    m_keyFrames = m_animCurve.Keys();
    IceLineRendererTool::ApplyMarks(m_lineRenderer.Get(), m_keyFrames, m_animCurve, m_leftProgress,
                                    m_rightProgress);
    m_currentProgress = m_leftProgress;
    IceCutStick* stick = m_stick.Get();
    if (!stick) {
        engine::Log::Error("Ice cutting control " + GetGameObject()->GetName() + " has no stick");
        return;
    }
    if (engine::Transform* out = m_stickOutPoint.Get()) stick->SetPosition(out->GetPosition());
    if (IceSculptingDrag* d = Drag()) {
        // Clearing keeps a repeated enable from adding OnDrag twice, which would count each
        // movement double.
        d->OnDragged.Clear();
        d->OnDragged.Add(this, &IceCuttingControl::OnDrag);
        d->disableDrag = true;
    }
    if (!HasLine()) {
        // Nothing to cut along: over at once rather than stuck with the stick out.
        End();
        return;
    }
    engine::Ref<IceCuttingControl> self(this);
    engine::DOMove(stick->GetTransform(), m_spline->EvaluatePositionWorld(0.f), 0.5f).OnComplete([self] {
        if (IceCuttingControl* c = self.Get()) c->OnStickIn();
    });
}

void IceCuttingControl::OnStickIn() {
    m_cutPieces.clear();
    if (engine::GameObject* obj = m_cutObj.Get())
        for (IceCutPiece* p : obj->GetComponentsInChildren<IceCutPiece>(false)) {
            m_cutPieces.emplace_back(p);
            p->ShowAllWeldingPoints();
        }
    m_cutting = true;
    if (IceSculptingDrag* d = Drag()) d->disableDrag = false;
}

void IceCuttingControl::OnDrag() {
    IceSculptingDrag* d = Drag();
    engine::SplineContainer* spline = m_spline.Get();
    IceCutStick* stick = m_stick.Get();
    if (!m_cutting || !d || !spline || !stick) return;
    // The tangent where the stick is: the raw value lies outside the line once it wraps or overshoots.
    const float here = Game::IceLineCutStep::LinePosition(m_currentProgress);
    const Vec3 t = spline->EvaluateTangentWorld(here);
    const Vec2 moved = d->position;
    // The movement is projected on the tangent's x and y, so a drag across the line adds nothing
    // and one against it goes back. With a frame of 0.02 s, speed 0.3, movement (5, 0) and tangent
    // (2, 0, 0) the progress grows by 0.02 * 0.3 * 10 = 0.06.
    m_currentProgress += engine::Time::DeltaTime() * m_moveDeltaSpeed * (moved.x * t.x + moved.y * t.y);
    const float r = m_currentProgress;
    const float p = Game::IceLineCutStep::LinePosition(r);
    // A raw value from zero up pushes the left mark, a negative one the right mark, so the cut can
    // grow from either end. From marks 0 and 1, if LinePosition turns -0.2 into 0.8, the right
    // mark drops to 0.8. Neither test widens the uncut stretch, so dragging back leaves the cut as
    // it is.
    if (r >= 0.f && p > m_leftProgress) m_leftProgress = p;
    if (r < 0.f && p < m_rightProgress) m_rightProgress = p;
    // If one step carries a mark past the other, say left 0.62 and right 0.6, both become 0.62 and
    // the end test below holds.
    if (m_leftProgress > m_rightProgress) m_rightProgress = m_leftProgress;
    IceLineRendererTool::ApplyMarks(m_lineRenderer.Get(), m_keyFrames, m_animCurve, m_leftProgress,
                                    m_rightProgress);
    stick->SetPosition(spline->EvaluatePositionWorld(p));
    if (std::fabs(m_leftProgress - m_rightProgress) <= 0.0001f) End();
}

void IceCuttingControl::End() {
    m_cutting = false;
    if (IceSculptingDrag* d = Drag()) d->disableDrag = true;
    engine::Ref<IceCuttingControl> self(this);
    auto done = [self] {
        IceCuttingControl* c = self.Get();
        // The m_ended check lets the event go out once per enable, even if End is called again
        // before the slide is over.
        if (!c || c->m_ended) return;
        c->m_ended = true;
        c->OnCutControlEnd.Invoke();
    };
    IceCutStick* stick = m_stick.Get();
    engine::Transform* out = m_stickOutPoint.Get();
    if (!stick || !out) {
        done();
        return;
    }
    engine::DOMove(stick->GetTransform(), out->GetPosition(), 0.5f).OnComplete(done);
}

ENGINE_TYPE(IceCuttingControl, "IceCuttingControl", engine::Component) {
    t.Field("m_spline", &IceCuttingControl::m_spline);
    t.Field("m_pieces", &IceCuttingControl::m_pieces);
    t.Field("m_animCurve", &IceCuttingControl::m_animCurve);
    t.Field("m_leftProgress", &IceCuttingControl::m_leftProgress);
    t.Field("m_rightProgress", &IceCuttingControl::m_rightProgress);
    t.Field("m_drag", &IceCuttingControl::m_drag);
    t.Field("m_moveDeltaSpeed", &IceCuttingControl::m_moveDeltaSpeed);
    t.Field("m_stick", &IceCuttingControl::m_stick);
    t.Field("m_stickOutPoint", &IceCuttingControl::m_stickOutPoint);
    t.Field("m_cutObj", &IceCuttingControl::m_cutObj);
    t.Field("m_material", &IceCuttingControl::m_material);
}
