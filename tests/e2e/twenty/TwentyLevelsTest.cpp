// The whole level table played as one game by the scripted player, from a fresh data folder: every level
// in table order, its stars against the rating rule for the scores it was given, the wallet at the end,
// no unexplained error line, the optional step tried where the table has one, a relaunch before the tenth
// level that keeps every save, and the run's hash sequence against the committed one.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/flow/RatingEvaluator.h"
#include "meta/LevelNode.h"
#include "meta/LevelNodeData.h"
#include "meta/LevelUnitManger.h"
#include "tests/e2e/twenty/ExpectedLines.h"
#include "tests/e2e/twenty/ScriptedPlayer.h"

namespace {

const char* kGolden = GAME_SOURCE_DIR "/tests/e2e/twenty/twenty_levels.golden";

// The rating rule: a star for a resemblance average past its bar, one for a full art average, one for
// a colour average past its bar; averages are of the scored steps of each kind, rounded up, out of 100.
int StarsFor(const std::vector<std::pair<Game::ScoringType, int>>& scores) {
    auto average = [&](Game::ScoringType type) {
        double sum = 0;
        int n = 0;
        for (const auto& [t, s] : scores)
            if (t == type && s != -1) sum += s, ++n;
        return n == 0 ? 0.0 : std::min(1.0, std::ceil(sum / n) / 100.0);
    };
    const double r = average(Game::ScoringType::Ressemblance);
    double art = average(Game::ScoringType::Art), colour = average(Game::ScoringType::Color);
    const bool fullShape = r >= Game::RatingEvaluator::minRessemblance;
    return (fullShape ? 1 : 0) + (art >= 1.0 ? 1 : 0) +
           (colour >= Game::RatingEvaluator::minColorValueForVictory ? 1 : 0);
}

class TwentyLevels : public ScriptedPlayer {
protected:
    TwentyLevels() : ScriptedPlayer("twenty") {}

    // Ends this launch and starts the next one on the same data folder.
    void Relaunch() {
        engine::PlayerPrefs::Save();
        world_.reset();
        engine::PlayerPrefs::Reload();
        world_ = std::make_unique<engine::World>();
    }
};

// One line per level: name, stars, coins after it, hash.
std::map<std::string, std::string> ReadGolden() {
    std::map<std::string, std::string> out;
    std::ifstream in(kGolden);
    std::string name, stars, coins, hash;
    while (in >> name >> stars >> coins >> hash)
        out[name] = stars + ' ' + coins + ' ' + hash;
    return out;
}

std::string Hex(uint64_t h) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

TEST_F(TwentyLevels, EveryLevelInTableOrderWithARelaunchBeforeTheTenth) {
    const std::vector<TableRow> rows = TableRows();
    ASSERT_EQ(rows.size(), 20u);
    engine::Log::Capture log(false);
    ASSERT_TRUE(Launch());
    std::vector<LevelRun> runs;
#ifdef GAME_SANITIZED
    // The sanitizers run some twenty times slower and a level of the table then takes minutes: the first
    // three levels stand for it (each kind of level has its own scenario), with the relaunch after the
    // first, so the test stays well inside its bound on a loaded machine.
    const size_t relaunchAt = 1, played = 3;
#else
    const size_t relaunchAt = 9, played = rows.size();
#endif
    ASSERT_TRUE(PlayRows(rows, 0, relaunchAt, runs)) << failure_;

    // A relaunch keeps the wallet, the place in the table and every level's stars.
    const int coinsBeforeRelaunch = runs.back().coins;
    Relaunch();
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(RunUntil(
        [] {
            return LevelUnitManger::Instance() && GM::inst && !GM::inst->IsBuilding() &&
                   GM::inst->GetState() == GM::State::Menu;
        },
        60 * 20));
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), coinsBeforeRelaunch);
    for (const LevelRun& r : runs) {
        LevelNode* node = LevelUnitManger::Instance()->GetLevelNodeByName(r.name);
        ASSERT_NE(node, nullptr) << r.name;
        EXPECT_EQ(node->state(), ELevelState::Completed) << r.name;
        EXPECT_EQ(node->data->star, r.stars) << r.name;
    }
    ASSERT_TRUE(PlayRows(rows, relaunchAt, played, runs)) << failure_;
    ASSERT_EQ(runs.size(), played);

    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].stars, StarsFor(runs[i].scores)) << runs[i].name;
        EXPECT_GE(runs[i].stars, 1) << runs[i].name << " played well earns a star at least";
    }
    // A level pays its reward and nothing else (the menu's gifts, shop and locks come between levels); a
    // VIP customer tips on top of it.
    for (size_t i = 0; i < runs.size(); ++i) {
        if (rows[i].vip) {
            EXPECT_GT(runs[i].coins, runs[i].coinsAtStart + runs[i].reward) << runs[i].name;
        } else {
            EXPECT_EQ(runs[i].coins, runs[i].coinsAtStart + runs[i].reward) << runs[i].name;
        }
    }
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), runs.back().coins);
    // The one optional step of the table, the clown's body parts, is met, tried and done.
    if (played == rows.size()) {
        EXPECT_EQ(triedOffers_, std::vector<std::string>{"clown"});
    }
    for (const std::string& line : UnexpectedErrors(log.Lines()))
        ADD_FAILURE() << "error logged: " << line;

    if (const char* write = std::getenv("TWENTY_WRITE_GOLDEN"); write && *write) {
        std::ofstream out(kGolden);
        for (const LevelRun& r : runs)
            out << r.name << ' ' << r.stars << ' ' << r.coins << ' ' << Hex(r.hash) << '\n';
        return;
    }
    const auto golden = ReadGolden();
    // The committed sequence is the full run's: a shortened run relaunches sooner, so only the levels
    // before its relaunch follow it.
    const size_t followed = played == rows.size() ? runs.size() : relaunchAt;
    for (size_t i = 0; i < followed; ++i) {
        const LevelRun& r = runs[i];
        auto it = golden.find(r.name);
        ASSERT_NE(it, golden.end()) << "the golden file has no " << r.name;
        ASSERT_EQ(it->second, std::to_string(r.stars) + ' ' + std::to_string(r.coins) + ' ' + Hex(r.hash))
            << "the run parts from the golden one at " << r.name;
    }
}

}  // namespace
