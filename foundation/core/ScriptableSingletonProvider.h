#pragma once

#include "engine/core/DataAsset.h"
#include "foundation/core/ISingletonProvider.h"

namespace Ostrel::Core::Singleton {

// A new data asset with default field values.
template <class T>
class ScriptableSingletonProvider : public ISingletonProvider<T> {
public:
    T* ProvideSingleton() override { return engine::DataAsset::CreateInstance<T>(); }
};

}  // namespace Ostrel::Core::Singleton
