/*
 * Builds the debug panel's entries and carries out what they trigger. OnStartup gives the panel
 * the container made by Options, whose entries wrap the static methods here in small lambdas, so
 * the panel needs no DebugOptions object to call them. Level and coin entries go through
 * GameManager::inst and do without it when it is null; others write static fields of game classes
 * or values in PlayerPrefs. The notification switches do both, while a remote value is only
 * stored, so changing one leaves the running static as it is.
 */
#include "devtools/DebugOptions.h"

#include <algorithm>
#include <filesystem>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Time.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/behaviours/EnableInClaimReward.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/Instructions.h"
#include "game/items/ItemsFiller.h"
#include "game/stage/Customer.h"
#include "game/stage/PlayableDirectorSwipeControl.h"
#include "game/stage/Portrait.h"
#include "meta/DisplayShelfUtility.h"
#include "meta/GameEnterAuctionScreen.h"
#include "services/feedback/AudioWidget.h"
#include "services/rewards/Rewarder.h"
#include "services/startup/switches/NotficationABTest.h"
#include "services/unlocks/UnlockManager.h"
#include "services/unlocks/Unlocks.h"
#include "steps/decorating/PaintingStep.h"
#include "steps/sculpting/clay/CinematicStep.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "steps/sculpting/core/SculptRemoteTuning.h"
#include "ui/EndOfGameScreen.h"
#include "ui/PolaroidsManager.h"
#include "ui/SpecialOfferPopup.h"
#include "ui/UIManager.h"

using engine::PlayerPrefs;
using Game::GameManager;

// ---- Levels

int DebugOptions::day() {
    // Days count from one and levels from zero, so level 4 reads as day 5. Without a manager the
    // answer is 0, which setDay treats like day 1.
    return GameManager::inst ? GameManager::inst->GetCurrentLevel() + 1 : 0;
}

void DebugOptions::setDay(int n) {
    GameManager* gm = GameManager::inst;
    if (!gm) return;
    // Day 5 becomes level 4; zero and negative days are held at level 0.
    const int level = std::max(n - 1, 0);
    gm->SetCurrentLevel(level);
    gm->CreateLevel(level, true, false);
}

void DebugOptions::Skip() {
    if (GameManager::inst) GameManager::inst->Skip();
}

void DebugOptions::SkipStep() {
    if (GameManager::inst) GameManager::inst->GoToNextStep();
}

// ---- Game and cheating

void DebugOptions::SetSpeed(float scale) {
    // The scale stays in force until another call replaces it.
    engine::Time::SetTimeScale(scale);
}

void DebugOptions::GiveCoins(int amount) {
    // The rewarder hangs off the manager, so either one missing ends in the error below and no
    // coins are given.
    Rewarder* r = GameManager::inst ? GameManager::inst->rewarder.Get() : nullptr;
    if (!r) {
        engine::Log::Error("Debug: no reward queue to give {} coins through", amount);
        return;
    }
    r->SimpleGive(Reward(Currency::Coin, amount), engine::Vec3(0.f));
}

void DebugOptions::UnlockEverything() {
    UnlockManager::UnlockAllIfAny();
    // These are plain flags that nothing here sets back, so the cheat lasts beyond the current
    // level. This one is set even when there is no UnlockManager instance.
    PaintingStep::AddAdditionalItems = true;
    if (UnlockManager* m = UnlockManager::Instance()) m->DEBUGEverythingUnlocked = true;
}

void DebugOptions::UnlockDeform() {
    // Level indices start at zero, so a minimum of 0 leaves no level below it. The same two
    // statics back the deformendl and deforml remote entries.
    Game::ShowStep::DeformMinLevel = 0;
    CinematicStep::CanDeformMinLevel = 0;
}

// ---- Green screen

std::shared_ptr<engine::Texture2D>& DebugOptions::GreenTextureSlot() {
    // One texture for all callers, made on first use by GreenTexture. The slot is returned by
    // reference so that GreenTexture can fill it and GreenPortrait can share ownership with what
    // it paints.
    static std::shared_ptr<engine::Texture2D> texture;
    return texture;
}

engine::Texture2D* DebugOptions::GreenTexture() {
    auto& t = GreenTextureSlot();
    if (!t) {
        // A single flat colour looks the same at any size, so 4 by 4 pixels are enough.
        t = std::make_shared<engine::Texture2D>(4, 4, engine::TextureFormat::RGBA32, false);
        t->Fill(engine::Color32(0, 255, 0, 255));
        t->Apply();
    }
    return t.get();
}

void DebugOptions::GreenPortrait() {
    auto& green = GreenTextureSlot();
    // Called for its side effect: it fills the slot, and green, being a reference to that slot,
    // then holds the texture. Without it the first press would assign a null texture.
    GreenTexture();
    for (Game::Portrait* p : engine::FindObjectsOfType<Game::Portrait>()) {
        if (p->rawImage) p->rawImage->SetTexture(green);
        // This goes through the shared material, so other graphics using that material turn green
        // as well.
        if (p->image)
            if (engine::Material* m = p->image->GetSharedMaterial())
                m->SetTexture(p->portraitMaterialTexture, green);
    }
    for (Game::Instructions* in : engine::FindObjectsOfType<Game::Instructions>()) {
        engine::ui::Text* text = in->text.Get();
        if (!text) continue;
        text->SetText("");
        // Each press adds one more cover, as the board may have been refilled since.
        engine::ui::Image* cover =
            engine::ui::CreateImage(text->GetTransform(), "Green image", greenColor, engine::Vec2(0.f));
        // Anchors at the parent's corners with no extra size or offset make the cover exactly as
        // large as the text's rectangle: over a 300 by 80 text it is 300 by 80, and it follows
        // later resizing.
        auto* rt = cover->GetGameObject()->GetComponent<engine::ui::RectTransform>();
        rt->SetAnchorMin({0.f, 0.f});
        rt->SetAnchorMax({1.f, 1.f});
        rt->SetSizeDelta({0.f, 0.f});
        rt->SetAnchoredPosition({0.f, 0.f});
    }
}

// ---- Utilities

void DebugOptions::ClearSave() {
    engine::Log::Info("Clearing save & polaroids");
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    GameManager* gm = GameManager::inst;
    // Needs the level reached so far, so it has to run before the level is set to 0 at the end.
    PolaroidsManager::DeleteAll(gm ? gm->GetCurrentLevel() : 0);
    // The shelf's records and the returning customer's piece are saves too: a cleared game has neither.
    std::error_code ec;
    // The error_code form reports a failure instead of throwing, so one failed delete does not
    // stop the rest of the clearing. A folder that does not exist is no error, and a successful
    // call clears ec for the next check.
    std::filesystem::remove_all(DisplayShelfUtility::DicPath(), ec);
    if (ec) engine::Log::Error("Debug: the shelf records could not be deleted: {}", ec.message());
    DisplayShelfUtility::Forget();
    std::filesystem::remove_all(RepeatCustomerDB::Folder(), ec);
    if (ec) engine::Log::Error("Debug: the stored pieces could not be deleted: {}", ec.message());
    RepairSculptureUtility::Reset();
    // Only the index changes; unlike setDay, no level is created here.
    if (gm) gm->SetCurrentLevel(0);
}

void DebugOptions::LogLevelMap() {
    if (!GameManager::inst) return;
    const auto& levels = GameManager::inst->GetLevels();
    for (size_t i = 0; i < levels.size(); ++i) {
        // Empty slots are skipped but still counted, so the printed day is the number to type into
        // setDay: index 4 prints as day 5.
        if (!levels[i]) continue;
        engine::Log::Info("Day: {} is: {}{}", i + 1, levels[i]->GetName(),
                          levels[i]->vip ? " ** VIP ** " : "");
    }
}

void DebugOptions::VerifyCustomers() {
    if (GameManager::inst) GameManager::inst->VerifyCustomers();
}

void DebugOptions::AuctionPopup() {
    GameEnterAuctionScreen::Create();
}

// ---- The container

void DebugOptions::AddNotificationSwitch(engine::DebugOptionContainer& c, const char* name, const char* key,
                                         int& field) {
    // The lambdas keep a reference to field and the bare key pointer, so both must outlive the
    // panel; Options passes static members and string literals. Only the value 1 reads as on, and
    // anything else shows as off.
    c.AddBool(
        "3.1.1Notfication", name, [&field] { return field == 1; },
        [&field, key](bool on) {
            // Off is stored as 0, not deleted, so the choice outlives the remote value.
            field = on ? 1 : 0;
            PlayerPrefs::SetInt(key, field);
            PlayerPrefs::Save();
        });
}

namespace {

using RemoteStatic = std::variant<int*, float*, bool*>;

// The pointer type held in live decides whether the entry becomes an int, float or bool option.
// The name is both the label and the end of the storage key.
struct RemoteField {
    const char* name;
    RemoteStatic live;
};

}  // namespace

void DebugOptions::AddRemoteConfig(engine::DebugOptionContainer& c) {
    // This table is gone when the method returns, so the lambdas below copy the key and the
    // pointer to the static, not the table's row.
    const RemoteField fields[] = {
        {"unlocks", &Game::Unlocks::UnlocksIndex},
        {"deforml", &CinematicStep::CanDeformMinLevel},
        {"deformendl", &Game::ShowStep::DeformMinLevel},
        {"shopl", &UIManager::MinLevelForShop},
        {"removemaskl", &PaintingStep::MinLevelToRemoveMask},
        {"pricings", &UnlockManager::UnlocksIndex},
        {"minnext", &Game::ClearAndNextUI::MinAnimateNextProgressionOverride},
        {"visualmask", &PaintingStep::UseVisualMask},
        {"music", &AudioWidget::DefaultMusicEnabled},
        {"noneed", &EnableInClaimReward::Delay},
        {"autonext", &Game::ShowStep::AutoNext},
        {"byespeed", &Game::Customer::SayingByeSpeedup},
        {"moldstrength", &SculptRemoteTuning::MoldingStrengthScale},
        {"moldspeed", &PlayableDirectorSwipeControl::SpeedMultiplier},
        {"tapmold", &CinematicStep::TapMold},
        {"moldonestep", &SculptRemoteTuning::OneStepMolding},
        {"directgift", &EndOfGameScreen::DirectGift},
        {"specialoffer", &SpecialOfferPopup::OffersIndex},
        {"pricemult", &UnlockManager::PriceMultiplier},
        {"rewardmult", &UnlockManager::RewardMultiplier},
        {"shopgo", &UIManager::ShopAutoJump},
        {"newfirst", &ItemsFiller::NewFirst},
        {"showrvamount", &EndOfGameScreen::ClaimRVShowAmount},
    };
    // The stored value wins over the live one; setting only records it (the game runs on the statics).
    for (const RemoteField& f : fields) {
        // For example, shopl is stored under Remote_shopl.
        const std::string key = std::string("Remote_") + f.name;
        if (int* const* i = std::get_if<int*>(&f.live)) {
            // The pointer is captured, not its value, so while nothing is stored the panel shows
            // the static as it is at that moment.
            int* live = *i;
            c.AddInt(
                "Remote Config", f.name, [key, live] { return PlayerPrefs::GetInt(key, *live); },
                [key](int v) {
                    PlayerPrefs::SetInt(key, v);
                    PlayerPrefs::Save();
                });
        } else if (float* const* fl = std::get_if<float*>(&f.live)) {
            float* live = *fl;
            c.AddFloat(
                "Remote Config", f.name, [key, live] { return PlayerPrefs::GetFloat(key, *live); },
                [key](float v) {
                    PlayerPrefs::SetFloat(key, v);
                    PlayerPrefs::Save();
                });
        } else {
            // Only bool is left at this point, so the get cannot throw. Bools are stored as the
            // ints 0 and 1.
            bool* live = std::get<bool*>(f.live);
            c.AddBool(
                "Remote Config", f.name, [key, live] { return PlayerPrefs::GetInt(key, *live ? 1 : 0) != 0; },
                [key](bool v) {
                    PlayerPrefs::SetInt(key, v ? 1 : 0);
                    PlayerPrefs::Save();
                });
        }
    }
}

engine::DebugOptionContainer DebugOptions::Options() {
    engine::DebugOptionContainer c("DebugOptions");
    c.AddInt(
        "Levels", "day", [] { return day(); }, [](int n) { setDay(n); });
    c.AddAction("Levels", "Skip", [] { Skip(); });
    c.AddAction("Levels", "SkipStep", [] { SkipStep(); });
    // Each button sets an absolute scale: X2 followed by X3 gives 3, not 6.
    c.AddAction("Game", "speedX1", [] { SetSpeed(1.f); });
    c.AddAction("Game", "speedX2", [] { SetSpeed(2.f); });
    c.AddAction("Game", "speedX3", [] { SetSpeed(3.f); });
    c.AddAction("Cheating", "Coinsx100", [] { GiveCoins(100); });
    c.AddAction("Cheating", "Coinsx1000", [] { GiveCoins(1000); });
    c.AddAction("Cheating", "UnlockEverything", [] { UnlockEverything(); });
    c.AddAction("Cheating", "UnlockDeform", [] { UnlockDeform(); });
    c.AddAction("UA", "GreenPortrait", [] { GreenPortrait(); });
    // The start-up code looks for Utilities/ClearSave to tell whether this world's panel already
    // has the entries. If either string changes here without that lookup, the container is added
    // again on every scene load.
    c.AddAction("Utilities", "ClearSave", [] { ClearSave(); });
    c.AddAction("Utilities", "LogLevelMap", [] { LogLevelMap(); });
    c.AddAction("Debug", "VerifyCustomers", [] { VerifyCustomers(); });
    c.AddAction("2.6.0_Popup", "AuctionPopup", [] { AuctionPopup(); });
    AddNotificationSwitch(c, "_notfications_dense", "dense_notifications",
                          NotficationABTest::dense_notifications);
    AddNotificationSwitch(c, "_notfications_spacious", "spacious_notificaitons",
                          NotficationABTest::spacious_notificaitons);
    AddNotificationSwitch(c, "_notfications_spaciousMessage1", "spacious_notificaitons_message1",
                          NotficationABTest::spacious_notificaitons_message1);
    // Labels and numbers pair up by position, so C is 2. The casts rely on ABTest320Group using
    // these same numbers.
    c.AddEnum(
        "3.2.0", "ABTestGroup", {"Base", "B", "C", "D", "E"}, {0, 1, 2, 3, 4},
        [] { return static_cast<int>(ABTestGroup()); },
        [](int g) { SetABTestGroup(static_cast<ABTest320Group>(g)); });
    AddRemoteConfig(c);
    return c;
}

void DebugOptions::OnStartup() {
    // The static object is shared by all calls, while Options builds a fresh set of entries for
    // each world's panel.
    static DebugOptions container;
    Current = &container;
    engine::DebugPanel::Instance().AddOptionContainer(Options());
}
