#pragma once
// Components live with game objects; see GameObject.h.
#include "engine/core/GameObject.h"
