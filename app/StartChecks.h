#pragma once
// What the executable checks before and around its first scene, with the one line it prints on failure.

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Every scene under the folder by the name --scene takes ("demo/lit"), sorted; the build list is not one.
std::vector<std::string> ListScenes(const std::filesystem::path& scenesDir);
// The names joined for a message: "a, b, c", or "none" for no names.
std::string JoinNames(const std::vector<std::string>& names);
// Empty when the folder is usable for saves (made when missing); else the one error line to print.
std::string CheckDataDir(const std::string& dir);

}  // namespace app
