#pragma once

#include "foundation/core/SingletonUtil.h"

namespace Ostrel::Core::Singleton {

// Plain-class singleton: made on first access, never cleared; a failed creation is tried again next time.
template <class T, class P>
class GeneralSingleton {
public:
    static T* Instance() {
        if (instance == nullptr) instance = SingletonUtil::Create<T, P>();
        return instance;
    }

protected:
    GeneralSingleton() = default;

private:
    static inline T* instance = nullptr;
};

}  // namespace Ostrel::Core::Singleton
