/*
 * Moves, selects or discards a decal through the handle that sits inside it. A click or the start
 * of a drag makes the decal the current selection in StickerConfig, drag events move it in the
 * plane of the handle's rectangle, and the release casts a ray to decide whether it stays.
 */
#include "steps/decorating/MoveSticker2d.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/paint/Decal.h"
#include "engine/paint/Paintable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "steps/decorating/StickerConfig.h"
#include "steps/decorating/StickerStep.h"

engine::DecalProjector* MoveSticker2d::Decal() {
    // The parent search is repeated only while the cached reference is empty, so drag events
    // normally reuse the first result.
    if (!decal.Get()) decal = GetGameObject()->GetComponentInParent<engine::DecalProjector>();
    return decal.Get();
}

void MoveSticker2d::OnBeginDrag(engine::ui::PointerEventData&) {
    StickerConfig::SetCurSelectStick(Decal());
}

void MoveSticker2d::OnPointerClick(engine::ui::PointerEventData&) {
    StickerConfig::SetCurSelectStick(Decal());
}

void MoveSticker2d::OnDrag(engine::ui::PointerEventData& e) {
    engine::DecalProjector* d = Decal();
    if (!d) return;
    d->Reproject();
    drag = true;
    engine::Vec3 world;
    // If the screen point cannot be converted to the rectangle's plane, the decal keeps its last
    // position.
    if (engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(
            engine::ui::RectTransform::Of(this), e.position, e.GetPressEventCamera(), world))
        d->GetTransform()->SetPosition(world);
}

void MoveSticker2d::OnEndDrag(engine::ui::PointerEventData& e) {
    engine::DecalProjector* d = Decal();
    if (!d) return;
    d->Reproject();
    drag = false;
    engine::Camera* cam = engine::Camera::Main();
    // A missing main camera, no hit within 100 units, or a hit object without its own
    // PaintableTexture all lead to removal below.
    engine::RaycastHit hit;
    if (cam && engine::Physics::Raycast(cam->ScreenPointToRay(engine::Vec3(e.position, 0.f)), hit, 100.f) &&
        hit.collider && hit.collider->GetGameObject()->GetComponent<engine::PaintableTexture>()) {
        d->GetTransform()->SetPosition(hit.point);
        // The projection made on entry used the old position, so it is repeated at the hit point.
        d->Reproject();
        return;
    }
    // Dropped off the piece: the sticker goes.
    if (StickerStep* step = StickerStep::inst.Get()) step->RemoveSticker(d->GetGameObject());
    engine::Destroy(d->GetGameObject());
    // Cleared so that the selection does not keep naming the destroyed decal.
    StickerConfig::SetCurSelectStick(nullptr);
}

ENGINE_TYPE(MoveSticker2d, "MoveSticker2d", engine::Component) {}
