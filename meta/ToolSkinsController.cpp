/*
 * Holds the rules for when a skin may be used, and the single loaded ToolSkinModel behind them.
 * The day decides first, then the video switch and the unlocked list; each change made through
 * setUsingSkin or UnlockSkin is saved at once. The static methods need no saved state: they work
 * from the skin number or the day alone.
 */
#include "meta/ToolSkinsController.h"

#include <memory>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Format.h"
#include "engine/render/Texture2D.h"
#include "services/startup/switches/ABTest2_8_0.h"

namespace {
// Kept behind a pointer so that Forget can drop the controller and the next Instance call builds
// it anew from the store.
std::unique_ptr<ToolSkinsController>& Holder() {
    static std::unique_ptr<ToolSkinsController> c;
    return c;
}
}  // namespace

ToolSkinsController::ToolSkinsController() {
    model_.Load();
    std::string line = "UsingSkin:" + std::string(TypeName(model_.UsingSkin)) + "\nUnlockedSkins:\n";
    for (ToolSkinType t : model_.UnlockedSkins)
        line += std::string(TypeName(t)) + "\n";
    engine::Log::Info(line);
}

ToolSkinsController& ToolSkinsController::Instance() {
    if (!Holder()) Holder().reset(new ToolSkinsController());
    return *Holder();
}

void ToolSkinsController::Forget() {
    // References obtained from Instance before this call dangle afterwards, so fetch it afresh
    // instead of keeping one.
    Holder().reset();
}

void ToolSkinsController::setUsingSkin(ToolSkinType t) {
    // Availability is not checked here; callers decide that before equipping.
    model_.UsingSkin = t;
    model_.Save();
}

int ToolSkinsController::GetSkinUnlockDay(ToolSkinType t) {
    // Tool002 gives 3 * 2 - 2 = 4, Tool003 gives 7 and Tool008 gives 22; Tool001 gives 1, so it is
    // there from the start.
    return t == ToolSkinType::None ? 0 : SkinUnlockDay * static_cast<int>(t) - 2;
}

ToolSkinState ToolSkinsController::GetSkinState(ToolSkinType t, int day) const {
    if (t == ToolSkinType::None) return ToolSkinState::None;
    // The order matters: the skin in use reports Using even before its day, and Tool001 skips both
    // locks. The day lock comes before the video lock, so no video is offered for a skin whose day
    // has not come.
    if (t == model_.UsingSkin) return ToolSkinState::Using;
    if (t == ToolSkinType::Tool001) return ToolSkinState::Unlock;
    if (day < GetSkinUnlockDay(t)) return ToolSkinState::LevelLock;
    if (ABTest2_8_0::IsToolSkinsRv() && !model_.IsUnlocked(t)) return ToolSkinState::RvLock;
    return ToolSkinState::Unlock;
}

ToolSkinType ToolSkinsController::WaitingUnlockSkin(int day) {
    // Starts at 2 because Tool001 is never waited for. Only an exact day matches: day 7 gives
    // Tool003, day 8 gives None.
    for (int i = 2; i <= 8; ++i)
        if (GetSkinUnlockDay(static_cast<ToolSkinType>(i)) == day) return static_cast<ToolSkinType>(i);
    return ToolSkinType::None;
}

void ToolSkinsController::UnlockSkin(ToolSkinType t) {
    // Refusing a repeat keeps the list free of duplicates, which WaitingCount relies on.
    if (model_.IsUnlocked(t)) {
        engine::Log::Error("SkinType:{} has been unlocked!", TypeName(t));
        return;
    }
    model_.UnlockedSkins.push_back(t);
    model_.Save();
}

engine::Texture2D* ToolSkinsController::GetToolSkinSprite(ToolSkinType t) {
    // D3 pads the number to three digits, so Tool002 loads icon_tool_002.
    auto* tex = engine::Resources::Load<engine::Texture2D>(
        engine::Format::CSharp("ToolSkins/icon_tool_{0:D3}", static_cast<int>(t)));
    if (!tex) engine::Log::Error("ToolSkinSprite is null, skinType:{}", TypeName(t));
    return tex;
}

engine::GameObject* ToolSkinsController::GetToolSkinModel(ToolSkinType t) {
    auto* go = engine::Resources::Load<engine::GameObject>(
        engine::Format::CSharp("ToolSkins/model_tool_{0:D3}", static_cast<int>(t)));
    if (!go) engine::Log::Error("Tool skin model template is missing, skinType:{}", TypeName(t));
    return go;
}

std::string ToolSkinsController::GetToolSkinName(ToolSkinType t) {
    static const char* names[] = {"",          "Default",          "Silver",
                                  "Gold",      "Silver with Gems", "Gold with Gems",
                                  "Dark wood", "Crystal",          "Marble"};
    const int i = static_cast<int>(t);
    return i >= 1 && i <= 8 ? names[i] : "";
}

const char* ToolSkinsController::TypeName(ToolSkinType t) {
    static const char* names[] = {"None",    "Tool001", "Tool002", "Tool003", "Tool004",
                                  "Tool005", "Tool006", "Tool007", "Tool008"};
    const int i = static_cast<int>(t);
    return i >= 0 && i <= 8 ? names[i] : "None";
}

int ToolSkinsController::WaitingCount(int levelDay) const {
    // Counts the skins after Tool001 whose day has come: day 10 gives 9 / 3 = 3, for days 4, 7 and
    // 10. The cap holds it at 7, as day 25 would otherwise give 8.
    const int due = levelDay - 1 > 23 ? 7 : (levelDay - 1) / 3;
    const int taken = static_cast<int>(model_.UnlockedSkins.size());
    // A skin can be claimed at the end of the day before its own, so taken may exceed due; the
    // count then stays at 0.
    return due > taken ? due - taken : 0;
}
