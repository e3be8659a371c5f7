/*
 * Registers the test step with reflection as a Game::Step, exposing two fields by name.
 */
#include "engine/core/Reflection.h"
#include "tests/game/flow/FlowFixture.h"

ENGINE_TYPE(FlowTestStep, "FlowTestStep", Game::Step) {
    t.Field("automatic", &FlowTestStep::automatic);
    t.Field("progress", &FlowTestStep::progress);
}
