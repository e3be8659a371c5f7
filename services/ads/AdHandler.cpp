/*
 * The newest handler to wake destroys its predecessor and takes over inst; a destroyed handler
 * clears inst only while it still holds it.
 */
#include "services/ads/AdHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

void AdHandler::Awake() {
    if (AdHandler* old = inst.Get(); old && old != this) {
        engine::Log::Error("Multiple AdHandler in the scene");
        engine::DestroyImmediate(old);
    }
    inst = this;
}

void AdHandler::OnDestroy() {
    if (inst.Get() == this) inst.Reset();
}

ENGINE_TYPE(AdHandler, "AdHandler", engine::Component) {}
