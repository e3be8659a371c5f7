/*
 * Shows an image item in a strip and keeps it under its own type, so users of the widget need no
 * cast.
 */
#pragma once
// A strip entry for a picture choice (paper, dough, clay).

#include "game/items/ImageItem.h"
#include "game/items/ItemWidget.h"

namespace engine::ui {
class Image;
class RawImage;
}  // namespace engine::ui

class ImageItemWidget : public ItemWidget {
public:
    static constexpr float brushColorMultiplier = 1.1f;
    engine::Ref<engine::ui::Image> glowBg;
    engine::Ref<engine::ui::RawImage> image;

    // The cast yields null for a null item or another kind, so both are refused.
    bool CanHandle(const Item* item) const override {
        return dynamic_cast<const ImageItem*>(item) != nullptr;
    }
    void SetItem(Item* item) override;
    void SetSelected(bool sel, bool force) override;
    ImageItem* GetImageItem() const { return imageItem; }

private:
    ImageItem* imageItem = nullptr;
};
