#pragma once
// A component singleton told when it goes as the instance.

namespace Ostrel::Core::Singleton {

class IMonoSingletonDestroyHandler {
public:
    virtual ~IMonoSingletonDestroyHandler() = default;
    virtual void OnSingletonDestroy() = 0;
};

}  // namespace Ostrel::Core::Singleton
