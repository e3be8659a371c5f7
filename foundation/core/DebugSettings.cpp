/*
 * Registers the debug-settings asset's three data fields by name; the lookup maps stay out, being
 * rebuilt from the lists.
 */
#include "foundation/core/DebugSettings.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(Ostrel::Core::DebugSettings, "Ostrel.Core.DebugSettings", engine::DataAsset) {
    t.Field("isEnabled", &Ostrel::Core::DebugSettings::isEnabled);
    t.Field("moduleDatas", &Ostrel::Core::DebugSettings::moduleDatas);
    t.Field("editorOnlyDatas", &Ostrel::Core::DebugSettings::editorOnlyDatas);
}
