#pragma once
// The ordered list of scenes the game is built with (scenes/build.json); index 0 starts the game.

#include <optional>
#include <string>
#include <vector>

namespace engine {

class BuildList {
public:
    // Read from the content root on first use and again whenever the root changes.
    static const std::vector<std::string>& Scenes();
    static void Reload();
    static int Count() { return static_cast<int>(Scenes().size()); }
    // The name at index, or nullopt when out of range.
    static std::optional<std::string> NameAt(int index);
    // The index of a name (exact), or -1.
    static int IndexOf(const std::string& name);
    // Replaces the list until the next Reload (tests).
    static void Set(std::vector<std::string> scenes);
};

}  // namespace engine
