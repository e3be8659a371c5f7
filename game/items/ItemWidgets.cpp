// The picture and tool members of the strip's widgets.

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "engine/ui/Graphic.h"
#include "game/items/ImageItemWidget.h"
#include "game/items/ItemsFiller.h"
#include "game/items/ToolItemWidget.h"
#include "services/unlocks/LockWidget.h"

// While the block holds, the call returns before the base sees the item, so the widget stays
// exactly as it was.
void ImageItemWidget::SetItem(Item* item) {
    if (ItemsFiller::CinematicBlocksStrips()) return;
    ItemWidget::SetItem(item);
    // Runs before the cast, so it applies to items of other types too: a name with "glow" in any
    // letter case shows the backing, while other names and null hide it.
    if (engine::ui::Image* g = glowBg.Get())
        g->GetGameObject()->SetActive(item && engine::ToLowerAscii(item->GetShortName()).find("glow") !=
                                                  std::string::npos);
    auto* im = dynamic_cast<ImageItem*>(item);
    if (!im) return;
    imageItem = im;
    if (engine::ui::RawImage* raw = image.Get()) {
        raw->SetTexture(im->image.Get());
        // All zeros, alpha included, means the item sets no tint, and the image keeps the colour
        // it has.
        if (im->color != engine::Color(0, 0, 0, 0)) raw->SetColor(im->color);
    }
}

void ImageItemWidget::SetSelected(bool sel, bool force) {
    if (ItemsFiller::CinematicBlocksStrips()) return;
    ItemWidget::SetSelected(sel, force);
    // Tests the item's id, not its short name. It runs for selecting calls even when the widget
    // was already selected, so the hook can fire again for the same clay.
    if (sel && imageItem && engine::ToLowerAscii(imageItem->id).find("clayglow") != std::string::npos) {
        if (ItemsFiller::OnGlowClayChosen) ItemsFiller::OnGlowClayChosen();
        engine::Log::Error("使用夜光泥土");
    }
}

// The base gets the item first, whatever its type. The sprite and the lock badge are touched for
// tools alone.
void ToolItemWidget::SetItem(Item* item) {
    ItemWidget::SetItem(item);
    auto* tool = dynamic_cast<ToolItem*>(item);
    if (!tool) return;
    toolItem = tool;
    if (engine::ui::Image* im = image.Get()) im->SetSprite(tool->sprite.Get());
    if (LockWidget* lock = lockWidget.Get(); lock && handleLocking)
        lock->InitWith(tool->GetShortName(), UnlockManager::UnlockType::LockedUntilMet);
}

// Sets isSelected itself instead of calling the base. force applies the look again when the state
// is unchanged, as for a new widget set to false.
void ToolItemWidget::SetSelected(bool sel, bool force) {
    if (sel == isSelected && !force) return;
    isSelected = sel;
    if (engine::GameObject* marker = selected.Get()) {
        // Under this tag the marker draws the tool's own sprite with the outline material.
        // Deselecting clears both.
        if (GetGameObject()->CompareTag("OutLine"))
            if (auto* im = marker->GetComponent<engine::ui::Image>()) {
                im->SetSprite(sel && toolItem.Get() ? toolItem->sprite.Get() : nullptr);
                im->SetMaterial(sel ? engine::Resources::Load<engine::Material>("OutLine")
                                    : static_cast<engine::Material*>(nullptr));
            }
        marker->SetActive(sel);
    }
    if (hideShadowWhenSelected) SetShadowsEnabled(!sel, selected.Get());
}

ENGINE_TYPE(ImageItemWidget, "ImageItemWidget", ItemWidget) {
    t.Field("glowBg", &ImageItemWidget::glowBg).Field("image", &ImageItemWidget::image);
}
ENGINE_TYPE(ToolItemWidget, "ToolItemWidget", ItemWidget) {
    t.Field("image", &ToolItemWidget::image).Field("lockWidget", &ToolItemWidget::lockWidget);
}
