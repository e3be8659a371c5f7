#include "services/rewards/CurrencyPickuper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/Format.h"
#include "engine/physics/Collider.h"
#include "foundation/helpers/FloatingText.h"
#include "foundation/text/TextManager.h"
#include "services/rewards/Pickup.h"
#include "services/wallet/CurrencyCounter.h"

// ---- pickups

void Pickup::PickedUp(engine::GameObject* collector) {
    if (!IsEnabled()) return;
    if (OnPickedUp.HasSubscribers()) OnPickedUp.Invoke(this, collector);
    SetEnabled(false);
}

void PickupOn::PickupAll(engine::GameObject* collector, engine::Transform* root, bool enableTrailOnPickup) {
    if (!root) return;
    // Trails are children named "Trail" (shown while the pickup flies).
    if (enableTrailOnPickup)
        if (engine::Transform* trail = root->Find("Trail")) trail->GetGameObject()->SetActive(true);
    for (::Pickup* p : root->GetGameObject()->GetComponentsInChildren<::Pickup>(false))
        CurrencyPickuper::Pickup(collector, p);
}

// ---- collector

bool CurrencyPickuper::CounterFull(Currency c) {
    CurrencyCounter* counter = CurrencyCounter::FindCounter(c);
    return !counter || counter->isMaxed(true);
}

bool CurrencyPickuper::Pickup(engine::GameObject* collector, ::Pickup* pickup) {
    if (!pickup) return false;
    if (canPickupImplementation && !canPickupImplementation(collector, pickup)) return false;
    if (auto* col = pickup->GetComponent<engine::Collider>()) col->SetEnabled(false);
    engine::GameObject* go = pickup->GetGameObject();
    if (CounterFull(pickup->currency)) {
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
    if (d < kMinSweep) return;
    Sweep(lastPosition, end, d);
    Sweep(end, lastPosition, d);
    lastPosition = GetTransform()->TransformPoint(sphereCastCenterStart);
}

void CurrencyPickuper::Sweep(const engine::Vec3& from, const engine::Vec3& to, float d) {
    const int n = engine::Physics::SphereCastNonAlloc(from, sphereCastRadius, (to - from) / d, tempResults, d,
                                                      castMask, engine::QueryTriggerInteraction::Collide);
    for (int i = 0; i < n; ++i) {
        engine::Collider* c = tempResults[static_cast<size_t>(i)].collider;
        ::Pickup* p = c ? c->GetGameObject()->GetComponentInChildren<::Pickup>(false) : nullptr;
        if (p && p->IsEnabled()) Pickup(GetGameObject(), p);
    }
}

// ---- floating amount

void PickupFloatingText::Start() {
    CurrencyCounter* counter = currencyCounter.Get();
    if (!counter) return;
    counter->OnPickedUp.Add(this, [this](engine::Vec3 where, int amount) {
        FloatingText* ft = FloatingText::instance.Get();
        if (amount == 0 || !ft) return;
        ft->InitializeScriptableText(
            floatingTextIndex, where,
            engine::Format::CSharp(Brae::Txt::TextManager::T(formatting, "global"), amount));
    });
}

ENGINE_TYPE(Pickup, "Pickup", engine::Component) {
    t.Field("currency", &Pickup::currency);
    t.Field("quantity", &Pickup::quantity);
}
ENGINE_TYPE(PickupOn, "PickupOn", engine::Component) {
    t.Field("root", &PickupOn::root);
    t.Field("enableTrailOnPickup", &PickupOn::enableTrailOnPickup);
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
ENGINE_TYPE(PickupFloatingText, "PickupFloatingText", engine::Component) {
    t.Field("currencyCounter", &PickupFloatingText::currencyCounter);
    t.Field("floatingTextIndex", &PickupFloatingText::floatingTextIndex);
    t.Field("formatting", &PickupFloatingText::formatting);
}
