/*
 * Registers the debug data asset type with reflection; it adds no fields.
 */
#include "foundation/core/ModuleDebugData.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(Ostrel::Core::ModuleDebugData, "Ostrel.Core.ModuleDebugData", engine::DataAsset) {}
