/*
 * Hides a sign's canvases while at least one owner has a cover up. Cover keeps the shared list of
 * owners and raises OnCoveredChanged only when that list turns empty or stops being empty; each
 * enabled sign listens and switches its canvases in Apply.
 */
#include "game/stage/StudioSign.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"

namespace Game {

std::vector<const void*>& StudioSign::Covers() {
    static std::vector<const void*> covers;
    return covers;
}

void StudioSign::Cover(const void* owner, bool on) {
    if (!owner) return;
    std::vector<const void*>& covers = Covers();
    const bool was = !covers.empty();
    const auto it = std::find(covers.begin(), covers.end(), owner);
    // An owner counts once however often it asks. With A and B up, taking A down raises nothing;
    // taking B down then brings the signs back.
    if (on && it == covers.end()) covers.push_back(owner);
    if (!on && it != covers.end()) covers.erase(it);
    if (was != !covers.empty()) OnCoveredChanged.Invoke(!covers.empty());
}

bool StudioSign::IsCovered() {
    return !Covers().empty();
}

void StudioSign::OnEnable() {
    token = OnCoveredChanged.Add(this, [this](bool covered) { Apply(covered); });
    // The state may have changed while this sign was disabled and not listening, so it is applied
    // afresh; canvases still in hidden come back on here if the covers are gone.
    Apply(IsCovered());
}

void StudioSign::OnDisable() {
    OnCoveredChanged.Remove(token);
    token = 0;
}

void StudioSign::Apply(bool covered) {
    if (!covered) {
        for (auto& c : hidden)
            if (engine::ui::Canvas* canvas = c.Get()) canvas->SetEnabled(true);
        hidden.clear();
        return;
    }
    for (engine::ui::Canvas* canvas : GetGameObject()->GetComponentsInChildren<engine::ui::Canvas>(true)) {
        // Canvases already off are not recorded, so uncovering does not switch on what something
        // else had hidden.
        if (!canvas->IsEnabled()) continue;
        canvas->SetEnabled(false);
        hidden.emplace_back(canvas);
    }
}

}  // namespace Game

ENGINE_TYPE(Game::StudioSign, "Game.StudioSign", engine::Component) {}
