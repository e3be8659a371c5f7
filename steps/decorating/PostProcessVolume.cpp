/*
 * Finds the bloom beside the volume and registers the volume's settings for reflection.
 */
#include "steps/decorating/PostProcessVolume.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "steps/decorating/BloomEffect.h"

BloomEffect* PostProcessVolume::GetBloom() const {
    BloomEffect* b = GetComponent<BloomEffect>();
    // A disabled bloom is reported like a missing one, so callers need only a null check.
    return b && b->IsActiveAndEnabled() ? b : nullptr;
}

ENGINE_TYPE(PostProcessVolume, "PostProcessVolume", engine::Component) {
    t.Field("isGlobal", &PostProcessVolume::isGlobal);
    t.Field("weight", &PostProcessVolume::weight);
    t.Field("priority", &PostProcessVolume::priority);
}
