#pragma once
// Marks where a repair scene rebuilds the returning customer's piece.

#include "engine/core/Component.h"

class RepairSculptureCreate : public engine::Component {};
