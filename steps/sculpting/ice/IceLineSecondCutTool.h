#pragma once
// The cutting line of the second cut, found by its kind.

#include "steps/sculpting/ice/IceLineRendererTool.h"

class IceLineSecondCutTool : public IceLineRendererTool {};
