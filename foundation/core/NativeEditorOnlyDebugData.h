#pragma once
// Fake device values for runs without the device plugin.

#include "foundation/core/EditorOnlyDebugDataT.h"
#include "foundation/core/NativeEditorOnlyDebugDataSettings.h"

namespace Ostrel::Native {

class NativeEditorOnlyDebugData
    : public Core::EditorOnlyDebugDataT<NativeEditorOnlyDebugData, NativeEditorOnlyDebugDataSettings> {
public:
    using Settings = NativeEditorOnlyDebugDataSettings;
};

}  // namespace Ostrel::Native
