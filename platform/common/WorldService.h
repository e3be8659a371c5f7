#pragma once
// Each platform stand-in lives once per world (tests get a fresh one with every world) and is pumped by
// the world's frame through a WorldSystem. Without a world, a process-wide fallback serves.

#include <memory>

#include "engine/core/World.h"

namespace engine {

template <class T>
class ServiceSystem : public WorldSystem {
public:
    T& Get() {
        if (!service) service = std::make_unique<T>();
        return *service;
    }
    std::unique_ptr<T> service;
};

// The world's instance of T, made on first use; `System` must derive from ServiceSystem<T>.
template <class T, class System = ServiceSystem<T>>
T& WorldInstance() {
    if (World* w = World::Current()) return w->GetSystem<System>()->Get();
    static T fallback;
    return fallback;
}

}  // namespace engine
