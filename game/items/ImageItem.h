#pragma once
// A picture choice inside a step's designer fields: wrapping papers, dough and clay.

#include <string>

#include "engine/math/Types.h"
#include "engine/render/Texture2D.h"
#include "game/items/Item.h"

class ImageItem : public Item {
public:
    std::string id;
    engine::Ref<engine::Texture2D> image;
    engine::Color color{1.f, 1.f, 1.f, 1.f};
    // Locked until met (the unlock manager's -1).
    int defaultUnlock = -1;

    std::string GetShortName() const override;
};
