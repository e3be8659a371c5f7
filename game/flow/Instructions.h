#pragma once
// The to-do board of the studio: the level's instruction text.

#include <string>
#include "engine/core/Component.h"

namespace Game {

class Instructions : public engine::Component {
public:
    std::string instructions;
    // The localised text of the key in the table "global", or nothing when the key is unknown.
    void SetInstructions(const std::string& text);
};

}  // namespace Game
