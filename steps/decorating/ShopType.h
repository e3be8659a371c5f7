#pragma once
// Kinds of studio decoration a glow level offers.

enum class ShopType { None = 0, interior = 1, wall = 2, floor = 3 };
