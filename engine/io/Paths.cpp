/*
 * Works out the data and cache folders and joins paths beneath a base. Each folder request
 * computes its path afresh from the overrides, the environment and the app name, so a changed
 * setting shows at the next call; the folder is then created if that path is new. The settings are
 * plain globals, so calls from several threads need ordering by the caller.
 */
#include "engine/io/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/io/IoLog.h"

namespace fs = std::filesystem;

namespace engine::Paths {
namespace {

std::string g_dataOverride;
std::string g_cacheOverride;
// Last path successfully created, slot 0 for data and 1 for cache; while the path stays the same,
// EnsureCreated goes by this and leaves the disk alone.
std::string g_lastCreated[2];
std::string g_appFolder = "Game";

std::string HomeBased(const char* xdgVar, const char* homeSuffix) {
    const char* xdg = std::getenv(xdgVar);
    // A relative value is ignored, as it would make the folder depend on the working directory.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / g_appFolder).string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / homeSuffix / g_appFolder).string();
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    return ((ec ? fs::path("/tmp") : tmp) / g_appFolder).string();
}

void EnsureCreated(const std::string& path, int slot) {
    if (g_lastCreated[slot] != path) {
        std::error_code ec;
        fs::create_directories(path, ec);
        // An existing directory counts as success. After a failure the slot keeps its old value,
        // so the next call tries again; the caller still gets the path.
        if (ec && !fs::is_directory(path, ec)) {
            io_detail::LogError("Could not create folder " + path);
        } else {
            g_lastCreated[slot] = path;
        }
    }
}

// Lexical normal form without "." parts and without a trailing separator.
fs::path Normal(const fs::path& p) {
    fs::path n = p.lexically_normal();
    // "/a/b/" ends in an empty component, which would make LexicallyInside fail for "/a/b/c". The
    // root stays "/", being its own parent.
    if (!n.empty() && !n.has_filename()) n = n.parent_path();
    return n;
}

// Compares whole components, so "/data/app2" isn't inside "/data/app" although the strings share a
// prefix.
bool LexicallyInside(const fs::path& base, const fs::path& p) {
    auto b = base.begin(), be = base.end();
    auto i = p.begin(), ie = p.end();
    for (; b != be; ++b, ++i) {
        if (i == ie || *b != *i) return false;
    }
    return true;
}

}  // namespace

void SetAppFolderName(std::string name) {
    // A name, not a path: it must not lead the saves out of the user's folders.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
        io_detail::LogError("Not an app folder name: '" + name + "'");
        // The earlier name stays in force.
        return;
    }
    g_appFolder = std::move(name);
}
const std::string& AppFolderName() {
    return g_appFolder;
}

std::string PersistentDataPath() {
    std::string path = g_dataOverride.empty() ? HomeBased("XDG_DATA_HOME", ".local/share") : g_dataOverride;
    EnsureCreated(path, 0);
    return path;
}

namespace {
// Absolute and normal; empty stays empty.
std::string Absolute(const std::string& path) {
    // Resolving when the override is set keeps it fixed if the working directory changes later.
    if (path.empty()) return {};
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    return (ec ? fs::path(path) : abs).lexically_normal().string();
}

}  // namespace

void SetPersistentDataPath(std::string path) {
    g_dataOverride = Absolute(path);
    // The size test keeps a bare "/" intact.
    while (g_dataOverride.size() > 1 && g_dataOverride.back() == '/')
        g_dataOverride.pop_back();
}

std::string TemporaryCachePath() {
    std::string path;
    if (!g_cacheOverride.empty()) {
        path = g_cacheOverride;
    } else if (!g_dataOverride.empty()) {
        path = (fs::path(g_dataOverride) / ".cache").string();
    } else {
        path = HomeBased("XDG_CACHE_HOME", ".cache");
    }
    EnsureCreated(path, 1);
    return path;
}

void SetTemporaryCachePath(std::string path) {
    g_cacheOverride = Absolute(path);
    while (g_cacheOverride.size() > 1 && g_cacheOverride.back() == '/')
        g_cacheOverride.pop_back();
}

bool IsInside(std::string_view base, std::string_view path) {
    std::error_code ec;
    // weakly_canonical resolves links in the part that exists and normalizes the rest, so the path
    // needn't exist yet. Errors count as outside.
    fs::path b = fs::weakly_canonical(fs::absolute(fs::path(base), ec), ec);
    if (ec) return false;
    fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    if (ec) return false;
    return LexicallyInside(Normal(b), Normal(p));
}

std::optional<std::string> JoinInside(std::string_view base, std::string_view relative) {
    fs::path rel(relative);
    // Joining an absolute path with operator/ would discard the base, and system calls would end
    // the name at a zero byte, opening something other than what was checked.
    if (relative.find('\0') != std::string_view::npos || rel.is_absolute() || rel.has_root_name()) {
        io_detail::LogError("Refused path outside its folder: " + std::string(relative));
        return std::nullopt;
    }
    fs::path b = Normal(fs::path(base));
    fs::path joined = Normal(b / rel);
    // The lexical test stops "a/../../x", which leaves the base; IsInside stops a link within the
    // base that points elsewhere. The returned path keeps its links unresolved.
    if (!LexicallyInside(b, joined) || !IsInside(b.string(), joined.string())) {
        io_detail::LogError("Refused path outside its folder: " + std::string(relative));
        return std::nullopt;
    }
    return joined.string();
}

std::string Combine(std::string_view a, std::string_view b) {
    // With an empty first part, the second comes back unchanged, leading separator included.
    if (a.empty()) return std::string(b);
    while (!b.empty() && b.front() == '/')
        b.remove_prefix(1);
    if (b.empty()) return std::string(a);
    std::string out(a);
    if (out.back() != '/') out.push_back('/');
    out.append(b);
    return out;
}

std::string Combine(std::string_view a, std::string_view b, std::string_view c) {
    // An empty middle part adds no extra separator: "a", "", "c" gives "a/c".
    return Combine(Combine(a, b), c);
}

}  // namespace engine::Paths
