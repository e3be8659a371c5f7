#pragma once
// The dough picker: the level's own dough first, then a few others that differ in colour, are affordable at
// the player's level and never glow, shown in an item strip.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/Texture2D.h"
#include "game/items/ImageItem.h"

class ItemsFiller;

namespace Game {

class DoughsUI : public engine::Component {
public:
    struct Dough {
        std::string materialName;
        engine::Ref<engine::Texture2D> thumbnail;
        engine::Color color{1.f, 1.f, 1.f, 1.f};
        int weight = 100;
        bool onlyOne = false;
    };

    engine::Ref<ItemsFiller> filler;
    std::string first;
    float minDoughColorDifference = 0.1f;
    int minLevelForNonFreeDough = 2;
    int defaultUnlock = 0;
    std::vector<Dough> doughs;

    void Fill(int howMany);
    // Smallest colour distance to the doughs already offered; -1 when none is.
    static float GetClosestDoughInColor(const std::vector<const Dough*>& offered, const engine::Color& color);
    static float ColorDifference(const engine::Color& a, const engine::Color& b);
    const std::vector<const Dough*>& GetOffer() const { return offer; }
    // The player owned it before this offer lent it out.
    bool WasOwnedBefore(const std::string& id) const;
    static constexpr int kMaxTries = 1024;

private:
    std::vector<const Dough*> offer;
    std::vector<std::unique_ptr<ImageItem>> items;
    std::set<std::string> ownedBefore;
};

}  // namespace Game
