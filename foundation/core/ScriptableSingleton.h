#pragma once

#include "engine/core/DataAsset.h"
#include "foundation/core/SingletonUtil.h"

namespace Ostrel::Core::Singleton {

// Data-asset singleton: a destroyed asset counts as missing and is made again.
template <class T, class P>
class ScriptableSingleton : public engine::DataAsset {
public:
    static T* Instance() {
        if (!instance) instance = SingletonUtil::Create<T, P>();
        return instance.Get();
    }

private:
    static inline engine::Ref<T> instance;
};

}  // namespace Ostrel::Core::Singleton
