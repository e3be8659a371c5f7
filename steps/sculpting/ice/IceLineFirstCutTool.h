#pragma once
// The cutting line of the first cut, found by its kind.

#include "steps/sculpting/ice/IceLineRendererTool.h"

class IceLineFirstCutTool : public IceLineRendererTool {};
