/*
 * Registers a marker component that adds no fields or behaviour.
 */
#include "services/feedback/ManualButtonAudio.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(ManualButtonAudio, "ManualButtonAudio", engine::Component) {}
