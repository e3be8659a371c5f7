#pragma once
// The animated word that praises a finished step.

#include "ui/EndPopupBase.h"

class EndWordAnimPopup : public EndPopupBase {
public:
    // Null (and an error) when the template is missing.
    static EndWordAnimPopup* Create();
};
