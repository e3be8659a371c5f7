/*
 * Lists the scene files under a folder and makes sure the save folder exists. File system failures
 * come back through error codes, and the caller prints the outcome.
 */
#include "app/StartChecks.h"

#include <algorithm>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::vector<std::string> ListScenes(const fs::path& scenesDir) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(scenesDir, ec)) return names;
    // An error during the walk ends it early, and the names found so far are still sorted and
    // returned.
    for (auto it = fs::recursive_directory_iterator(scenesDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        if (!it->is_regular_file(ec) || p.extension() != ".json") continue;
        // "demo/lit.json" under the folder becomes "demo/lit". Only a top-level "build.json" is
        // skipped, as the name is compared with its subfolder.
        fs::path rel = p.lexically_relative(scenesDir);
        rel.replace_extension();
        if (rel == "build") continue;
        names.push_back(rel.generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string JoinNames(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

std::string CheckDataDir(const std::string& dir) {
    std::error_code ec;
    const fs::path p(dir);
    if (fs::exists(p, ec) && !fs::is_directory(p, ec))
        return "--data-dir " + dir + " is a file; saves need a folder";
    // Missing parent folders are made too.
    if (!fs::exists(p, ec) && !fs::create_directories(p, ec))
        return "--data-dir " + dir + " could not be made: " + ec.message();
    return {};
}

}  // namespace app
