#pragma once
// A singleton told once it has been made.

namespace Ostrel::Core::Singleton {

class ISingletonCreateHandler {
public:
    virtual ~ISingletonCreateHandler() = default;
    virtual void OnSingletonCreated() = 0;
};

}  // namespace Ostrel::Core::Singleton
