#pragma once
// The end-of-step popups: made from their templates under the UI root, gone after a while.

#include <functional>
#include <string>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "ui/UiTemplates.h"

namespace engine::ui {
class RawImage;
}

class EndPopupBase : public engine::Component {
public:
    float autoDestroyTime = 2.f;
    std::function<void()> destroyAction;
    void Start() override;

protected:
    // Shows the picture at a resource path at its own size; a missing one is logged and left blank.
    static void ShowPicture(engine::ui::RawImage* image, const std::string& path);
    // The popup component of a fresh copy of the named template; null (and an error) when it is missing.
    template <class T>
    static T* CreateFrom(const char* templateName) {
        return UiTemplates::CreateWith<T>(templateName);
    }

private:
    engine::Coroutine DestroyLater();
};
