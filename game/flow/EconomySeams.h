#pragma once
// Hands the services below the game what they ask of it: level facts, the pause, the purchase events,
// and the step and state changes the advert policy turns into interstitial opportunities.

namespace Game {
class GameManager;
// Installs the seams for this controller; they fall silent once it is destroyed.
void InstallEconomySeams(GameManager* gm);
// Queues a level's client offer times the remote multiplier, as a claim would (tests of the economy).
void QueueLevelReward(GameManager* gm);
}  // namespace Game
