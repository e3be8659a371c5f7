#pragma once
// Command-line flags of the game.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    std::string contentDir;
    std::string dataDir;
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    double step = 0;      // headless frame step in seconds; 0: the frame rate's
    int memoryEvery = 0;  // frames between resident-size reports; 0: none
    std::string screenshot;
    std::string scene;
    std::string level;  // a level of the list by name, played from the start
    bool log = false;
    bool help = false;
};

}  // namespace app
