#pragma once
// On a camera: while enabled, the camera's picture gets the bloom of the strongest enabled global
// post-processing volume. Nothing glows when the layer, the volume or its bloom is off.

#include "engine/core/Component.h"

class PostProcessVolume;

class PostProcessLayer : public engine::Component {
public:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The volume the camera follows now; none when no volume with an enabled bloom is on.
    static PostProcessVolume* ActiveVolume();

private:
    void Refresh();
};
