#pragma once
// What makes a singleton of type T.

namespace Ostrel::Core::Singleton {

template <class T>
class ISingletonProvider {
public:
    virtual ~ISingletonProvider() = default;
    virtual T* ProvideSingleton() = 0;
};

}  // namespace Ostrel::Core::Singleton
