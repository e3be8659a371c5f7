#pragma once
// What the wallet holds. The enumerator's name is the preference key of its balance.

#include <cstdint>
#include <string>

enum class Currency : int32_t { Coin = 0, RewardedVideo = 1, free = 2 };

// "Coin", "RewardedVideo", "free"; "Currency<n>" for a value outside the list.
std::string CurrencyName(Currency c);
