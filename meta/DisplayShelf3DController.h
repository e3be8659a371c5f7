#pragma once
// The 3D shelf of the studio: gone when the shelf is off, shown in the menu once a level was finished.

#include "engine/core/Component.h"

class DisplayShelf3DController : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void Close();
};
