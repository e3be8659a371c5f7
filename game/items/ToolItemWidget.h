#pragma once
// A strip entry for a painting tool.

#include "game/items/ItemWidget.h"
#include "game/items/ToolItem.h"

class LockWidget;

namespace engine::ui {
class Image;
}

class ToolItemWidget : public ItemWidget {
public:
    engine::Ref<engine::ui::Image> image;
    // The tool's price or lock, so a tap that buys it never comes as a surprise.
    engine::Ref<LockWidget> lockWidget;

    bool CanHandle(const Item* item) const override { return dynamic_cast<const ToolItem*>(item) != nullptr; }
    void SetItem(Item* item) override;
    void SetSelected(bool sel, bool force) override;
    ToolItem* GetToolItem() const { return toolItem.Get(); }

private:
    engine::Ref<ToolItem> toolItem;
};
