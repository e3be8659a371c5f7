// The colours of the strip: the level's brushes (unlocked for the step), one brush of each colour group
// the level does not offer, and their order.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/items/BrushGroups.h"
#include "game/items/BrushItem.h"
#include "game/items/ItemsFiller.h"
#include "services/unlocks/UnlockManager.h"
#include "steps/decorating/BrushSelector.h"
#include "steps/decorating/PaintUIGlitterControl.h"
#include "steps/decorating/PaintingStep.h"

using Game::Level;

namespace {

// Gives null when the groups are not loaded as well as when no group is found, so callers test the
// pointer before using it.
const BrushGroups::BrushGroup* GroupOf(const std::string& brushName) {
    return BrushGroups::inst ? BrushGroups::inst->FindGroupByBrushName(brushName) : nullptr;
}

std::string AssetName(const ScriptableItem* item) {
    return item ? item->GetName() : std::string();
}

}  // namespace

// The state is asked for by the group's id and not by the brush's own name, so brushes of one
// colour group share one state. Without a group or an unlock manager the result is -1, which is no
// unlock type.
int PaintingStep::GetBrushUnlockType(const std::string& brushName) const {
    const BrushGroups::BrushGroup* group = GroupOf(brushName);
    UnlockManager* u = UnlockManager::Instance();
    if (!group || !u) return -1;
    return static_cast<int>(u->GetUnlockType(group->id, UnlockManager::UnlockType::LockedUntilMet));
}

// The group is asked first, then the brush by its own name, so a brush that belongs to no group
// can still count as new.
bool PaintingStep::isNewBrushUnlock(const std::string& brushName) const {
    UnlockManager* u = UnlockManager::Instance();
    if (!u) return false;
    const BrushGroups::BrushGroup* group = GroupOf(brushName);
    if (group && u->isNewUnlock(group->id)) return true;
    return u->isNewUnlock(brushName);
}

// Returns the normal strip's list and writes the glitter strip's list into glitterList, whatever
// that held before. A missing level or head part leaves the level's share empty, and group brushes
// and extras can still fill the strips.
std::vector<ScriptableItem*> PaintingStep::BuildBrushList(std::vector<ScriptableItem*>& glitterList) {
    Level::PartInfo* part = level ? level->GetPart(Game::BodyPart::Head) : nullptr;
    std::vector<BrushItem*> head;
    if (part)
        for (const auto& b : part->brushes)
            if (b) head.push_back(b.Get());
    // The level's colours are usable now, priced ones too (a level never charges for its own colours);
    // they are saved for good when the piece is painted.
    if (UnlockManager* u = UnlockManager::Instance())
        for (BrushItem* b : head) {
            // Done before the lists are built, because ReportUnopenable asks at the end for the
            // same short names and would otherwise see the level's own colours as locked.
            u->UnlockNow(b->GetShortName(), false, false, true);
            if (!u->isPurchased(b->GetShortName())) u->PurchaseNow(b->GetShortName(), false, false);
        }

    std::vector<ScriptableItem*> list(head.begin(), head.end());
    if (fillWithLockedBrushes && BrushGroups::inst) {
        // Groups are compared by address, so the loop below must walk inst->groups by reference,
        // and GroupOf must return pointers into that same container. A copied group would never
        // match, and its colour would be offered twice.
        std::vector<const BrushGroups::BrushGroup*> offered;
        for (BrushItem* b : head)
            if (const auto* g = GroupOf(AssetName(b))) offered.push_back(g);
        for (const BrushGroups::BrushGroup& g : BrushGroups::inst->groups) {
            if (std::find(offered.begin(), offered.end(), &g) != offered.end()) continue;
            // The group's first brush stands for the whole colour. With groups A, B and C and
            // level brushes from A and C, only B's first brush is added; a group that is empty or
            // has an unset first brush adds nothing.
            if (!g.brushes.empty() && g.brushes.front()) list.push_back(g.brushes.front().Get());
        }
    }
    // Index in the level's own order, or -1 for a brush the level does not list.
    // SortNotFoundAtTheEnd turns the -1 into the largest int, since it would otherwise sort before
    // index 0.
    const auto headPosition = [&](const std::string& name) {
        for (size_t i = 0; i < head.size(); ++i)
            if (AssetName(head[i]) == name) return static_cast<int>(i);
        return -1;
    };
    const auto unlockRank = [&](const std::string& name) {
        return UnlockManager::SortByUnlock(static_cast<UnlockManager::UnlockType>(GetBrushUnlockType(name)));
    };
    // New first, then by unlock, then by the level's order (brushes it does not list last).
    const auto byShortName = [&](ScriptableItem* a, ScriptableItem* b) {
        const std::string sa = a->GetShortName(), sb = b->GetShortName();
        const bool na = isNewBrushUnlock(sa), nb = isNewBrushUnlock(sb);
        if (na != nb) return na;
        const int ua = unlockRank(sa), ub = unlockRank(sb);
        if (ua != ub) return ua < ub;
        return SortNotFoundAtTheEnd(headPosition(sa)) < SortNotFoundAtTheEnd(headPosition(sb));
    };
    // Here unlock rank and level order come before newness. Newness therefore decides only between
    // brushes with equal positions, such as two group brushes the level does not list, which both
    // get INT_MAX.
    const auto byAssetName = [&](ScriptableItem* a, ScriptableItem* b) {
        const std::string sa = AssetName(a), sb = AssetName(b);
        const int ua = unlockRank(sa), ub = unlockRank(sb);
        if (ua != ub) return ua < ub;
        const int pa = SortNotFoundAtTheEnd(headPosition(sa)), pb = SortNotFoundAtTheEnd(headPosition(sb));
        if (pa != pb) return pa < pb;
        return isNewBrushUnlock(sa) && !isNewBrushUnlock(sb);
    };
    std::vector<ScriptableItem*> extras;
    if (AddAdditionalItems)
        for (const auto& a : additionalItems)
            if (a) extras.push_back(a.Get());

    std::vector<ScriptableItem*> normal;
    // With NewFirst the extras are sorted in among the other colours and both strips show the same
    // list. Otherwise the extras stay in their own order behind the sorted colours, and the
    // glitter strip does not get them.
    if (ItemsFiller::NewFirst) {
        normal = list;
        normal.insert(normal.end(), extras.begin(), extras.end());
        std::stable_sort(normal.begin(), normal.end(), byShortName);
        glitterList = normal;
        std::stable_sort(glitterList.begin(), glitterList.end(), byShortName);
    } else {
        normal = list;
        std::stable_sort(normal.begin(), normal.end(), byAssetName);
        normal.insert(normal.end(), extras.begin(), extras.end());
        glitterList.clear();
        for (ScriptableItem* item : list) {
            // Only brushes whose glitter is Basic are left out. An item that is not a BrushItem
            // fails the cast and stays in.
            auto* b = dynamic_cast<BrushItem*>(item);
            if (!b || b->glitter != Glitter::Basic) glitterList.push_back(item);
        }
        std::stable_sort(glitterList.begin(), glitterList.end(), byAssetName);
    }
    // Checking the normal list covers both strips, because in either branch the glitter list holds
    // nothing that is not also in it.
    ReportUnopenable(normal);
    return normal;
}

// Only logs; the strip keeps the item. An item passes when it has no id, has an unlock entry, or
// is already unlocked, so what remains is a colour the player could see but never get.
void PaintingStep::ReportUnopenable(const std::vector<ScriptableItem*>& shown) {
    UnlockManager* u = UnlockManager::Instance();
    if (!u) return;
    for (ScriptableItem* item : shown) {
        const std::string id = item ? item->GetShortName() : std::string();
        if (id.empty() || u->HasEntry(id)) continue;
        if (u->GetUnlockType(id, UnlockManager::UnlockType::LockedUntilMet) ==
            UnlockManager::UnlockType::Unlocked)
            continue;
        engine::Log::Error("Painting strip: " + id + " is locked and no unlock entry sells or opens it");
    }
}

// Hands both lists to their strips but fills only the normal one. The glitter strip gets its items
// now and is filled when the toggle handler below sees a switch to Glitter.
void PaintingStep::FillStrips() {
    std::vector<ScriptableItem*> glitterList;
    const std::vector<ScriptableItem*> normalList = BuildBrushList(glitterList);
    const auto assign = [](ItemsFiller* strip, const std::vector<ScriptableItem*>& from) {
        strip->items.assign(from.begin(), from.end());
    };
    BrushSelector* selector = brushSelector.Get();
    ItemsFiller* normal = filler.Get();
    ItemsFiller* glitter = filler_Glitter.Get();
    if (normal) {
        assign(normal, normalList);
        normal->SetBrushGlitter(false);
        normal->Fill();
    }
    if (selector) selector->SetBrushType(EToggleType::Normal);
    if (glitter) {
        assign(glitter, glitterList);
        glitter->Clear();
    }
    PaintUIGlitterControl* tabs = paintUIGlitterControl.Get();
    if (!tabs) return;
    // Both calls run before the new handler is set, so a toggle they raise does not reach it and
    // cannot refill the strips a second time.
    tabs->Init();
    tabs->ShowGlitterControlLogic();
    engine::Ref<PaintingStep> self(this);
    // The handler can outlive the step, so it tests the reference first and looks the strips and
    // selector up again at each switch instead of keeping raw pointers. In each branch the glitter
    // flag is set before Fill, so the widgets are built for the right kind of brush.
    tabs->OnToggleSwitch = [self](EToggleType type) {
        if (!self) return;
        ItemsFiller* n = self->filler.Get();
        ItemsFiller* g = self->filler_Glitter.Get();
        BrushSelector* s = self->brushSelector.Get();
        if (type == EToggleType::Glitter) {
            if (g) {
                g->SetBrushGlitter(true);
                g->Fill();
            }
            if (s) s->SetBrushType(EToggleType::Glitter);
        } else if (type == EToggleType::Normal) {
            if (n) {
                n->SetBrushGlitter(false);
                n->Fill();
            }
            if (s) s->SetBrushType(EToggleType::Normal);
        }
    };
}
