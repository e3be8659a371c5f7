/*
 * Checks where the program keeps its data, how relative paths are held inside a folder, and how
 * files are written, listed and deleted there. Paths and the environment variables are state
 * shared by the whole process, so tests that change the app name, the environment or the cache
 * override put them back before they end. The File tests lean on Paths, since folders may be
 * deleted only under the current data folder. Log captures count the errors, because a refusal
 * should be reported once and a normal call not at all.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "tests/engine/io/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(Paths, PersistentDataPathFollowsOverrideAndIsCreated) {
    test::TempDataDir dir;
    std::string sub = dir / "nested/data";
    Paths::SetPersistentDataPath(sub);
    // Asking for the path is also what is expected to leave the folder in place, parents included.
    // Without an override of its own, the cache is .cache below the data folder.
    EXPECT_EQ(Paths::PersistentDataPath(), sub);
    EXPECT_TRUE(fs::is_directory(sub));
    EXPECT_EQ(Paths::TemporaryCachePath(), sub + "/.cache");
    EXPECT_TRUE(fs::is_directory(sub + "/.cache"));
}

TEST(Paths, DefaultUsesXdgDataHome) {
    test::TempDataDir dir;
    // An empty override switches back to the default lookup.
    Paths::SetPersistentDataPath("");
    const char* old = getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate the pointer that getenv returned. After
    // that, old serves only to tell unset from empty.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(Paths::PersistentDataPath(), dir / Paths::AppFolderName());
    Paths::SetAppFolderName("Studio");
    EXPECT_EQ(Paths::PersistentDataPath(), dir / "Studio");
    // A path is not a folder name: the saves stay where they were.
    for (const char* bad : {"", "..", "a/b", "/tmp"})
        Paths::SetAppFolderName(bad);
    EXPECT_EQ(Paths::PersistentDataPath(), dir / "Studio");
    // The name is shared by the process, and the fallback test further down expects Game.
    Paths::SetAppFolderName("Game");
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    Paths::SetPersistentDataPath(dir.Path());
}

TEST(Paths, JoinInsideRefusesEscapes) {
    test::TempDataDir dir;
    fs::create_directories(dir / "inside");
    fs::create_symlink("/tmp", dir / "out_link");
    fs::create_symlink(dir / "inside", dir / "in_link");
    // What counts is where a path ends up, not whether it contains dots or links. inside/../b
    // stays in the base and passes; a/./../../b climbs one level above it and is refused. A link
    // is followed: in_link leads back inside, out_link does not.
    struct Case {
        const char* rel;
        bool ok;
    } cases[] = {
        {"a.txt", true},
        {"MeshData/3/head.mesh", true},
        {"inside/../b", true},
        {"", true},
        {".", true},
        {"../x", false},
        {"inside/../../x", false},
        {"/etc/passwd", false},
        {"out_link/x", false},
        {"out_link", false},
        {"in_link/x", true},
        {"a/./../../b", false},
    };
    for (const auto& c : cases) {
        Log::Capture log;
        auto r = Paths::JoinInside(dir.Path(), c.rel);
        // A refusal is logged exactly once, and an accepted path leaves no error.
        EXPECT_EQ(log.Count(Log::Level::Error), c.ok ? 0u : 1u) << c.rel;
        EXPECT_EQ(r.has_value(), c.ok) << c.rel;
        if (r) {
            EXPECT_TRUE(Paths::IsInside(dir.Path(), *r)) << *r;
        }
    }
    // The length 3 keeps the NUL in the view. A C string call would stop there and see only "a",
    // so the path checked and the path opened could differ.
    EXPECT_FALSE(Paths::JoinInside(dir.Path(), std::string_view("a\0b", 3)));
    EXPECT_EQ(*Paths::JoinInside(dir.Path(), "x/y"), dir / "x/y");
    // A base written with a trailing separator is the same folder.
    EXPECT_EQ(Paths::JoinInside(dir.Path() + "/", "x/y").value_or(""), dir / "x/y");
}

// A link that cannot be resolved must not count as inside: the check fails closed.
TEST(Paths, UnresolvableLinksAreOutside) {
    test::TempDataDir dir;
    // The link points to itself, so resolving it can never finish.
    fs::create_symlink(dir / "loop", dir / "loop");
    EXPECT_FALSE(Paths::IsInside(dir.Path(), dir / "loop/x"));
    // Even a path compared with itself is outside when it cannot be resolved.
    EXPECT_FALSE(Paths::IsInside(dir / "loop/x", dir / "loop/x"));
    Log::Capture log;
    EXPECT_FALSE(Paths::JoinInside(dir.Path(), "loop/x"));
    EXPECT_EQ(log.Count(Log::Level::Error), 1u);
}

TEST(Paths, DefaultFolderFallsBackFromXdgToHomeToTemp) {
    test::TempDataDir dir;
    const std::string home = dir / "home";
    const std::string tmp = fs::temp_directory_path().string();
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        std::string expected;
    } cases[] = {
        {nullptr, home.c_str(), home + "/.local/share/Game"},
        {"relative/dir", home.c_str(), home + "/.local/share/Game"},  // only an absolute XDG path counts
        {"", home.c_str(), home + "/.local/share/Game"},
        {nullptr, "", (fs::path(tmp) / "Game").string()},
    };
    const char* oldXdg = getenv("XDG_DATA_HOME");
    const char* oldHome = getenv("HOME");
    // Copies are needed because the loop overwrites both variables, which may invalidate the
    // pointers. The pointers are tested later only for null.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    // Without this the override would win and the environment would not be looked at.
    Paths::SetPersistentDataPath("");
    for (const auto& c : cases) {
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        setenv("HOME", c.home, 1);
        EXPECT_EQ(Paths::PersistentDataPath(), c.expected) << (c.xdg ? c.xdg : "(unset)") << " " << c.home;
    }
    // A variable that was unset is removed again instead of being left as an empty string.
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
    Paths::SetPersistentDataPath(dir.Path());
}

TEST(Paths, OverridesDropTrailingSeparatorsAndUnmakeableFoldersAreLogged) {
    test::TempDataDir dir;
    Paths::SetPersistentDataPath(dir / "data//");
    EXPECT_EQ(Paths::PersistentDataPath(), dir / "data");
    Paths::SetTemporaryCachePath(dir / "cache/");
    EXPECT_EQ(Paths::TemporaryCachePath(), dir / "cache");
    {
        Log::Capture log;
        Paths::SetPersistentDataPath(dir / "data/again");
        EXPECT_EQ(Paths::PersistentDataPath(), dir / "data/again");
        EXPECT_EQ(log.Count(Log::Level::Error), 0u);
    }
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // next line.
    std::ofstream(dir / "plainfile") << "x";
    Log::Capture log;
    Paths::SetPersistentDataPath(dir / "plainfile/data");
    // Called for its attempt to make the folder, which cannot work below a plain file. Setting and
    // asking together must log one error, not two.
    Paths::PersistentDataPath();
    EXPECT_EQ(log.Count(Log::Level::Error), 1u);
    // Drops the cache override, so that later tests again get a cache below their own data folder.
    Paths::SetTemporaryCachePath("");
    Paths::SetPersistentDataPath(dir.Path());
}

TEST(Paths, CombineJoinsWithOneSeparator) {
    EXPECT_EQ(Paths::Combine("a", "b"), "a/b");
    EXPECT_EQ(Paths::Combine("a/", "b"), "a/b");
    // An absolute second part never replaces the first.
    EXPECT_EQ(Paths::Combine("a", "/abs"), "a/abs");
    EXPECT_EQ(Paths::Combine("a/", "//abs"), "a/abs");
    // An empty first part adds no separator, which would have made the result absolute.
    EXPECT_EQ(Paths::Combine("", "b"), "b");
    EXPECT_EQ(Paths::Combine("a", "b", "c.png"), "a/b/c.png");
}

TEST(File, WriteAtomicReplacesWholeAndLeavesNoTemp) {
    test::TempDataDir dir;
    std::string p = dir / "save.json";
    EXPECT_FALSE(File::ReadAllText(p));
    ASSERT_TRUE(File::WriteAtomic(p, std::string_view("first")));
    ASSERT_TRUE(File::WriteAtomic(p, std::string_view("second, longer")));
    EXPECT_EQ(*File::ReadAllText(p), "second, longer");
    // This listing leaves temporary files out, so it cannot show a leftover one. The raw count on
    // the next line can.
    EXPECT_EQ(File::ListDirectory(dir.Path()), std::vector<std::string>{"save.json"});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
    const uint8_t bin[] = {0, 1, 2, 255};
    ASSERT_TRUE(File::WriteAtomic(p, std::span<const uint8_t>(bin)));
    EXPECT_EQ(*File::ReadAllBytes(p), std::vector<uint8_t>(bin, bin + 4));
    // Empty content is a valid save: the file ends up empty, not missing or unchanged.
    ASSERT_TRUE(File::WriteAtomic(p, std::string_view()));
    EXPECT_EQ(*File::ReadAllText(p), "");
}

TEST(File, WriteAtomicFailureKeepsOldFile) {
    test::TempDataDir dir;
    // WriteAtomic does not make missing parent folders; that has to be done first.
    EXPECT_FALSE(File::WriteAtomic(dir / "missing/folder/x", std::string_view("x")));
    std::string p = dir / "keep";
    ASSERT_TRUE(File::WriteAtomic(p, std::string_view("old")));
    fs::create_directory(dir / "adir");
    EXPECT_FALSE(File::WriteAtomic(dir / "adir", std::string_view("x")));  // cannot replace a folder
    EXPECT_EQ(*File::ReadAllText(p), "old");
    // The names come back sorted, although keep was made before adir.
    EXPECT_EQ(File::ListDirectory(dir.Path()), (std::vector<std::string>{"adir", "keep"}));
}

// A disk that fills up mid-write: the save fails and the old file stays whole.
TEST(File, WriteAtomicShortWriteKeepsOldFile) {
    test::TempDataDir dir;
    std::string p = dir / "save.json";
    ASSERT_TRUE(File::WriteAtomic(p, std::string_view("old")));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that the code can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    // Eight bytes let the 35-byte save start but not finish.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Log::Capture log;
    const bool wrote = File::WriteAtomic(p, std::string_view("a save much longer than eight bytes"));
    // The limit covers the whole process, so it is lifted before the checks, which may themselves
    // write output to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(log.Count(Log::Level::Error), 1u);
    EXPECT_EQ(*File::ReadAllText(p), "old");
    // One entry means that the half-written temporary file was removed as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(File, StaleTempFilesAreIgnored) {
    test::TempDataDir dir;
    // The name stands for what a save cut off before its final rename would leave behind.
    std::ofstream(dir / "save.json.tmp~123-0") << "half written";
    ASSERT_TRUE(File::WriteAtomic(dir / "save.json", std::string_view("{}")));
    EXPECT_EQ(File::ListDirectory(dir.Path()), std::vector<std::string>{"save.json"});
    EXPECT_TRUE(File::IsTempFileName("save.json.tmp~123-0"));
    // Returns how many files it removed. The raw count that follows shows that the real save was
    // left in place.
    EXPECT_EQ(File::RemoveStaleTempFiles(dir.Path()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
    EXPECT_EQ(*File::ReadAllText(dir / "save.json"), "{}");
    EXPECT_FALSE(File::IsTempFileName("save.json"));
}

TEST(File, ExistsDeleteAndFolders) {
    test::TempDataDir dir;
    std::string folder = dir / "MeshData/7";
    EXPECT_FALSE(File::DirectoryExists(folder));
    ASSERT_TRUE(File::CreateDirectory(folder));
    EXPECT_TRUE(File::DirectoryExists(folder));
    // Exists answers for files only; folders have their own check.
    EXPECT_FALSE(File::Exists(folder));
    std::string f = folder + "/head.mesh";
    ASSERT_TRUE(File::WriteAtomic(f, std::string_view("m")));
    EXPECT_TRUE(File::Exists(f));
    EXPECT_FALSE(File::ReadAllText(folder));  // a folder is not a file
    EXPECT_TRUE(File::Delete(f));
    // Deleting a file that is gone reports false, unlike DeleteDirectory, which treats a missing
    // folder as done.
    EXPECT_FALSE(File::Delete(f));
    EXPECT_FALSE(File::Exists(f));
    EXPECT_TRUE(File::ListDirectory(dir / "nope").empty());
    // A folder cannot be made under a file: false, and said once.
    ASSERT_TRUE(File::WriteAtomic(folder + "/plain", std::string_view("p")));
    Log::Capture log;
    EXPECT_FALSE(File::CreateDirectory(folder + "/plain/sub"));
    EXPECT_EQ(log.Count(Log::Level::Error), 1u);
}

TEST(File, DeleteDirectoryOnlyInsideDataFolder) {
    test::TempDataDir dir;
    std::string outside = dir / "outside";
    fs::create_directories(outside + "/x");
    std::string data = dir / "data";
    // The data folder is moved one level down so that outside becomes its sibling, still within
    // the temporary folder.
    Paths::SetPersistentDataPath(data);
    ASSERT_TRUE(File::CreateDirectory(data + "/MeshData/3/sub"));
    ASSERT_TRUE(File::WriteAtomic(data + "/MeshData/3/sub/f", std::string_view("x")));
    fs::create_symlink(outside, data + "/MeshData/link");

    EXPECT_FALSE(File::DeleteDirectory(outside));
    EXPECT_FALSE(File::DeleteDirectory(data));                     // the data folder itself
    EXPECT_FALSE(File::DeleteDirectory(data + "/MeshData/link"));  // resolves outside
    // The text starts with the data folder, but the three steps up lead from 3 through MeshData
    // and data to the parent, and so to outside. A comparison of prefixes would accept it.
    EXPECT_FALSE(File::DeleteDirectory(data + "/MeshData/3/../../../outside"));
    // The refused calls must not have removed anything, neither directly nor through the link.
    EXPECT_TRUE(fs::is_directory(outside + "/x"));
    // The folder still holds sub and a file, so the delete has to be recursive.
    EXPECT_TRUE(File::DeleteDirectory(data + "/MeshData/3"));
    EXPECT_FALSE(File::DirectoryExists(data + "/MeshData/3"));
    EXPECT_TRUE(File::DeleteDirectory(data + "/MeshData/3"));  // already gone
    EXPECT_TRUE(File::DirectoryExists(data + "/MeshData"));
}

}  // namespace
}  // namespace engine
