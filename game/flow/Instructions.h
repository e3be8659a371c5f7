#pragma once
// The to-do board of the studio: the level's instruction text.

#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace Game {

class Instructions : public engine::Component {
public:
    std::string instructions;
    // Where the board shows it.
    engine::Ref<engine::ui::Text> text;
    // The localised text of the key in the table "global", or nothing when the key is unknown.
    void SetInstructions(const std::string& text);
};

}  // namespace Game
