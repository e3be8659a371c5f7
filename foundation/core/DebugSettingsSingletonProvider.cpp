/*
 * Supplies the path here because the header only forward-declares DebugSettings, whose own header
 * includes it.
 */
#include "foundation/core/DebugSettingsSingletonProvider.h"

#include "foundation/core/DebugSettings.h"

namespace Ostrel::Core {

std::string DebugSettingsSingletonProvider::SingletonResourcePath() const {
    return DebugSettings::RESOURCE_PATH;
}

}  // namespace Ostrel::Core
