/*
 * Holds the data of one level: its parts with their items, brushes and masks, the texts and
 * portrait shown in the studio, and the prefabs. An Override carries replacement values for many
 * of the same fields and comes from the level entry, so one asset can serve several entries. The
 * build instantiates the asset first and applies the override to that copy, which keeps the asset
 * in the bundle unchanged.
 */
#pragma once
// The level asset (stored in the level's bundle, copied at each build).

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/math/Types.h"

#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/items/BrushItem.h"
#include "game/items/ModelItem.h"
#include "game/stage/LevelMode.h"

namespace engine {
class AssetBundle;
}  // namespace engine

namespace Game {

enum class BodyPart { Head = 0 };

class Level : public engine::DataAsset {
public:
    struct SculptZone {
        std::string tag;
        engine::Vec3 offset{0, 0, 0};
    };

    // Override uses this same struct, and its parts are matched to those of the level by bodyPart
    // and not by position.
    struct PartInfo {
        BodyPart bodyPart = BodyPart::Head;
        std::string placeTitle;
        std::vector<engine::Ref<ModelItem>> items;
        bool placeDisableAutoSkip = false;
        std::string secondaryPlaceTitle;
        std::vector<engine::Ref<ModelItem>> secondaryItems;
        bool placeSecondaryDisableAutoSkip = false;
        std::vector<engine::Ref<BrushItem>> brushes;
        engine::Ref<engine::Texture2D> paintMask;
        // As bytes this is 245, 226, 205 with full alpha.
        engine::Color visualMaskColor{0.9607843f, 0.8862745f, 0.8039216f, 1.f};
        float visualMaskCutoff = 0.95f;
        std::vector<SculptZone> sculptZones;
        bool addTagsForAll = true;
    };

    // Does nothing while `active` is false, unless ApplyOverride is forced. The flags below decide
    // which groups of fields replace those of the level.
    struct Override {
        bool active = false;
        std::string request;
        engine::Color requestColor{0, 0, 0, 1};
        std::string todo;
        // On by default: with portraitOverride left empty, an active override removes the
        // portrait.
        bool overridePortrait = true;
        std::string portraitOverride;
        engine::Color portraitBorderColor{0, 0, 0, 0};
        bool displayNotepad = true;
        bool canBeDeformed = true;
        bool overridePaintBrushScale = false;
        float paintBrushScale = 1.f;
        bool overrideMoldingScale = false;
        float moldingScale = 1.f;
        float moldingStrengthScale = 1.f;
        std::string mainMaterialOverride;
        std::string customerResource;
        bool applyRandomRotationToItems = false;
        bool overrideItems = true;
        bool overrideSecondaryItems = true;
        bool overrideSculptZones = false;
        // A bundle name, not a texture. Empty leaves the mask, its colour and its cutoff as they
        // are in the level.
        std::string overridePaintMask;
        bool overrideBrushes = false;
        std::vector<PartInfo> parts;
    };

    ELevelMode levelMode = ELevelMode::Normal_Sculpt;
    bool canBeDeformed = true;
    bool applyRandomRotationToItems = false;
    std::vector<PartInfo> parts;
    std::vector<std::string> paintableTags;
    float paintBrushScale = 1.f;
    float moldingScale = 1.f;
    float moldingStrengthScale = 1.f;
    std::string request;
    engine::Color requestColor{0, 0, 0, 1};
    std::string todo;
    engine::Ref<engine::Texture2D> portrait;
    engine::Color portraitBorderColor{0, 0, 0, 0};
    // Selects between two kinds of portrait object: those whose HasRawImage() equals this value
    // are shown and the others are hidden.
    bool displayNotepad = true;
    bool showPortrait = true;
    engine::Ref<engine::GameObject> prefab;
    std::string customerResource;
    engine::Ref<engine::Mesh> lipFillerMesh;
    engine::Ref<engine::GameObject> icePrefab;
    engine::Ref<engine::Sprite> m_icon;
    bool dynamicCube = false;

    // The first part for that body part, or null.
    PartInfo* GetPart(BodyPart bodyPart);
    // Applies the override to this copy; returns the bundles it loaded (each holding one reference).
    // Empty when there is nothing to apply (none, or inactive and not forced).
    std::vector<engine::AssetBundle*> ApplyOverride(const Override* toApply, bool force);
};

}  // namespace Game
