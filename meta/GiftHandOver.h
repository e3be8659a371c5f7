#pragma once
// Hands the next item of the unlock schedule to the player through the shared gift box, for the calendar's
// box days and the lucky box. The popup that asked is hidden while the box is up, since the box draws in the
// UI root's canvas beneath it, and shown again after.

#include <functional>

#include "engine/core/Object.h"

class GiftDistribution;
namespace engine {
class GameObject;
}
namespace Game {
class Unlocks;
}
enum class GiftDistributionType;

class GiftHandOver {
public:
    // True when the box opened: the schedule moves on once the gift is claimed, and onClosed runs when the
    // box goes away, with the asking popup back in view. False when the schedule is done, or when there is
    // no box to show the item in: then it is handed over at once.
    static bool Give(GiftDistribution* box, GiftDistributionType type, Game::Unlocks* unlocks,
                     engine::GameObject* askingPopup, std::function<void()> onClosed);
};
