#pragma once
// Where the game keeps its files, and path joins that cannot leave a chosen folder.

#include <optional>
#include <string>
#include <string_view>

namespace engine::Paths {

// The folder name under the user's data and cache folders; the app sets its own ("Game" until then).
void SetAppFolderName(std::string name);
const std::string& AppFolderName();

// $XDG_DATA_HOME/<app>, else ~/.local/share/<app>, unless overridden. Created on demand.
std::string PersistentDataPath();
// Overrides the data folder (the --data-dir flag, tests). An empty path restores the default.
void SetPersistentDataPath(std::string path);

// $XDG_CACHE_HOME/<app>, else ~/.cache/<app>; with an overridden data folder and no cache
// override, "<data>/.cache". Created on demand.
std::string TemporaryCachePath();
void SetTemporaryCachePath(std::string path);

// base joined with relative, or nullopt (logged) when relative is absolute or the result would lie
// outside base, lexically ("..") or through a symbolic link. base itself counts as inside.
std::optional<std::string> JoinInside(std::string_view base, std::string_view relative);

// Plain join with the platform separator. A second part that starts with a separator is still joined
// under the first (it never replaces it); confining a path to a folder is JoinInside's work.
std::string Combine(std::string_view a, std::string_view b);
std::string Combine(std::string_view a, std::string_view b, std::string_view c);

// True when path (resolved through links) is base or lies under it.
bool IsInside(std::string_view base, std::string_view path);

}  // namespace engine::Paths
