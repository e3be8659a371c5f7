/*
 * Registers EditorOnlyDebugData with the engine's reflection as a kind of DataAsset.
 */
#include "foundation/core/EditorOnlyDebugData.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(Ostrel::Core::EditorOnlyDebugData, "Ostrel.Core.EditorOnlyDebugData", engine::DataAsset) {}
