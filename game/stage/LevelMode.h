#pragma once
// How a level's piece is sculpted; the stage dresses the customer for it.

namespace Game {

enum class ELevelMode { Normal_Sculpt = 0, Ice_Sculpt = 1 };

}  // namespace Game
