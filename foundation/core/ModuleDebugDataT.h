#pragma once
// A module's debug data with its settings object S.

#include "engine/core/Object.h"
#include "foundation/core/ModuleDebugData.h"
#include "foundation/core/ModuleDebugDataProvider.h"
#include "foundation/core/SingletonUtil.h"

namespace Ostrel::Core {

template <class T, class S>
class ModuleDebugDataT : public ModuleDebugData {
public:
    // The entry's settings; null (with the creation error) while the asset holds no such entry.
    static S* SettingsInstance() {
        if (T* entry = settingsOwner.Get()) return &entry->settings;
        settingsOwner = Singleton::SingletonUtil::Create<T, ModuleDebugDataProvider<T>>();
        T* entry = settingsOwner.Get();
        return entry ? &entry->settings : nullptr;
    }
    S settings{};

private:
    static inline engine::Ref<T> settingsOwner;
};

}  // namespace Ostrel::Core
