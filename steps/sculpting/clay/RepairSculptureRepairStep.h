#pragma once
// The repair visit's "fix it" beat: the damaged piece is shown with the customer's trouble, and the
// player starts the repair with its button.

#include "steps/sculpting/clay/RepairSculptureBeat.h"

class RepairSculptureRepairStep : public RepairSculptureBeat {};
