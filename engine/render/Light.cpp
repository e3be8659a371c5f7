/*
 * Keeps one list of the enabled lights and turns a light's settings into device data. OnEnable
 * adds the light, OnDisable or the destructor removes it, and registered_ prevents double entries,
 * so the list holds plain pointers in the order the lights were enabled.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

namespace {
std::vector<Light*>& Registry() {
    // Never destroyed: components may outlive static destruction order at exit.
    static auto* all = new std::vector<Light*>();
    return *all;
}
}  // namespace

Light::~Light() {
    if (registered_) std::erase(Registry(), this);
}

const std::vector<Light*>& Light::All() {
    return Registry();
}

void Light::OnEnable() {
    if (!registered_) Registry().push_back(this);
    registered_ = true;
}

void Light::OnDisable() {
    if (registered_) std::erase(Registry(), this);
    registered_ = false;
}

LightData Light::ToLightData() const {
    LightData d;
    d.type = type_;
    // Intensity is folded into the colour, so channels may exceed 1: red 1 at intensity 2 gives 2.
    // Alpha is dropped.
    d.color = Vec3(color_.r, color_.g, color_.b) * intensity_;
    d.range = range_;
    d.spotAngle = spotAngle_;
    if (const Transform* t = GetTransform()) {
        d.position = t->GetPosition();
        d.direction = t->Forward();
    }
    return d;
}

}  // namespace engine
