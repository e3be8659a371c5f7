/*
 * Ties the three fake device values to the names reflection knows them by.
 */
#include "foundation/core/NativeEditorOnlyDebugDataSettings.h"

#include "engine/core/Reflection.h"

ENGINE_STRUCT(Ostrel::Native::NativeEditorOnlyDebugDataSettings,
              "Ostrel.Native.NativeEditorOnlyDebugData.Settings") {
    // The quoted names are separate strings; renaming a member does not change them.
    t.Field("languageCode", &Ostrel::Native::NativeEditorOnlyDebugDataSettings::languageCode);
    t.Field("countryCode", &Ostrel::Native::NativeEditorOnlyDebugDataSettings::countryCode);
    t.Field("screenScaleFactor", &Ostrel::Native::NativeEditorOnlyDebugDataSettings::screenScaleFactor);
}
