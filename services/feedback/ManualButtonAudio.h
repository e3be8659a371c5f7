#pragma once
// Marks a control that plays its own sound: it gets no automatic click.

#include "engine/core/Component.h"

class ManualButtonAudio : public engine::Component {};
