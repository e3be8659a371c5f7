/*
 * Tells subscribers about a pickup while it is still enabled, then disables it, so later calls
 * return early.
 */
#include "services/rewards/Pickup.h"

#include "engine/core/Reflection.h"

void Pickup::PickedUp(engine::GameObject* collector) {
    if (!IsEnabled()) return;
    if (OnPickedUp.HasSubscribers()) OnPickedUp.Invoke(this, collector);
    SetEnabled(false);
}

ENGINE_TYPE(Pickup, "Pickup", engine::Component) {
    t.Field("currency", &Pickup::currency);
    t.Field("quantity", &Pickup::quantity);
}
