/*
 * Finds pickups by trigger contact or by sphere sweeps between physics steps; both routes end in
 * the Pickup overload that takes a component. It disables the collider, reports the pickup and has
 * the currency's counter animate the object with the amount. The other overload takes a plain
 * object with a currency and quantity. If the counter is full or absent, the object is destroyed
 * and no amount is passed on.
 */
#include "services/rewards/CurrencyPickuper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "services/rewards/Pickup.h"
#include "services/wallet/CurrencyCounter.h"

bool CurrencyPickuper::CounterFull(Currency c) {
    CurrencyCounter* counter = CurrencyCounter::FindCounter(c);
    // A missing counter counts as full, so callers that get false here can use FindCounter's
    // result without a null test.
    return !counter || counter->isMaxed(true);
}

bool CurrencyPickuper::Pickup(engine::GameObject* collector, ::Pickup* pickup) {
    if (!pickup) return false;
    if (canPickupImplementation && !canPickupImplementation(collector, pickup)) return false;
    if (auto* col = pickup->GetComponent<engine::Collider>()) col->SetEnabled(false);
    engine::GameObject* go = pickup->GetGameObject();
    if (CounterFull(pickup->currency)) {
        // Reported before Destroy, so subscribers hear of the pickup even though the call returns
        // false.
        pickup->PickedUp(collector);
        engine::Destroy(go);
        return false;
    }
    int amount = pickup->quantity;
    if (quantityModifierImplementation) amount = quantityModifierImplementation(amount);
    pickup->PickedUp(collector);
    CurrencyCounter::FindCounter(pickup->currency)->Animate3DPickup(go, amount, false);
    return true;
}

bool CurrencyPickuper::Pickup(engine::GameObject* object, Currency currency, int quantity) {
    if (CounterFull(currency)) {
        if (object) engine::Destroy(object);
        return false;
    }
    if (quantityModifierImplementation) quantity = quantityModifierImplementation(quantity);
    CurrencyCounter::FindCounter(currency)->Animate3DPickup(object, quantity, true);
    return true;
}

void CurrencyPickuper::OnEnable() {
    lastPosition = GetTransform()->GetPosition();
}

void CurrencyPickuper::OnTriggerEnter(engine::Collider* other) {
    if (!IsActiveAndEnabled() || !other) return;
    // A limit of 0 or less turns the depth test off. With a limit of 2, a collider 3 units away in
    // z is ignored.
    if (maxZDistance > 0.f &&
        std::abs(GetTransform()->GetPosition().z - other->GetTransform()->GetPosition().z) > maxZDistance)
        return;
    Pickup(GetGameObject(), other->GetComponent<::Pickup>());
}

void CurrencyPickuper::FixedUpdate() {
    if (castMask == 0) return;
    const engine::Vec3 end = GetTransform()->TransformPoint(sphereCastCenterEnd);
    const engine::Vec3 delta = end - lastPosition;
    const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    // lastPosition stays as it is on this return, so slow movement adds up: at 0.004 per step from
    // rest, the third step reaches 0.012 and sweeps. The test also keeps Sweep from dividing by
    // zero.
    if (d < kMinSweep) return;
    Sweep(lastPosition, end, d);
    Sweep(end, lastPosition, d);
    lastPosition = GetTransform()->TransformPoint(sphereCastCenterStart);
}

void CurrencyPickuper::Sweep(const engine::Vec3& from, const engine::Vec3& to, float d) {
    const int n = engine::Physics::SphereCastNonAlloc(from, sphereCastRadius, (to - from) / d, tempResults, d,
                                                      castMask, engine::QueryTriggerInteraction::Collide);
    // Only the first n entries belong to this cast; later ones may be left over from an earlier
    // one.
    for (int i = 0; i < n; ++i) {
        engine::Collider* c = tempResults[static_cast<size_t>(i)].collider;
        ::Pickup* p = c ? c->GetGameObject()->GetComponentInChildren<::Pickup>(false) : nullptr;
        // PickedUp disables the component, so a pickup hit by both sweeps, or through several
        // colliders, is collected once.
        if (p && p->IsEnabled()) Pickup(GetGameObject(), p);
    }
}

ENGINE_TYPE(CurrencyPickuper, "CurrencyPickuper", engine::Component) {
    using P = CurrencyPickuper;
    t.Field("playerID", &P::playerID);
    t.Field("sphereCastRadius", &P::sphereCastRadius);
    t.Field("castMask", &P::castMask);
    t.Field("sphereCastCenterStart", &P::sphereCastCenterStart);
    t.Field("sphereCastCenterEnd", &P::sphereCastCenterEnd);
    t.Field("maxZDistance", &P::maxZDistance);
}
