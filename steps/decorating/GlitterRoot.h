#pragma once
// Marks the object that holds the glitter pieces, so the final show can carry them along.

#include "engine/core/Component.h"

class GlitterRoot : public engine::Component {};
