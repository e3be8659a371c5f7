/*
 * Registers RemoteConfigHelperTest with the engine's type system and exposes none of its fields.
 */
#include "services/startup/gate/RemoteConfigHelperTest.h"

#include <cctype>
#include <climits>
#include <cmath>
#include "engine/core/Reflection.h"

ENGINE_TYPE(RemoteConfigHelperTest, "RemoteConfigHelperTest", engine::Component) {}
