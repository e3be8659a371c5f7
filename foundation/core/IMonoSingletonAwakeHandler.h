#pragma once
// A component singleton told when it wakes as the instance.

namespace Ostrel::Core::Singleton {

class IMonoSingletonAwakeHandler {
public:
    virtual ~IMonoSingletonAwakeHandler() = default;
    virtual void OnSingletonAwake() = 0;
};

}  // namespace Ostrel::Core::Singleton
