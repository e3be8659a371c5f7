/*
 * Exposes two empty handlers to reflection, so that events sent by name find a method.
 */
#include "steps/decorating/IgnoreGiftAnimationEvents.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(IgnoreGiftAnimationEvents, "IgnoreGiftAnimationEvents", engine::Component) {
    t.Method("IsOpened", &IgnoreGiftAnimationEvents::IsOpened);
    t.Method("IsClosed", &IgnoreGiftAnimationEvents::IsClosed);
}
