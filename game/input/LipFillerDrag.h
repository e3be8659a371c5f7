#pragma once
// The syringe's drag; the breaking step also turns the ice block with it.

#include "game/input/ToolDrag.h"

class LipFillerDrag : public ToolDrag {};
