#pragma once
// Something that fires copies of a template while the player holds a finger on the screen.

#include <functional>

#include "engine/core/Component.h"

class Launcher : public engine::Component {
public:
    virtual int GetNumLaunchesLeft() = 0;
    virtual void LoadWith(int shots) = 0;
    virtual bool GetCanLaunch() = 0;
    virtual void SetCanLaunch(bool value) = 0;
    virtual bool hasFeverMode() = 0;
    virtual void AddLaunchListener(std::function<void(engine::GameObject*)> callback) = 0;
    virtual void RemoveLaunchListener() = 0;
    virtual void AddCanLaunchListener(std::function<void()> callback) = 0;
    virtual void RemoveCanLaunchListener() = 0;
};
