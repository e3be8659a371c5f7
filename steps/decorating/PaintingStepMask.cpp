// The visual mask: a copy of the head cut at its separation plane, flown onto the half not to paint and
// flown away again when free painting starts or the step completes.

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "steps/decorating/PaintingStep.h"
#include "steps/decorating/SplitMaskCreator.h"
#include "steps/sculpting/core/MeshPivot.h"
#include "steps/sculpting/core/SculptableMesh.h"

using Game::Level;

using engine::GameObject;
using engine::Vec3;

namespace {

// Turns an offset given in world units into the parent's local units. Under a parent of scale 2 an
// offset of (0, 4, 0) becomes (0, 2, 0). Only the x scale is read, so the parent is taken to be
// scaled evenly; with no parent or a scale near zero the offset is returned unchanged.
Vec3 DivideByParentScale(engine::Transform* t, const Vec3& v) {
    engine::Transform* parent = t->GetParent();
    const float s = parent ? parent->GetLossyScale().x : 1.f;
    return std::abs(s) > 1e-6f ? v / s : v;
}

// A copy, so that the colours, cutoffs and textures set for this mask do not change the material
// asset. An unset asset still gives a usable plain material.
std::shared_ptr<engine::Material> CopyOf(engine::Material* m) {
    return m ? std::make_shared<engine::Material>(*m) : std::make_shared<engine::Material>("Unlit/Color");
}

// Moves each vertex along its normal, so the mask lies just outside the surface it was cut from
// and does not share its depth. Nothing happens when the normals do not match the vertices one to
// one, and a vertex with a zero normal stays where it is, since normalizing it would divide by
// zero.
void Inflate(engine::Mesh* mesh, float amount) {
    if (!mesh || amount == 0.f || mesh->GetNormals().size() != mesh->GetVertices().size()) return;
    std::vector<Vec3> v = mesh->GetVertices();
    const std::vector<Vec3>& n = mesh->GetNormals();
    for (size_t i = 0; i < v.size(); ++i)
        v[i] += glm::length(n[i]) > 1e-6f ? glm::normalize(n[i]) * amount : Vec3(0.f);
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(n);
}

// The copy is made without a parent and then attached with a neutral local transform, so it lies
// exactly over its parent, whatever pose the source had.
GameObject* CopyAsChild(GameObject* source, const std::string& name, GameObject* parent) {
    GameObject* copy = engine::Instantiate(source, nullptr, false);
    copy->SetName(name);
    copy->GetTransform()->SetParent(parent->GetTransform(), false);
    copy->GetTransform()->SetLocalPosition(Vec3(0.f));
    copy->GetTransform()->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    copy->GetTransform()->SetLocalScale(Vec3(1.f));
    return copy;
}

// One material for each slot the renderer has, so no part of a mesh with several slots keeps its
// old material. Three slots get m three times; a renderer without slots gets one.
void AllSlots(engine::Renderer* r, const std::shared_ptr<engine::Material>& m) {
    const size_t n = std::max<size_t>(1, r->GetSharedMaterials().size());
    r->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(n, m));
}

}  // namespace

// Works in a fixed order: cut, inflate, shift, re-pivot, then the two copies, then the paint
// texture, and last the rest pose. Each step builds on the mesh or transform left by the one
// before. Returns null, with nothing created, when the piece has no mesh filter or there is no
// part.
engine::Renderer* PaintingStep::CreateVisualMask(Level::PartInfo* part, SculptableMesh* sculpt) {
    auto* filter = sculpt ? sculpt->GetComponent<engine::MeshFilter>() : nullptr;
    engine::Transform* plane = sculpt ? sculpt->separationPlane.Get() : nullptr;
    if (!filter || !part) return nullptr;
    visualMaskInstance = CopyOf(visualMask.Get());
    visualMaskInstance->SetFloat(visualMaskCutoffSlot, part->visualMaskCutoff);
    visualMaskInstance->SetColor(visualMaskColorSlot, part->visualMaskColor);
    // Without a separation plane the cut faces world +Z and goes through the piece's own position.
    const Vec3 f = plane ? plane->Forward() : Vec3(0, 0, 1);
    const Vec3 c = plane ? plane->GetPosition() : sculpt->GetTransform()->GetPosition();
    // The cut is moved against the plane's forward direction. With f = (0, 0, 1), c at the origin
    // and an offset of 0.1, it goes through z = -0.1.
    GameObject* mask =
        SplitMaskCreator::SplitMesh(filter, f, c - f * visualMaskCutPlaneOffset, visualMaskInstance);
    visualMaskGo = mask;
    engine::Transform* mt = mask->GetTransform();
    auto* maskFilter = mask->GetComponent<engine::MeshFilter>();
    Inflate(maskFilter->GetSharedMesh(), visualMaskInflate);
    mt->SetLocalPosition(mt->GetLocalPosition() + DivideByParentScale(mt, visualMaskOffset));

    // Re-pivot round a point above the piece's holder, so the mask's turns swing round it.
    engine::Transform* oldParent = mt->GetParent();
    engine::Transform* r = root ? root->GetTransform() : nullptr;
    // The root's parent if it has one, else the root itself. With no root the mask keeps the pivot
    // it was cut with.
    engine::Transform* holder = r && r->GetParent() ? r->GetParent() : r;
    if (holder) {
        // Detached with its world pose kept, so that moving the holder just below cannot drag the
        // mask along.
        mt->SetParent(nullptr, true);
        const Vec3 holderPosition = holder->GetPosition();
        // The holder is moved only for the time of the re-pivot, as a way to place the new pivot
        // point, and goes back before the mask is attached again. A holder at (0, 1, 0) with an
        // offset of (0, 0.5, 0) gives a pivot at height 1.5 and ends at height 1 again.
        holder->SetPosition(holderPosition + visualMaskPivotOffset);
        GameObject* pivot = GameObject::Create("pivot");
        pivot->GetTransform()->SetPosition(holder->GetPosition());
        pivot->GetTransform()->SetRotation(holder->GetRotation());
        // The mask has no parent at this point, so its local scale is its world scale.
        pivot->GetTransform()->SetLocalScale(mt->GetLocalScale());
        // The mesh and the transform must change together: the vertices are re-based on the
        // pivot's frame, then the mask is given that frame. One without the other would make the
        // mask jump.
        MeshPivot::MovePivot(maskFilter->GetSharedMesh(), mt, pivot->GetTransform());
        mt->SetPosition(holder->GetPosition());
        mt->SetRotation(holder->GetRotation());
        holder->SetPosition(holderPosition);
        engine::DestroyImmediate(pivot);
        mt->SetParent(oldParent, true);
    }

    // Taken before any child is attached to the mask. The shadow copy below is also made while
    // this one is still detached, so neither copy contains the other.
    GameObject* reversed = engine::Instantiate(mask, nullptr, false);
    reversed->SetName("ReversedMask");
    visualMaskReverseInstance = CopyOf(visualMaskReverse.Get());
    visualMaskReverseInstance->SetTexture(visualMaskPaintSlot, part->paintMask.Get());
    visualMaskReverseInstance->SetColor(visualMaskColorSlot, part->visualMaskColor);
    visualMaskReverseInstance->SetFloat(visualMaskCutoffSlot, part->visualMaskCutoff);
    auto* reversedRenderer = reversed->GetComponent<engine::MeshRenderer>();
    reversedRenderer->SetShadowCastingMode(engine::ShadowCastingMode::Off);
    reversedRenderer->SetReceiveShadows(false);
    AllSlots(reversedRenderer, visualMaskReverseInstance);

    visualMaskShadowInstance = CopyOf(visualMaskShadow.Get());
    visualMaskShadowInstance->SetTexture(visualMaskShadowSlot, part->paintMask.Get());
    GameObject* shadow = CopyAsChild(mask, "Shadow only mask", mask);
    auto* shadowRenderer = shadow->GetComponent<engine::MeshRenderer>();
    // This copy alone casts the mask's shadow; the mask and its reversed side both have shadow
    // casting turned off.
    shadowRenderer->SetShadowCastingMode(engine::ShadowCastingMode::ShadowsOnly);
    shadowRenderer->SetReceiveShadows(false);
    AllSlots(shadowRenderer, visualMaskShadowInstance);
    reversed->GetTransform()->SetParent(mt, false);
    reversed->GetTransform()->SetLocalPosition(Vec3(0.f));
    reversed->GetTransform()->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    reversed->GetTransform()->SetLocalScale(Vec3(1.f));

    auto* renderer = mask->GetComponent<engine::MeshRenderer>();
    renderer->SetShadowCastingMode(engine::ShadowCastingMode::Off);
    renderer->SetReceiveShadows(false);
    if (visualMaskOverrideShadowDistance > 0.f) {
        // The default is read only before the first override. With a default of 50 and an override
        // of 20, a second mask would otherwise store 20 as the default and the 50 would be lost.
        if (!shadowDistanceOverridden)
            visualMaskDefaultShadowDistance = engine::QualitySettings::GetShadowDistance();
        shadowDistanceOverridden = true;
        engine::QualitySettings::SetShadowDistance(visualMaskOverrideShadowDistance);
    }
    // Puts copies of the materials on the renderer, so the cutoff and colour have to be set on
    // visualMaskInstance before this call.
    MakePaintable(renderer, part->paintMask.Get(), m_paintGlitter.Get(), matPaintSlot, visualMaskPaintSlot,
                  paintableTextureWidth, paintableTextureHeight, defaultPaintableTextureColor);
    // The rest pose that AnimateVisualMask starts from and flies to. It is read after the mask is
    // back under its old parent, because both values are local.
    visualMaskDefaultPosition = mt->GetLocalPosition();
    visualMaskDefaultRotation = mt->GetLocalRotation();
    return renderer;
}

// Coming moves the mask from its offset to the rest pose and then turns it; leaving turns it
// first, moves it away and switches it off. Does nothing before CreateVisualMask has made a mask.
void PaintingStep::AnimateVisualMask(bool coming) {
    GameObject* mask = visualMaskGo.Get();
    if (!mask) return;
    engine::Transform* mt = mask->GetTransform();
    // A newer fly-in or leave takes over: the older one's callbacks and switch-off change nothing.
    engine::DOKill(mt);
    // Each call takes a new number, and callbacks compare theirs with the latest. If a leave with
    // number 2 interrupts a fly-in with number 1, the fly-in's end callback finds 2 and does
    // nothing.
    const int id = ++maskAnimation;
    engine::Ref<PaintingStep> self(this);
    auto current = [self, id] { return self && self->maskAnimation == id; };
    engine::Sequence seq = engine::Sequence::Create();
    if (coming) {
        mask->SetActive(true);
        mt->SetLocalPosition(visualMaskDefaultPosition + DivideByParentScale(mt, visualMaskComingOffset));
        mt->SetRotation(engine::Quaternion::Euler(visualMaskComingRotationOffset) *
                        visualMaskDefaultRotation);
        seq.AppendInterval(visualMaskComingDelay);
        seq.Append(engine::DOLocalMove(mt, visualMaskDefaultPosition, visualMaskComingDuration)
                       .SetEase(visualMaskComingEase));
        seq.AppendInterval(visualMaskComingRotationDelay);
        seq.Append(engine::DOLocalRotate(mt, engine::Quaternion::EulerAngles(visualMaskDefaultRotation),
                                         visualMaskComingRotationDuration)
                       .SetEase(visualMaskComingRotationEase));
        // On the way in the end is reported only after the last turn, while a leave reports at its
        // start.
        seq.AppendCallback([self, current] {
            if (current()) self->MaskFinishedAnimation(true);
        });
    } else {
        SetRemoveMaskVisible(false);
        // Read from where the mask is now, not from the rest pose, so a leave that cuts a fly-in
        // short goes on from there without a jump.
        const Vec3 l = mt->GetLocalPosition();
        const Vec3 e = mt->GetLocalEulerAngles();
        MaskFinishedAnimation(false);
        seq.AppendInterval(visualMaskLeavingDelay);
        seq.Append(
            engine::DOLocalRotate(mt, e + visualMaskLeavingRotationOffset, visualMaskLeavingRotationDuration)
                .SetEase(visualMaskLeavingRotationEase));
        seq.AppendInterval(visualMaskLeavingMoveDelay);
        seq.Append(engine::DOLocalMove(mt, l + visualMaskLeavingOffset, visualMaskLeavingDuration)
                       .SetEase(visualMaskLeavingEase));
        seq.AppendInterval(visualMaskLeavingAdditionalDuration);
        engine::Ref<GameObject> maskRef(mask);
        // Switched off, not destroyed, so a later call with coming set can activate the same mask
        // again. The mask has its own reference because it may be gone before the delays have run
        // out.
        seq.AppendCallback([maskRef, current] {
            if (current() && maskRef) maskRef->SetActive(false);
        });
    }
    // Makes the transform the target of the whole sequence, so the DOKill at the top of the next
    // call finds it, waits and callback included.
    seq.SetTarget(mt);
}
