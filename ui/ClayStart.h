#pragma once
// Starting a pottery-wheel level from the menu: its wheel loop, and the free start's wait for the
// interstitial that may come first.

#include <string>

namespace clay_start {

// The flags and the event of a clay level started by the player from startType ("button", "popup").
void MarkStart(const std::string& startType);
// The wheel's looping sound, logged so that a start can be told from the log.
void PlayWheelLoop();
// A free start: the wheel loops once the "clayFreeStart" opportunity has ended (at once when no
// interstitial plays). The only listener of that end.
void FreeStartOpportunity();

}  // namespace clay_start
