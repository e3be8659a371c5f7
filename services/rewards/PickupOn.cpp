/*
 * Collects the pickups under a root in one call, handing each to CurrencyPickuper, whose rules for
 * full counters and modified amounts apply.
 */
#include "services/rewards/PickupOn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "services/rewards/CurrencyPickuper.h"
#include "services/rewards/Pickup.h"

void PickupOn::PickupAll(engine::GameObject* collector, engine::Transform* root, bool enableTrailOnPickup) {
    if (!root) return;
    // Trails are children named "Trail" (shown while the pickup flies).
    if (enableTrailOnPickup)
        if (engine::Transform* trail = root->Find("Trail")) trail->GetGameObject()->SetActive(true);
    // The result is ignored, so a refused pickup does not keep the rest from being collected.
    for (::Pickup* p : root->GetGameObject()->GetComponentsInChildren<::Pickup>(false))
        CurrencyPickuper::Pickup(collector, p);
}

ENGINE_TYPE(PickupOn, "PickupOn", engine::Component) {
    t.Field("root", &PickupOn::root);
    t.Field("enableTrailOnPickup", &PickupOn::enableTrailOnPickup);
}
