#pragma once
// Debug data for runs without the device, with its settings object S.

#include "engine/core/Object.h"
#include "foundation/core/EditorOnlyDebugData.h"
#include "foundation/core/EditorOnlyDebugDataProvider.h"
#include "foundation/core/SingletonUtil.h"

namespace Ostrel::Core {

template <class T, class S>
class EditorOnlyDebugDataT : public EditorOnlyDebugData {
public:
    // The entry's settings; null (with the creation error) while the asset holds no such entry.
    static S* SettingsInstance() {
        if (T* entry = settingsOwner.Get()) return &entry->settings;
        settingsOwner = Singleton::SingletonUtil::Create<T, EditorOnlyDebugDataProvider<T>>();
        T* entry = settingsOwner.Get();
        return entry ? &entry->settings : nullptr;
    }
    S settings{};

private:
    static inline engine::Ref<T> settingsOwner;
};

}  // namespace Ostrel::Core
