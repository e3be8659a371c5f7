/*
 * Closes the gaps between labels, so an index is a position on screen: with otherButton empty,
 * thirdButton gets index 1.
 */
#include "foundation/core/INativeBinding.h"

namespace Ostrel::Native {

std::vector<std::string> AlertButtons(const std::string& defaultButton, const std::string& otherButton,
                                      const std::string& thirdButton) {
    std::vector<std::string> buttons{defaultButton};
    if (!otherButton.empty()) buttons.push_back(otherButton);
    if (!thirdButton.empty()) buttons.push_back(thirdButton);
    return buttons;
}

}  // namespace Ostrel::Native
