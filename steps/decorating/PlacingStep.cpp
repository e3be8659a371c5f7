/*
 * Runs the step in which the player puts parts on the piece. InitWith collects the snap receivers,
 * builds the strip's items in one of three ways (repair, debug or level), and only then prepares
 * the selector, which fills the strip from them. Progress is the share of matching receivers that
 * are taken. Level items are unlocked for the time of the step; their ids are also saved in the
 * player prefs, so that either OnDisable or the next start can lock them again.
 */
#include "steps/decorating/PlacingStep.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"
#include "game/flow/GameManager.h"
#include "game/input/DragRotate.h"
#include "game/input/Draggable.h"
#include "game/items/ItemsFiller.h"
#include "game/items/ItemsFillerTutorial.h"
#include "game/items/LinkWithItem.h"
#include "game/items/ModelItem.h"
#include "game/items/ModelsDatabase.h"
#include "game/stage/SnapReceiver.h"
#include "services/startup/switches/ABTest3_0_0.h"
#include "services/unlocks/UnlockManager.h"
#include "steps/decorating/ModelSelector.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"

namespace {

// A repair visit offers the stored parts the damage knocked off.
const bool kRepairHooks = [] {
    // Each hook is set only if nobody has set it yet, so a replacement that is already in place
    // stays.
    if (!PlacingStep::Repair.missingBodyAssetNames)
        PlacingStep::Repair.missingBodyAssetNames = [] {
            std::vector<std::string> names;
            for (const RepeatCustomerBodyData& b : RepairSculptureUtility::RepeatCustomerMissBody())
                names.push_back(b.modelBundleName);
            return names;
        };
    if (!PlacingStep::Repair.rebuildSculpture)
        PlacingStep::Repair.rebuildSculpture = [](Game::Level* level, engine::GameObject* root) {
            RepairSculptureUtility::RebuildSculpture(level, root);
        };
    return true;
}();
// Each search starts again from the beginning, so a word that forms when the text closes up is
// removed too: "leleftft" becomes "left" and then "". The word must not be empty, or the loop
// would not end.
void EraseAll(std::string& s, const std::string& word) {
    for (size_t p; (p = s.find(word)) != std::string::npos;)
        s.erase(p, word.size());
}
bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}
// Keeps the first of equal strings and their order, which SortStrip later uses as the order of the
// tag groups.
std::vector<std::string> Distinct(const std::vector<std::string>& in) {
    std::vector<std::string> out;
    for (const std::string& s : in)
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    return out;
}
// Without an unlock manager everything counts as unlocked, so the strip still works.
UnlockManager::UnlockType TypeOf(UnlockManager* u, const std::string& id) {
    return u ? u->GetUnlockType(id, UnlockManager::UnlockType::LockedUntilMet)
             : UnlockManager::UnlockType::Unlocked;
}
// RelockPendingUnlocks splits the text at the same comma, so an id must not contain one.
std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names)
        s += (s.empty() ? "" : ",") + n;
    return s;
}
}  // namespace

// Brings both sides of a pair to the same text: "ArmLeft" and "ArmRight" both become "arm".
std::string PlacingStep::CleanupLeftRight(const std::string& text) {
    std::string s = engine::ToLowerAscii(text);
    EraseAll(s, "left");
    EraseAll(s, "right");
    return s;
}

// Makes a sort key that keeps a pair together with the right part first: "HandRight" becomes
// "handa" and "HandLeft" becomes "handz". A name with neither word is only put in lower case.
std::string PlacingStep::SortLeftRight(const std::string& text) {
    std::string s = engine::ToLowerAscii(text);
    if (Contains(s, "left")) {
        EraseAll(s, "left");
        return s + "z";
    }
    if (Contains(s, "right")) {
        EraseAll(s, "right");
        return s + "a";
    }
    return s;
}

// Turns the -1 of a failed search into the largest int, as -1 itself would sort before index 0.
int PlacingStep::SortNotFoundAtTheEnd(int index) {
    return index == -1 ? INT_MAX : index;
}

// Locks again what a run that ended during the step left open. It reads only saved data and the
// unlock manager, so it needs no step to exist.
void PlacingStep::RelockPendingUnlocks() {
    const std::string pending = engine::PlayerPrefs::GetString(pendingUnlocksKey, "");
    if (pending.empty()) return;
    // Leaves without deleting the key, so the list is still there for a later try.
    UnlockManager* u = UnlockManager::Instance();
    if (!u) return;
    size_t start = 0;
    // Takes the ids one by one. For "a,b" it reads "a" with end 1, then "b" with end 3, the length
    // of the text; start becomes 4 and the loop stops. Empty ids are skipped.
    while (start <= pending.size()) {
        const size_t end = std::min(pending.find(',', start), pending.size());
        const std::string id = pending.substr(start, end - start);
        // A priced item that has been purchased stays open, as it belongs to the player. Free
        // items and items not bought are locked.
        if (!id.empty() && (u->GetPricing(id).isFree() || !u->isPurchased(id))) u->LockNow(id, false, true);
        start = end + 1;
    }
    // Deleted only after the loop, so a run that ends halfway finds the whole list again at the
    // next start.
    engine::PlayerPrefs::DeleteKey(pendingUnlocksKey);
    engine::PlayerPrefs::Save();
}

namespace {
// A run killed during a placing step left its temporary unlocks saved: they are taken back as soon as the
// next run's unlocks are read, before any strip or shop shows them.
[[maybe_unused]] const bool kRelockAtStart = [] {
    UnlockManager::OnReady.Add(&PlacingStep::RelockPendingUnlocks);
    return true;
}();
}  // namespace

void PlacingStep::Awake() {
    DEBUGFillWithAllItems = false;
    // The strip asks whether it serves a placing step (free props on VIP levels).
    ItemsFiller::IsUnderPlacingStep = [](const ItemsFiller* f) {
        return f && f->GetGameObject()->GetComponentInParent<PlacingStep>() != nullptr;
    };
    SnapReceiver::OnShowEyeTutorial.Add(this, &PlacingStep::ShowEyeFtue);
}

void PlacingStep::OnEnable() {
    StartCoroutine(TrackPlacingCR());
}

void PlacingStep::OnDestroy() {
    // Both events belong to objects that can outlive the step, so its handlers must be taken off
    // before it goes.
    SnapReceiver::OnShowEyeTutorial.RemoveAll(this);
    if (ModelSelector* s = modelSelector.Get())
        if (ItemsFiller* f = s->selector.Get()) f->OnSelected.RemoveAll(this);
    Game::Step::OnDestroy();
}

// Remembers at the end of each frame whether a part was being placed. GetProgression can thus tell
// that placing has only just ended and keeps its old value a moment longer.
engine::Coroutine PlacingStep::TrackPlacingCR() {
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        ModelSelector* s = modelSelector.Get();
        wasPlacing = s && s->isPlacing();
    }
}

void PlacingStep::InitWith(Game::Level* lvl, const Game::Level::Override* over, engine::GameObject* r) {
    Game::Step::InitWith(lvl, over, r);
    initialized = true;
    previousProgression = 0.f;
    wasPlacing = false;
    ModelSelector* selector = modelSelector.Get();
    if (selector) {
        // Removed before it is added, so a second InitWith does not make a placed part jiggle
        // twice.
        selector->OnAutoPlaced.RemoveAll(this);
        selector->OnAutoPlaced.Add(this, [this](engine::GameObject* placed) {
            if (placed) Jiggle(placed->GetTransform());
        });
        // The flag keeps a repeated InitWith from hooking the same strip again.
        if (ItemsFiller* f = selector->selector.Get(); f && !selectionHooked) {
            f->OnSelected.Add(this, &PlacingStep::OnStripSelected);
            selectionHooked = true;
        }
    }
    // Comes before the receivers are collected, so those the rebuild creates are found as well.
    if (needCreateNewSculpture && Repair.rebuildSculpture) Repair.rebuildSculpture(lvl, r);
    snapReceivers.clear();
    if (r)
        for (SnapReceiver* s : r->GetComponentsInChildren<SnapReceiver>(false))
            snapReceivers.emplace_back(s);
    Game::Level::PartInfo* part = lvl ? lvl->GetPart(Game::BodyPart::Head) : nullptr;
    // Debug mode never skips ahead, a missing part does not block it, and otherwise the part's own
    // setting for primary or secondary items decides.
    disableAutoSkip = DEBUGFillWithAllItems ? true
                      : !part               ? false
                      : useSecondaryItems   ? part->placeSecondaryDisableAutoSkip
                                            : part->placeDisableAutoSkip;
    modelItems.clear();
    tagsToPlace.clear();
    hasTagsToPlace = false;
    // A repair visit goes before debug mode, and debug mode before the level's list. Each builder
    // fills modelItems, and also the strip if there is one.
    if (Game::GameManager::isRepairSculptures)
        BuildRepairList(part);
    else if (DEBUGFillWithAllItems)
        BuildDebugList();
    else
        BuildLevelList(part);
    modelItemRefs.assign(modelItems.begin(), modelItems.end());
    if (engine::ui::Text* t = title.Get(); t && part && Brae::Txt::TextManager::Instance())
        t->SetText(Brae::Txt::TextManager::T(useSecondaryItems ? part->secondaryPlaceTitle : part->placeTitle,
                                             "global"));
    // Must follow the builders, because PrepareSelector calls Fill and shows what they put into
    // the strip.
    PrepareSelector();
    // The colliders switched off here are remembered so that Complete can switch them on again.
    // Inactive objects are included, in case they become active during the step.
    if (disableCollidersDuringPlacement && r) {
        colliders.clear();
        for (engine::Collider* c : r->GetComponentsInChildren<engine::Collider>(true)) {
            c->SetEnabled(false);
            colliders.emplace_back(c);
        }
    }
}

// Gives the selector its settings, fills the strip and passes on a skin material. Does nothing
// without a selector.
void PlacingStep::PrepareSelector() {
    ModelSelector* selector = modelSelector.Get();
    if (!selector) return;
    selector->keepMoldable = keepMoldable;
    selector->applyRandomRotationToItems = level.Get() && level->applyRandomRotationToItems;
    selector->rotateOnDrag = rotateOnDrag;
    if (ItemsFiller* f = selector->selector.Get()) f->Fill();
    engine::GameObject* r = root.Get();
    selector->snapsRoot = r ? r->GetTransform() : nullptr;
    // The skin is a copy of the first material found on the piece. Mesh renderers are asked first,
    // and other kinds only if those give none; with no material at all Init gets a null skin.
    std::shared_ptr<engine::Material> skin;
    if (r)
        for (engine::MeshRenderer* m : r->GetComponentsInChildren<engine::MeshRenderer>(false))
            if (engine::Material* shared = m->GetSharedMaterial()) {
                skin = std::make_shared<engine::Material>(*shared);
                break;
            }
    if (!skin && r)
        for (engine::Renderer* m : r->GetComponentsInChildren<engine::Renderer>(false))
            if (engine::Material* shared = m->GetSharedMaterial()) {
                skin = std::make_shared<engine::Material>(*shared);
                break;
            }
    if (skin) {
        // A new part must not show the paint already on the piece, so both textures are taken out
        // of the copy. The piece's own material is not touched.
        if (skin->HasProperty(paintTextureSlot)) skin->SetTexture(paintTextureSlot, nullptr);
        if (skin->HasProperty(paintMaskTextureSlot)) skin->SetTexture(paintMaskTextureSlot, nullptr);
    }
    selector->Init(skin);
}

// Builds the list from the level's items and unlocks them for the step, then adds items from the
// catalogue if asked to, and sorts. The tags to place are fixed before the catalogue comes in, so
// added items do not change what counts as done.
void PlacingStep::BuildLevelList(Game::Level::PartInfo* part) {
    UnlockManager* u = UnlockManager::Instance();
    std::vector<ModelItem*> list;
    if (part)
        for (auto& ref : useSecondaryItems ? part->secondaryItems : part->items)
            if (ModelItem* m = ref.Get()) list.push_back(m);
    // Every entry is looked at, the first one too: a new 3D decoration never shows without its switch.
    if (!ABTest3_0_0::Exaggerated_3D_decorations())
        for (size_t i = list.size(); i-- > 0;)
            if (Contains(list[i]->GetShortName(), "new3d")) {
                engine::Log::Error("不是新配饰分组清除:" + list[i]->GetShortName());
                // The loop runs backwards, so removing an entry does not shift those still to be
                // looked at.
                list.erase(list.begin() + static_cast<long>(i));
            }
    if (part) {
        auto& source = useSecondaryItems ? part->secondaryItems : part->items;
        // The cleaned list goes back into the level part itself, so later readers of the part see
        // neither the empty references nor the removed items.
        source.assign(list.begin(), list.end());
    }
    // Holds only ids for which UnlockNow returned true. These are the ones the step takes back
    // later.
    unlockedItems.clear();
    for (ModelItem* m : list)
        if (u && u->UnlockNow(m->GetShortName(), true, false, true))
            unlockedItems.push_back(m->GetShortName());
    if (!unlockedItems.empty()) {
        // Saved at once and not at the end of the step, because a killed run never gets to
        // OnDisable.
        engine::PlayerPrefs::SetString(pendingUnlocksKey, Join(unlockedItems));
        engine::PlayerPrefs::Save();
    }
    modelItems = list;
    std::vector<std::string> tags;
    for (ModelItem* m : list)
        tags.push_back(m->tag);
    tags = Distinct(tags);
    // Set before tagsForAll is added. With level tags "hat" and "nose" and an extra tag "eye", the
    // strip may offer eyes, but progress and hasTag still look only at hats and noses.
    tagsToPlace = tags;
    hasTagsToPlace = true;
    if (!tagsForAll.empty() && part && part->addTagsForAll) {
        tags.insert(tags.end(), tagsForAll.begin(), tagsForAll.end());
        tags = Distinct(tags);
    }
    std::vector<std::string> sortTags;
    // Cleaned tags may repeat, as with "ArmLeft" and "ArmRight". SortStrip takes the first match,
    // so both sides fall into the same group.
    for (const std::string& t : tags)
        sortTags.push_back(CleanupLeftRight(t));
    if (fillWithUnlockedItems || fillWithLockedItems) FillFromCatalogue(list, tags);
    SortStrip(list, sortTags);
}

// Adds catalogue items with fitting tags behind the level's own. Candidates are dropped if they
// repeat a level item, are replaced by one, or are not open to the player. Without a models
// database the list stays as it is.
void PlacingStep::FillFromCatalogue(const std::vector<ModelItem*>& list,
                                    const std::vector<std::string>& tags) {
    ModelsDatabase* db = ModelsDatabase::inst;
    if (!db) return;
    UnlockManager* u = UnlockManager::Instance();
    std::vector<ModelItem*> candidates = db->Select(&tags, false, true);
    auto drop = [&](auto pred) {
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(), pred), candidates.end());
    };
    drop([&](ModelItem* c) {
        return std::any_of(list.begin(), list.end(),
                           [&](ModelItem* e) { return e->GetName() == c->GetName(); });
    });
    for (ModelItem* e : list) {
        // A generic level item stands in for the model named in its override, so that model is not
        // offered beside it. Case is ignored.
        if (e->generic && !e->genericOverride.empty()) {
            const std::string over = engine::ToLowerAscii(e->genericOverride);
            drop([&](ModelItem* c) { return engine::ToLowerAscii(c->GetAssetName()) == over; });
        }
        // If the level brings a moldable item for a tag in keepMoldable, candidates of that tag
        // that are not moldable go, so the tag offers only moldable ones.
        if (e->moldable && std::find(keepMoldable.begin(), keepMoldable.end(), e->tag) != keepMoldable.end())
            drop([&](ModelItem* c) { return c->tag == e->tag && !c->moldable; });
    }
    // A candidate stays only if it is both unlocked and purchased. With fillWithLockedItems,
    // generic items stay whatever their state. Without an unlock manager both conditions count as
    // met.
    drop([&](ModelItem* c) {
        if (fillWithLockedItems && c->generic) return false;
        const std::string id = c->GetShortName();
        return TypeOf(u, id) != UnlockManager::UnlockType::Unlocked || !(u ? u->isPurchased(id) : true);
    });
    // Unlike the check in BuildLevelList, this one does not ask the switch: catalogue items with
    // this mark are always removed.
    for (size_t i = candidates.size(); i-- > 0;)
        if (Contains(candidates[i]->GetShortName(), "new3d")) {
            engine::Log::Error("新配饰清除:" + candidates[i]->GetShortName());
            candidates.erase(candidates.begin() + static_cast<long>(i));
        }
    modelItems.insert(modelItems.end(), candidates.begin(), candidates.end());
}

// Sorts by a key of several parts and writes the result to the strip. Only the strip gets the
// sorted order; modelItems keeps the order in which it was built.
void PlacingStep::SortStrip(const std::vector<ModelItem*>& levelList,
                            const std::vector<std::string>& sortTags) {
    UnlockManager* u = UnlockManager::Instance();
    using Key = std::tuple<int, int, int, int, std::string, std::string>;
    auto key = [&](ModelItem* m) {
        const std::string id = m->GetShortName();
        const int rank = UnlockManager::SortByUnlock(TypeOf(u, id));
        const auto at = std::find(levelList.begin(), levelList.end(), m);
        const int position =
            SortNotFoundAtTheEnd(at == levelList.end() ? -1 : static_cast<int>(at - levelList.begin()));
        // 0 for new and 1 for the rest, since smaller keys come first.
        const int fresh = u && u->isNewUnlock(id) ? 0 : 1;
        const std::string cleaned = CleanupLeftRight(m->tag);
        const auto g = std::find(sortTags.begin(), sortTags.end(), cleaned);
        const int group = g == sortTags.end() ? -1 : static_cast<int>(g - sortTags.begin());
        // Tuples compare from left to right, so the order of the parts is the rule. With NewFirst
        // newness beats everything. Otherwise unlock rank and level position lead, and the later
        // parts decide only between items with the same position, such as catalogue items, which
        // all have INT_MAX.
        if (ItemsFiller::NewFirst) return Key(fresh, rank, position, group, cleaned, SortLeftRight(id));
        return Key(rank, position, fresh, group, cleaned, SortLeftRight(id));
    };
    // Each key is worked out once and not in every comparison, as it takes several lookups and
    // string copies.
    std::vector<std::pair<Key, ModelItem*>> keyed;
    keyed.reserve(modelItems.size());
    for (ModelItem* m : modelItems)
        keyed.emplace_back(key(m), m);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (ItemsFiller* f = modelSelector.Get() ? modelSelector->selector.Get() : nullptr) {
        f->items.clear();
        for (auto& k : keyed)
            f->items.push_back(k.second);
    }
}

// Offers the parts knocked off the piece, found in the database by asset name. If none is found it
// falls back to two items of the level, so the strip is not left empty while the part has items.
void PlacingStep::BuildRepairList(Game::Level::PartInfo* part) {
    UnlockManager* u = UnlockManager::Instance();
    if (engine::ui::Text* t = title.Get()) t->GetGameObject()->SetActive(false);
    ModelsDatabase* db = ModelsDatabase::inst;
    auto unlock = [&](ModelItem* m) {
        if (u) u->UnlockNow(m->GetShortName(), true, false, true);
        modelItems.push_back(m);
    };
    (void)kRepairHooks;
    if (Repair.missingBodyAssetNames && db)
        for (const std::string& name : Repair.missingBodyAssetNames())
            for (const ModelsDatabase::ModelInfo& info : db->models)
                if (ModelItem* m = info.model.Get(); m && m->GetAssetName() == name) {
                    // Stops at the first model with this name, so one missing part gives one item.
                    // A name that comes twice gives two.
                    unlock(m);
                    break;
                }
    // Takes the first item and the next one that does not glow and has another tag. With tags hat,
    // hat, nose and nothing glowing, that gives the first hat and the nose.
    if (modelItems.empty() && part && !part->items.empty() && part->items.front().Get()) {
        ModelItem* first = part->items.front().Get();
        unlock(first);
        for (size_t i = 1; i < part->items.size(); ++i)
            if (ModelItem* m = part->items[i].Get(); m && !m->isGlow && m->tag != first->tag) {
                unlock(m);
                break;
            }
    }
    // Repeated tags are kept on purpose: in a repair GetProgression divides by the number of
    // entries here, so two lost parts with the same tag count as two.
    for (ModelItem* m : modelItems)
        tagsToPlace.push_back(m->tag);
    hasTagsToPlace = true;
    if (ItemsFiller* f = modelSelector.Get() ? modelSelector->selector.Get() : nullptr)
        f->items.assign(modelItems.begin(), modelItems.end());
}

void PlacingStep::BuildDebugList() {
    UnlockManager* u = UnlockManager::Instance();
    if (ModelsDatabase* db = ModelsDatabase::inst)
        for (const ModelsDatabase::ModelInfo& info : db->models)
            if (ModelItem* m = info.model.Get()) modelItems.push_back(m);
    std::stable_sort(modelItems.begin(), modelItems.end(),
                     [](ModelItem* a, ModelItem* b) { return a->tag < b->tag; });
    for (ModelItem* m : modelItems)
        if (u) u->UnlockNow(m->GetShortName(), true, false, true);
    if (ItemsFiller* f = modelSelector.Get() ? modelSelector->selector.Get() : nullptr)
        f->items.assign(modelItems.begin(), modelItems.end());
}

// A repair visit goes before a clay level, and both before the normal names; body or accessories
// matters only outside repair.
std::string PlacingStep::GetLocation() {
    if (Game::GameManager::isRepairSculptures) return "reattachStepEnd";
    if (Game::GameManager::isClayLevel)
        return isBodyStep ? "clayStepEndBodySelect" : "clayStepEndAccessories";
    return isBodyStep ? "stepEndBodySelect" : "stepEndAccessories";
}

// Counts the receivers whose tag is to be placed and how many of them are taken. The last result
// is kept in previousProgression.
float PlacingStep::GetProgression() {
    if (!level.Get() || !modelSelector.Get() || modelItems.empty()) return 0.f;
    // While a part is in hand, and until the end of the frame in which that stops, the old value
    // is returned, so progress does not flicker as a receiver is taken and freed.
    if (modelSelector->isPlacing() || wasPlacing) return previousProgression;
    if (!hasTagsToPlace) return 0.1f;
    int eligible = 0, taken = 0;
    for (auto& ref : snapReceivers) {
        SnapReceiver* r = ref.Get();
        if (!r || std::find(tagsToPlace.begin(), tagsToPlace.end(), r->snapTag) == tagsToPlace.end())
            continue;
        ++eligible;
        if (r->isTaken()) ++taken;
    }
    // A repair is measured against the parts that were lost and not against all matching
    // receivers, since the rest of the piece may already be complete.
    const int over = Game::GameManager::isRepairSculptures ? static_cast<int>(tagsToPlace.size()) : eligible;
    const float p = taken == 0 || over == 0 ? 0.f : static_cast<float>(taken) / static_cast<float>(over);
    // In a repair more receivers can be taken than there are tags: 3 taken for 2 tags gives 1.5,
    // which becomes 1.
    previousProgression = std::clamp(p, 0.f, 1.f);
    return previousProgression;
}

int PlacingStep::GetScore() {
    if (Game::GameManager::isRepairSculptures) return 100;
    if (!initialized) return -1;
    // Rounds up, so any placed part counts: 1 of 3 gives 34. The small amount taken off first
    // keeps a rounding error from adding a point, so 50.00001 still gives 50.
    return static_cast<int>(std::ceil(100.f * GetProgression() - 1e-4f));
}

void PlacingStep::DisableUI() {
    if (ModelSelector* s = modelSelector.Get()) {
        if (ItemsFiller* f = s->selector.Get()) f->SetEnabled(false);
        s->SetEnabled(false);
    }
}

// A step without a list of tags cannot tell when it is done, so it waits for the player.
bool PlacingStep::GoesAutomaticallyToNextStep() {
    return hasTagsToPlace && !disableAutoSkip && EnableAutoSkip;
}

bool PlacingStep::hasTag(const std::string& tag) const {
    return hasTagsToPlace && std::find(tagsToPlace.begin(), tagsToPlace.end(), tag) != tagsToPlace.end();
}

void PlacingStep::Complete() {
    Game::Step::Complete();
    engine::GameObject* r = root.Get();
    // Only items really on the piece are looked at, through their links. The prefs are saved once
    // after the loop, and only if something changed.
    if (unpurchaseItems && r)
        if (UnlockManager* u = UnlockManager::Instance()) {
            bool changed = false;
            for (LinkWithItem* link : r->GetComponentsInChildren<LinkWithItem>(false))
                if (link->item) changed |= u->UnpurchaseNow(link->item->GetShortName(), false, true, true);
            if (changed) engine::PlayerPrefs::Save();
        }
    if (disableCollidersDuringPlacement)
        for (auto& c : colliders)
            if (engine::Collider* col = c.Get()) col->SetEnabled(true);
    // Placed after the colliders, which the step holds itself and can restore even without a root.
    // Everything below searches the piece.
    if (!r) return;
    if (disableDragRotatesWhenDone)
        for (DragRotate* d : r->GetComponentsInChildren<DragRotate>(false))
            d->SetEnabled(false);
    if (disableDraggablesWhenDone)
        for (Draggable* d : r->GetComponentsInChildren<Draggable>(false))
            d->SetEnabled(false);
    if (hideSpritesWhenDone) ModelSelector::ShowSprites(r, false);
}

void PlacingStep::OnDisable() {
    Game::Step::OnDisable();
    RelockTemporaryUnlocks();
}

// Takes back the unlocks from BuildLevelList. Clearing the list makes a second call do nothing.
// With unpurchaseItems off, the items stay open and the saved list is left alone.
void PlacingStep::RelockTemporaryUnlocks() {
    UnlockManager* u = UnlockManager::Instance();
    if (!unpurchaseItems || unlockedItems.empty() || !u) return;
    // The same rule as in RelockPendingUnlocks, so items bought during the step are kept whichever
    // of the two runs.
    for (const std::string& id : unlockedItems)
        if (u->GetPricing(id).isFree() || !u->isPurchased(id)) u->LockNow(id, false, true);
    unlockedItems.clear();
    // Saved with the pending list gone, so a kill from here on leaves nothing to take back.
    engine::PlayerPrefs::DeleteKey(pendingUnlocksKey);
    engine::PlayerPrefs::Save();
}

void PlacingStep::Reset() {
    if (ModelSelector* s = modelSelector.Get()) s->Clear();
    HiedeEyeFtue();
    if (RotateOnDrag* rod = rotateOnDrag.Get()) rod->Reset(false);
    Game::Step::Reset();
}

void PlacingStep::OnStripSelected(bool /*userAction*/, bool fromDrag, ItemWidget* /*widget*/) {
    // A pick by drag leaves the piece as it is turned, because the player is already aiming at a
    // spot on it. Other picks reset the rotation.
    if (fromDrag) return;
    if (RotateOnDrag* rod = rotateOnDrag.Get()) rod->Reset(false);
}

void PlacingStep::ShowEyeFtue() {
    engine::GameObject* tutorial = EyeFtue.Get();
    if (!tutorial) return;
    tutorial->SetActive(true);
    // The assigned text wins; otherwise the first one below the tutorial is used, with inactive
    // objects included.
    engine::ui::Text* text =
        EyeText.Get() ? EyeText.Get() : tutorial->GetComponentInChildren<engine::ui::Text>(true);
    // Text containing "txt" is taken as a key and replaced by its translation. Anything else is
    // left as it stands, including text translated by an earlier call.
    if (text && text->GetText().find("txt") != std::string::npos && Brae::Txt::TextManager::Instance())
        text->SetText(Brae::Txt::TextManager::T(text->GetText(), "global"));
    // The object that the strip's own tutorial would enable is hidden, so the two hints are not on
    // screen together.
    if (ModelSelector* s = modelSelector.Get())
        if (auto* t = s->GetGameObject()->GetComponent<ItemsFillerTutorial>())
            if (engine::GameObject* hide = t->toEnableAfterTutorial.Get()) hide->SetActive(false);
}

void PlacingStep::HiedeEyeFtue() {
    if (engine::GameObject* t = EyeFtue.Get()) t->SetActive(false);
}

// Lists the settings open to reflection. Run-time state such as previousProgression, wasPlacing
// and unlockedItems is not among them and is built up by the step itself.
ENGINE_TYPE(PlacingStep, "PlacingStep", Game::Step) {
    using P = PlacingStep;
    t.Field("title", &P::title)
        .Field("modelSelector", &P::modelSelector)
        .Field("disableDragRotatesWhenDone", &P::disableDragRotatesWhenDone)
        .Field("disableCollidersDuringPlacement", &P::disableCollidersDuringPlacement)
        .Field("hideSpritesWhenDone", &P::hideSpritesWhenDone)
        .Field("disableIKWhenDone", &P::disableIKWhenDone)
        .Field("disableDraggablesWhenDone", &P::disableDraggablesWhenDone)
        .Field("useSecondaryItems", &P::useSecondaryItems)
        .Field("unpurchaseItems", &P::unpurchaseItems)
        .Field("fillWithUnlockedItems", &P::fillWithUnlockedItems)
        .Field("fillWithLockedItems", &P::fillWithLockedItems)
        .Field("isBodyStep", &P::isBodyStep)
        .Field("paintTextureSlot", &P::paintTextureSlot)
        .Field("paintMaskTextureSlot", &P::paintMaskTextureSlot)
        .Field("tagsForAll", &P::tagsForAll)
        .Field("keepMoldable", &P::keepMoldable)
        .Field("needCreateNewSculpture", &P::needCreateNewSculpture)
        .Field("isShowEmoji", &P::isShowEmoji)
        .Field("EyeFtue", &P::EyeFtue)
        .Field("EyeText", &P::EyeText);
}
