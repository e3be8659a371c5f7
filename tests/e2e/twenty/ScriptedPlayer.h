/*
 * Runs the table row by row: a row is entered from the menu, its steps are played one after
 * another, the reward is claimed back to the menu, and the result is hashed. The game must have
 * been launched first, and a row starts where the one before it ended, on the menu. Input helpers
 * only make the gesture; separate waits with frame limits then decide whether the game moved on. A
 * failure records its reason, marks the test failed and travels up as false. The piece's mesh hash
 * is taken as the steps end and kept until the run hash is built after the claim.
 */
#pragma once
// A scripted player for the whole level table, headless on the real content: from a fresh data folder it
// plays each level through the UI's event system and the drag input (the menu, the level map with its
// coin, video and VIP locks, every kind of step, the rating, the reward, the next level) and notes each
// level's stars, coins, time and a hash of where the run stands. The adverts stand-in pays every video.

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/spline/SplineContainer.h"
#include "engine/ui/Text.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/input/Draggable.h"
#include "game/stage/Pause.h"
#include "meta/LevelItemView.h"
#include "meta/LevelMainUIView.h"
#include "meta/LevelNode.h"
#include "meta/LevelSelectionManager.h"
#include "meta/LevelTryItPop.h"
#include "meta/OstrelButton.h"
#include "meta/VipUnlockScreen.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/wallet/CurrencyCounter.h"
#include "steps/decorating/StickerStep.h"
#include "steps/decorating/StickerUI.h"
#include "steps/decorating/TapLauncher.h"
#include "steps/decorating/WrapStep.h"
#include "steps/sculpting/clay/BakeClayStep.h"
#include "steps/sculpting/clay/CinematicStep.h"
#include "steps/sculpting/clay/ClayStep.h"
#include "steps/sculpting/clay/DoughsUI.h"
#include "steps/sculpting/clay/PolishStep.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "steps/sculpting/ice/IceBrokenSculptStep.h"
#include "steps/sculpting/ice/IceCutStick.h"
#include "steps/sculpting/ice/IceCuttingControl.h"
#include "steps/sculpting/ice/IceLineCutStep.h"
#include "steps/sculpting/ice/IceLineRendererTool.h"
#include "steps/sculpting/ice/IcePolishStep.h"
#include "steps/sculpting/ice/IceTrimStep.h"
#include "steps/sculpting/lipfiller/LipFillerStep.h"
#include "tests/e2e/GiftBoxPlayer.h"
#include "tests/e2e/decorating/DecoratingScenario.h"
#include "tests/e2e/ice/PolishRub.h"
#include "ui/EndOfGameScreen.h"
#include "ui/GiftDistribution.h"
#include "ui/TryPlaceStepPopup.h"
#include "ui/UIManager.h"

// Filled in stages by PlayLevel, so a level that fails midway keeps its defaults from there on:
// stars stay -1 until the end screen has been read.
struct LevelRun {
    std::string name;
    int stars = -1;
    int reward = 0;
    int coinsAtStart = 0;  // the wallet as the level began
    int coins = 0;         // the wallet once the reward is in
    double seconds = 0;
    // Covers the saved keys and values without the clock ones, the coins and the finished piece's
    // vertices; equal play should give an equal hash.
    uint64_t hash = 0;
    // Each scored step's type and score (0..100, -1 unscored) as the level ended.
    std::vector<std::pair<Game::ScoringType, int>> scores;
};

// 64-bit FNV-1a, fed piece by piece.
struct RunHash {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    // The terminating zero is hashed as well, so a boundary counts: "ab" then "c" differs from "a"
    // then "bc".
    void Add(const std::string& s) { Add(s.data(), s.size() + 1); }
    void Add(int v) { Add(&v, sizeof v); }
};

struct TableRow {
    int id;
    std::string name;
    int coinPrice;  // a coin lock's price, else 0
    bool vip;
};

// The level table's rows in their order.
inline std::vector<TableRow> TableRows() {
    std::ifstream in(GAME_SOURCE_DIR "/content/resources/json/LevelConfigGP_Base.json");
    std::vector<TableRow> rows;
    // A row without id, name or lockType throws, and so does text that is not JSON. The unlock
    // value is read for a coin lock alone, so other lock kinds may hold something that is no
    // number there. An absent "vip" means false.
    for (const auto& r : nlohmann::json::parse(in))
        rows.push_back({r.at("id").get<int>(), r.at("name").get<std::string>(),
                        r.at("lockType") == "coin" ? r.at("unlockValue").get<int>() : 0,
                        r.value("vip", false)});
    return rows;
}

class ScriptedPlayer : public DecoratingScenario {
public:
    using Vec2 = engine::Vec2;
    using Vec3 = engine::Vec3;
    using GM = Game::GameManager;

protected:
    explicit ScriptedPlayer(const std::string& name) : DecoratingScenario(name, "") {}

    // Saved keys left out of the hash: they hold the wall clock, which no two runs share.
    static bool IsClockKey(const std::string& key) {
        // A plain substring test, so "lastLoginTime" is left out, but a key such as
        // "lifetimeCoins" would be too. A new saved clock value whose key holds none of these
        // parts would make two equal runs hash differently.
        for (const char* part : {"Time", "time", "Date", "date", "Stamp", "stamp", "Started", "Ticks"})
            if (key.find(part) != std::string::npos) return true;
        return false;
    }

    // Starts the game from the data folder as it is (fresh, or left by an earlier launch).
    bool Launch() {
        // Seeded before the scene loads, so that random picks made during start-up already come
        // from the fixed sequence. A second launch begins the same sequence again.
        engine::Random::InitState(20240601u);
        return engine::SceneManager::LoadScene("start") != nullptr;
    }

    // Plays the level being played to its end, through the end screen, to the claimed reward.
    bool PlayLevel(LevelRun& run) {
        // Real time, not game time: the seconds depend on the machine and stay out of the hash.
        const auto t0 = std::chrono::steady_clock::now();
        // Limits here are in frames, written as 60 times the seconds at 60 frames a second. Once
        // Playing() holds, the manager, its steps and the level data can be used.
        if (!RunUntil([&] { return Playing(); }, 60 * 20)) return Fail("the level never started");
        GM* gm = GM::inst;
        run.name = gm->GetLevelData()->GetName();
        run.coinsAtStart = CurrencyCounter::GetCurrency(Currency::Coin);
        if (!PlaySteps(gm->GetSteps())) return false;
        // Read before the claim, because the claim goes back to the menu, where the manager may
        // hold another level's steps.
        for (const auto& ref : gm->GetSteps()->steps)
            if (Game::Step* st = ref.Get()) run.scores.emplace_back(st->scoringType, st->GetScore());
        if (!ClaimReward(run)) return false;
        run.coins = CurrencyCounter::GetCurrency(Currency::Coin);
        // Must follow both PlaySteps, which sets the piece's hash, and the claim, which brings the
        // coins in.
        run.hash = HashOfTheRun();
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return true;
    }

    // From the menu after a level: dismisses what the menu shows first, opens the map and enters the level
    // of that id, paying its lock (coins, a video, the VIP screen's video).
    bool EnterFromTheMap(int id, const std::string& name) {
        // Works as a loop that looks at the screen afresh in each round and makes at most one
        // move, then starts over. Nothing is remembered between rounds about which popup, lock or
        // view came before, so these may come in a different order for different levels.
        GM* gm = GM::inst;
        LevelSelectionManager* sel = LevelSelectionManager::inst;
        if (!gm || !sel) return Fail("no game or level selection");
        // Rounds are not frames: one that taps runs up to 30 frames or more, so the limit of 2400
        // rounds can last longer than 40 seconds of game time.
        for (int round = 0; round < 60 * 40; ++round) {
            // Tested before anything else, so that no tap meant for the menu lands in a level that
            // has already begun.
            if (Playing() && gm->GetLevelData()->GetName() == name) return true;
            if (std::getenv("TWENTY_TRACE") && round % 120 == 0)
                std::printf("%d: %s\n", round, Where().c_str());
            if (gm->IsBuilding() || Pause::isPaused()) {
                Frame();
                continue;
            }
            // Popups go before the map and the menu buttons, since one lying on top would take the
            // tap meant for them.
            if (DismissMenuPopups()) continue;
            if (VipUnlockScreen* vip = engine::FindObjectOfType<VipUnlockScreen>()) {
                if (vip->startButton.Get() && vip->startButton->GetGameObject()->IsActiveInHierarchy()) {
                    Tap(vip->startButton.Get());
                    Frames(30);
                    continue;
                }
            }
            // Fetched again in each round, as the map view comes and goes; null means that it is
            // not open.
            LevelMainUIView* map = sel->levelMainUIView.Get();
            // The menu's own level starts from its play button.
            if (!map && gm->GetState() == GM::State::Menu && gm->GetLevelData() &&
                gm->GetLevelData()->GetName() == name && UIManager::inst->tapToPlay.Get() &&
                UIManager::inst->tapToPlay->GetGameObject()->IsActiveInHierarchy() && round % 60 == 30) {
                Tap(CentreOf(UIManager::inst->tapToPlay->GetGameObject()));
                Frames(10);
                continue;
            }
            if (!map) {
                // The menu taps are spaced by the round number: the play button at rounds 30, 90
                // and so on, the levels button at 59, 119 and so on. When the menu already holds
                // the wanted level, its play button therefore gets the first chance. A round used
                // up by a popup loses its turn, and the tap waits for the next one.
                if (sel->levelsButton.Get() && sel->levelsButton->GetGameObject()->IsActiveInHierarchy() &&
                    gm->GetState() == GM::State::Menu && round % 60 == 59)
                    Tap(sel->levelsButton.Get());
                Frame();
                continue;
            }
            // No entry is looked up until the map raises this flag; Where() prints "busy" until
            // then and "idle" after.
            if (!map->isPlayFinishAni) {
                Frame();
                continue;
            }
            // An id the map does not hold ends the attempt at once, as more rounds would not bring
            // it.
            LevelItemView* entry = map->Entry(id);
            if (!entry) return Fail("the map shows no level " + name);
            // Scrolls by itself to the current level; a tap lands once the entry is on screen.
            const Vec2 at = CentreOf(entry->itemBtn->GetGameObject());
            // Entries within 40 pixels of the top or bottom edge count as off screen. On a screen
            // 960 high, one at y 930 is past 920 and gets scrolled; one at 500 is tapped.
            if (at.y < 40.f || at.y > Screen().y - 40.f) {
                ScrollMapTowards(at);
                continue;
            }
            // The tap may start the level or merely open its lock. Either way the loop goes on:
            // the following rounds deal with what appears, and just the check at the top reports
            // success.
            Tap(at);
            Frames(20);
        }
        if (std::getenv("E2E_SHOTS")) Shot("stuck_" + name + ".png", [](const engine::Image&) {});
        return Fail("could not enter " + name + " from the map: " + Where());
    }

    // Plays rows [from, to) of the table, each entered from the map but the very first; a level's line
    // (stars, reward, coins, time, hash) goes to stdout as it ends.
    bool PlayRows(const std::vector<TableRow>& rows, size_t from, size_t to, std::vector<LevelRun>& runs) {
        // The range may reach past the table's end; it is cut there.
        for (size_t i = from; i < to && i < rows.size(); ++i) {
            // The exception is row 0 of the table, which the launched game starts by itself, not
            // the first row of the call. PlayRows from 5 enters row 5 from the map too, so the
            // game must already be on its menu.
            if (i > 0 && !EnterFromTheMap(rows[i].id, rows[i].name)) return false;
            LevelRun run;
            // Fails a second time to put the level's name before the reason, so one stuck level
            // shows as two test failures.
            if (!PlayLevel(run)) return Fail(rows[i].name + ": " + failure_);
            std::printf("level %2zu %-10s stars %d  reward %3d  coins %5d  %5.1f s  %016llx\n", i + 1,
                        run.name.c_str(), run.stars, run.reward, run.coins, run.seconds,
                        static_cast<unsigned long long>(run.hash));
            // Just finished levels are added: after a failure the list holds the rows before the
            // one that failed.
            runs.push_back(run);
        }
        return true;
    }

    // Reads the saved values back from the file through a connection of its own, hence the save
    // first: without it the hash would miss what is still in memory.
    uint64_t HashOfTheRun() {
        engine::PlayerPrefs::Save();
        RunHash h;
        sqlite3* db = nullptr;
        const std::string path = (dataDir_ / engine::PlayerPrefs::kFileName).string();
        // If the file does not open or the query fails, the hash is built from the coins and the
        // piece alone.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            // Sorted by key, because the hash depends on the order it is fed in, and the table's
            // own row order may differ between runs.
            if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st, nullptr) ==
                SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                    if (IsClockKey(key)) continue;
                    const unsigned char* v = sqlite3_column_text(st, 2);
                    h.Add(key);
                    // A NULL value hashes like an empty string; the key before it keeps its place
                    // in the sequence.
                    h.Add(v ? std::string(reinterpret_cast<const char*>(v)) : std::string());
                }
                sqlite3_finalize(st);
            }
        }
        // Closed even when the open failed, as SQLite may hand out a handle in that case too.
        sqlite3_close(db);
        h.Add(CurrencyCounter::GetCurrency(Currency::Coin));
        h.Add(meshHash_);
        return h.h;
    }

    // The latest reason passed to Fail, kept so that a caller can put more context before it.
    std::string failure_;
    // The levels whose optional step the player tried.
    std::vector<std::string> triedOffers_;

    // Plays every step of the level being played until the level ends; false (with failure_) when a step
    // is left stuck.
    bool PlaySteps(Game::Steps* steps) {
        GM* gm = GM::inst;
        // At most 16 steps are played. A level with more leaves the loop still in the Playing
        // state, and the wait below then reports that it did not end.
        for (int guard = 0; guard < 16 && gm->GetState() == GM::State::Playing; ++guard) {
            WaitUnpaused();
            // Asked for after the pause is over, since the current step can change while waiting.
            Game::Step* step = steps->GetCurrentStep();
            if (!step) break;
            // PlayStep reports nothing: whether its gestures were enough shows in MoveOn, which
            // sees the step give way or not.
            PlayStep(steps, step);
            if (!MoveOn(steps, step))
                return Fail("stuck at " + step->GetGameObject()->GetName() + ": " + Where());
        }
        if (!RunUntil([&] { return gm->GetState() != GM::State::Playing; }, 60 * 10))
            return Fail("the level did not end");
        // Taken while the finished piece still stands, before the claim can replace it, and stored
        // for HashOfTheRun.
        meshHash_ = HashOfThePiece(steps);
        return true;
    }

private:
    uint64_t meshHash_ = 0;

    // Returns false so that a caller can write "return Fail(...)". ADD_FAILURE does not stop the
    // test, so a caller must leave by itself.
    bool Fail(const std::string& why) {
        failure_ = why;
        ADD_FAILURE() << why;
        return false;
    }
    // What the screen shows, for a stuck run's report.
    std::string Where() const {
        // May run at any moment, even before the game manager or the selection exists, so each
        // pointer is tested first. A missing manager shows as state -1.
        GM* gm = GM::inst;
        LevelSelectionManager* sel = LevelSelectionManager::inst;
        std::string s = "state " + std::to_string(gm ? static_cast<int>(gm->GetState()) : -1);
        s += gm && gm->GetLevelData() ? " level " + gm->GetLevelData()->GetName() : "";
        s += sel && sel->levelMainUIView.Get() ? " map open" : " no map";
        if (sel && sel->levelMainUIView.Get()) s += sel->levelMainUIView->isPlayFinishAni ? " idle" : " busy";
        s += engine::FindObjectOfType<LevelTryItPop>() ? " offer" : "";
        s += engine::FindObjectOfType<VipUnlockScreen>() ? " vip" : "";
        s += LevelSelectionManager::MenuPopupUp() ? " popup" : "";
        s += sel && sel->levelGuideView.Get() ? " guide" : "";
        s += Pause::isPaused() ? " paused" : "";
        s += gm && gm->IsBuilding() ? " building" : "";
        s += " texts:";
        for (auto* t : engine::FindObjectsOfType<engine::ui::Text>())
            s += " [" + t->GetText() + "]";
        s += sel && sel->levelsButton.Get() && sel->levelsButton->GetGameObject()->IsActiveInHierarchy()
                 ? " levels"
                 : "";
        s += UIManager::inst && UIManager::inst->tapToPlay.Get() &&
                     UIManager::inst->tapToPlay->GetGameObject()->IsActiveInHierarchy()
                 ? " play"
                 : "";
        return s;
    }
    static bool Playing() {
        // The state alone does not suffice: it can read Playing while the level is being built or
        // before its steps have started, and input sent then would reach no step.
        GM* gm = GM::inst;
        return gm && gm->GetState() == GM::State::Playing && gm->GetSteps() && gm->GetSteps()->IsStarted() &&
               !gm->IsBuilding();
    }
    void WaitUnpaused() {
        // The result is dropped on purpose: after 8 seconds the player goes on even if the game is
        // still paused, and a later wait reports a real hang.
        RunUntil([] { return !Pause::isPaused(); }, 60 * 8);
        Frames(2);
    }

    // ------------------------------------------------------------ steps

    // Waits for the step to give way (by itself, or through its Next button).
    bool MoveOn(Game::Steps* steps, Game::Step* step) {
        // Leaving the Playing state counts as well, since the last step has no other step after
        // it.
        auto gone = [&] {
            return GM::inst->GetState() != GM::State::Playing || steps->GetCurrentStep() != step;
        };
        // First a chance for a step that ends by itself, so that no button is tapped without need.
        if (RunUntil(gone, 60 * 3)) return true;
        // Inactive children are searched too, because the button can still be hidden at this
        // point; the wait below is for it to appear.
        auto* next = step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
        engine::GameObject* button = next ? next->next.Get() : nullptr;
        // A show step may name its own button object, which then takes precedence: the Next button
        // inside it if there is one, otherwise the object itself.
        if (auto* show = dynamic_cast<Game::ShowStep*>(step); show && show->clearAndNext.Get())
            button = show->clearAndNext->GetComponentInChildren<Game::ClearAndNextUI>(true)
                         ? show->clearAndNext->GetComponentInChildren<Game::ClearAndNextUI>(true)->next.Get()
                         : show->clearAndNext.Get();
        if (!button) return RunUntil(gone, 60 * 6);
        // Waits for the button to be active and, where the step has that UI, to have finished
        // moving: a tap aimed at its centre during the move could miss.
        RunUntil([&] { return button->IsActiveInHierarchy() && (!next || next->IsNextMoved()); }, 60 * 4);
        // Up to three tries of 3 seconds, as one tap can be swallowed. The step is checked before
        // each, so that no spare tap goes to the step that follows.
        for (int i = 0; i < 3 && !gone(); ++i) {
            WaitUnpaused();
            if (button->IsActiveInHierarchy()) Tap(CentreOf(button));
            RunUntil(gone, 60 * 3);
        }
        return gone();
    }

    // Picks the gestures by the step's real type. The first cast that fits wins, so a class
    // derived from another one in this chain must be tested before its base. A type not listed
    // gets no input and has to end by itself or through its Next button in MoveOn.
    void PlayStep(Game::Steps* steps, Game::Step* step) {
        if (auto* s = dynamic_cast<Game::MoldingStep*>(step)) {
            SculptUntilDone(s->sculptableBrush->sculptableMesh.Get(), s);
            world_->RunFor(0.8f);
        } else if (auto* s = dynamic_cast<PaintingStep*>(step)) {
            // Spraying waits until the step says its surface is ready; paint sent earlier might
            // not count.
            RunUntil([&] { return s->IsNormalSurfaceReady(); }, 60 * 8);
            world_->RunFor(1.f);
            // Takes the second entry, and just when there are two or more; with a single one the
            // step's own choice stays.
            ItemsFiller* strip = s->filler.Get();
            if (strip && strip->GetWidgets().size() > 1)
                Tap(CentreOf(strip->GetWidgets()[1]->GetGameObject()));
            Frames(10);
            // Over the face first, then higher and lower for a piece that reaches past it (a hat, a beard).
            const float bands[][2] = {{0.f, 1.f}, {0.f, 1.f}, {0.4f, 1.4f}, {-0.4f, 0.6f}};
            // Sixteen passes at most, four rounds of the bands, ending early at full progress:
            // passes 0 and 1 cover 0 to 1, pass 2 covers 0.4 to 1.4, pass 3 covers -0.4 to 0.6,
            // pass 4 starts over.
            for (int i = 0; i < 16 && s->GetProgression() < 1.f; ++i)
                Spray(bands[i % 4][0], bands[i % 4][1]);
        } else if (auto* s = dynamic_cast<PlacingStep*>(step)) {
            Dress(s);
        } else if (auto* s = dynamic_cast<StickerStep*>(step)) {
            Stick(s);
        } else if (auto* s = dynamic_cast<WrapStep*>(step)) {
            Wrap(s);
        } else if (auto* s = dynamic_cast<CinematicStep*>(step)) {
            PickAndKnead(steps, s);
        } else if (auto* s = dynamic_cast<ClayStep*>(step)) {
            CarveToTheEnd(s);
        } else if (auto* s = dynamic_cast<PolishStep*>(step)) {
            RunUntil([] { return !Pause::isPaused(); }, 60 * 6);
            Varnish(s);
            world_->RunFor(1.f);
        } else if (auto* s = dynamic_cast<BakeClayStep*>(step)) {
            Bake(s);
        } else if (auto* s = dynamic_cast<Game::ShowStep*>(step)) {
            // The piece is pulled just when the step lets it deform; otherwise there is nothing to
            // do but move on.
            if (s->isDeformEnabled()) {
                const Vec2 c = Screen() * 0.5f;
                Line(c, c + Vec2(120.f, 40.f), 20);
            }
        } else if (auto* s = dynamic_cast<Game::IceLineCutStep*>(step)) {
            // The stick gets its drag part and has it enabled some time after the step begins. A
            // trace started before that would move nothing.
            RunUntil([&] { return s->m_cutStick->Drag() && !s->m_cutStick->Drag()->disableDrag; }, 60 * 4);
            TraceTheLine(s);
        } else if (auto* s = dynamic_cast<Game::IceTrimStep*>(step)) {
            IceCuttingControl* control = s->GetCuttingControl();
            if (control && RunUntil([&] { return control->IsCutting(); }, 60 * 3)) TraceTheTrim(control);
        } else if (auto* s = dynamic_cast<Game::IceBrokenSculptStep*>(step)) {
            Chisel(s);
        } else if (auto* s = dynamic_cast<Game::IcePolishStep*>(step)) {
            Polish(s);
        } else if (auto* s = dynamic_cast<Game::LipFillerStep*>(step)) {
            world_->RunFor(3.5f);
            const Vec2 at = Screen() * 0.5f;
            // One long press, held until the step is full or 15 seconds have passed. The release
            // follows in both cases, so that no pressed finger is carried into the next step.
            Feed().PointerDown(at);
            RunUntil([&] { return s->GetProgression() >= 1.f; }, 60 * 15);
            Feed().PointerUp(at);
            Frames(5);
        }
    }

    // An optional step's offer comes first: the player tries it (the video is watched) and does the step.
    void TakeTheTryOffer(PlacingStep* step) {
        auto* offer = engine::FindObjectOfType<TryPlaceStepPopup>();
        // Leaves at once unless the popup is up for this very step, so a required step or a
        // leftover popup costs no tap.
        if (!offer || !offer->IsShown() || offer->CurrentStep() != step) return;
        engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
        // An interstitial may come with the step change.
        RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 10);
        world_->RunFor(0.5f);
        Tap(CentreOf(offer->tryStep->GetGameObject()));
        // Two things must be over: the popup and the video it starts. Going on while the advert
        // shows would send the accessory drags into it.
        RunUntil([&] { return !offer->IsShown() && !sdk.IsAdvertShowing(); }, 60 * 15);
        // Noted just when the popup really closed, so the list names offers taken and not ones
        // merely tapped.
        if (!offer->IsShown()) triedOffers_.push_back(GM::inst->GetLevelData()->GetName());
        Frames(3);
    }

    // Two accessories from the strip, each onto a free socket of its tag.
    void Dress(PlacingStep* step) {
        TakeTheTryOffer(step);
        world_->RunFor(3.5f);
        ModelSelector* selector = step->modelSelector.Get();
        ItemsFiller* strip = selector ? selector->selector.Get() : nullptr;
        if (!strip) return;
        int placed = 0;
        // Names are gathered before the first pull and the widget is looked up again for each, so
        // the loop does not depend on the strip staying unchanged while items leave it.
        std::vector<std::string> names;
        for (auto& w : strip->GetWidgets())
            if (w && w->GetItem()) names.push_back(w->GetItem()->GetShortName());
        for (const std::string& name : names) {
            if (placed == 2) break;
            auto* item = dynamic_cast<ModelItem*>(WidgetNamed(strip, name)->GetItem());
            if (!item) continue;
            SnapReceiver* free = nullptr;
            // The search includes inactive objects, hence the active check: a socket must have the
            // item's tag, be free and be visible. The first that fits is used.
            for (SnapReceiver* r : step->GetRoot()->GetComponentsInChildren<SnapReceiver>(true))
                if (!free && r->snapTag == item->tag && !r->isTaken() &&
                    r->GetGameObject()->IsActiveInHierarchy())
                    free = r;
            if (!free) continue;
            PullOntoSocket(selector, strip, name, free);
            // Counted by the socket's state after the pull, not by the attempt: when a pull fails,
            // the next accessory is tried until two sit in place.
            placed += free->isTaken() ? 1 : 0;
            world_->RunFor(0.3f);
        }
    }

    // Starts the sticker strip and drags its first sticker onto the face.
    void Stick(StickerStep* step) {
        world_->RunFor(3.5f);
        // The strip may open by itself; its continue button is tapped just when it is there to be
        // seen.
        if (step->stickerUI.Get() && step->stickerUI->continueButton.Get() &&
            step->stickerUI->continueButton->GetGameObject()->IsActiveInHierarchy())
            Tap(CentreOf(step->stickerUI->continueButton->GetGameObject()));
        Frames(10);
        if (!step->itemParent.Get() || step->itemParent->GetChildCount() == 0) return;
        // The drop point is the piece's root projected to the screen, then 20 pixels up, so it
        // follows the camera and the screen size.
        const Vec3 s = step->mainCamera->WorldToScreenPoint(step->GetRoot()->GetTransform()->GetPosition());
        const Vec2 face = Vec2(s.x, s.y) + Vec2(0.f, 20.f);
        Line(CentreOf(step->itemParent->GetChild(0)->GetGameObject()), face, 30);
        Frames(5);
    }

    void Wrap(WrapStep* wrap) {
        world_->RunFor(3.5f);
        ItemsFiller* strip = wrap->boxesFiller.Get();
        // Without a box to choose the later phases cannot be reached, so it stops here and MoveOn
        // reports the stuck step.
        if (!strip || strip->GetWidgets().empty()) return;
        Tap(CentreOf(strip->GetWidgets().front()->GetGameObject()));
        world_->RunFor(1.f);
        SlideGiftDown(wrap);
        world_->RunFor(0.6f);
        const Vec2 c = Screen() * 0.5f;
        // The finger goes down and stays for the whole filling. The frame after the press lets the
        // step see it before the wait begins.
        Feed().PointerDown(c);
        Frame();
        RunUntil([&] { return wrap->GetPhase() != WrapStep::Phase::FillGift; }, 60 * 12);
        Feed().PointerUp(c);
        Frames(2);
        // Up to four taps finish the wrapping, with the phase read before each, so that none is
        // spent once it is Finished.
        for (int i = 0; i < 4 && wrap->GetPhase() != WrapStep::Phase::Finished; ++i)
            Tap(c);
        RunUntil([&] { return wrap->GetPhase() == WrapStep::Phase::Finished; }, 60 * 3);
        world_->RunFor(1.f);
    }

    void PickAndKnead(Game::Steps* steps, CinematicStep* dough) {
        Frames(3);
        // Just some dough steps ask for a choice; the first dough is taken then, and kneading
        // starts straight away otherwise.
        if (dough->IsPickingDough()) {
            ItemsFiller* strip = dough->doughsUI->filler.Get();
            if (strip && !strip->GetWidgets().empty())
                Tap(CentreOf(strip->GetWidgets().front()->GetGameObject()));
            Frames(30);
        }
        Knead(dough, steps, 16);
    }

    void CarveToTheEnd(ClayStep* wheel) {
        Carve(wheel, 12);
        // The carving passes are a fixed number, not tied to the result, so the wheel is given up
        // to 5 more seconds to allow the next step.
        RunUntil([&] { return wheel->CanGoToNextStepNow(); }, 60 * 5);
    }

    void Bake(BakeClayStep* bake) {
        engine::Transform* piece = bake->GetModelRoot();
        if (!piece) return;
        // The piece cannot be dragged until it carries a Draggable, which is added after the step
        // has begun.
        RunUntil([&] { return piece->GetComponent<Draggable>() != nullptr; }, 60 * 5);
        WaitUnpaused();
        Frames(2);
        engine::Camera* cam = engine::Camera::Main();
        auto onScreen = [&](Vec3 w) {
            const Vec3 p = cam->WorldToScreenPoint(w);
            return Vec2(p.x, p.y);
        };
        const Vec2 to = onScreen(bake->GetTransform()->TransformPoint(bake->ovenPoint));
        const Vec2 from = onScreen(piece->GetPosition());
        // Two drags: the first covers 30 percent of the way, the second the rest. From (100, 200)
        // to (400, 500) the first one stops at (190, 290). The second starts from the piece's
        // position read anew, because a press at the old place could miss it.
        Line(from, from + (to - from) * 0.3f, 30);
        Frames(10);
        Line(onScreen(piece->GetPosition()), to, 40);
    }

    void Chisel(Game::IceBrokenSculptStep* chisel) {
        world_->RunFor(0.8f);
        // Sixteen sweeps at most, each with its own zigzag by number, so that later ones reach ice
        // the earlier ones left. The half second after a sweep lets its effect reach the progress
        // before that is read.
        for (int sweep = 0; sweep < 16 && chisel->GetProgression() < 1.f; ++sweep) {
            Drag(ChiselZigZag(sweep));
            world_->RunFor(0.5f);
        }
        RunUntil([&] { return chisel->GetProgression() >= 1.f; }, 60 * 8);
        world_->RunFor(3.2f);
    }

    void Polish(Game::IcePolishStep* polish) {
        world_->RunFor(1.f);
        const Vec2 s = Screen();
        // Stops at the shared polish threshold instead of full progress, and after 24 rubs at the
        // latest.
        for (int sweep = 0; sweep < 24 && polish->GetProgression() < kPolishedEnough; ++sweep)
            Drag(PolishRub(s, sweep));
    }

    static uint64_t HashOfThePiece(Game::Steps* steps) {
        RunHash h;
        engine::GameObject* root = steps && steps->root.Get() ? steps->root.Get() : nullptr;
        // No root gives 0, which differs from the hash of a root without meshes.
        if (!root) return 0;
        // Coordinates are rounded to a ten-thousandth before hashing, so tiny float differences
        // mostly vanish: 1.23456 becomes 12346. They are the mesh's own coordinates, so moving or
        // turning the piece as a whole does not change the hash, while sculpting it does.
        auto add = [&](const engine::Mesh* m) {
            if (!m) return;
            for (const Vec3& v : m->GetVertices())
                for (float c : {v.x, v.y, v.z})
                    h.Add(static_cast<int>(std::lround(c * 10000.f)));
        };
        // Skinned meshes go first, then plain ones, inactive parts included. The order is part of
        // the result: changing it changes the hash of an unchanged piece.
        for (auto* r : root->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
            add(r->GetSharedMesh());
        for (auto* f : root->GetComponentsInChildren<engine::MeshFilter>(true))
            add(f->GetSharedMesh());
        return h.h;
    }

    // ------------------------------------------------------------ end screen and menu

    bool ClaimReward(LevelRun& run) {
        GM* gm = GM::inst;
        if (!RunUntil([&] { return gm->GetState() == GM::State::EndOfGame; }, 60 * 10))
            return Fail("no end screen");
        EndOfGameScreen* end = UIManager::inst->endOfGame.Get();
        if (!RunUntil([&] { return end->GetGameObject()->IsActiveSelf(); }, 60 * 10))
            return Fail("the end screen did not show");
        GiftDistribution* box = end->giftDistributionPopup.Get();
        // The end screen opens in one of two ways, with its claim buttons out or with a gift box
        // first; either one ends the wait.
        auto claimable = [&] {
            return end->claimRV->GetGameObject()->IsActiveSelf() ||
                   (box && box->GetGameObject()->IsActiveSelf());
        };
        if (!RunAnswering(claimable, 60 * 15)) return Fail("no claim on the end screen");
        // The gift has to be taken before the claim buttons can be used. The helper is a free
        // function, so this fixture's wait and tap are handed to it as lambdas.
        if (box && box->GetGameObject()->IsActiveSelf())
            TakeTheGift(
                box, [&](auto cond, int frames) { return RunUntil(cond, frames); },
                [&](engine::GameObject* g) { Tap(g->GetTransform()); });
        // Holds at once when there was no gift; after one, it waits for the buttons to come out.
        if (!RunAnswering([&] { return end->claimRV->GetGameObject()->IsActiveSelf(); }, 60 * 15))
            return Fail("no claim after the gift");
        // Stars and reward are read while the end screen is still up, before the tap below leaves
        // it.
        run.stars = end->GetNumStars();
        run.reward = end->GetRewardValue();
        world_->RunFor(0.5f);
        // Taps the claim button, not claimRV, whose appearance served just as the sign that the
        // buttons are out.
        Tap(end->claim.Get());
        // Waits for the build to finish as well as for the menu, so that the next row can be
        // entered straight from here.
        if (!RunAnswering([&] { return gm->GetState() == GM::State::Menu && !gm->IsBuilding(); }, 60 * 15))
            return Fail("no menu after the claim");
        return true;
    }

    // One popup of the menu answered per call: the shared ones, then a try-it offer declined. True when
    // it tapped something.
    bool DismissMenuPopups() {
        if (AnswerAPopup()) return true;
        if (LevelTryItPop* offer = engine::FindObjectOfType<LevelTryItPop>()) {
            Frames(10);
            // When the offer has no visible decline button yet, it falls through to the search by
            // label below.
            if (offer->noNeedButton.Get() && offer->noNeedButton->GetGameObject()->IsActiveInHierarchy()) {
                Tap(offer->noNeedButton.Get());
                Frames(30);
                return true;
            }
        }
        // Any other popup of the menu (tips, offers, the shop's first visit): its way out, as a player
        // who wants the next level taps it.
        const GM::State state = GM::inst->GetState();
        // In the menu or the shop, the search runs on one call in 30: 29 calls return false, the
        // 30th looks for a way out. This gives the map and the buttons their turn between tries.
        // Calls in other states do not advance the count.
        if ((state != GM::State::Menu && state != GM::State::Shop) || ++sinceDecline_ < 30) return false;
        sinceDecline_ = 0;
        // Popups stack: the one on top takes the tap, so each try takes the next way out in turn.
        std::vector<engine::ui::Text*> ways;
        for (auto* t : engine::FindObjectsOfType<engine::ui::Text>()) {
            const std::string& label = t->GetText();
            // Labels must match whole and in capitals, so a popup with another wording for its way
            // out needs it added here.
            if (label == "NO, THANKS" || label == "NO THANKS" || label == "LATER" || label == "CLOSE" ||
                label == "BACK")
                ways.push_back(t);
        }
        if (ways.empty()) return false;
        // With two ways out, say CLOSE below and LATER on top, successive tries tap one, then the
        // other. The count runs on across levels, so a try may begin with either of them.
        engine::ui::Text* way = ways[static_cast<size_t>(declines_++) % ways.size()];
        const Vec2 at = CentreOf(way->GetGameObject());
        if (std::getenv("TWENTY_TRACE"))
            std::printf("tap %s at %.0f %.0f\n", way->GetText().c_str(), at.x, at.y);
        Tap(at);
        Frames(30);
        return true;
    }
    // Calls since the last search, reset even when that search found no way out.
    int sinceDecline_ = 0;
    int declines_ = 0;

    void ScrollMapTowards(Vec2 at) {
        const Vec2 c = Screen() * 0.5f;
        // Drags by the entry's distance from the middle, at most 30 percent of the height. On a
        // screen 960 high with the entry at y 1000, the distance is -520, cut to -288, so the
        // finger goes from 480 to 192. Farther entries take several calls, one per round of
        // EnterFromTheMap.
        const float dy = std::clamp(c.y - at.y, -Screen().y * 0.3f, Screen().y * 0.3f);
        std::vector<Vec2> path;
        for (int k = 0; k <= 20; ++k)
            path.push_back(c + Vec2(0.f, dy * static_cast<float>(k) / 20.f));
        // The finger rests at the end for 15 points before it lifts, so the map is let go at rest
        // and not flicked past the entry.
        for (int k = 0; k < 15; ++k)
            path.push_back(path.back());
        Drag(path);
        Frames(30);
    }
};
