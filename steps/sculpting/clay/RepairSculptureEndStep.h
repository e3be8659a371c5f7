#pragma once
// The repair visit's closing beat: the mended piece is held up before it is shown off; the player goes on
// with its button.

#include "steps/sculpting/clay/RepairSculptureBeat.h"

class RepairSculptureEndStep : public RepairSculptureBeat {};
