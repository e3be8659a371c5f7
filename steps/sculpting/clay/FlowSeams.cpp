// Lets the game controller ask the repeat-customer store and prepare an oven it adds, without naming
// the clay steps.

#include "game/flow/ClayHooks.h"
#include "steps/sculpting/clay/BakeClayStep.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"

namespace {
// The lambda runs while this constant is initialised, which is what fills the hooks without anyone
// calling in; the value itself carries nothing.
const bool installed = [] {
    Game::ClayHooks& h = Game::ClayHooks::Get();
    h.repeatCustomerReady = [] { return RepairSculptureUtility::RepeatCustomerReady(); };
    h.repeatVisit = []() -> std::optional<Game::ClayHooks::RepeatVisit> {
        const RepeatCustomerData* record = RepairSculptureUtility::GetRepeatCustomerData();
        // No stored record becomes an empty optional, so callers never handle a null record
        // pointer.
        if (!record) return std::nullopt;
        return Game::ClayHooks::RepeatVisit{record->levelIndex, record->levelResource};
    };
    h.repeatCustomerCount = [] { return RepairSculptureUtility::RepeatCustomerCount(); };
    h.debugRepeatCustomer = [] { return RepairSculptureUtility::DebugRepeatCustomer; };
    h.allowRecordingCustomer = [](bool on) { RepairSculptureUtility::SetCanRecordRegularCustomer(on); };
    h.prepareAddedBake = [](engine::Component* c) {
        // The cast yields null for a null pointer or another kind of component, and the call then
        // does nothing.
        if (auto* bake = dynamic_cast<BakeClayStep*>(c)) bake->SetModel();
    };
    return true;
}();
}  // namespace
