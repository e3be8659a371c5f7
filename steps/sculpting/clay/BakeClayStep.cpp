#include "steps/sculpting/clay/BakeClayStep.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(BakeClayStep, "BakeClayStep", Game::Step) {
    t.Method("SetModel", &BakeClayStep::SetModel);
}
