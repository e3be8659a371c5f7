/*
 * Registers the component for reflection without fields, as it has none to set.
 */
#include "services/feedback/AddButtonAudio.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(AddButtonAudio, "AddButtonAudio", engine::Component) {}
