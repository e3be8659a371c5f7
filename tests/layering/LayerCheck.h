#pragma once
// Checks the game's library order on a source tree: no include points up the order, no module depends
// (by include or by its CMake DEPS) on a higher one, and no two modules depend on each other in a cycle.

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

// One layer: a folder of the tree (or a sub-folder, which then ranks on its own) and its rank.
struct Layer {
    std::string folder;
    int rank = 0;
};

// The game's order, lowest first; see docs/ARCHITECTURE.md.
const std::vector<Layer>& GameOrder();

// A dependency the order allows for now; each names the includer's module and the included one.
struct Allowed {
    std::string from;
    std::string to;
};

struct Finding {
    std::string where;  // "file:line" or the module's CMakeLists.txt
    std::string what;
    // The module edges at fault (folder to folder): one, or every edge of a cycle.
    std::vector<Allowed> edges;
};

struct Options {
    std::vector<Layer> layers;
    std::vector<Allowed> allowed;
};

// Every breach of the order under root, in a stable order.
std::vector<Finding> Check(const std::filesystem::path& root, const Options& options);

std::string Describe(const std::vector<Finding>& findings);

}  // namespace layering
