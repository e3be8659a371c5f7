/*
 * Switches a target object on or off in late update to follow another object's state, and
 * registers the fields that content sets.
 */
#include "foundation/helpers/ActivateBasedOnOther.h"

#include "engine/core/Reflection.h"

namespace Brae::Entities {

void ActivateBasedOnOther::OnEnable() {
    if (engine::GameObject* target = toActivate.Get()) target->SetActive(false);
}

void ActivateBasedOnOther::LateUpdate() {
    engine::GameObject* o = other.Get();
    engine::GameObject* target = toActivate.Get();
    if (o == nullptr || target == nullptr) return;
    // Hierarchy state, so a disabled parent of the source counts as off; the comparison below uses
    // the target's own flag, which SetActive changes.
    bool wanted = o->IsActiveInHierarchy();
    if (negate) wanted = !wanted;
    if (wanted != target->IsActiveSelf()) target->SetActive(wanted);
}

}  // namespace Brae::Entities

ENGINE_TYPE(Brae::Entities::ActivateBasedOnOther, "Brae.Entities.ActivateBasedOnOther", engine::Component) {
    t.Field("other", &Brae::Entities::ActivateBasedOnOther::other);
    t.Field("toActivate", &Brae::Entities::ActivateBasedOnOther::toActivate);
    t.Field("negate", &Brae::Entities::ActivateBasedOnOther::negate);
}
