/*
 * Registers the mark's picture name and size as reflected fields.
 */
#include "steps/decorating/StickerMark.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(StickerMark, "StickerMark", engine::Component) {
    t.Field("Id", &StickerMark::Id).Field("originalSize", &StickerMark::originalSize);
}
