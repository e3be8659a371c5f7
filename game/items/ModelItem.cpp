/*
 * Turns a model item's name and override into bundle, asset and thumbnail names, and makes live
 * copies from the bundle. Instantiate works out path and name, and InstantiateFromBundle loads,
 * copies, patches and ties the bundle to the copy. Bundle and thumbnail treat the override
 * differently, so a change to one naming rule needs a look at the other.
 */
#include "game/items/ModelItem.h"

#include "engine/content/AssetBundle.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "engine/core/Transform.h"
#include "engine/io/Paths.h"
#include "game/scenes/BundlesShadersPatcher.h"
#include "game/scenes/ManageBundle.h"

// "ChefHat_Model" becomes "chefhat" and "Hat_Red_Model" becomes "hat_red"; a name without "_" is
// kept whole. An override is cut in the same way.
std::string ModelItem::GetAssetName(const std::string& nameOverride) const {
    const std::string name = nameOverride.empty() ? GetName() : nameOverride;
    const size_t last = name.rfind('_');
    return engine::ToLowerAscii(last == std::string::npos ? name : name.substr(0, last));
}

// The override counts only while generic is set; otherwise the item's own name is used.
std::string ModelItem::GetAssetNameWithGenericOverride() const {
    return GetAssetName(generic && !genericOverride.empty() ? genericOverride : std::string());
}

// Looks at the override text alone, whatever generic says.
bool ModelItem::GlowOverride() const {
    return engine::ToLowerAscii(genericOverride).find("glow") != std::string::npos;
}

std::string ModelItem::GetAssetBundlesPath() {
    return engine::Content::BundlesDir().string();
}

std::string ModelItem::GetAssetBundlePath(const std::string& name) {
    auto path = engine::Content::JoinInside(engine::Content::BundlesDir(), name);
    return path ? path->string() : std::string();
}

// Only a glow override changes the bundle. An item "Veil_Model" with the override "VeilBrideGlow"
// loads "veilbrideglow"; with "VeilBlue" it still loads "veil".
std::string ModelItem::GetBundlePath() const {
    return engine::Paths::Combine(GetAssetBundlesPath(), GetAssetName(GlowOverride() ? genericOverride : ""));
}

// A glow variant loads from its own bundle but shows the plain item's thumbnail.
std::string ModelItem::GetThumbnailPath() const {
    // The reverse of the bundle rule: "VeilBlue" gives "veilblue_thumb.png", while "VeilBrideGlow"
    // falls back to "veil_thumb.png".
    const bool useOverride = generic && !genericOverride.empty() && !GlowOverride();
    return ModelItem::GetAssetBundlePath(GetAssetName(useOverride ? genericOverride : "") + thumbnailSuffix);
}

// Tags must match exactly, letter case included. The first matching entry wins, and no match means
// no offset.
engine::Vec3 ModelItem::GetOffsetFor(const std::string& otherTag) const {
    for (const TagOffset& o : tagOffsets)
        if (o.otherTag == otherTag) return o.otherOffset;
    return engine::Vec3(0.f);
}

engine::GameObject* ModelItem::Instantiate(const engine::Vec3& position) const {
    // The asset name follows the same glow rule as the bundle path, so the two must change
    // together.
    engine::GameObject* copy =
        InstantiateFromBundle(GetBundlePath(), GetAssetName(GlowOverride() ? genericOverride : ""));
    if (copy) copy->GetTransform()->SetPosition(position);
    return copy;
}

engine::GameObject* ModelItem::InstantiateFromBundle(const std::string& path, const std::string& name) {
    engine::AssetBundle* bundle = path.empty() ? nullptr : Game::ManageBundle::LoadFromFile(path);
    if (!bundle) {
        engine::Log::Error("Couldn't load bundle at: " + path);
        return nullptr;
    }
    engine::GameObject* source = bundle->LoadAsset<engine::GameObject>(name);
    if (!source) {
        engine::Log::Error("Couldn't load asset from bundle: " + path + " named: " + name);
        // No copy will hold the bundle, so its reference is given back here.
        Game::ManageBundle::AddRef(bundle, -1);
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(source);
    // Patches the copy and leaves the bundle's source object as loaded.
    Game::BundlesShadersPatcher::PatchShaders(copy);
    // The holder sits on the copy itself, so the link to the bundle lives as long as the copy
    // does.
    auto* holder = copy->AddComponent<Game::ManageBundle>();
    holder->path = path;
    holder->assetName = name;
    holder->SetBundle(bundle);
    return copy;
}

ENGINE_STRUCT(ModelItem::TagOffset, "ModelItem.TagOffset") {
    t.Field("otherTag", &ModelItem::TagOffset::otherTag)
        .Field("otherOffset", &ModelItem::TagOffset::otherOffset);
}
ENGINE_TYPE(ModelItem, "ModelItem", engine::DataAsset) {
    using M = ModelItem;
    t.Field("tag", &M::tag)
        .Field("tagOffsets", &M::tagOffsets)
        .Field("snapRadiusMultiplier", &M::snapRadiusMultiplier)
        .Field("generic", &M::generic)
        .Field("genericOverride", &M::genericOverride)
        .Field("useRotateOnDrag", &M::useRotateOnDrag)
        .Field("moldable", &M::moldable)
        .Field("isGlow", &M::isGlow)
        .Field("PlaceOnSelect", &M::PlaceOnSelect)
        .Field("canRotate", &M::canRotate)
        .Field("minRotation", &M::minRotation)
        .Field("maxRotation", &M::maxRotation);
}
