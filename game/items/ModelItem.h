#pragma once
// A model item: an accessory or body part loaded from its own asset bundle and snapped onto the piece.

#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "game/items/Item.h"
#include "game/items/ScriptableItem.h"

namespace engine {
class GameObject;
}

class ModelItem : public ScriptableItem {
public:
    struct TagOffset {
        std::string otherTag;
        engine::Vec3 otherOffset{0.f};
    };

    static constexpr const char* eyeTag = "Eye";
    static constexpr const char* hairTag = "Hair";
    static constexpr const char* modelSuffix = "_Model";
    static constexpr const char* thumbnailSuffix = "_thumb.png";
    static constexpr const char* assetBundlesSubdirectory = "AssetBundles";

    std::string tag;
    std::vector<TagOffset> tagOffsets;
    float snapRadiusMultiplier = 1.f;
    bool generic = true;
    std::string genericOverride;
    bool useRotateOnDrag = true;
    bool moldable = false;
    bool isGlow = false;
    bool PlaceOnSelect = false;
    bool canRotate = false;
    engine::Vec3 minRotation{0.f, -35.f, 0.f};
    engine::Vec3 maxRotation{0.f, 35.f, 0.f};

    std::string GetShortName() const override { return GetAssetNameWithGenericOverride(); }
    // nameOverride, else the asset name, without its last "_" part, lower-cased.
    std::string GetAssetName(const std::string& nameOverride = "") const;
    std::string GetAssetNameWithGenericOverride() const;
    // The bundle folder of the streaming assets.
    static std::string GetAssetBundlesPath();
    // The path of the bundle called name in that folder; empty (logged) when the name is absolute, has a
    // ".." part or is a link that leads out of the folder (names come from content and saves).
    static std::string GetAssetBundlePath(const std::string& name);
    std::string GetBundlePath() const;
    std::string GetThumbnailPath() const;
    engine::Vec3 GetOffsetFor(const std::string& otherTag) const;
    // A live copy from the item's bundle at the position, holding the bundle; none (logged) on failure.
    engine::GameObject* Instantiate(const engine::Vec3& position) const;
    // A copy of a bundle's model with its shaders patched, holding the bundle; none (logged) on failure.
    static engine::GameObject* InstantiateFromBundle(const std::string& path, const std::string& name);

private:
    bool GlowOverride() const;
};
