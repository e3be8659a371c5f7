#pragma once
// The off-device alert, drawn with the immediate-mode layer while it exists.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/core/EditorAlertLayout.h"
#include "foundation/core/INativeBinding.h"

namespace Ostrel::Native {

class EditorAlertView : public engine::Component {
public:
    void Init(std::string title, std::string message, std::vector<std::string> buttons,
              AlertClickAction clickAction);
    // A press on button i (also what the drawing pass calls).
    void Click(int index);
    const std::vector<std::string>& Buttons() const { return _buttons; }

    // Drawn in every immediate-mode pass (nothing is drawn headless).
    void OnGUI() override;

private:
    std::string _title, _message;
    std::vector<std::string> _buttons;
    AlertClickAction _clickAction;
    bool _isInitialized = false;
    EditorAlertLayout _layout;
};

}  // namespace Ostrel::Native
