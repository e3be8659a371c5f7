#pragma once
// Marks the part of the ice block that turns after each cut, so the next cut works on another face.

#include "engine/core/Component.h"

class IceFlag : public engine::Component {};
