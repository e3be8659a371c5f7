#pragma once

#include "foundation/core/ISingletonProvider.h"

namespace Ostrel::Core::Singleton {

// Makes a new T with its parameterless constructor. The singleton owns it for the rest of the process.
template <class T>
class GeneralSingletonProvider : public ISingletonProvider<T> {
public:
    T* ProvideSingleton() override { return new T(); }
};

}  // namespace Ostrel::Core::Singleton
