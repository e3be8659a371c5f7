/*
 * Registers the fake device data asset and its settings field.
 */
#include "foundation/core/NativeEditorOnlyDebugData.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(Ostrel::Native::NativeEditorOnlyDebugData, "Ostrel.Native.NativeEditorOnlyDebugData",
            Ostrel::Core::EditorOnlyDebugData) {
    using Data = Ostrel::Native::NativeEditorOnlyDebugData;
    // The member is inherited, so its pointer is cast to Data's.
    t.Field("settings", static_cast<Data::Settings Data::*>(&Data::settings));
}
