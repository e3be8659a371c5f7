#pragma once
// Finds T's entry in the loaded debug-settings asset.

#include "foundation/core/DebugSettings.h"
#include "foundation/core/ISingletonProvider.h"

namespace Ostrel::Core {

template <class T>
class ModuleDebugDataProvider : public Singleton::ISingletonProvider<T> {
public:
    T* ProvideSingleton() override {
        DebugSettings* settings = DebugSettings::Instance();
        return settings ? settings->GetModuleData<T>() : nullptr;
    }
};

}  // namespace Ostrel::Core
