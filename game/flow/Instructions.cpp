/*
 * Looks up an instruction key in the localised texts and puts the result on the board's text
 * element, if one is set.
 */
#include "game/flow/Instructions.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/text/TextManager.h"
#include "game/flow/GameManager.h"

namespace Game {

void Instructions::SetInstructions(const std::string& key) {
    Brae::Txt::TextManager* tm = Brae::Txt::TextManager::Instance();
    // A missing manager or unknown key empties the board instead of showing the raw key.
    instructions =
        (tm && tm->HasText(key, "global")) ? Brae::Txt::TextManager::T(key, "global") : std::string();
    if (engine::ui::Text* t = text.Get()) t->SetText(instructions);
}

}  // namespace Game

ENGINE_TYPE(Game::Instructions, "Game.Instructions", engine::Component) {
    t.Field("instructions", &Game::Instructions::instructions);
    t.Field("text", &Game::Instructions::text);
}
