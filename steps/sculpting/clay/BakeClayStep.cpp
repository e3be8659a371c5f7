/*
 * Runs a baking step in one of three variants: the player drags the piece into the oven, holds to
 * bake it there, or works on it with the heat gun. InitWith finds the piece, remembers its place
 * and starts the chosen variant. The first two are coroutines that end in ComeOut, which returns
 * the piece, while the third advances in Update. All of them raise progression from 0 to 1 and
 * finish through MoveOn.
 */
#include "steps/sculpting/clay/BakeClayStep.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/behaviours/LookAtY.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/input/Draggable.h"
#include "game/input/Pointer.h"
#include "services/startup/switches/ABTest3_0_0.h"
#include "steps/sculpting/core/SculptableMesh.h"

using engine::Vec3;

// Read afresh at each call, and ComeOut and Update ask again long after InitWith, so the switch
// must hold still during the step. A switch of 0 with a defaultVariant of 5 gives 1.
int BakeClayStep::Variant() const {
    const int v = ABTest3_0_0::bake_clay;
    // Values outside the three variants fall back to the scene's own instead of running off the tips.
    return v >= 1 && v <= 3 ? v : (defaultVariant >= 1 && defaultVariant <= 3 ? defaultVariant : 1);
}

// Leaves only the chosen tool in view: variant 3 hides the oven, the others hide the heat gun.
void BakeClayStep::SetModel() {
    if (Variant() == 3) {
        if (engine::Transform* c = cameraTra.Get()) c->SetLocalPosition(Vec3(0.f, 0.f, 4.35f));
        if (engine::Animator* a = ovenAnimator.Get()) a->GetGameObject()->SetActive(false);
    } else if (engine::GameObject* h = heatgun.Get()) {
        h->SetActive(false);
    }
}

void BakeClayStep::InitWith(Game::Level* lvl, const Game::Level::Override* over, engine::GameObject* r) {
    Step::InitWith(lvl, over, r);
    SetModel();
    progression = 0.f;
    held = 0.f;
    baking = false;
    movedOn = false;
    // The piece itself: the root holds the turntable, which must stay where it is.
    modelRoot = r ? r->GetTransform() : nullptr;
    // The first active child with a SculptableMesh in its hierarchy is the piece; if there is
    // none, the root itself stays in use.
    if (r)
        for (int i = 0; i < r->GetTransform()->GetChildCount(); ++i) {
            engine::Transform* c = r->GetTransform()->GetChild(i);
            if (c->GetGameObject()->IsActiveSelf() &&
                c->GetGameObject()->GetComponentInChildren<SculptableMesh>()) {
                modelRoot = c;
                break;
            }
        }
    // Saved before any variant moves the piece into the oven, because ComeOut needs the original
    // parent and pose to put it back.
    if (engine::Transform* m = modelRoot.Get()) {
        homeParent = m->GetParent();
        homePosition = m->GetLocalPosition();
        homeRotation = m->GetLocalRotation();
    }
    const int v = Variant();
    // The hold variant gives the player longer to find the button before its hint comes up. The hint's
    // component lives with the screens, so it is reached by its registered name.
    if (v == 2 && tips.size() > 1 && tips[1])
        if (engine::Component* hint = tips[1]->GetComponent("Game.Tutorial"))
            engine::Reflection::SetField(hint, "delay", kHoldHintDelay);
    // Tips are counted from 0 and variants from 1, so variant 2 shows tips[1] and hides the
    // others.
    for (size_t i = 0; i < tips.size(); ++i)
        if (engine::GameObject* t = tips[i].Get()) t->SetActive(static_cast<int>(i) == v - 1);
    if (v == 1) StartCoroutine(DragIntoOven());
    if (v == 2) StartCoroutine(HoldToBake());
    if (v == 3) {
        if (engine::GameObject* h = heatgun.Get())
            if (auto* look = h->GetComponent<LookAtY>()) look->toLookAt = modelRoot;
    }
}

void BakeClayStep::Play(const char* state) {
    if (engine::Animator* a = ovenAnimator.Get()) a->Play(state, 0, 0.f);
}

// Update and ComeOut can both arrive here; the flag lets only the first call advance the game.
void BakeClayStep::MoveOn() {
    if (movedOn) return;
    movedOn = true;
    if (Game::GameManager::inst)
        if (Game::Steps* s = Game::GameManager::inst->GetSteps()) s->GoToNextStep(0.f, false);
}

void BakeClayStep::MakePieceDraggable() {
    engine::Transform* piece = modelRoot.Get();
    if (!piece) return;
    // Detached with its world pose kept, so the drag is no longer tied to the turntable.
    piece->SetParent(nullptr, true);
    auto* box = piece->GetGameObject()->AddComponent<engine::BoxCollider>();
    box->SetSize(Vec3(1.5f));
    auto* drag = piece->GetGameObject()->AddComponent<Draggable>();
    engine::Transform* me = GetTransform();
    // Planes are written in this step's local space and converted to world space, which is why
    // planesRelativeToStartPosition is off below.
    const auto plane = [me](Vec3 normal, Vec3 point) {
        return Draggable::SerializablePlane{me->TransformPoint(point), me->TransformDirection(normal), true};
    };
    drag->planesRelativeToStartPosition = false;
    drag->plane = plane(Vec3(-1, 0, 1), Vec3(0.f));
    // The six planes face outward and enclose a box: x from -3 to 0, y from -1 to 3, z from -2 to
    // 0.
    drag->planeConstraints = {plane(Vec3(1, 0, 0), Vec3(0.f)),     plane(Vec3(-1, 0, 0), Vec3(-3, 0, 0)),
                              plane(Vec3(0, 1, 0), Vec3(0, 3, 0)), plane(Vec3(0, -1, 0), Vec3(0, -1, 0)),
                              plane(Vec3(0, 0, 1), Vec3(0.f)),     plane(Vec3(0, 0, -1), Vec3(0, 0, -2))};
    drag->Init();
    pieceDrag = drag;
}

engine::Coroutine BakeClayStep::DragIntoOven() {
    co_await engine::WaitForSeconds(1.f);
    MakePieceDraggable();
    engine::Transform* piece = modelRoot.Get();
    const Vec3 oven = GetTransform()->TransformPoint(ovenPoint);
    while (piece && glm::length(piece->GetPosition() - oven) > kOvenReach) {
        co_await engine::NextFrame();
        // Fetched again after each wait, since the piece may have been destroyed in the meantime.
        piece = modelRoot.Get();
    }
    if (!piece) co_return;
    // Dragging ends before the tween starts, otherwise both would move the piece.
    if (Draggable* d = pieceDrag.Get()) engine::Destroy(d);
    if (auto* box = piece->GetGameObject()->GetComponent<engine::BoxCollider>()) engine::Destroy(box);
    // endPos is local to the oven, so the piece must become its child before the move.
    if (engine::Animator* a = ovenAnimator.Get()) piece->SetParent(a->GetTransform(), true);
    engine::DOLocalMove(piece, endPos, 0.5f);
    co_await engine::WaitForSeconds(0.5f);
    Play("oven_close");
    co_await engine::WaitForSeconds(1.f);
    co_await BakeInside(2.f);
    co_await ComeOut();
}

engine::Coroutine BakeClayStep::BakeInside(float seconds) {
    Play("oven_work");
    // The tween can outlive this step, so it reaches the step through a reference that is checked
    // at each update.
    engine::Ref<BakeClayStep> self(this);
    engine::Tween::Float(0.f, 1.f, seconds, [self](float v) {
        if (BakeClayStep* s = self.Get()) s->progression = v;
    }).SetTarget(GetTransform());
    co_await engine::WaitForSeconds(seconds);
    // Sets the exact end value, whichever of the tween and the wait finishes first.
    progression = 1.f;
}

engine::Coroutine BakeClayStep::HoldToBake() {
    co_await engine::WaitForSeconds(1.f);
    engine::Transform* piece = modelRoot.Get();
    if (!piece) co_return;
    if (engine::Animator* a = ovenAnimator.Get()) piece->SetParent(a->GetTransform(), true);
    engine::DOLocalMove(piece, readyPos, 0.5f);
    engine::DOLocalRotateQuaternion(piece, engine::Quaternion::Identity(), 0.5f);
    co_await engine::WaitForSeconds(0.5f);
    engine::DOLocalMove(piece, endPos, 0.5f);
    co_await engine::WaitForSeconds(0.5f);
    Play("oven_close");
    co_await engine::WaitForSeconds(1.f);
    held = 0.f;
    baking = true;
    // Only held time bakes: a release pauses, the next press goes on.
    while (held < kHoldSeconds) {
        if (Pointer::Down()) Play("oven_work");
        if (Pointer::Up()) Play("oven_close_stop");
        if (Pointer::Held()) {
            held += engine::Time::DeltaTime();
            // Progression is full after 2 held seconds (1.2 seconds give 0.6), while the loop runs
            // until kHoldSeconds; change the two together.
            progression = std::min(1.f, held * 0.5f);
        }
        co_await engine::NextFrame();
    }
    baking = false;
    progression = 1.f;
    Play("oven_open");
    co_await engine::WaitForSeconds(1.f);
    co_await ComeOut();
}

engine::Coroutine BakeClayStep::ComeOut() {
    engine::Transform* piece = modelRoot.Get();
    if (!piece) co_return;
    // Only the drag variant still has a closed oven here; HoldToBake opens it before calling.
    if (Variant() == 1) {
        Play("oven_open");
        co_await engine::WaitForSeconds(1.f);
    }
    engine::DOLocalMove(piece, readyPos, 0.5f);
    co_await engine::WaitForSeconds(0.5f);
    endPos = Vec3(0.f, 0.805f, 0.f);
    // Back on the turntable, where the next steps expect it.
    engine::Transform* home = homeParent.Get();
    // If the original parent is gone, the rotateOnDrag object takes its place. The world pose is
    // kept on attaching, so the piece glides home instead of jumping.
    if (!home && rotateOnDrag.Get()) home = rotateOnDrag->GetTransform();
    if (home && home != piece) {
        piece->SetParent(home, true);
        engine::DOLocalMove(piece, homePosition, 0.5f);
        engine::DOLocalRotateQuaternion(piece, homeRotation, 0.5f);
    }
    co_await engine::WaitForSeconds(0.5f);
    // Ends with the camera at the position SetModel gives it from the start in variant 3.
    if (engine::Transform* c = cameraTra.Get()) engine::DOLocalMove(c, Vec3(0.f, 0.f, 4.35f), 0.3f);
    co_await engine::WaitForSeconds(0.3f);
    MoveOn();
}

// Drives the heat gun variant only. Progression grows just while the gun is dragged: a
// progressionSpeed of 0.25 needs 4 seconds in all, pauses not counted. MoveOn follows in the
// update after it reaches 1.
void BakeClayStep::Update() {
    if (Variant() != 3 || movedOn || !modelRoot.Get()) return;
    if (progression >= 1.f) {
        MoveOn();
        return;
    }
    Draggable* gun = _draggable.Get();
    if (gun && gun->isDragging())
        progression = std::min(1.f, progression + progressionSpeed * engine::Time::DeltaTime());
}

// Registers the scene-editable fields, and SetModel as a method that can be called by name.
ENGINE_TYPE(BakeClayStep, "BakeClayStep", Game::Step) {
    t.Field("ovenAnimator", &BakeClayStep::ovenAnimator);
    t.Field("heatgun", &BakeClayStep::heatgun);
    t.Field("cameraTra", &BakeClayStep::cameraTra);
    t.Field("readyPos", &BakeClayStep::readyPos);
    t.Field("endPos", &BakeClayStep::endPos);
    t.Field("tips", &BakeClayStep::tips);
    t.Field("_draggable", &BakeClayStep::_draggable);
    t.Field("progressionSpeed", &BakeClayStep::progressionSpeed);
    t.Field("defaultVariant", &BakeClayStep::defaultVariant);
    t.Field("ovenPoint", &BakeClayStep::ovenPoint);
    t.Method("SetModel", &BakeClayStep::SetModel);
}
