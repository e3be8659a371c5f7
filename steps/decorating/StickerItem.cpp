/*
 * Carries a sticker from the strip to the piece. A press makes a preview that Update moves with
 * the pointer; on release the preview goes and Drop casts a ray from the step's camera, placing a
 * decal where it hits a paintable surface. The new decal joins the step's list and becomes the
 * shared selection, which brings up the handle. Locked items ignore the press and answer a click
 * with a rewarded video instead.
 */
#include "steps/decorating/StickerItem.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/paint/Decal.h"
#include "engine/paint/Paintable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "services/ads/AdHandler.h"
#include "services/startup/switches/ABTest2_4_0DataManager.h"
#include "services/startup/switches/ABTest2_9_0.h"
#include "steps/decorating/StickerConfig.h"
#include "steps/decorating/StickerMark.h"
#include "steps/decorating/StickerStep.h"

using engine::Vec3;

namespace {
// Null when no step exists or its camera is gone; callers check for it.
engine::Camera* StepCamera() {
    StickerStep* step = StickerStep::inst.Get();
    return step ? step->mainCamera.Get() : nullptr;
}
}  // namespace

void StickerItem::Start() {
    image = RootImg;
    if (!DecalTemplate.Get()) DecalTemplate = engine::Resources::Load<engine::GameObject>(decalTemplatePath);
}

// A preview still held when the item goes is destroyed with it.
void StickerItem::OnDestroy() {
    if (engine::GameObject* p = _Sticker.Get()) engine::Destroy(p);
}

// Needs sprite to be set first; without one the images, name and mark are left as they are.
void StickerItem::Init(int id) {
    myID = id;
    if (engine::Sprite* s = sprite.Get()) {
        // With a pivot of (0.5, 0.5) the factor is 1 and the image gets the sprite's own size.
        const engine::Vec2 size = engine::Vec2(s->GetRect().width, s->GetRect().height) * s->GetPivot() * 2.f;
        for (auto& img : {RootImg, MoveImg})
            if (engine::ui::Image* i = img.Get()) {
                i->SetSprite(s);
                engine::ui::RectTransform::Of(i)->SetSizeDelta(size);
            }
        GetGameObject()->SetName(s->GetName());
        GetGameObject()->AddComponent<StickerMark>()->Id = s->GetName();
    }
    // With the switch on, ids 2, 4, 6 and so on are locked, while 0 and the odd ids stay free. The
    // second switch lifts the lock from all of them.
    isRv = ABTest2_4_0DataManager::IsStickersIngameRv() && id % 2 == 0 && id > 0;
    if (ABTest2_9_0::vipLevelsFree()) isRv = false;
    // True here blocks dragging: OnPointerDown returns while it is set.
    EnableDrag = isRv;
    if (engine::GameObject* badge = rvImage.Get()) badge->SetActive(isRv);
}

// Only the reward callback unlocks the item; a failure is logged and leaves it locked, so another
// click can try again.
void StickerItem::OnPointerClick(engine::ui::PointerEventData&) {
    if (!isRv) return;
    AdHandler* ads = AdHandler::Instance();
    if (!ads) return;
    // The callback may come after the item is destroyed, so it holds a Ref and checks it first.
    engine::Ref<StickerItem> self(this);
    ads->PlayRewardedAd(
        "useStickerRV",
        [self] {
            if (!self.Get()) return;
            self->isRv = self->EnableDrag = false;
            if (engine::GameObject* badge = self->rvImage.Get()) badge->SetActive(false);
        },
        [](const std::string* reason) {
            engine::Log::Error(reason ? *reason : std::string("Rewarded ad failure"));
        });
}

// Starts a drag only if the preview loads. From here Update owns the movement until the button is
// released.
void StickerItem::OnPointerDown(engine::ui::PointerEventData&) {
    if (EnableDrag) return;
    engine::GameObject* preview = engine::Resources::Load<engine::GameObject>(previewTemplatePath);
    if (!preview) return;
    engine::GameObject* copy = engine::Instantiate(preview);
    if (engine::Transform* child = copy->GetTransform()->Find("Sprite"))
        if (auto* r = child->GetGameObject()->GetComponent<engine::SpriteRenderer>())
            r->SetSprite(sprite.Get());
    copy->GetTransform()->SetLocalScale(Vec3(0.1f));
    copy->GetTransform()->SetRotation(engine::Quaternion::Euler(0.f, 180.f, 0.f));
    if (auto* mine = GetComponent<StickerMark>()) copy->AddComponent<StickerMark>()->Id = mine->Id;
    _Sticker = copy;
    _HadDraged = true;
    // The strip image stops taking pointer hits during the drag; EndDrag restores this.
    if (engine::ui::Image* i = image.Get()) i->SetRaycastTarget(false);
}

// Undoes what OnPointerDown set up, and works even if the preview is already gone.
void StickerItem::EndDrag() {
    if (engine::ui::Image* i = image.Get()) i->SetRaycastTarget(true);
    _HadDraged = false;
    if (engine::GameObject* p = _Sticker.Get()) engine::Destroy(p);
    _Sticker = nullptr;
}

void StickerItem::Update() {
    if (!_HadDraged) return;
    engine::Camera* cam = StepCamera();
    // The step (and its camera) may go while a finger still holds a sticker.
    if (!cam) {
        EndDrag();
        return;
    }
    const engine::Vec2 p(engine::Input::MousePosition());
    if (engine::GameObject* preview = _Sticker.Get())
        preview->GetTransform()->SetLocalPosition(cam->ScreenToWorldPoint(Vec3(p.x, p.y, 1.8f)));
    if (!engine::Input::GetMouseButtonUp(0)) return;
    // The drag state is cleared first, so the item is ready for a new press even when Drop returns
    // early.
    EndDrag();
    Drop();
}

// Places nothing when the camera, step or template is missing, when no collider lies within 200
// units, or when the surface isn't paintable or is named "Plane".
void StickerItem::Drop() {
    engine::Camera* cam = StepCamera();
    StickerStep* step = StickerStep::inst.Get();
    engine::GameObject* tmpl = DecalTemplate.Get();
    if (!cam || !step || !tmpl) return;
    const engine::Ray ray = cam->ScreenPointToRay(Vec3(engine::Vec2(engine::Input::MousePosition()), 0.f));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, 200.f) || !hit.collider) return;
    engine::GameObject* surface = hit.collider->GetGameObject();
    if (!surface->GetComponent<engine::PaintableTexture>() || surface->GetName() == "Plane") return;
    // Our projector casts along its forward axis: it looks down the finger's ray onto the piece.
    const Vec3 euler = engine::Quaternion::EulerAngles(
        engine::Quaternion::LookRotation(ray.direction, cam->GetTransform()->Up()));
    engine::DecalProjector* placed = engine::DecalProjector::ProjectAt(tmpl, surface, hit.point, euler);
    if (!placed) return;
    placed->GetTransform()->SetRotation(engine::Quaternion::Euler(euler));
    // Each sticker gets its own copy of the material, so its picture and queue number don't change
    // the template or other stickers. A template without a material falls back to a plain unlit
    // one.
    auto* source = tmpl->GetComponent<engine::DecalProjector>();
    auto material = std::make_shared<engine::Material>(
        source && source->material.Get() ? *source->material.Get() : engine::Material("Unlit/Texture"));
    if (engine::Sprite* s = sprite.Get()) material->SetTexture("_MainTex", s->GetTexture());
    // Later stickers get higher numbers and so draw over earlier ones.
    material->SetRenderQueue(StickerConfig::RenderQueue++);
    placed->SetDecalMaterial(material);
    // Projects again now that rotation and material are final.
    placed->Reproject();
    // The step counts this list for its progress and destroys its entries on Reset.
    step->stickers.emplace_back(placed->GetGameObject());
    auto* mark = placed->GetGameObject()->AddComponent<StickerMark>();
    if (auto* mine = GetComponent<StickerMark>()) mark->Id = mine->Id;
    // Must be stored before the selection below, which copies it as the base for scaling.
    mark->originalSize = placed->GetTransform()->GetLocalScale();
    const bool was = t;
    t = !t;
    if (!was) placed->CancelFade();
    decal = placed;
    // Comes last because its event makes the step show the handle and read the finished sticker.
    StickerConfig::SetCurSelectStick(placed);
}

ENGINE_TYPE(StickerItem, "StickerItem", engine::Component) {
    using S = StickerItem;
    t.Field("sprite", &S::sprite)
        .Field("RootImg", &S::RootImg)
        .Field("MoveImg", &S::MoveImg)
        .Field("rvImage", &S::rvImage);
}
