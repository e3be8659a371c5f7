// The end of a level on the customer stage: the piece handed over, the reaction, the goodbye, the head
// that turns between the piece and the player, and the clean-ups.

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "foundation/helpers/Helpers.h"
#include "game/behaviours/SimpleUIAnimator.h"
#include "game/stage/CameraBlender.h"
#include "game/stage/CharacterEmotion.h"
#include "game/stage/Customer.h"
#include "game/stage/Customers.h"
#include "game/stage/Portrait.h"
#include "game/stage/StageHooks.h"

namespace Game {

using Brae::Helpers::Helpers;
using IdleType = AnimPlayer::Idle::Type;

// Records the rating, shows the piece and schedules the reaction. The reaction is delayed because
// PlaceOnResult first puts the customer into its idle state.
void Customers::Finish(engine::GameObject* pResult, int stars) {
    Customer* c = currentCustomer.Get();
    if (!c) {
        engine::Log::Error("Cannot finish, no customer. Aborting");
        return;
    }
    numStars = stars;
    if (stars >= 1 && OnPieceKept) OnPieceKept(pResult);
    if (engine::Camera* camera = cam.Get()) CameraBlender::ApplySettings(endCameraSettings, camera, true);
    PlaceOnResult(pResult, true);
    // Also drops a walk to the desk that is still pending; otherwise it would pull the customer
    // away from the result locator.
    CancelInvoke();
    // Two or more stars make the customer happy, exactly one neutral, and zero or less unhappy.
    if (stars > 1)
        Invoke("CustomerHappyInvoke", customerAnimDelay);
    else if (stars == 1)
        Invoke("CustomerNeutralInvoke", customerAnimDelay);
    else
        Invoke("CustomerUnhappyInvoke", customerAnimDelay);
    if (engine::Transform* at = currentResultLocator.Get()) c->Lookat(at->GetPosition(), true);
}

// The revenge ending has its own fixed camera pose, no rating and no delayed reaction; numStars is
// left as it was.
void Customers::RevengeFinish(engine::GameObject* pResult) {
    Customer* c = currentCustomer.Get();
    if (!c) {
        engine::Log::Error("Cannot finish, no customer. Aborting");
        return;
    }
    if (engine::Camera* camera = cam.Get()) {
        camera->GetTransform()->SetLocalPosition(engine::Vec3(-49.87f, 0.24f, -0.93f));
        camera->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(2.685f, -137.9f, 0.f));
    }
    PlaceOnResult(pResult, false);
    // Played after PlaceOnResult, which starts an idle of its own and would otherwise replace the
    // laugh.
    if (engine::Animator* a = c->anim.Get()) a->Play("M_laugh");
    if (engine::Transform* at = currentResultLocator.Get()) c->Lookat(at->GetPosition(), true);
}

// Both ends share this: the customer and the piece on their locators, the idles reset, the bubble hidden.
void Customers::PlaceOnResult(engine::GameObject* pResult, bool movePropsToo) {
    Customer* c = currentCustomer.Get();
    if (engine::Transform* at = customerResultLocator.Get())
        Helpers::Teleport(c->GetTransform(), at, false, Lift());
    // Passing the same piece again keeps it; a different or null one destroys the old piece. This
    // must come before the assignment, since DestroyResult works on the stored reference.
    if (result.Get() != pResult) DestroyResult();
    result = pResult;
    if (pResult && currentResultLocator.Get())
        Helpers::Teleport(pResult->GetTransform(), currentResultLocator.Get(), true, engine::Vec3(0.f));
    if (movePropsToo) {
        if (engine::GameObject* v = vip.Get(); v && resultVip.Get())
            Helpers::Teleport(v->GetTransform(), resultVip.Get(), true, engine::Vec3(0.f));
        if (Portrait* p = portrait.Get(); p && resultPortrait.Get())
            Helpers::Teleport(p->GetTransform(), resultPortrait.Get(), true, engine::Vec3(0.f));
    }
    finished = true;
    const float now = engine::Time::GetTime();
    // With the default bounds and a current time of 100, the head first changes its target between
    // 102 and 105.
    changeLookAtTime = now + engine::Random::Range(lookAtMinTimeChangeTarget, lookAtMaxTimeChangeTarget);
    startLookAtLerp = now;
    if (engine::Transform* at = currentResultLocator.Get()) at->GetGameObject()->SetActive(true);
    const std::string forbidden = engine::ToLowerAscii(forbiddenCustomerIdle);
    // Removes only entries of type Idle with the forbidden name, and does so before PlayIdle, so
    // that the removed one can't be chosen. The change is made in the customer's own list and
    // lasts as long as the customer does.
    std::erase_if(c->idles, [&](const AnimPlayer::Idle& i) {
        return i.type == IdleType::Idle && engine::ToLowerAscii(i.stateName) == forbidden;
    });
    c->PlayIdle(IdleType::Idle, true, true, true);
    c->SetState(Customer::State::Idle, false);
    if (CharacterEmotion* e = currentEmotions.Get()) e->GetGameObject()->SetActive(false);
}

// Brings back the bubble that PlaceOnResult hid, now with the rating. It does nothing before the
// level is finished, and an unset rating of -1 shows as Unhappy.
void Customers::ShowCustomerEmotion(bool snap) {
    CharacterEmotion* e = currentEmotions.Get();
    if (!e || !finished) return;
    e->GetGameObject()->SetActive(true);
    if (snap)
        if (auto* animator = e->GetComponentInChildren<SimpleUIAnimator>(true)) animator->Snap();
    e->currentEmotion = numStars > 1    ? CharacterEmotion::Type::Happy
                        : numStars == 1 ? CharacterEmotion::Type::Neutral
                                        : CharacterEmotion::Type::Unhappy;
}

// Sends the customer off to the bye locator. With destroyAtTheEnd the stage lets go of it at once,
// so a new customer can be spawned while the old one is still walking.
void Customers::SayByeAndGo(bool refused, bool teleportToDeskPosition, bool destroyAtTheEnd,
                            bool takeResultIfAny, bool destroyPortrait, bool destroyVip) {
    Customer* c = currentCustomer.Get();
    if (!c) return;
    // These three lines undo Freeze, so a frozen or hidden customer can walk again.
    if (engine::Animator* a = c->anim.Get()) a->speed = 1.f;
    c->SetEnabled(true);
    c->GetGameObject()->SetActive(true);
    if (teleportToDeskPosition && customerDeskLocator.Get())
        Helpers::Teleport(c->GetTransform(), customerDeskLocator.Get(), false, Lift());
    // Without a bye locator the customer says goodbye from where it stands.
    const engine::Vec3 bye =
        (customerByeLocator.Get() ? customerByeLocator->GetPosition() : c->GetTransform()->GetPosition()) +
        Lift();
    if (destroyAtTheEnd) {
        engine::Ref<engine::GameObject> leaving = c->GetGameObject();
        // Registered before the walk starts: if the stage is disabled on the way, OnDisable
        // destroys the customer instead of the callback.
        toDestroyOnDisable.push_back(leaving);
        engine::Ref<Customers> self = this;
        // The callback holds references rather than pointers, since both the stage and the
        // customer may be gone when it runs.
        c->SayBye(bye, refused, true, [self, leaving] {
            if (Customers* s = self.Get())
                std::erase_if(s->toDestroyOnDisable, [&](const auto& r) { return r.Get() == leaving.Get(); });
            if (engine::GameObject* g = leaving.Get()) engine::Destroy(g);
        });
    } else {
        c->SayBye(bye, refused, true, nullptr);
    }
    previousCustomer = c;
    // Has to come before the clean-up below, because TakeResult reads both currentCustomer and
    // result.
    if (takeResultIfAny) TakeResult();
    if (destroyPortrait)
        if (Portrait* p = portrait.Get()) engine::DestroyImmediate(p->GetGameObject());
    if (CharacterEmotion* e = currentEmotions.Get()) {
        e->GetGameObject()->SetActive(!byeText.empty());
        if (!byeText.empty()) {
            e->currentEmotion = CharacterEmotion::Type::Text;
            e->currentEmotionText = byeText;
            e->RefreshUI();
        }
    }
    if (destroyAtTheEnd) {
        currentCustomer = engine::Ref<Customer>();
        // The piece now belongs to the leaving customer's hand. If it stayed in result, the next
        // level's DestroyResult would take it away in mid-walk.
        if (takeResultIfAny) result = engine::Ref<engine::GameObject>();
        if (destroyVip)
            if (engine::GameObject* v = vip.Get()) engine::DestroyImmediate(v);
    }
}

// The customer carries the piece away in its hand, on a copy of the locator it stood on.
void Customers::TakeResult() {
    engine::Transform* locator = currentResultLocator.Get();
    engine::GameObject* piece = result.Get();
    Customer* c = currentCustomer.Get();
    engine::Transform* hand =
        c ? Helpers::FindInChildren(c->GetTransform(), &resultHolderTransform) : nullptr;
    if (!locator || !piece || !hand) return;
    // Detached before the locator is copied, so the copy can't contain a second piece if the piece
    // hangs below the locator.
    piece->GetTransform()->SetParent(nullptr, true);
    engine::GameObject* holder = engine::Instantiate(locator->GetGameObject());
    // Counts down because each destruction shortens the child list; with three children it removes
    // 2, 1 and 0.
    for (int i = holder->GetTransform()->GetChildCount() - 1; i >= 0; --i)
        engine::DestroyImmediate(holder->GetTransform()->GetChild(i)->GetGameObject());
    // Parenting keeps the world pose, so the piece retains its size; only position and rotation
    // are then zeroed to sit on the holder.
    piece->GetTransform()->SetParent(holder->GetTransform(), true);
    piece->GetTransform()->SetLocalPosition(engine::Vec3(0.f));
    piece->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    holder->GetTransform()->SetParent(hand, true);
    holder->GetTransform()->SetLocalPosition(resultOffset);
    holder->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(resultRotationOffset));
    // Relative to the scale left after parenting to the hand: with the default factor 0.775, a
    // local scale of 2 becomes 1.55.
    holder->GetTransform()->SetLocalScale(holder->GetTransform()->GetLocalScale() * resultScaleOffset);
}

// Stops the customer in its current pose. Disabling the component also stops TurnHead, which skips
// a customer that isn't active and enabled. SayByeAndGo sets the customer going again.
void Customers::Freeze(bool hideCustomer, bool hidePortrait) {
    if (Customer* c = currentCustomer.Get()) {
        if (engine::Animator* a = c->anim.Get()) a->speed = 0.f;
        c->SetEnabled(false);
        if (hideCustomer) c->GetGameObject()->SetActive(false);
    }
    // Switches off the locator's object, not the portrait itself.
    if (hidePortrait && resultPortrait.Get()) resultPortrait->GetGameObject()->SetActive(false);
    if (engine::GameObject* v = vip.Get())
        if (auto* ps = v->GetComponentInChildren<engine::ParticleSystem>(true); ps && ps->IsPlaying())
            ps->Pause();
}

// Returns to the pose captured in Awake, including the shelf pose if that was applied.
void Customers::ResetCamera() {
    if (engine::Camera* camera = cam.Get())
        CameraBlender::ApplySettings(defaultCameraSettings, camera, false);
}

// Clears the stage for another level. In board mode the customer object is left alive and only the
// reference is dropped; the props and the piece are destroyed in both modes.
void Customers::Reset() {
    numStars = -1;
    finished = false;
    ResetCamera();
    if (!StageHooks::BoardMode())
        if (Customer* c = currentCustomer.Get()) engine::DestroyImmediate(c->GetGameObject());
    currentCustomer = engine::Ref<Customer>();
    if (engine::GameObject* v = vip.Get()) engine::DestroyImmediate(v);
    if (Portrait* p = portrait.Get()) engine::DestroyImmediate(p->GetGameObject());
    DestroyResult();
}

void Customers::DestroyResult() {
    if (engine::GameObject* r = result.Get()) engine::DestroyImmediate(r);
    result = engine::Ref<engine::GameObject>();
}

// Removes leaving customers at once instead of waiting for their goodbye. In board mode they walk
// on, but delayed calls are cancelled all the same.
void Customers::DisableCustomers() {
    CancelInvoke();
    if (StageHooks::BoardMode()) return;
    for (auto& r : toDestroyOnDisable)
        if (engine::GameObject* g = r.Get()) engine::DestroyImmediate(g);
    toDestroyOnDisable.clear();
}

// Unlike DisableCustomers this makes no exception for board mode, and it removes the repair
// turntable as well.
void Customers::OnDisable() {
    CancelInvoke();
    for (auto& r : toDestroyOnDisable)
        if (engine::GameObject* g = r.Get()) engine::DestroyImmediate(g);
    toDestroyOnDisable.clear();
    if (engine::GameObject* t = HeadRotationAxisInstance.Get()) engine::DestroyImmediate(t);
}

// Null until Init has chosen a locator.
engine::GameObject* Customers::GetResultRoot() const {
    return currentResultLocator.Get() ? currentResultLocator->GetGameObject() : nullptr;
}

// Searches the stage's own hierarchy depth first, with an explicit stack, and returns the first
// object carrying the mesh component of the current level type, or null.
engine::GameObject* Customers::GetSculptObject() const {
    const bool ice = StageHooks::IceLevel();
    const char* type = ice ? "IceSculptMesh" : "SculptableMesh";
    std::vector<engine::Transform*> open{GetTransform()};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        if (t->GetGameObject()->GetComponent(type)) return t->GetGameObject();
        // Pushed from last to first so that the first child is popped first: for children A and B,
        // A and everything below it are searched before B.
        for (int i = t->GetChildCount() - 1; i >= 0; --i)
            open.push_back(t->GetChild(i));
    }
    return nullptr;
}

void Customers::DestroyCustomer(Customer* customer) {
    if (customer) engine::DestroyImmediate(customer->GetGameObject());
}

// Runs customerAnimDelay after Finish, when the customer may already have left, hence the check
// here and in the two below.
void Customers::CustomerHappyInvoke() {
    if (Customer* c = currentCustomer.Get()) c->SetState(Customer::State::Happy, false);
}
void Customers::CustomerNeutralInvoke() {
    if (Customer* c = currentCustomer.Get()) c->SetState(Customer::State::Neutral, false);
}
void Customers::CustomerUnhappyInvoke() {
    if (Customer* c = currentCustomer.Get()) c->SetState(Customer::State::Unhappy, false);
}

// The direction runs from the target to the neck, so the forward axis points away from the target:
// a target at (0,0,0) and a neck at (0,0,2) give (0,0,2). The offset is multiplied on the right
// and so turns around the axes of the look rotation, not those of the world.
engine::Quat Customers::LookFrom(const engine::Vec3& from, const engine::Vec3& neck) const {
    return engine::Quaternion::LookRotation(neck - from, lookAtWorldAxis) *
           engine::Quaternion::Euler(lookAtRotationOffset);
}

void Customers::LateUpdate() {
    TurnHead();
}

// Before the end the head eases from its current rotation towards the camera; afterwards it swings
// between piece and camera. A customer still walking in is left alone, as is one without a neck
// transform.
void Customers::TurnHead() {
    Customer* c = currentCustomer.Get();
    engine::Transform* neck = lookAt.Get();
    engine::Camera* main = engine::Camera::Main();
    if (!c || !c->IsActiveAndEnabled() || !neck || (!finished && c->isWalking())) return;
    const float now = engine::Time::GetTime();
    const engine::Vec3 n = neck->GetPosition();
    // Without a main camera the neck's current rotation stands in, so that the blend has a valid
    // end.
    const engine::Quat toCamera =
        main ? LookFrom(main->GetTransform()->GetPosition(), n) : neck->GetRotation();
    if (finished) {
        engine::Transform* at = currentResultLocator.Get();
        const engine::Quat toResult = at ? LookFrom(at->GetPosition() + lookAtResultOffset, n) : toCamera;
        // Squaring makes the blend start slowly from the piece: with a duration of 0.5, after 0.25
        // seconds t is 0.5 and the head is a quarter of the way to the camera.
        float t = engine::Mathf::Clamp01((now - startLookAtLerp) / lookAtLerpDuration);
        // Runs the same blend backwards, from camera to piece. A finished turn to the camera ends
        // at 1 and the way back starts at 1, so the flip causes no jump.
        if (lookAtResult) t = 1.f - t;
        neck->SetRotation(engine::Quaternion::Slerp(toResult, toCamera, t * t));
    } else {
        // Timed from the customer's last state change, so each new state eases the head in again.
        const float t = engine::Mathf::Clamp01((now - c->GetStateChangeTime()) / lookAtLerpDuration);
        neck->SetRotation(engine::Quaternion::Slerp(neck->GetRotation(), toCamera, t * t));
    }
    // Also runs before the level is finished, so either target may be current when the piece is
    // presented. The new target is used from the next call on.
    if (now >= changeLookAtTime) {
        lookAtResult = !lookAtResult;
        startLookAtLerp = now;
        changeLookAtTime = now + engine::Random::Range(lookAtMinTimeChangeTarget, lookAtMaxTimeChangeTarget);
    }
}

}  // namespace Game

using Cs = Game::Customers;
// The quoted names are the keys for the content, so renaming a member must not change them.
ENGINE_STRUCT(Cs::AvatarDefinition, "Customers.AvatarDefinition") {
    t.Field("animatorNameFilter", &Cs::AvatarDefinition::animatorNameFilter)
        .Field("avatar", &Cs::AvatarDefinition::avatar);
}
// Lists every public instance field of the set-up. The state of the running level and the two
// static hooks are left out.
ENGINE_TYPE(Cs, "Game.Customers", engine::Component) {
    t.Field("cam", &Cs::cam)
        .Field("originTransDisplayShelf", &Cs::originTransDisplayShelf)
        .Field("customerStartLocator", &Cs::customerStartLocator)
        .Field("customerDeskLocator", &Cs::customerDeskLocator)
        .Field("customerResultLocator", &Cs::customerResultLocator)
        .Field("customerByeLocator", &Cs::customerByeLocator)
        .Field("resultLocator", &Cs::resultLocator)
        .Field("resultGiftLocator", &Cs::resultGiftLocator)
        .Field("resultVip", &Cs::resultVip)
        .Field("resultPortrait", &Cs::resultPortrait)
        .Field("emotionsPrefab", &Cs::emotionsPrefab)
        .Field("emotionsOffset", &Cs::emotionsOffset)
        .Field("emotionsScale", &Cs::emotionsScale)
        .Field("avatarDefinitions", &Cs::avatarDefinitions)
        .Field("controller", &Cs::controller)
        .Field("customerIdles", &Cs::customerIdles)
        .Field("customerLayer", &Cs::customerLayer)
        .Field("customerAnimDelay", &Cs::customerAnimDelay)
        .Field("shortCustomerOffset", &Cs::shortCustomerOffset)
        .Field("lookAtLerpDuration", &Cs::lookAtLerpDuration)
        .Field("lookAtMinTimeChangeTarget", &Cs::lookAtMinTimeChangeTarget)
        .Field("lookAtMaxTimeChangeTarget", &Cs::lookAtMaxTimeChangeTarget)
        .Field("lookAtWorldAxis", &Cs::lookAtWorldAxis)
        .Field("lookAtResultTransform", &Cs::lookAtResultTransform)
        .Field("lookAtRotationOffset", &Cs::lookAtRotationOffset)
        .Field("lookAtResultOffset", &Cs::lookAtResultOffset)
        .Field("portraitPrefab", &Cs::portraitPrefab)
        .Field("portraitHolderTransform", &Cs::portraitHolderTransform)
        .Field("resultHolderTransform", &Cs::resultHolderTransform)
        .Field("portraitOffset", &Cs::portraitOffset)
        .Field("portraitRotationOffset", &Cs::portraitRotationOffset)
        .Field("portraitScaleOffset", &Cs::portraitScaleOffset)
        .Field("resultOffset", &Cs::resultOffset)
        .Field("resultRotationOffset", &Cs::resultRotationOffset)
        .Field("resultScaleOffset", &Cs::resultScaleOffset)
        .Field("vipPrefab", &Cs::vipPrefab)
        .Field("vipTransform", &Cs::vipTransform)
        .Field("vipOffset", &Cs::vipOffset)
        .Field("vipRotationOffset", &Cs::vipRotationOffset)
        .Field("vipScaleOffset", &Cs::vipScaleOffset)
        .Field("forbiddenCustomerIdle", &Cs::forbiddenCustomerIdle)
        .Field("byeText", &Cs::byeText)
        .Field("overrideVipSpeech", &Cs::overrideVipSpeech)
        .Field("endCameraSettings", &Cs::endCameraSettings)
        .Field("snowFX", &Cs::snowFX)
        .Field("HeadRotationAxis", &Cs::HeadRotationAxis)
        .Field("HeadRotationAxisRoot", &Cs::HeadRotationAxisRoot);
    // Delayed calls look methods up by these strings, so each one must match its Invoke call in
    // Play or Finish.
    t.Method("PlayInvoke", &Cs::PlayInvoke)
        .Method("CustomerHappyInvoke", &Cs::CustomerHappyInvoke)
        .Method("CustomerNeutralInvoke", &Cs::CustomerNeutralInvoke)
        .Method("CustomerUnhappyInvoke", &Cs::CustomerUnhappyInvoke);
}
