#pragma once
// Tags strip items, drag previews and placed stickers with their picture, and a placed sticker's size.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class StickerMark : public engine::Component {
public:
    std::string Id;
    engine::Vec3 originalSize{0, 0, 0};
};
