#pragma once
// Finds T's entry in the loaded debug-settings asset.

#include "foundation/core/DebugSettings.h"
#include "foundation/core/ISingletonProvider.h"

namespace Ostrel::Core {

template <class T>
class EditorOnlyDebugDataProvider : public Singleton::ISingletonProvider<T> {
public:
    T* ProvideSingleton() override {
        DebugSettings* settings = DebugSettings::Instance();
        return settings ? settings->GetEditorData<T>() : nullptr;
    }
};

}  // namespace Ostrel::Core
