#pragma once
// The sculpting core's remotely tuned statics, for the start-up pass and the level flow.

#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptCameraZoom.h"
#include "steps/sculpting/core/SculptableBrush.h"

using Game::MoldingStep;
using Game::SculptCameraZoom;
