#pragma once
// The emoji that rates a finished step.

#include "ui/EndPopupBase.h"

class EndEmojiPopup : public EndPopupBase {
public:
    // Null (and an error) when the template is missing.
    static EndEmojiPopup* Create();
};
