/*
 * Applies the override of a level entry to the level copy, and registers Level, its nested structs
 * and GameManager with reflection. ApplyOverride overwrites fields in place, loads a replacement
 * portrait or paint mask from its own bundle, and hands the loaded bundles back so that the build
 * can keep track of them. Some fields are copied outright, some when they are not empty and some
 * behind a flag. The registrations pair a string with a member, so a new field needs its own line
 * there before reflection knows it.
 */
#include "game/flow/Level.h"

#include <algorithm>

#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "engine/io/Paths.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelData.h"
#include "game/items/ModelItem.h"
#include "game/scenes/ManageBundle.h"
#include "game/stage/Shop.h"
#include "services/rewards/Rewarder.h"
#include "services/skills/Skills.h"
#include "services/startup/switches/ABTest2_6_0DataManager.h"

namespace Game {

namespace {
// Names typed into assets may carry blanks or capitals; " Hat " becomes "hat" before it is used as
// a bundle name.
std::string TrimLower(const std::string& in) {
    return engine::ToLowerAscii(engine::TrimBlanks(in));
}

// The first asset of a reference-counted bundle as a texture; the bundle joins `loaded` when it loads.
engine::Texture2D* LoadFirstTexture(const std::string& name, std::vector<engine::AssetBundle*>& loaded) {
    const std::string path = ModelItem::GetAssetBundlePath(TrimLower(name));
    engine::AssetBundle* bundle = ManageBundle::LoadFromFile(path);
    if (!bundle) {
        engine::Log::Error("Couldn't load asset bundle: " + path);
        return nullptr;
    }
    // Added before the textures are looked at, so a bundle that turns out to hold none is still
    // handed back to the caller and its reference is not lost.
    loaded.push_back(bundle);
    auto all = bundle->LoadAllAssets<engine::Texture2D>();
    return all.empty() ? nullptr : all.front();
}
}  // namespace

// The pointer leads into `parts`, so adding or removing parts afterwards can leave it dangling.
Level::PartInfo* Level::GetPart(BodyPart bodyPart) {
    for (auto& p : parts)
        if (p.bodyPart == bodyPart) return &p;
    return nullptr;
}

// Must be given the build's own copy, since the fields are overwritten for good. The build passes
// the same override to Steps afterwards.
std::vector<engine::AssetBundle*> Level::ApplyOverride(const Override* o, bool force) {
    std::vector<engine::AssetBundle*> loaded;
    if (!o || (!o->active && !force)) return loaded;
    // Room for a portrait and one mask. This is capacity and not a limit: several matching parts
    // can each add a mask bundle.
    loaded.reserve(2);
    request = o->request;
    requestColor = o->requestColor;
    todo = o->todo;
    // Unlike the texts above, an empty value here keeps the customer of the level.
    if (!o->customerResource.empty()) customerResource = TrimLower(o->customerResource);
    portraitBorderColor = o->portraitBorderColor;
    displayNotepad = o->displayNotepad;
    canBeDeformed = o->canBeDeformed;
    applyRandomRotationToItems = o->applyRandomRotationToItems;
    if (o->overridePaintBrushScale) paintBrushScale = o->paintBrushScale;
    // One flag governs both scales, so an override that sets it must give a sensible value for
    // each.
    if (o->overrideMoldingScale) {
        moldingScale = o->moldingScale;
        moldingStrengthScale = o->moldingStrengthScale;
    }
    // The flag is on by default, so an active override with no portrait name removes the portrait
    // of the level. A name whose bundle fails to load also leaves it empty.
    if (o->overridePortrait) {
        if (o->portraitOverride.empty())
            portrait = engine::Ref<engine::Texture2D>();
        else
            portrait = LoadFirstTexture(o->portraitOverride, loaded);
    }
    if (!parts.empty() && !o->parts.empty()) {
        // This pass just reports. A texture referenced directly in the override is not applied by
        // the merge below, which takes masks by bundle name.
        for (size_t i = 0; i < o->parts.size(); ++i) {
            if (o->parts[i].paintMask.Get())
                engine::Log::Error(
                    "Paint mask in override: " + std::to_string(i) + " of level: " + GetName() +
                    " should NOT contain a direct texture reference. Use overridePaintMask instead");
        }
        // Goes through the parts of the level, so an override part without a counterpart is
        // ignored and no part is added. If the override lists a body part twice, the first one is
        // used.
        for (auto& part : parts) {
            auto it = std::find_if(o->parts.begin(), o->parts.end(),
                                   [&](const PartInfo& p) { return p.bodyPart == part.bodyPart; });
            if (it == o->parts.end()) continue;
            // The list is replaced whole and not merged: with the flag on, an empty list in the
            // override leaves the part with no items.
            if (o->overrideItems) {
                part.placeTitle = it->placeTitle;
                part.items = it->items;
                part.placeDisableAutoSkip = it->placeDisableAutoSkip;
            }
            if (o->overrideSecondaryItems) {
                part.secondaryPlaceTitle = it->secondaryPlaceTitle;
                part.secondaryItems = it->secondaryItems;
            }
            if (o->overrideBrushes) part.brushes = it->brushes;
            if (o->overrideSculptZones) part.sculptZones = it->sculptZones;
            // The mask name belongs to the whole override, so with two matching parts the bundle
            // is requested twice and appears twice in `loaded`, one entry for each reference.
            if (!o->overridePaintMask.empty()) {
                if (engine::Texture2D* mask = LoadFirstTexture(o->overridePaintMask, loaded))
                    part.paintMask = mask;
                // Taken even if the mask failed to load; the part then keeps its earlier mask with
                // the new colour and cutoff.
                part.visualMaskColor = it->visualMaskColor;
                part.visualMaskCutoff = it->visualMaskCutoff;
            }
        }
    }
    // The caller now has charge of these references; CreateLevelCR stores them in
    // levelAdditionalBundles, and the next build moves them on to bundlesToUnload.
    return loaded;
}

}  // namespace Game

using Game::Level;
using Game::LevelData;
// Names and numbers must agree with the C++ enum, because this table is written by hand and not
// derived from it.
ENGINE_ENUM(Game::ELevelMode, "ELevelMode", {"Normal_Sculpt", 0}, {"Ice_Sculpt", 1});
ENGINE_ENUM(Game::BodyPart, "BodyPart", {"Head", 0});
ENGINE_STRUCT(Level::SculptZone, "Level.SculptZone") {
    t.Field("tag", &Level::SculptZone::tag);
    t.Field("offset", &Level::SculptZone::offset);
}
ENGINE_STRUCT(Level::PartInfo, "Level.PartInfo") {
    using P = Level::PartInfo;
    t.Field("bodyPart", &P::bodyPart);
    t.Field("placeTitle", &P::placeTitle);
    t.Field("items", &P::items);
    t.Field("placeDisableAutoSkip", &P::placeDisableAutoSkip);
    t.Field("secondaryPlaceTitle", &P::secondaryPlaceTitle);
    t.Field("secondaryItems", &P::secondaryItems);
    t.Field("placeSecondaryDisableAutoSkip", &P::placeSecondaryDisableAutoSkip);
    t.Field("brushes", &P::brushes);
    t.Field("paintMask", &P::paintMask);
    t.Field("visualMaskColor", &P::visualMaskColor);
    t.Field("visualMaskCutoff", &P::visualMaskCutoff);
    t.Field("sculptZones", &P::sculptZones);
    t.Field("addTagsForAll", &P::addTagsForAll);
}
// Listing a field here makes it known to reflection and no more; whether it has an effect on the
// level is decided in ApplyOverride.
ENGINE_STRUCT(Level::Override, "Level.Override") {
    using O = Level::Override;
    t.Field("active", &O::active);
    t.Field("request", &O::request);
    t.Field("requestColor", &O::requestColor);
    t.Field("todo", &O::todo);
    t.Field("overridePortrait", &O::overridePortrait);
    t.Field("portraitOverride", &O::portraitOverride);
    t.Field("portraitBorderColor", &O::portraitBorderColor);
    t.Field("displayNotepad", &O::displayNotepad);
    t.Field("canBeDeformed", &O::canBeDeformed);
    t.Field("overridePaintBrushScale", &O::overridePaintBrushScale);
    t.Field("paintBrushScale", &O::paintBrushScale);
    t.Field("overrideMoldingScale", &O::overrideMoldingScale);
    t.Field("moldingScale", &O::moldingScale);
    t.Field("moldingStrengthScale", &O::moldingStrengthScale);
    t.Field("mainMaterialOverride", &O::mainMaterialOverride);
    t.Field("customerResource", &O::customerResource);
    t.Field("applyRandomRotationToItems", &O::applyRandomRotationToItems);
    t.Field("overrideItems", &O::overrideItems);
    t.Field("overrideSecondaryItems", &O::overrideSecondaryItems);
    t.Field("overrideSculptZones", &O::overrideSculptZones);
    t.Field("overridePaintMask", &O::overridePaintMask);
    t.Field("overrideBrushes", &O::overrideBrushes);
    t.Field("parts", &O::parts);
}
ENGINE_TYPE(Game::Level, "Game.Level", engine::DataAsset) {
    t.Field("levelMode", &Level::levelMode);
    t.Field("canBeDeformed", &Level::canBeDeformed);
    t.Field("applyRandomRotationToItems", &Level::applyRandomRotationToItems);
    t.Field("parts", &Level::parts);
    t.Field("paintableTags", &Level::paintableTags);
    t.Field("paintBrushScale", &Level::paintBrushScale);
    t.Field("moldingScale", &Level::moldingScale);
    t.Field("moldingStrengthScale", &Level::moldingStrengthScale);
    t.Field("request", &Level::request);
    t.Field("requestColor", &Level::requestColor);
    t.Field("todo", &Level::todo);
    t.Field("portrait", &Level::portrait);
    t.Field("portraitBorderColor", &Level::portraitBorderColor);
    t.Field("displayNotepad", &Level::displayNotepad);
    t.Field("showPortrait", &Level::showPortrait);
    t.Field("prefab", &Level::prefab);
    t.Field("customerResource", &Level::customerResource);
    t.Field("lipFillerMesh", &Level::lipFillerMesh);
    t.Field("icePrefab", &Level::icePrefab);
    t.Field("m_icon", &Level::m_icon);
    t.Field("dynamicCube", &Level::dynamicCube);
}
// Must stay in step with the State enum in GameManager.h, both in names and in numbers.
ENGINE_ENUM(Game::GameManager::State, "GameManager.State", {"Menu", 0}, {"Playing", 1}, {"EndOfGame", 2},
            {"Shop", 3}, {"Auction", 4}, {"Revenge", 5});
ENGINE_TYPE(Game::GameManager, "GameManager", engine::Component) {
    using G = Game::GameManager;
    t.Field("rewarder", &G::rewarder);
    t.Field("ClayTurningLevels", &G::ClayTurningLevels);
    // The reflected name differs from the C++ member, levelFeatureData, so a search for one will
    // not find the other.
    t.Field("LevelFeatureDataSO", &G::levelFeatureData);
    t.Field("loopSequenceSeed", &G::loopSequenceSeed);
    t.Field("numSequenceLoops", &G::numSequenceLoops);
    t.Field("loopCustomers", &G::loopCustomers);
    t.Field("environmentScene", &G::environmentScene);
    t.Field("skills", &G::skills);
    t.Field("mainScene", &G::mainScene);
    t.Field("sharedAssetBundle", &G::sharedAssetBundle);
    t.Field("DEBUGStartLevel", &G::DEBUGStartLevel);
    // The level being played: what it refers to (paint masks, brushes) stays loaded with it.
    t.Field("level", &G::level);
    t.Field("surpriseLoops", &G::surpriseLoops);
    t.Field("loopedLevelRequest", &G::loopedLevelRequest);
    t.Field("loopedLevelTodo", &G::loopedLevelTodo);
    // Play has two overloads, and the cast picks the one without arguments; a plain member pointer
    // would be ambiguous.
    t.Method("Play", static_cast<void (G::*)()>(&G::Play));
    t.Method("GoToMenu", &G::GoToMenu);
    t.Method("GoToShop", &G::GoToShop);
    t.Method("Restart", &G::Restart);
    t.Method("Skip", &G::Skip);
    t.Method("PlayRepairSculptures", &G::PlayRepairSculptures);
    t.Method("GotoDailyReward", &G::GotoDailyReward);
    t.Method("CreateLevelAndGoToMenu", &G::CreateLevelAndGoToMenu);
    t.Method("GoToNextStep", &G::GoToNextStep);
    t.Method("VerifyCustomers", &G::VerifyCustomers);
}
