/*
 * Gives the bundle folder as a string and registers two item types without fields.
 */
#include "game/items/Items.h"

#include "engine/content/Content.h"
#include "engine/core/Reflection.h"

std::string ModelItem::GetAssetBundlesPath() {
    return engine::Content::BundlesDir().string();
}

ENGINE_TYPE(ModelItem, "ModelItem", engine::DataAsset) {}
ENGINE_TYPE(BrushItem, "BrushItem", engine::DataAsset) {}
