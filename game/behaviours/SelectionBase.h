#pragma once
// Marks the object a scene editor selects when one of its children is clicked.

#include "engine/core/Component.h"

class SelectionBase : public engine::Component {};
