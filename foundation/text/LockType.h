#pragma once
// How a level is locked in the level table.

#include <string_view>

enum class LockType { None = 0, Unlocked = 1, Coin = 2, Rv = 3 };
std::string_view LockTypeName(LockType type);
