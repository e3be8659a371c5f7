#pragma once
// Button actions: open a web address, quit.

#include <string>

#include "engine/core/Component.h"

class UIActions : public engine::Component {
public:
    // Only http and https addresses open; anything else is refused (logged).
    bool OpenURL(const std::string& url);
    void QuitApplication();
    static bool IsWebAddress(const std::string& url);
};
