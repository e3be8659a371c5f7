/*
 * Destroys the whole object behind an entering collider, not just the collider, and registers the
 * component.
 */
#include "devtools/prototypes/DESTROYER.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

void DESTROYER::OnTriggerEnter(engine::Collider* other) {
    if (other && other->GetGameObject()) engine::Destroy(other->GetGameObject());
}

ENGINE_TYPE(DESTROYER, "DESTROYER", engine::Component) {}
