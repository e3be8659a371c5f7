#pragma once
// An entry of the debug-settings asset that only runs without the device read: fake device values.

#include "engine/core/DataAsset.h"

namespace Ostrel::Core {

class EditorOnlyDebugData : public engine::DataAsset {
public:
    class SettingsBase {
    public:
        virtual ~SettingsBase() = default;
    };
};

}  // namespace Ostrel::Core
