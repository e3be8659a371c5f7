#pragma once
// Left by the sculpt prototype: placed beside it, it does nothing yet.

#include "engine/core/Component.h"

class DisplayMeshColor : public engine::Component {};
