/*
 * Runs the sticker step from the start panel to completion. InitWith connects the handle, the
 * shared selection and the panel, then fills the strip. A selection change shows or hides the
 * handle, Update keeps it over the chosen sticker, and its drag events scale and turn that
 * sticker. Complete leaves the placed stickers on the piece, while Reset destroys them.
 */
#include "steps/decorating/StickerStep.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/paint/Decal.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "steps/decorating/MoveSticker2d.h"
#include "steps/decorating/StickerConfig.h"
#include "steps/decorating/StickerControl.h"
#include "steps/decorating/StickerItem.h"
#include "steps/decorating/StickerUI.h"

using engine::Vec3;

namespace {
Game::Steps* Sequencer() {
    return Game::GameManager::inst ? Game::GameManager::inst->GetSteps() : nullptr;
}
}  // namespace

// UI raycasts stay off until StartSticker.
void StickerStep::Awake() {
    inst = this;
    if (engine::ui::GraphicRaycaster* r = uiRaycaster.Get()) r->SetEnabled(false);
}

void StickerStep::OnDestroy() {
    // Another step may already have put itself in inst, so only its own entry is cleared.
    if (inst.Get() == this) inst = nullptr;
    Unsubscribe();
    StickerConfig::Reset();
    Game::Step::OnDestroy();
}

// Safe to repeat; it takes off only this step's own listeners.
void StickerStep::Unsubscribe() {
    if (StickerControl* c = stickerControl.Get()) {
        c->OnDragScale.RemoveAll(this);
        c->OnDragRotate.RemoveAll(this);
        c->RemoveButtonCallBack.RemoveAll(this);
    }
    StickerConfig::OnSelectStickChange.RemoveAll(this);
}

void StickerStep::InitWith(Game::Level* lvl, const Game::Level::Override* over, engine::GameObject* r) {
    Game::Step::InitWith(lvl, over, r);
    // Removing first keeps a second InitWith from subscribing twice, which would apply each drag
    // turn twice.
    Unsubscribe();
    if (StickerControl* c = stickerControl.Get()) {
        c->OnDragScale.Add(this, &StickerStep::OnDragScale);
        c->OnDragRotate.Add(this, &StickerStep::OnDragRotate);
        c->RemoveButtonCallBack.Add(this, &StickerStep::OnRemoveSticker);
    }
    StickerConfig::OnSelectStickChange.Add(this, &StickerStep::OnSelectSticker);
    if (StickerUI* ui = stickerUI.Get()) {
        ui->startSticker = [this] { StartSticker(); };
        ui->skipSticker = [this] { SkipStep(); };
    }
    CreatItems();
}

// Makes one strip item per sprite in the folder, then destroys the template, so a second call
// finds none and returns.
void StickerStep::CreatItems() {
    engine::GameObject* tmpl = stickerItem.Get();
    engine::Transform* parent = itemParent.Get();
    if (!tmpl || !parent) return;
    int k = 0;
    for (engine::Sprite* s : engine::Resources::LoadAll<engine::Sprite>(stickersFolder)) {
        engine::GameObject* go = engine::Instantiate(tmpl, parent, false);
        go->SetActive(true);
        if (auto* item = go->GetComponent<StickerItem>()) {
            // The sprite goes in before Init, which takes the images, size and name from it. The
            // running number k decides whether the item can be locked.
            item->sprite = s;
            item->Init(k);
        }
        ++k;
    }
    engine::Destroy(tmpl);
}

void StickerStep::StartSticker() {
    if (Game::Steps* s = Sequencer()) s->TriggerOnStepActivated();
    if (engine::ui::GraphicRaycaster* r = uiRaycaster.Get()) r->SetEnabled(true);
    if (StickerUI* ui = stickerUI.Get()) ui->HideUI();
}

void StickerStep::SkipStep() {
    // Set before moving on, since GetLocation and CanShowEndEmoji depend on it.
    m_skipSticker = true;
    if (StickerUI* ui = stickerUI.Get()) ui->HideUI();
    if (Game::Steps* s = Sequencer()) s->GoToNextStep();
}

// Either 0 or 1: one sticker still in existence is enough for full progress.
float StickerStep::GetProgression() {
    return std::any_of(stickers.begin(), stickers.end(), [](const auto& s) { return s.Get() != nullptr; })
               ? 1.f
               : 0.f;
}

// Goes from the sticker's world position to the screen through the step's camera, then to the
// handle's space through the handle's own conversion, as the two may use different cameras.
void StickerStep::Update() {
    engine::DecalProjector* selected = StickerConfig::CurSelectStick();
    StickerControl* handle = stickerControl.Get();
    engine::Camera* cam = mainCamera.Get();
    if (!selected || !handle || !cam) return;
    const Vec3 screen = cam->WorldToScreenPoint(selected->GetTransform()->GetPosition());
    Vec3 at = handle->ScreenToHandleWorld(screen);
    at.z = 0.f;
    handle->GetTransform()->SetPosition(at);
}

void StickerStep::OnSelectSticker() {
    StickerControl* handle = stickerControl.Get();
    if (!handle) return;
    engine::DecalProjector* selected = StickerConfig::CurSelectStick();
    handle->GetGameObject()->SetActive(selected != nullptr);
    if (!selected) return;
    // Recovers the ratio from the sticker's present size: placed at x scale 0.5 and now at 1.0, it
    // gives 2. A zero original size gives 1 instead of a division by zero.
    const float original = StickerConfig::originalSize.x;
    handle->SetScale(original != 0.f ? selected->GetTransform()->GetLocalScale().x / original : 1.f);
    // The handle starts upright whatever the sticker's turn, because only changes of angle are
    // passed on.
    handle->SetAngle(0.f);
}

// Scales from the placed size, not the present one, so repeated events don't build up: with 0.4, a
// value of 2 gives 0.8 and then 2.5 gives 1.0.
void StickerStep::OnDragScale(float value) {
    if (engine::DecalProjector* d = StickerConfig::CurSelectStick()) {
        d->GetTransform()->SetLocalScale(StickerConfig::originalSize * value);
        d->Reproject();
    }
}

void StickerStep::OnDragRotate(float value) {
    if (engine::DecalProjector* d = StickerConfig::CurSelectStick()) {
        // About the axis it is projected along, so it spins on the surface.
        d->GetTransform()->Rotate(Vec3(0, 0, 1), value, engine::Space::Self);
        d->Reproject();
    }
}

// Also drops entries whose sticker no longer exists.
void StickerStep::RemoveSticker(engine::GameObject* sticker) {
    stickers.erase(std::remove_if(stickers.begin(), stickers.end(),
                                  [&](const auto& s) { return !s.Get() || s.Get() == sticker; }),
                   stickers.end());
}

// Takes the sticker off the list before destroying it, then clears the selection.
void StickerStep::OnRemoveSticker() {
    engine::DecalProjector* d = StickerConfig::CurSelectStick();
    if (!d) return;
    RemoveSticker(d->GetGameObject());
    engine::Destroy(d->GetGameObject());
    StickerConfig::SetCurSelectStick(nullptr);
}

void StickerStep::Complete() {
    Game::Step::Complete();
    // Only the move helpers on the stickers are switched off; the stickers remain visible.
    for (auto& s : stickers)
        if (engine::GameObject* go = s.Get())
            if (auto* move = go->GetComponentInChildren<MoveSticker2d>(true))
                move->GetGameObject()->SetActive(false);
    // Hidden directly, because the selection reset below raises no event.
    if (StickerControl* c = stickerControl.Get()) c->GetGameObject()->SetActive(false);
    StickerConfig::Reset();
    // Forgets the stickers without destroying them, so a later Reset won't remove them.
    stickers.clear();
    Unsubscribe();
}

void StickerStep::Reset() {
    Game::Step::Reset();
    // Cleared while the listener is still subscribed, so the handle is hidden through
    // OnSelectSticker.
    StickerConfig::SetCurSelectStick(nullptr);
    for (auto& s : stickers)
        if (engine::GameObject* go = s.Get()) engine::Destroy(go);
    stickers.clear();
}

ENGINE_TYPE(StickerStep, "StickerStep", Game::Step) {
    using S = StickerStep;
    t.Field("stickerUI", &S::stickerUI)
        .Field("mainCamera", &S::mainCamera)
        .Field("stickerControl", &S::stickerControl)
        .Field("stickerItem", &S::stickerItem)
        .Field("itemParent", &S::itemParent)
        .Field("uiRaycaster", &S::uiRaycaster);
}
