#pragma once
// What every device bridge answers: an alert with up to three buttons.

#include <functional>
#include <string>
#include <vector>

namespace Ostrel::Native {

using AlertClickAction = std::function<void(int buttonIndex)>;

class INativeBinding {
public:
    virtual ~INativeBinding() = default;
    virtual void ShowAlertView(const std::string& title, const std::string& message,
                               const std::string& defaultButton, const std::string& otherButton,
                               const std::string& thirdButton, AlertClickAction clickAction) = 0;
};

// The default button always takes position 0; the other two follow when not empty.
std::vector<std::string> AlertButtons(const std::string& defaultButton, const std::string& otherButton,
                                      const std::string& thirdButton);

}  // namespace Ostrel::Native
