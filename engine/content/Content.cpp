/*
 * Finds the content root and handles the paths and files under it. A root given to SetRoot() wins
 * and can change at any time, while the default search runs once and its result is kept for the
 * process. Joining and reading give nullopt on failure; a fatal error sets a flag that stays set.
 */
#include "engine/content/Content.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/content/ContentLog.h"
#include "engine/io/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path& OverrideRoot() {
    static fs::path root;
    return root;
}

fs::path DefaultRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "content";
        // Requires a scenes folder inside, so an unrelated "content" folder beside the executable
        // is passed over.
        if (fs::is_directory(beside / "scenes", ec)) return beside;
    }
    return fs::path(GAME_SOURCE_DIR) / "content";
}

}  // namespace

void Content::SetRoot(const fs::path& root) {
    OverrideRoot() = root;
}

fs::path Content::Root() {
    if (!OverrideRoot().empty()) return OverrideRoot();
    static const fs::path fallback = DefaultRoot();
    return fallback;
}

std::optional<fs::path> Content::JoinInside(const fs::path& base, std::string_view relative) {
    if (relative.empty()) return base;
    fs::path rel(relative);
    for (const auto& part : rel) {
        // Compares whole path parts: "a/../b" is refused although it would stay inside, while
        // "a..b" passes this check.
        if (part == "..") {
            detail::ContentLogError("Refused path outside its folder: " + std::string(relative));
            return std::nullopt;
        }
    }
    auto joined = Paths::JoinInside(base.string(), relative);
    if (!joined) return std::nullopt;
    return fs::path(*joined);
}

std::optional<std::string> Content::ReadFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

std::string Content::Display(const fs::path& file) {
    auto rel = file.lexically_normal().lexically_relative(Root().lexically_normal());
    // A leading ".." means the file lies outside the root, so its path is shown as given.
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    return file.generic_string();
}

namespace {
bool g_fatal = false;
}  // namespace

void Content::ReportFatalError(const std::string& message) {
    g_fatal = true;
    detail::ContentLogError(message);
}

bool Content::HadFatalError() {
    return g_fatal;
}

}  // namespace engine
