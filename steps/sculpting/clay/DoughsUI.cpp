/*
 * Builds the row of doughs a player may choose from. Fill puts the level's own dough first, then
 * draws weighted random candidates from a shrinking pool and drops those that break a rule on
 * glow, ownership, uniqueness or colour. The accepted doughs are unlocked and turned into
 * ImageItems for the strip. offer points into doughs, and the strip holds raw pointers to objects
 * that items owns, so neither container may change while those pointers are in use.
 */
#include "steps/sculpting/clay/DoughsUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "engine/io/PlayerPrefs.h"
#include "foundation/helpers/Helpers.h"
#include "game/flow/GameManager.h"
#include "game/items/ItemsFiller.h"
#include "services/unlocks/UnlockManager.h"

namespace Game {

namespace {
// Names are compared trimmed and in lower case throughout, and the same form serves as item id and
// ownedBefore key.
std::string Normalised(const std::string& s) {
    return engine::ToLowerAscii(engine::TrimBlanks(s));
}
}  // namespace

float DoughsUI::ColorDifference(const engine::Color& a, const engine::Color& b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
    return std::sqrt(r * r + g * g + bl * bl);
}

float DoughsUI::GetClosestDoughInColor(const std::vector<const Dough*>& offered, const engine::Color& color) {
    // Distances cannot be negative, so -1 safely marks that nothing has been measured yet.
    float best = -1.f;
    for (const Dough* d : offered) {
        const float diff = ColorDifference(d->color, color);
        if (best < 0.f || diff < best) best = diff;
    }
    return best;
}

void DoughsUI::Fill(int howMany) {
    ItemsFiller* strip = filler.Get();
    if (strip) strip->Clear();
    offer.clear();
    if (doughs.empty()) return;
    std::vector<const Dough*> pool;
    for (const Dough& d : doughs)
        pool.push_back(&d);
    // The level's own dough skips every test below, so it may glow or be unowned. All entries
    // sharing its name leave the pool, so it cannot be drawn again.
    if (!first.empty()) {
        const std::string lf = Normalised(first);
        // Matched on the normalised name, so a catalogue entry written with capitals is found too.
        auto it = std::find_if(doughs.begin(), doughs.end(),
                               [&](const Dough& d) { return Normalised(d.materialName) == lf; });
        if (it == doughs.end())
            engine::Log::Error("Couldn't find dough: " + lf + " is it setup properly?");
        else
            offer.push_back(&*it);
        std::erase_if(pool, [&](const Dough* d) { return Normalised(d->materialName) == lf; });
    }
    UnlockManager* unlocks = UnlockManager::Instance();
    const int level = GameManager::inst ? GameManager::inst->GetCurrentLevel() : 0;
    // A rejected candidate stays in the pool and uses up a try, so the cap is what ends the loop
    // when no remaining dough fits. The offer may then be shorter than howMany.
    for (int tries = 1; static_cast<int>(offer.size()) < howMany; ++tries) {
        if (tries >= kMaxTries) {
            engine::Log::Warning("Couldn't fill " + std::to_string(howMany) + " doughts");
            break;
        }
        const int pick = Brae::Helpers::Helpers::RandomIndex(pool, [](const Dough* d) { return d->weight; });
        if (pick < 0) continue;
        const Dough* d = pool[static_cast<size_t>(pick)];
        if (Normalised(d->materialName).find("glow") != std::string::npos) {
            engine::Log::Error("随机生成不能带夜光");
            continue;
        }
        if (std::find(offer.begin(), offer.end(), d) != offer.end()) continue;
        if (d->onlyOne && std::any_of(offer.begin(), offer.end(), [](const Dough* o) { return o->onlyOne; }))
            continue;
        if (level < minLevelForNonFreeDough && unlocks && !unlocks->isPurchased(Normalised(d->materialName)))
            continue;
        // Against white, a dough of (0.95, 0.95, 0.95) is sqrt(3 × 0.0025) ≈ 0.087 away and is
        // refused at the default 0.1.
        if (!offer.empty() && GetClosestDoughInColor(offer, d->color) < minDoughColorDifference) continue;
        offer.push_back(d);
        std::erase(pool, d);
    }
    items.clear();
    if (!strip) return;
    strip->items.clear();
    ownedBefore.clear();
    bool changed = false;
    for (const Dough* d : offer) {
        // Ownership is noted before UnlockNow runs, because afterwards a lent dough could not be
        // told from one the player already had.
        if (unlocks) {
            if (unlocks->isPurchased(Normalised(d->materialName)))
                ownedBefore.insert(Normalised(d->materialName));
            // The compound assignment does not short-circuit, so each dough is unlocked even after
            // changed is true.
            changed |= unlocks->UnlockNow(d->materialName, false, false, false);
        }
        auto item = std::make_unique<ImageItem>();
        item->id = Normalised(d->materialName);
        item->image = d->thumbnail;
        item->color = d->color;
        item->defaultUnlock = defaultUnlock;
        strip->items.push_back(item.get());
        items.push_back(std::move(item));
    }
    // One save after the loop covers all the unlocks.
    if (changed) engine::PlayerPrefs::Save();
    strip->Fill();
}

bool DoughsUI::WasOwnedBefore(const std::string& id) const {
    return ownedBefore.count(Normalised(id)) != 0;
}

}  // namespace Game

ENGINE_STRUCT(Game::DoughsUI::Dough, "Game.DoughsUI.Dough") {
    t.Field("materialName", &Game::DoughsUI::Dough::materialName);
    t.Field("thumbnail", &Game::DoughsUI::Dough::thumbnail);
    t.Field("color", &Game::DoughsUI::Dough::color);
    t.Field("weight", &Game::DoughsUI::Dough::weight);
    t.Field("onlyOne", &Game::DoughsUI::Dough::onlyOne);
}

ENGINE_TYPE(Game::DoughsUI, "Game.DoughsUI", engine::Component) {
    t.Field("filler", &Game::DoughsUI::filler);
    t.Field("first", &Game::DoughsUI::first);
    t.Field("minDoughColorDifference", &Game::DoughsUI::minDoughColorDifference);
    t.Field("minLevelForNonFreeDough", &Game::DoughsUI::minLevelForNonFreeDough);
    t.Field("defaultUnlock", &Game::DoughsUI::defaultUnlock);
    t.Field("doughs", &Game::DoughsUI::doughs);
}
