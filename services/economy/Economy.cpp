/*
 * Registers the economy components for reflection; the shop exposes its skills reference but not
 * its initialised flag.
 */
#include "services/economy/Economy.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(Rewarder, "Rewarder", engine::Component) {}
ENGINE_TYPE(Skills, "Skills", engine::Component) {}
ENGINE_TYPE(Shop, "Shop", engine::Component) {
    t.Field("skills", &Shop::skills);
}
