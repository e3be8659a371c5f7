#pragma once
// The trigger on the cutting stick that frees the welding points it passes.

#include "engine/core/Component.h"

class IceWeldingBreakSphere : public engine::Component {};
