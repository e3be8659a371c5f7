#pragma once
// A strip entry for a model item: its thumbnail, read from the file beside the item's bundle.

#include <memory>
#include <string>

#include "engine/async/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "engine/render/Texture2D.h"
#include "game/items/ItemWidget.h"
#include "game/items/ModelItem.h"

namespace engine::ui {
class Image;
class RawImage;
}  // namespace engine::ui

class ModelItemWidget : public ItemWidget {
public:
    engine::Ref<engine::ui::Image> GlowBg;
    engine::Ref<engine::ui::RawImage> model;
    // Kept for the templates; the strip does not read it.
    engine::Ref<engine::ui::RawImage> outLine;
    std::string glowString;
    static inline engine::Event<ModelItemWidget*> OnPreThumbnailLoaded;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    bool CanHandle(const Item* item) const override {
        return dynamic_cast<const ModelItem*>(item) != nullptr;
    }
    void SetItem(Item* item) override;
    void SetSelected(bool sel, bool force) override;
    void LoadThumbnail();
    engine::Color GetColor() const { return color; }
    void SetColor(const engine::Color& c) { color = c; }
    static engine::Color ScaleColor(const engine::Color& a, const engine::Color& b);
    ModelItem* GetModelItem() const { return modelItem.Get(); }
    engine::Texture2D* GetThumbnail() const { return thumbnail.get(); }
    // The glow table: short name to sprite name, empty when the item has none.
    static std::string GlowSpriteFor(const std::string& shortName);

private:
    engine::Coroutine LoadThumbnailSequence(std::string path);
    void ApplyGlow(const std::string& shortName);
    void DropThumbnail();

    engine::Color color{1.f, 1.f, 1.f, 1.f};
    engine::Color defaultModelColor{1.f, 1.f, 1.f, 1.f};
    engine::Ref<ModelItem> modelItem;
    // The widget's own texture; a template's or asset's texture is never destroyed here.
    std::shared_ptr<engine::Texture2D> thumbnail;
};
