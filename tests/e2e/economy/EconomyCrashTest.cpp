// The game process killed with SIGKILL at random moments while a level's reward is being paid, then
// launched again on the same save: the wallet holds the coins from before or after the payment, never
// fewer and never twice. Each run is two child processes (the killed game and its relaunch).

#include <gtest/gtest.h>

#include "game/flow/EconomySeams.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "tests/e2e/economy/EconomyFixture.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifdef GAME_SANITIZED
constexpr bool kSanitized = true;
constexpr int kRuns = 12;  // each boot is several times slower under the sanitizers
#else
constexpr bool kSanitized = false;
constexpr int kRuns = 50;
#endif
constexpr int kStartBalance = 250;
constexpr int kLevelPay = 100;  // the first level's offer in the shipped content

void Touch(const fs::path& p) {
    std::ofstream(p) << "1";
}

// The killed game: boots, ends the level (its reward is queued) and pays it at a phone's frame pace.
[[noreturn]] void PayingGame(const fs::path& dir) {
    economy_test::Game game(dir);
    if (!engine::PlayerPrefs::HasKey("Coin")) {
        engine::PlayerPrefs::SetInt("Coin", kStartBalance);
        engine::PlayerPrefs::Save();
    }
    if (!game.Boot()) _exit(3);
    Touch(dir / "ready");
    Game::GameManager::inst->SetState(Game::GameManager::State::EndOfGame, false, true);
    Game::QueueLevelReward(Game::GameManager::inst);
    Touch(dir / "queued");
    bool paid = false;
    for (int i = 0; i < 60 * 10; ++i) {
        game.Frame();
        if (!paid && i > 2 && !Rewarder::Instance()->isBusy()) {
            paid = true;
            Touch(dir / "paid");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    _exit(0);
}

// The relaunch: boots on the same save, lets anything owed land and reports the balance on disk.
[[noreturn]] void Relaunch(const fs::path& dir) {
    economy_test::Game game(dir);
    if (!game.Boot()) _exit(3);
    game.RunUntil([] { return !Rewarder::Instance()->isBusy(); }, 60 * 10);
    game.Frames(2);
    engine::PlayerPrefs::Save();
    std::ofstream(dir / "result") << economy_test::SavedInt("Coin") << " "
                                  << economy_test::SavedInt(CurrencyCounter::InFlightKey(Currency::Coin), 0)
                                  << " " << economy_test::SavedString(Rewarder::kPendingKey).size();
    _exit(0);
}

// Waits for a child, killing it when it outlives the deadline.
int Reap(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status;
}

TEST(EconomyCrash, KilledWhilePayingKeepsTheCoinsFromBeforeOrAfterNeverFewerNeverTwice) {
    const fs::path root = economy_test::FreshDir("economy_crash");
    std::mt19937 rng(20261227u);
    // Kill moments from just after boot to past the end of the payment (about 0.6 s at this pace).
    std::uniform_int_distribution<int> killAfterMs(0, 900);
    int killedMidPayment = 0;
    for (int run = 0; run < kRuns; ++run) {
        const fs::path dir = root / std::to_string(run);
        fs::create_directories(dir);
        const pid_t game = fork();
        ASSERT_GE(game, 0);
        if (game == 0) PayingGame(dir);
        const auto bootDeadline = Clock::now() + std::chrono::seconds(kSanitized ? 120 : 30);
        while (!fs::exists(dir / "ready") && Clock::now() < bootDeadline) {
            int status = 0;
            if (waitpid(game, &status, WNOHANG) == game)
                FAIL() << "the game ended before it was ready, run " << run;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(fs::exists(dir / "ready")) << "boot timed out, run " << run;
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(rng)));
        kill(game, SIGKILL);
        const int gameStatus = Reap(game, Clock::now() + std::chrono::seconds(10));
        ASSERT_TRUE(WIFSIGNALED(gameStatus)) << "the game was not killed, run " << run;
        const bool queued = fs::exists(dir / "queued");

        const pid_t again = fork();
        ASSERT_GE(again, 0);
        if (again == 0) Relaunch(dir);
        const int relaunchStatus = Reap(again, Clock::now() + std::chrono::seconds(kSanitized ? 120 : 30));
        ASSERT_TRUE(WIFEXITED(relaunchStatus) && WEXITSTATUS(relaunchStatus) == 0)
            << "relaunch failed, run " << run;
        int balance = -1, inFlight = -1;
        size_t pending = 1;
        std::ifstream(dir / "result") >> balance >> inFlight >> pending;
        // A reward queued before the kill is owed and paid once on relaunch; one not yet queued is not.
        if (queued)
            EXPECT_EQ(balance, kStartBalance + kLevelPay) << "run " << run;
        else
            EXPECT_TRUE(balance == kStartBalance || balance == kStartBalance + kLevelPay)
                << balance << ", run " << run;
        EXPECT_EQ(inFlight, 0) << "run " << run;
        EXPECT_EQ(pending, 0u) << "run " << run;
        if (queued && !fs::exists(dir / "paid")) ++killedMidPayment;
    }
    // Many kills did land while the reward was being paid, not only before or after.
    EXPECT_GT(killedMidPayment, kRuns / 4);
    fs::remove_all(root);
}

}  // namespace
