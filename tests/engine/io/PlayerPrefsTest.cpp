/*
 * Runs the key-value store against real SQLite files: typed reads, what a save writes, damaged,
 * locked and unopenable files, and the PlayerPrefs facade. Most tests take one path: change values
 * through one store object, save, then open a second object on the same path, because only that
 * shows what reached the disk. A TempDataDir is built before the stores in each test, so it is
 * destroyed after them and removes the folder last. The final test forks a writer and kills it to
 * show that a save lands whole or not at all.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/PlayerPrefs.h"
#include "tests/engine/io/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(KeyValueStore, TypedValuesAndDefaults) {
    test::TempDataDir dir;
    KeyValueStore s(dir / "kv.db");
    // Reading with a default must not store that default, which the HasKey check after it would
    // show.
    EXPECT_EQ(s.GetInt("coins", 7), 7);
    EXPECT_FALSE(s.HasKey("coins"));
    s.SetInt("coins", 0);
    EXPECT_TRUE(s.HasKey("coins"));  // a stored 0 is still a key
    EXPECT_EQ(s.GetInt("coins", 7), 0);
    s.SetFloat("vol", 0.25f);
    s.SetString("name", "Ann");
    // A read of another type gives the default.
    EXPECT_EQ(s.GetInt("name", -1), -1);
    // Numbers are not converted either: coins holds the int 0, yet the float read gives 1.5 and
    // not 0.
    EXPECT_EQ(s.GetFloat("coins", 1.5f), 1.5f);
    EXPECT_EQ(s.GetString("vol", "d"), "d");
    // Setting another type replaces the value.
    s.SetString("coins", "many");
    EXPECT_EQ(s.GetInt("coins", 3), 3);
    EXPECT_EQ(s.GetString("coins"), "many");
    s.DeleteKey("coins");
    EXPECT_FALSE(s.HasKey("coins"));
    s.DeleteKey("never");
}

TEST(KeyValueStore, SaveKeepsValuesAcrossReopen) {
    test::TempDataDir dir;
    // The sub folder does not exist yet, so a persistent store here also means that opening one
    // creates the missing folder.
    std::string path = dir / "sub/kv.db";
    {
        KeyValueStore s(path);
        EXPECT_TRUE(s.IsPersistent());
        s.SetInt("a", -5);
        s.SetFloat("f", 3.1415927f);
        // The length 3 is given because a plain literal would end at the zero byte and leave just
        // "x". The value must come back with all three bytes.
        s.SetString("s", std::string("x\0y", 3));
        s.SetString("unsaved_later", "1");
        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.HasUnsavedChanges());
        // Both changes come after the save and are dropped when the store goes out of scope, as
        // its destructor does not save. After reopening, not_saved is missing and unsaved_later is
        // back.
        s.SetInt("not_saved", 1);
        s.DeleteKey("unsaved_later");
    }
    KeyValueStore s(path);
    EXPECT_EQ(s.GetInt("a"), -5);
    EXPECT_EQ(s.GetFloat("f"), 3.1415927f);
    EXPECT_EQ(s.GetString("s"), std::string("x\0y", 3));
    EXPECT_FALSE(s.HasKey("not_saved"));  // only Save writes
    EXPECT_TRUE(s.HasKey("unsaved_later"));
    // A deletion has to reach the file as well, while f, untouched by this save, must stay.
    s.DeleteKey("a");
    ASSERT_TRUE(s.Save());
    KeyValueStore again(path);
    EXPECT_FALSE(again.HasKey("a"));
    EXPECT_TRUE(again.HasKey("f"));
}

TEST(KeyValueStore, DeleteAllThenSetSavesOnlyNewValues) {
    test::TempDataDir dir;
    {
        KeyValueStore s(dir / "kv.db");
        s.SetInt("old1", 1);
        s.SetInt("old2", 2);
        ASSERT_TRUE(s.Save());
        // The clear and the new value go out in one save, so their order counts: a clear applied
        // last would lose new, and a forgotten one would bring old1 and old2 back.
        s.DeleteAll();
        s.SetInt("new", 3);
        ASSERT_TRUE(s.Save());
    }
    KeyValueStore s(dir / "kv.db");
    EXPECT_FALSE(s.HasKey("old1"));
    EXPECT_FALSE(s.HasKey("old2"));
    EXPECT_EQ(s.GetInt("new"), 3);
}

TEST(KeyValueStore, SeparateFilesAreSeparateStores) {
    test::TempDataDir dir;
    KeyValueStore a(dir / "a.db");
    KeyValueStore b(dir / "b.db");
    // Both stores are open at once, so state shared between the objects would show up as k in b.
    a.SetString("k", "from a");
    ASSERT_TRUE(a.Save());
    EXPECT_FALSE(b.HasKey("k"));
}

TEST(KeyValueStore, CorruptFileIsMovedAsideAndFreshStoreStarts) {
    const char* contents[] = {"this is not a database at all, just some text that is long enough",
                              "SQLite format 3\0garbage garbage garbage garbage garbage garbage", ""};
    for (const char* text : contents) {
        test::TempDataDir dir;
        std::string path = dir / "prefs.db";
        // The padding keeps the file non-empty even for the empty text. SQLite takes a file of
        // zero length for a new database, which would not count as damage.
        std::ofstream(path, std::ios::binary) << text << std::string(5000, 'z');
        // The capture has to start before the store is built, since the constructor is what moves
        // the file and logs it.
        Log::Capture log;
        KeyValueStore s(path);
        EXPECT_TRUE(log.Contains(Log::Level::Error, "moved to")) << text;
        EXPECT_TRUE(s.IsPersistent());
        EXPECT_FALSE(s.HasKey("x"));
        s.SetInt("x", 1);
        ASSERT_TRUE(s.Save());
        KeyValueStore again(path);
        EXPECT_EQ(again.GetInt("x"), 1);
        // Exactly one file must have been moved. None would mean the bad file was thrown away, and
        // two that the second opening rejected the fresh one.
        int aside = 0;
        for (auto& e : fs::directory_iterator(dir.Path())) {
            if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) ++aside;
        }
        EXPECT_EQ(aside, 1);
    }
}

TEST(KeyValueStore, DamagedPagesAreDetected) {
    test::TempDataDir dir;
    std::string path = dir / "prefs.db";
    {
        KeyValueStore s(path);
        // 400 values of 100 bytes make 40,000 bytes, about ten pages of 4096, so the spot damaged
        // below lies well inside the file.
        for (int i = 0; i < 400; ++i)
            s.SetString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(s.Save());
    }
    {
        // Checkpoint into the main file, then damage a page in its middle.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Without this, saved pages could still sit in the -wal file, and SQLite would read the
        // good copies there instead of the damaged ones.
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // Byte 12305 is 17 bytes into the fourth 4096-byte page, and 2000 bytes of junk end at
        // 14305, before the next page. The file header stays intact, so the file still looks like
        // a database.
        f.seekp(4096 * 3 + 17);
        std::string junk(2000, '\x7f');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    // Whether any of the 400 old keys survive is left open; the store must just stay on disk, save
    // and be readable again.
    KeyValueStore s(path);
    EXPECT_TRUE(s.IsPersistent());
    s.SetInt("after", 2);
    EXPECT_TRUE(s.Save());
    KeyValueStore again(path);
    EXPECT_EQ(again.GetInt("after"), 2);
}

// The file goes bad while the store is open: the save starts a fresh file with every value, not only
// the ones changed since the last save.
TEST(KeyValueStore, FileDamagedWhileOpenIsReplacedWithAllValues) {
    test::TempDataDir dir;
    std::string path = dir / "prefs.db";
    KeyValueStore s(path);
    s.SetInt("saved", 1);
    ASSERT_TRUE(s.Save());
    // The side files are overwritten too, or SQLite could still find good pages in the log.
    // Truncating keeps the same files, so the open connection meets the new bytes.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::ofstream f(path + suffix, std::ios::binary | std::ios::trunc);
        f << std::string(8192, '\x5a');
    }
    s.SetInt("changed", 2);
    Log::Capture log;
    EXPECT_TRUE(s.Save());
    EXPECT_TRUE(log.Contains(Log::Level::Error, "moved to"));
    KeyValueStore again(path);
    EXPECT_EQ(again.GetInt("saved"), 1);
    EXPECT_EQ(again.GetInt("changed"), 2);
}

// Another writer holds the file: the save fails, is logged, and the next one writes the same changes.
TEST(KeyValueStore, FailedSaveKeepsChangesForTheNextOne) {
    test::TempDataDir dir;
    std::string path = dir / "prefs.db";
    KeyValueStore s(path);
    s.SetInt("k", 1);
    ASSERT_TRUE(s.Save());
    s.SetInt("k", 2);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The exclusive transaction holds the write lock until the rollback, so the store cannot write
    // in between.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        Log::Capture log;
        EXPECT_FALSE(s.Save());
        EXPECT_EQ(log.Count(Log::Level::Error), 1u);
    }
    // The change must still count as unsaved, or the next Save could take it that there is nothing
    // to write.
    EXPECT_TRUE(s.HasUnsavedChanges());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(KeyValueStore(path).GetInt("k"), 2);
}

TEST(KeyValueStore, UnwritableFolderKeepsValuesInMemory) {
    test::TempDataDir dir;
    std::ofstream(dir / "file") << "x";
    KeyValueStore s(dir / "file/prefs.db");  // the folder is a file
    EXPECT_FALSE(s.IsPersistent());
    // A store without a file still works for reads and writes; Save reports the loss by returning
    // false.
    s.SetInt("k", 4);
    EXPECT_EQ(s.GetInt("k"), 4);
    EXPECT_FALSE(s.Save());
}

TEST(KeyValueStore, UnopenableFileIsLeftAlone) {
    test::TempDataDir dir;
    // A folder that is not empty stands where the database should be. Failing to open is no proof
    // of damage, so it must not be moved aside like a corrupt file.
    fs::create_directories(dir / "prefs.db/inside");
    Log::Capture log;
    KeyValueStore s(dir / "prefs.db");
    EXPECT_FALSE(s.IsPersistent());
    EXPECT_TRUE(log.Contains(Log::Level::Error, "values kept in memory only"));
    EXPECT_TRUE(fs::is_directory(dir / "prefs.db/inside"));
    for (auto& e : fs::directory_iterator(dir.Path())) {
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos);
    }
}

TEST(PlayerPrefs, FacadeUsesPrefsDbInDataFolder) {
    test::TempDataDir dir;
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("install", "638000000000000000");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(File::Exists(dir / "prefs.db"));
    // Reload drops the values in memory, so the reads below come from the file.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("install"), "638000000000000000");
    // Digits stored as a string are not parsed, so the int read gives the default.
    EXPECT_EQ(PlayerPrefs::GetInt("install", -1), -1);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::Reload();  // not saved: the values are back
    EXPECT_TRUE(PlayerPrefs::HasKey("level"));

    // A different data folder opens its own store; unsaved values of the old one are saved first.
    PlayerPrefs::SetInt("pending", 1);
    std::string first = dir.Path();
    Paths::SetPersistentDataPath(dir / "other");
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    Paths::SetPersistentDataPath(first);
    EXPECT_EQ(PlayerPrefs::GetInt("pending"), 1);
}

// Kills a writer child at random moments, mostly in the middle of a save, and checks the store is
// whole and holds the values of one complete save.
TEST(KeyValueStore, SurvivesKilledWriter) {
    test::TempDataDir dir;
    std::string path = dir / "prefs.db";
    // The fixed seed repeats the save counts and spin lengths, though the exact moment of each
    // kill still varies.
    std::mt19937 rng(1234);
    constexpr int kKeys = 40;
    int lastSeen = -1;
    for (int round = 0; round < 25; ++round) {
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipefd[0]);
            KeyValueStore s(path);
            // Counting goes on from the stored generation, so the numbers rise from round to
            // round.
            int gen = s.GetInt("gen", 0);
            for (;;) {
                ++gen;
                for (int k = 0; k < kKeys; ++k)
                    s.SetString("k" + std::to_string(k), std::to_string(gen));
                s.SetInt("gen", gen);
                s.Save();
                char c = 1;
                // The byte goes out after Save has returned, so the parent can count finished
                // passes. _exit skips the destructors and exit handlers inherited from the parent,
                // which must not run twice.
                if (write(pipefd[1], &c, 1) != 1) _exit(0);
            }
        }
        // With the parent's write end still open, read would wait forever on a dead child instead
        // of returning 0.
        close(pipefd[1]);
        // Ends the child however this round ends, so a failed check never leaves a writer running.
        struct Reaper {
            pid_t pid;
            int fd;
            // Waiting after the kill makes sure the writer is gone, and its file locks with it,
            // before the database is opened.
            ~Reaper() {
                kill(pid, SIGKILL);
                int status = 0;
                waitpid(pid, &status, 0);
                close(fd);
            }
        };
        {
            // Leaving this block is what kills the writer, so everything inside it sets the
            // timing.
            Reaper reaper{pid, pipefd[0]};
            int saves = static_cast<int>(rng() % 4) + 1;
            char c;
            for (int i = 0; i < saves; ++i)
                ASSERT_EQ(read(pipefd[0], &c, 1), 1);
            // A short random spin lands the kill at different points of the next save.
            volatile unsigned spin = 0;
            unsigned spins = rng() % 200000;
            for (unsigned i = 0; i < spins; ++i)
                spin = spin + 1;
        }

        // The check uses its own connection before a KeyValueStore opens the file, because the
        // store would move a corrupt file aside and hide the damage.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
        sqlite3_finalize(st);
        sqlite3_close(db);

        KeyValueStore s(path);
        int gen = s.GetInt("gen", -1);
        // At least one save finished in this round, so the generation must have grown. It may be
        // ahead of the bytes read, as the writer keeps going until the kill.
        EXPECT_GT(gen, lastSeen);
        // A save cut in half would mix generations, for example k0 at "8" while gen is still 7.
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(s.GetString("k" + std::to_string(k)), std::to_string(gen));
        lastSeen = gen;
    }
}

}  // namespace
}  // namespace engine
