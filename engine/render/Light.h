/*
 * Declares the light component: settings whose setters clamp bad ranges, access to the list of
 * enabled lights, and a conversion to the plain data a render device takes.
 */
#pragma once
// Scene lights read by the render system (the first four enabled ones light each draw).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Light : public Component {
public:
    ~Light() override;
    // This is the live list, so enabling, disabling or destroying a light while iterating over it
    // can invalidate the iterators.
    static const std::vector<Light*>& All();

    LightType GetType() const { return type_; }
    void SetType(LightType t) { type_ = t; }
    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float GetIntensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i < 0.f ? 0.f : i; }
    float GetRange() const { return range_; }
    void SetRange(float r) { range_ = r < 0.f ? 0.f : r; }
    float GetSpotAngle() const { return spotAngle_; }
    // Held within 1 to 179: 0 is stored as 1, and 200 as 179.
    void SetSpotAngle(float a) { spotAngle_ = a < 1.f ? 1.f : (a > 179.f ? 179.f : a); }
    uint32_t GetCullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t m) { cullingMask_ = m; }

    // What the device needs, in world space.
    LightData ToLightData() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    ENGINE_REFLECTED;
    LightType type_ = LightType::Directional;
    Color color_{1, 0.96f, 0.84f, 1};
    float intensity_ = 1.f;
    float range_ = 10.f;
    float spotAngle_ = 30.f;
    // ToLightData leaves the mask out, so a reader has to take it from the light itself.
    uint32_t cullingMask_ = 0xffffffffu;
    // True exactly while this light is in the list behind All.
    bool registered_ = false;
};

}  // namespace engine
