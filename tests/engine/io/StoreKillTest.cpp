// Writers killed with SIGKILL at random moments, mostly in the middle of a save, hundreds of times: the
// preference store and an atomically written record are always whole, never behind the last save the
// writer finished, and the next start clears the temporary files the kills left.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/KeyValueStore.h"
#include "tests/engine/io/TempDir.h"

namespace engine {
namespace {

constexpr int kKills = 240;
constexpr int kKeys = 40;

// One save of generation gen: the store (every key, then the generation) or the record file.
void SaveGeneration(KeyValueStore& store, const std::string& record, int gen, bool toStore) {
    if (toStore) {
        for (int k = 0; k < kKeys; ++k)
            store.SetString("k" + std::to_string(k), std::to_string(gen));
        store.SetInt("gen", gen);
        store.Save();
    } else {
        Json::Value v = {{"gen", gen}, {"payload", std::string(4096 + gen % 512, 'x')}};
        File::WriteAtomic(record, Json::Dump(v));
    }
}

bool StoreIntact(const std::string& path) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
         sqlite3_step(st) == SQLITE_ROW &&
         std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

int TempFiles(const std::string& folder) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        n += File::IsTempFileName(e.path().filename().string()) ? 1 : 0;
    return n;
}

TEST(StoreKill, HundredsOfKillsLoseAndCorruptNothing) {
    test::TempDataDir dir;
    const std::string store = dir / "prefs.db", record = dir / "record.json";
    std::mt19937 rng(20261227);
    int ackedStore = 0, ackedRecord = 0;  // the last generation a writer reported saved
    int corrupt = 0, lost = 0;
    for (int round = 0; round < kKills; ++round) {
        const bool toStore = round % 2 == 0;
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        const int from = toStore ? ackedStore : ackedRecord;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipefd[0]);
            KeyValueStore s(store);
            for (int gen = from + 1;; ++gen) {
                SaveGeneration(s, record, gen, toStore);
                if (write(pipefd[1], &gen, sizeof gen) != sizeof gen) _exit(0);
            }
        }
        close(pipefd[1]);
        const int saves = static_cast<int>(rng() % 3) + 1;
        int acked = from;
        for (int i = 0; i < saves; ++i)
            ASSERT_EQ(read(pipefd[0], &acked, sizeof acked), static_cast<ssize_t>(sizeof acked));
        // A short random spin lands the kill at different points of the next save.
        volatile unsigned spin = 0;
        for (unsigned i = 0, n = rng() % 300000; i < n; ++i)
            spin = spin + 1;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Saves reported while the kill was under way count too.
        for (int more; read(pipefd[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more);)
            acked = more;
        close(pipefd[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        if (toStore) {
            ackedStore = acked;
            if (!StoreIntact(store)) {
                ++corrupt;
                continue;
            }
            KeyValueStore s(store);
            const int gen = s.GetInt("gen", -1);
            lost += gen < ackedStore ? 1 : 0;
            for (int k = 0; k < kKeys; ++k)
                corrupt += s.GetString("k" + std::to_string(k)) == std::to_string(gen) ? 0 : 1;
            ackedStore = std::max(ackedStore, gen);
        } else {
            ackedRecord = acked;
            auto v = Json::LoadFile(record);
            if (!v || !v->is_object()) {
                ++corrupt;
                continue;
            }
            const int gen = Json::Get(*v, "gen", -1);
            lost += gen < ackedRecord ? 1 : 0;
            corrupt +=
                Json::Get(*v, "payload", "").size() == 4096u + static_cast<unsigned>(gen % 512) ? 0 : 1;
            ackedRecord = std::max(ackedRecord, gen);
        }
    }
    EXPECT_EQ(corrupt, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_GT(ackedStore, kKills / 2);
    EXPECT_GT(ackedRecord, kKills / 2);
    // The next start clears what interrupted writes left, and nothing else.
    File::RemoveStaleTempFiles(dir.Path());
    EXPECT_EQ(TempFiles(dir.Path()), 0);
    EXPECT_TRUE(File::Exists(record));
    EXPECT_TRUE(StoreIntact(store));
}

}  // namespace
}  // namespace engine
