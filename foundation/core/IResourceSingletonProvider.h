#pragma once
// A provider that makes its singleton from a resource.

#include <string>

namespace Ostrel::Core::Singleton {

class IResourceSingletonProvider {
public:
    virtual ~IResourceSingletonProvider() = default;
    virtual std::string SingletonResourcePath() const = 0;
};

}  // namespace Ostrel::Core::Singleton
