#pragma once
// Loads the debug-settings asset from its resource path.

#include <string>

#include "foundation/core/ScriptableResourceSingletonProvider.h"

namespace Ostrel::Core {

class DebugSettings;

class DebugSettingsSingletonProvider : public Singleton::ScriptableResourceSingletonProvider<DebugSettings> {
public:
    std::string SingletonResourcePath() const override;
};

}  // namespace Ostrel::Core
