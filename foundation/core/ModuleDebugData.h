#pragma once
// An entry of the debug-settings asset that a module reads its debug switches from.

#include "engine/core/DataAsset.h"

namespace Ostrel::Core {

class ModuleDebugData : public engine::DataAsset {
public:
    class SettingsBase {
    public:
        virtual ~SettingsBase() = default;
    };
};

}  // namespace Ostrel::Core
