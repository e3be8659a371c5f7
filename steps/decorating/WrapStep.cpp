/*
 * Runs the wrapping sequence as a small state machine: Update looks at phase and slides the box,
 * tracks the shots left or waits for the closing tap. A choice in the strip reaches
 * OnGiftWrapSelected, which has CreateBox instantiate the design; a finished slide leads to
 * StartFilling, and the closing tap schedules PushAllBlocking and FinishInvoke by name.
 * phaseProgression holds the progress inside the current phase and returns to zero at each change
 * of phase. Awake must have stored the launcher's ammunition and pose before Reset or InitLauncher
 * runs, as both write those values back.
 */
#include "steps/decorating/WrapStep.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "foundation/helpers/Helpers.h"
#include "game/behaviours/ActivateRandomlyOnEnable.h"
#include "game/behaviours/ArtificialGravity.h"
#include "game/behaviours/Move.h"
#include "game/behaviours/RotateRandomlyOnEnable.h"
#include "game/behaviours/SimpleUIAnimator.h"
#include "game/flow/ClearNext.h"
#include "game/input/GameUIUtils.h"
#include "game/input/Pointer.h"
#include "game/items/ImageItem.h"
#include "game/items/ItemWidget.h"
#include "game/items/ItemsFiller.h"
#include "services/unlocks/UnlockManager.h"
#include "steps/decorating/IgnoreGiftAnimationEvents.h"
#include "steps/decorating/TapLauncher.h"

using engine::Vec3;

namespace {
// Searches depth first below t, not counting t itself, and returns null when no name matches. A
// child's whole subtree comes before its next sibling, so with duplicate names a deep match under
// the first child wins over a direct second child.
engine::GameObject* FindDescendant(engine::Transform* t, const std::string& name) {
    for (engine::Transform* c : t->Children()) {
        if (c->GetGameObject()->GetName() == name) return c->GetGameObject();
        if (engine::GameObject* found = FindDescendant(c, name)) return found;
    }
    return nullptr;
}
}  // namespace

// Gives the box only when its animator was found too. A design without one leaves boxObject set
// and box null, and Update then behaves as if there were no box.
engine::GameObject* WrapStep::GetBox() const {
    return box.Get() ? boxObject.Get() : nullptr;
}

// Records the launcher as the scene placed it, before InitLauncher shifts it. With no launcher the
// ammunition stays 0.
void WrapStep::Awake() {
    if (TapLauncher* l = launcher.Get()) {
        defaultLauncherAmmos = l->ammos;
        defaultLauncherPosition = l->GetTransform()->GetPosition();
        defaultLauncherRotation = l->GetTransform()->GetRotation();
    }
}

void WrapStep::OnDestroy() {
    // The strip is a separate object and would otherwise keep a handler bound to this destroyed
    // step.
    if (ItemsFiller* f = boxesFiller.Get()) f->OnSelected.RemoveAll(this);
    Game::Step::OnDestroy();
}

void WrapStep::InitWith(Game::Level* lvl, const Game::Level::Override* over, engine::GameObject* r) {
    Game::Step::InitWith(lvl, over, r);
    // From here on GetScore returns a percentage in place of -1.
    initialized = true;
    if (engine::GameObject* rot = GetRotationRoot())
        rot->GetTransform()->SetRotation(engine::Quaternion::Identity());
    // The replacement lid joins the given root and stays inactive until the closing tap turns it
    // on.
    if (engine::GameObject* lid = lidReplacement.Get(); lid && r) {
        lid->GetTransform()->SetParent(r->GetTransform(), true);
        lid->SetActive(false);
    }
    Reset();
    FillBoxesUI();
}

void WrapStep::FillBoxesUI() {
    ItemsFiller* strip = boxesFiller.Get();
    if (!strip) return;
    UnlockManager* u = UnlockManager::Instance();
    // The old items are freed here, but strip->items is replaced only further down, so nothing in
    // between may use the strip's items.
    boxItems.clear();
    for (size_t i = 0; i < boxTemplates.size(); ++i) {
        auto item = std::make_unique<ImageItem>();
        // Ids follow the designs, not their place in the list, so a shuffle keeps each box's purchase.
        engine::GameObject* design = boxTemplates[i].Get();
        // The name is kept only when the text before the last underscore is exactly "gift".
        // "gift_3" stays "gift_3", while "gift_red_2" has the prefix "gift_red" and, as third
        // entry in the list, becomes "gift_2".
        const size_t under = design ? design->GetName().rfind('_') : std::string::npos;
        item->id = design && under != std::string::npos && design->GetName().compare(0, under, "gift") == 0
                       ? design->GetName()
                       : "gift_" + std::to_string(i);
        // A skinned mesh is preferred as the source of the picture, with any other renderer as
        // fallback. The image ends up null when the slot holds something other than a Texture2D.
        engine::Renderer* r = nullptr;
        if (design) r = design->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
        if (design && !r) r = design->GetComponentInChildren<engine::Renderer>(true);
        if (r)
            if (engine::Material* m = r->GetSharedMaterial())
                item->image = dynamic_cast<engine::Texture2D*>(m->GetTexture(boxTextureSlot));
        boxItems.push_back(std::move(item));
    }
    // Sort key compared from left to right: unlock state, then new unlocks first, then place in
    // boxTemplates. With equal unlock state, a new item at index 5 gives (s, 0, 5) and beats an
    // old one at index 0 with (s, 1, 0). An id that matches no design name keeps index -1. Without
    // an UnlockManager everything counts as unlocked and not new.
    auto rank = [&](const ImageItem* it) {
        const int unlock = UnlockManager::SortByUnlock(
            u ? u->GetUnlockType(it->id, UnlockManager::UnlockType::LockedUntilMet)
              : UnlockManager::UnlockType::Unlocked);
        const int fresh = u && u->isNewUnlock(it->id) ? 0 : 1;
        int index = -1;
        for (size_t i = 0; i < boxTemplates.size(); ++i)
            if (boxTemplates[i].Get() && boxTemplates[i]->GetName() == it->id) index = static_cast<int>(i);
        return std::make_tuple(unlock, fresh, index);
    };
    std::vector<ImageItem*> sorted;
    for (auto& it : boxItems)
        sorted.push_back(it.get());
    // Items with equal keys, such as several with index -1, keep their order from boxItems.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](ImageItem* a, ImageItem* b) { return rank(a) < rank(b); });
    // Only this separate list is sorted. boxItems owns the items and must stay parallel to
    // boxTemplates, because OnGiftWrapSelected uses its index to pick the design.
    strip->items.assign(sorted.begin(), sorted.end());
    strip->Fill();
    // This method runs again after a shuffle; without the removal one selection would call the
    // handler twice.
    strip->OnSelected.RemoveAll(this);
    strip->OnSelected.Add(this, &WrapStep::OnGiftWrapSelected);
}

void WrapStep::ShuffleBoxes() {
    // The second argument is half the list in whole numbers, so 7 designs pass 3. The strip must
    // be refilled afterwards to bring boxItems back in line with the new order.
    Brae::Helpers::Helpers::Shuffle(boxTemplates, static_cast<int>(boxTemplates.size()) / 2);
    FillBoxesUI();
}

// Builds the box for the chosen widget. A null widget means that nothing is selected, which
// removes the current box and its slide progress. The slide hint starts for any item found in
// boxItems, but OnSelected fires only when userAction is true.
void WrapStep::OnGiftWrapSelected(bool userAction, bool, ItemWidget* widget) {
    if (!widget) {
        if (engine::GameObject* b = boxObject.Get()) engine::Destroy(b);
        boxObject = nullptr;
        box = nullptr;
        phaseProgression = 0.f;
        return;
    }
    auto* item = dynamic_cast<ImageItem*>(widget->GetItem());
    if (!item) return;
    // The design is found by its id, so the strip's order never picks another box.
    int index = -1;
    for (size_t i = 0; i < boxItems.size(); ++i)
        if (boxItems[i].get() == item) index = static_cast<int>(i);
    if (index < 0) return;
    CreateBox(index);
    ActivateTutorial(Phase::SlideGift);
    if (userAction) OnSelected.Invoke();
}

// Replaces the current box with a copy of the design at index. The old box goes first, so an index
// out of range, an empty slot or a missing root leaves no box at all.
void WrapStep::CreateBox(int index) {
    if (engine::GameObject* b = boxObject.Get()) engine::Destroy(b);
    boxObject = nullptr;
    box = nullptr;
    boxLid = nullptr;
    engine::GameObject* design = index >= 0 && index < static_cast<int>(boxTemplates.size())
                                     ? boxTemplates[static_cast<size_t>(index)].Get()
                                     : nullptr;
    engine::GameObject* r = root.Get();
    if (!design || !r) return;
    engine::GameObject* copy = engine::Instantiate(design, r->GetTransform(), false);
    copy->SetActive(true);
    if (disableBoxesReceiveShadow)
        for (auto* s : copy->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
            s->SetReceiveShadows(false);
    engine::Transform* ct = copy->GetTransform();
    ct->SetLocalPosition(Vec3(0.f));
    ct->SetLocalRotation(engine::Quaternion::Identity());
    ct->SetLocalScale(Vec3(1.f));
    // The box is moved by setting its transform and by tweens, so it must not keep a rigid body
    // that physics would move as well.
    if (auto* body = copy->GetComponentInChildren<engine::Rigidbody>(true)) engine::DestroyImmediate(body);
    boxLid = FindDescendant(ct, boxLidName);
    // The lid is hidden by zero scale and not deactivated; LateUpdate still reads its position and
    // rotation.
    if (engine::GameObject* lid = boxLid.Get()) lid->GetTransform()->SetLocalScale(Vec3(0.f));
    boxBow = FindDescendant(ct, bowName);
    auto* animator = copy->GetComponentInChildren<engine::Animator>(true);
    boxStart.ApplyTo(ct);
    // Stored before the animator check, so a copy without an animator is still destroyed at the
    // next selection.
    boxObject = copy;
    if (!animator) {
        engine::Log::Error("Couldn't create box in: " + GetGameObject()->GetName());
        return;
    }
    animator->Play(openGiftAnim);
    if (!animator->GetComponent<IgnoreGiftAnimationEvents>())
        animator->GetGameObject()->AddComponent<IgnoreGiftAnimationEvents>();
    box = animator;
    // boxStart is the resting place; the copy is shifted away from it and tweened back. With x = 0
    // at rest and the default offset, it begins at x = 2 and ends at 0.
    const Vec3 end = ct->GetLocalPosition();
    ct->SetLocalPosition(end + giftAppearOffset);
    engine::DOLocalMove(ct, end, giftAppearDuration).SetDelay(giftAppearDelay).SetEase(giftAppearEase);
    // The bow moves under the lid's parent, so bowFinalPosition counts in that parent's space. Its
    // zero scale lasts until the closing tap tweens it to 1.
    if (engine::GameObject* bow = boxBow.Get(); bow && boxLid.Get()) {
        bow->GetTransform()->SetParent(boxLid->GetTransform()->GetParent(), false);
        bowFinalPosition.ApplyTo(bow->GetTransform());
        bow->GetTransform()->SetLocalScale(Vec3(0.f));
    }
}

// Hides the hints of other phases and schedules those of p. It first stops all coroutines of this
// step, which drops hints still waiting from an earlier call; a coroutine started here for another
// purpose would be lost too. With delay 1 and duration 2, a hint appears after 1 second and goes
// after 3.
void WrapStep::ActivateTutorial(Phase p) {
    StopAllCoroutines();
    for (PhaseTutorial& t : tutorials)
        if (t.phase != p)
            if (engine::GameObject* go = t.tutorial.Get()) go->SetActive(false);
    for (PhaseTutorial& t : tutorials) {
        if (t.phase != p || !t.tutorial.Get()) continue;
        engine::Ref<engine::GameObject> hint = t.tutorial;
        const float delay = t.delay, duration = t.duration;
        // The lambda captures nothing and takes its values as parameters, which are copied into
        // the coroutine's frame. Captures would live in the temporary lambda and be gone by the
        // time a wait ends.
        StartCoroutine([](engine::Ref<engine::GameObject> h, float d, float keep) -> engine::Coroutine {
            co_await engine::WaitForSeconds(d);
            // The reference is tested again after each wait, since the hint may have been
            // destroyed meanwhile.
            if (h.Get()) h->SetActive(true);
            // A duration of zero or less leaves the hint on until something else hides it.
            if (keep <= 0.f) co_return;
            co_await engine::WaitForSeconds(keep);
            if (h.Get()) h->SetActive(false);
        }(hint, delay, duration));
    }
}

// Hides what is showing now but does not cancel hints still waiting for their delay; the closing
// tap stops the coroutines before calling this.
void WrapStep::HideAllTutorials() {
    for (PhaseTutorial& t : tutorials)
        if (engine::GameObject* go = t.tutorial.Get()) go->SetActive(false);
}

void WrapStep::DisableSlideTutorialInvoke() {
    for (PhaseTutorial& t : tutorials)
        if (t.phase == Phase::SlideGift)
            if (engine::GameObject* go = t.tutorial.Get()) go->SetActive(false);
}

// At most one phase branch runs per frame, so a phase entered here gets its own handling from the
// next frame on.
void WrapStep::Update() {
    const engine::Vec2 pointer = Pointer::Position();
    if (Pointer::Down()) {
        // Decided once, at the press. A touch that begins on the UI or without a box stays invalid
        // until the next press, wherever the finger goes.
        validDrag = GetBox() && !GameUIUtils::HitsUI(pointer);
        // Makes the first frame of a drag count as no movement; otherwise the distance from the
        // previous touch would be read as speed.
        if (validDrag) lastMousePosition = pointer;
    }
    engine::Transform* bt = GetBox() ? GetBox()->GetTransform() : nullptr;
    if (phase == Phase::SlideGift && bt && Pointer::Held() && validDrag) {
        UpdateSlide();
    } else if (phase == Phase::FillGift && bt) {
        // Held at the end pose each frame, and set before giftCollider copies its position,
        // rotation and scale from the box.
        boxEnd.ApplyTo(bt);
        if (engine::GameObject* c = giftCollider.Get()) {
            c->GetTransform()->SetPosition(bt->GetPosition());
            c->GetTransform()->SetRotation(bt->GetRotation());
            c->GetTransform()->SetLocalScale(bt->GetLocalScale());
        }
        if (TapLauncher* l = launcher.Get()) {
            // StartFilling cleared validDrag, so the finger that finished the slide does not
            // permit firing; a new press off the UI is needed.
            l->SetCanLaunch(validDrag);
            // No ammunition loaded counts as a full box: nothing is left to fire.
            const float left = defaultLauncherAmmos > 0 ? static_cast<float>(l->GetNumLaunchesLeft()) /
                                                              static_cast<float>(defaultLauncherAmmos)
                                                        : 0.f;
            // With 100 shots as the full load and 25 left, left is 0.25 and the progress 0.75. A
            // negative count also means full.
            phaseProgression = left < 0.f ? 1.f : 1.f - engine::Mathf::Clamp01(left);
        } else {
            phaseProgression = 1.f;
        }
        if (phaseProgression >= 1.f) {
            phase = Phase::CloseGift;
            ActivateTutorial(phase);
            phaseProgression = 0.f;
            if (TapLauncher* l = launcher.Get()) l->GetGameObject()->SetActive(false);
            // Asks for a fresh press before closing, so lifting the finger that fired the last
            // shot does not close the box.
            validDrag = false;
        }
    } else if (phase == Phase::CloseGift && Pointer::Up() && validDrag && !closing) {
        // The phase stays CloseGift until FinishInvoke, so this flag keeps a second tap from
        // scheduling the delayed calls again.
        closing = true;
        StopAllCoroutines();
        HideAllTutorials();
        // A replacement lid takes precedence; the box's own lid is scaled back up only when there
        // is none.
        if (engine::GameObject* lid = lidReplacement.Get())
            lid->SetActive(true);
        else if (engine::GameObject* l = boxLid.Get())
            l->GetTransform()->SetLocalScale(Vec3(1.f));
        if (engine::GameObject* bow = boxBow.Get())
            engine::DOScale(bow->GetTransform(), Vec3(1.f), bowAppearDuration)
                .SetEase(bowAppearEase)
                .SetDelay(bowAppearDelay);
        if (engine::Animator* a = box.Get()) a->Play(closeGiftAnim);
        // Counts the closing phase as half done: GetProgression gives (0.5 + 2) / 3, about 0.83,
        // until FinishInvoke runs.
        phaseProgression = 0.5f;
        // With the default of 1.5 seconds, the items are pushed at 0.75 and the phase finishes at
        // 1.5.
        Invoke("PushAllBlocking", closeLidDuration * 0.5f);
        Invoke("FinishInvoke", closeLidDuration);
    }
    // Written last, because UpdateSlide compares against the position of the previous frame.
    lastMousePosition = pointer;
}

// Turns vertical pointer speed into slide progress and poses the box between boxStart and boxEnd.
// Update calls it only with a box present, so GetBox is not tested again.
void WrapStep::UpdateSlide() {
    const engine::Vec2 pointer = Pointer::Position();
    const float dt = engine::Time::DeltaTime();
    // A frame with no elapsed time counts as no movement, which avoids dividing by zero.
    const float speed = dt > 0.f ? (pointer.y - lastMousePosition.y) / dt : 0.f;
    const float old = phaseProgression;
    // A falling pointer.y adds progress and a rising one takes it back. With slideSpeed 0.1, a
    // height of 2000 and y falling at 1000 per second, this frame adds 0.1 * 1000 / 2000 = 0.05.
    const float next = phaseProgression - slideSpeed * speed / std::max(1.f, Pointer::Height());
    if (next < 0.f) {
        phaseProgression = 0.f;
    } else {
        phaseProgression = std::min(next, 1.f);
        // Fires when the box leaves the start, so sliding back to 0 and out again fires it once
        // more.
        if (old <= 0.f && phaseProgression > 0.f) OnSlide.Invoke();
    }
    LocalTransform::Lerp(GetBox()->GetTransform(), boxStart, boxEnd, phaseProgression);
    if (phaseProgression >= 1.f) StartFilling();
}

void WrapStep::StartFilling() {
    if (useFillPhaseCamera)
        if (engine::Camera* cam = engine::Camera::Main()) {
            engine::Transform* ct = cam->GetTransform();
            // Pose and field of view are saved before the tweens begin, since Reset restores
            // exactly these values when cameraMoved is set.
            defaultCameraPosition = ct->GetPosition();
            defaultCameraRotation = ct->GetRotation();
            defaultCameraFov = cam->GetFieldOfView();
            cameraMoved = true;
            engine::DOLocalMove(ct, fillPhaseCamera.localPosition, fillPhaseCameraBlendDuration);
            engine::DOLocalRotate(ct, fillPhaseCamera.localRotation, fillPhaseCameraBlendDuration);
            // The tween's callbacks can run after the camera is gone, so they hold a checked
            // reference and not the plain pointer.
            engine::Ref<engine::Camera> c(cam);
            // The target is the camera's transform, as with the move and the rotation, so the one
            // Complete call in Reset ends this tween as well.
            engine::Tween::To([c] { return c ? c->GetFieldOfView() : 0.f; },
                              [c](float v) {
                                  if (c) c->SetFieldOfView(v);
                              },
                              fillPhaseCameraFov, fillPhaseCameraBlendDuration)
                .SetTarget(ct);
        }
    phase = Phase::FillGift;
    ActivateTutorial(phase);
    SetSelectionUIVisible(false);
    // The slide ended at 1; the filling must start from 0 or GetProgression would jump ahead by a
    // whole phase.
    phaseProgression = 0.f;
    validDrag = false;
    boxEnd.ApplyTo(GetBox()->GetTransform());
    InitLauncher();
}

// Brings the launcher in, fully loaded, from launcherAppearOffset. With the default offset it
// starts 2 below its stored position and rises into place.
void WrapStep::InitLauncher() {
    TapLauncher* l = launcher.Get();
    if (!l) return;
    engine::Transform* lt = l->GetTransform();
    // Ends a tween left from an earlier entrance, which would otherwise compete with the positions
    // set below.
    engine::Tweens::Complete(lt);
    l->GetGameObject()->SetActive(true);
    l->LoadWith(defaultLauncherAmmos);
    lt->SetPosition(defaultLauncherPosition + launcherAppearOffset);
    lt->SetRotation(defaultLauncherRotation);
    engine::DOMove(lt, defaultLauncherPosition, launcherAppearDuration)
        .SetDelay(launcherAppearDelay)
        .SetEase(launcherAppearEase);
}

// Keeps the replacement lid on the box's own lid after Update has run. Scale is left out on
// purpose of use: the box's own lid was shrunk to zero and is not scaled back up when a
// replacement exists.
void WrapStep::LateUpdate() {
    engine::GameObject* lid = lidReplacement.Get();
    if (lid && lid->IsActiveInHierarchy() && boxLid.Get()) {
        lid->GetTransform()->SetPosition(boxLid->GetTransform()->GetPosition());
        lid->GetTransform()->SetRotation(boxLid->GetTransform()->GetRotation());
    }
}

// Runs halfway through the closing. It switches on the closed-box collider and sets launched items
// that overlap the giftClosed volume in motion. OnWrap fires at the end even when the volume or
// the parent is missing.
void WrapStep::PushAllBlocking() {
    if (engine::GameObject* c = giftClosedCollider.Get()) c->SetActive(true);
    engine::BoxCollider* volume = giftClosed.Get();
    engine::GameObject* parent = launchedParent.Get();
    if (volume && parent) {
        const engine::Bounds b = volume->GetBounds();
        for (engine::Collider* c : engine::Physics::OverlapBox(
                 b.center, b.extents, volume->GetTransform()->GetRotation(), engine::Physics::kAllLayers,
                 engine::QueryTriggerInteraction::Ignore)) {
            engine::GameObject* go = c->GetGameObject();
            // The query covers all layers, so anything that was not launched by this step has to
            // be filtered out here.
            if (!go->GetTransform()->IsChildOf(parent->GetTransform())) continue;
            // Sleeping bodies are woken before the blast. VelocityChange ignores mass, so heavy
            // and light items react alike.
            if (auto* body = go->GetComponentInChildren<engine::Rigidbody>(); body && !body->isKinematic) {
                body->WakeUp();
                body->AddExplosionForce(pushAllExplosionForce, b.center, pushAllExplosionRadius,
                                        pushAllExplosionVerticalModifier, engine::ForceMode::VelocityChange);
            }
            // Horizontal direction from the item to the centre of the volume, scaled to length 1.
            // An item straight above or below the centre has no such direction and gets zero,
            // which avoids dividing by zero.
            Vec3 h = b.center - go->GetTransform()->GetPosition();
            h.y = 0.f;
            const float len = glm::length(h);
            h = len > 1e-6f ? h / len : Vec3(0.f);
            auto* move = go->AddComponent<Move>();
            move->minSpeed = pushAllMinMoveSpeed;
            move->maxSpeed = pushAllMaxMoveSpeed;
            // An upward part of 1 is added to the horizontal direction. An offset of (3, 4) in x
            // and z becomes (0.6, 0.8), and the axis is about (0.42, 0.71, 0.57): 45 degrees
            // upwards and towards the centre. With no horizontal part it points straight up.
            move->axis = glm::normalize(Vec3(h.x, 1.f, h.z));
        }
    }
    OnWrap.Invoke();
}

// Finished has the value 3, so with phaseProgression at 0 the overall progress is exactly 3 / 3.
void WrapStep::FinishInvoke() {
    phase = Phase::Finished;
    phaseProgression = 0.f;
    if (auto* ui = GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true)) ui->OnlyShowNext();
}

// Each of the three working phases is worth a third. Half a slide gives 0.5 / 3, about 0.17, and a
// box filled halfway gives 1.5 / 3 = 0.5. The result depends on the numeric values of Phase.
float WrapStep::GetProgression() {
    return engine::Mathf::Clamp01((phaseProgression + static_cast<float>(phase)) / 3.f);
}

// Returns -1 until InitWith has run, then 0 to 100; during the closing animation it is 83.
int WrapStep::GetScore() {
    if (!initialized) return -1;
    return engine::Mathf::RoundToInt(100.f * GetProgression());
}

void WrapStep::DisableUI() {
    HideAllTutorials();
    if (ItemsFiller* f = boxesFiller.Get()) f->SetEnabled(false);
}

// Uses up the selected gift if so configured, then freezes the result: the active launched items
// lose their physics and randomizing components, and the box animation stops where it is.
void WrapStep::Complete() {
    Game::Step::Complete();
    if (ItemsFiller* f = boxesFiller.Get(); f && unpurchaseSelectedGift && f->GetSelected())
        if (auto* item = dynamic_cast<ImageItem*>(f->GetSelected()->GetItem()))
            if (UnlockManager* u = UnlockManager::Instance()) u->UnpurchaseNow(item->id, true, true, true);
    if (engine::GameObject* parent = launchedParent.Get())
        for (engine::Transform* t : std::vector<engine::Transform*>(parent->GetTransform()->Children())) {
            engine::GameObject* go = t->GetGameObject();
            if (!go->IsActiveSelf()) continue;
            if (auto* g = go->GetComponentInChildren<ArtificialGravity>()) engine::Destroy(g);
            if (auto* body = go->GetComponentInChildren<engine::Rigidbody>()) engine::Destroy(body);
            if (auto* spin = go->GetComponentInChildren<RotateRandomlyOnEnable>()) engine::Destroy(spin);
            if (auto* act = go->GetComponentInChildren<ActivateRandomlyOnEnable>()) engine::Destroy(act);
        }
    // Drops PushAllBlocking and FinishInvoke if the step is completed before the lid has closed.
    CancelInvoke();
    if (engine::Animator* a = box.Get()) {
        a->speed = 0.f;
        a->SetEnabled(false);
    }
}

// Launched items outlive Complete and are removed only here, when destroyLaunchesAtEndOfStep asks
// for it.
void WrapStep::AllStepsFinished() {
    if (!destroyLaunchesAtEndOfStep) return;
    if (engine::GameObject* parent = launchedParent.Get())
        for (engine::Transform* t : std::vector<engine::Transform*>(parent->GetTransform()->Children()))
            engine::Destroy(t->GetGameObject());
}

void WrapStep::SetSelectionUIVisible(bool visible) {
    ItemsFiller* f = boxesFiller.Get();
    auto* animator = f ? f->GetGameObject()->GetComponentInParent<SimpleUIAnimator>() : nullptr;
    if (!animator) {
        engine::Log::Error("SimpleUIAnimator is needed to show/hide the selection ui");
        return;
    }
    // The same state twice does nothing, so the animation is not replayed. selectionShown starts
    // as true, which means the first Reset does not animate the strip in.
    if (visible == selectionShown) return;
    selectionShown = visible;
    if (visible)
        animator->Animate(false);
    else
        animator->ReverseAnimate(false);
}

// Returns the step to the start of the slide, also from the middle of a later phase. Delayed calls
// are cancelled first, so a closing in progress cannot push items or finish the step afterwards.
void WrapStep::Reset() {
    if (RotateOnDrag* rod = rotateOnDrag.Get()) rod->Reset(false);
    CancelInvoke();
    closing = false;
    HideAllTutorials();
    SetSelectionUIVisible(true);
    if (ItemsFiller* f = boxesFiller.Get()) f->Select(nullptr, false, false);
    // Completed before the stored pose is written further down; a tween still running would move
    // the launcher away again.
    if (TapLauncher* l = launcher.Get()) engine::Tweens::Complete(l->GetTransform());
    if (engine::GameObject* c = giftClosedCollider.Get()) c->SetActive(false);
    // Destroying the parent discards all launched items with it. The launcher is handed the new
    // parent below, since its old reference points to the destroyed one.
    if (engine::GameObject* p = launchedParent.Get()) engine::Destroy(p);
    if (engine::GameObject* r = root.Get())
        launchedParent = engine::GameObject::Create("Launched", r->GetTransform());
    // Tested before phase is set back. The camera tweens are completed first, or they would
    // overwrite the restored pose and field of view.
    if (phase != Phase::SlideGift && cameraMoved)
        if (engine::Camera* cam = engine::Camera::Main()) {
            engine::Tweens::Complete(cam->GetTransform());
            cam->GetTransform()->SetPosition(defaultCameraPosition);
            cam->GetTransform()->SetRotation(defaultCameraRotation);
            cam->SetFieldOfView(defaultCameraFov);
        }
    cameraMoved = false;
    phase = Phase::SlideGift;
    phaseProgression = 0.f;
    if (TapLauncher* l = launcher.Get()) {
        l->GetGameObject()->SetActive(false);
        l->GetTransform()->SetPosition(defaultLauncherPosition);
        l->GetTransform()->SetRotation(defaultLauncherRotation);
        l->ammos = defaultLauncherAmmos;
        l->launchedParent = launchedParent.Get() ? launchedParent->GetTransform() : nullptr;
    }
    Game::Step::Reset();
}

ENGINE_STRUCT(WrapStep::PhaseTutorial, "WrapStep.PhaseTutorial") {
    t.Field("phase", &WrapStep::PhaseTutorial::phase)
        .Field("tutorial", &WrapStep::PhaseTutorial::tutorial)
        .Field("delay", &WrapStep::PhaseTutorial::delay)
        .Field("duration", &WrapStep::PhaseTutorial::duration);
}
// The numbers must match those in the header, and GetProgression calculates with them.
ENGINE_ENUM(WrapStep::Phase, "WrapStep.Phase", {"SlideGift", 0}, {"FillGift", 1}, {"CloseGift", 2},
            {"Finished", 3});
// Registers the configurable fields by name; run-time state such as phase, closing or boxItems is
// left out.
ENGINE_TYPE(WrapStep, "WrapStep", Game::Step) {
    using W = WrapStep;
    t.Field("tutorials", &W::tutorials)
        .Field("launcher", &W::launcher)
        .Field("giftAppearDelay", &W::giftAppearDelay)
        .Field("giftAppearOffset", &W::giftAppearOffset)
        .Field("giftAppearDuration", &W::giftAppearDuration)
        .Field("giftAppearEase", &W::giftAppearEase)
        .Field("giftCollider", &W::giftCollider)
        .Field("giftClosedCollider", &W::giftClosedCollider)
        .Field("giftClosed", &W::giftClosed)
        .Field("useFillPhaseCamera", &W::useFillPhaseCamera)
        .Field("fillPhaseCamera", &W::fillPhaseCamera)
        .Field("fillPhaseCameraFov", &W::fillPhaseCameraFov)
        .Field("fillPhaseCameraBlendDuration", &W::fillPhaseCameraBlendDuration)
        .Field("unpurchaseSelectedGift", &W::unpurchaseSelectedGift)
        .Field("destroyLaunchesAtEndOfStep", &W::destroyLaunchesAtEndOfStep)
        .Field("launcherAppearOffset", &W::launcherAppearOffset)
        .Field("launcherAppearDelay", &W::launcherAppearDelay)
        .Field("launcherAppearDuration", &W::launcherAppearDuration)
        .Field("launcherAppearEase", &W::launcherAppearEase)
        .Field("boxTemplates", &W::boxTemplates)
        .Field("disableBoxesReceiveShadow", &W::disableBoxesReceiveShadow)
        .Field("boxTextureSlot", &W::boxTextureSlot)
        .Field("boxesFiller", &W::boxesFiller)
        .Field("slideSpeed", &W::slideSpeed)
        .Field("boxLidName", &W::boxLidName)
        .Field("boxStart", &W::boxStart)
        .Field("boxEnd", &W::boxEnd)
        .Field("lidReplacement", &W::lidReplacement)
        .Field("bowName", &W::bowName)
        .Field("bowFinalPosition", &W::bowFinalPosition)
        .Field("bowAppearDuration", &W::bowAppearDuration)
        .Field("bowAppearEase", &W::bowAppearEase)
        .Field("bowAppearDelay", &W::bowAppearDelay)
        .Field("pushAllExplosionForce", &W::pushAllExplosionForce)
        .Field("pushAllExplosionRadius", &W::pushAllExplosionRadius)
        .Field("pushAllExplosionVerticalModifier", &W::pushAllExplosionVerticalModifier)
        .Field("pushAllMinMoveSpeed", &W::pushAllMinMoveSpeed)
        .Field("pushAllMaxMoveSpeed", &W::pushAllMaxMoveSpeed)
        .Field("closeLidDuration", &W::closeLidDuration)
        .Field("openGiftAnim", &W::openGiftAnim)
        .Field("closeGiftAnim", &W::closeGiftAnim);
    // Update passes "PushAllBlocking" and "FinishInvoke" to Invoke as strings, so a renamed method
    // needs the same change there.
    t.Method("ShuffleBoxes", &W::ShuffleBoxes)
        .Method("DisableSlideTutorialInvoke", &W::DisableSlideTutorialInvoke)
        .Method("PushAllBlocking", &W::PushAllBlocking)
        .Method("FinishInvoke", &W::FinishInvoke);
}
