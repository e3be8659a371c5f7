/*
 * Registers the two switches that choose when the pulse is asked for and how strong it is.
 */
#include "services/feedback/HapticEvent.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(HapticEvent, "HapticEvent", engine::Component) {
    t.Field("onEnable", &HapticEvent::onEnable);
    t.Field("strong", &HapticEvent::strong);
}
