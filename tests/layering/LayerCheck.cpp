/*
 * Reads a source tree and reports dependencies that go against a ranked order of folders, and
 * modules that depend on each other in a circle. Check first collects the modules from the
 * CMakeLists.txt files, then takes dependencies from the include lines and from each module's
 * DEPS. Both passes add rank breaches to the findings at once and write module edges into one
 * shared map; cycles are searched only when both are done. Allowed pairs are left out of findings
 * and edges alike, so they cannot close a cycle.
 */
#include "tests/layering/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace layering {

// A file may include its own rank or a lower one. Analytics and devtools share rank 9, so neither
// is above the other, and only a cycle between them would be reported.
const std::vector<Layer>& GameOrder() {
    static const std::vector<Layer> order = {
        {"engine", 0}, {"platform", 1},        {"foundation", 2},       {"services", 3},
        {"game", 4},   {"steps/sculpting", 5}, {"steps/decorating", 6}, {"ui", 7},
        {"meta", 8},   {"analytics", 9},       {"devtools", 9},         {"app", 10},
    };
    return order;
}

namespace {

struct Module {
    std::string folder;  // relative to the root
    std::string name;    // the CMake target
    std::vector<std::string> deps;
    int depsLine = 0;
};

std::string Rel(const fs::path& root, const fs::path& p) {
    return fs::relative(p, root).generic_string();
}

// True only for something below the folder. For "game", "game/a.h" passes, while "gameplay/a.h"
// fails for want of the slash and "game" itself for its length.
bool Under(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

// The most specific layer holding the path, or null.
const Layer* LayerOf(const std::string& path, const Options& o) {
    // The result points into the options' list, so it is valid only as long as that list is left
    // alone.
    const Layer* best = nullptr;
    for (const Layer& l : o.layers)
        if (Under(path, l.folder) && (!best || l.folder.size() > best->folder.size())) best = &l;
    return best;
}

std::vector<Module> ReadModules(const fs::path& root, const Options& o) {
    // The second group runs to the first closing parenthesis and also matches line breaks, so DEPS
    // may spread over several lines. Only the first call in a file is read.
    static const std::regex call(R"(game_module\(\s*([A-Za-z0-9_]+)([^)]*)\))");
    std::vector<Module> mods;
    for (const Layer& l : o.layers) {
        // The directory iterator throws on a missing folder, so a tree that lacks some layers is
        // checked for the ones it has.
        if (!fs::exists(root / l.folder)) continue;
        for (auto it = fs::recursive_directory_iterator(root / l.folder);
             it != fs::recursive_directory_iterator(); ++it) {
            if (it->path().filename() != "CMakeLists.txt") continue;
            std::ifstream in(it->path());
            std::stringstream ss;
            ss << in.rdbuf();
            const std::string text = ss.str();
            std::smatch m;
            if (!std::regex_search(text, m, call)) continue;
            Module mod;
            mod.folder = Rel(root, it->path().parent_path());
            mod.name = m[1];
            mod.depsLine = 1 + static_cast<int>(std::count(text.begin(), text.begin() + m.position(0), '\n'));
            std::istringstream words(m[2].str());
            for (std::string w; words >> w;)
                if (w != "DEPS") mod.deps.push_back(w);
            mods.push_back(mod);
        }
    }
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(mods.begin(), mods.end(), [](const Module& a, const Module& b) { return a.folder < b.folder; });
    // A layer folder that is not a module of its own still counts as one, so sub-layers compare.
    return mods;
}

// The module holding the path: the deepest module folder above it.
const Module* ModuleOf(const std::string& path, const std::vector<Module>& mods) {
    const Module* best = nullptr;
    for (const Module& m : mods)
        if (Under(path, m.folder) && (!best || m.folder.size() > best->folder.size())) best = &m;
    return best;
}

// Matches one direction only: allowing a to use b does not allow b to use a.
bool IsAllowed(const std::string& from, const std::string& to, const Options& o) {
    return std::any_of(o.allowed.begin(), o.allowed.end(),
                       [&](const Allowed& a) { return a.from == from && a.to == to; });
}

// The place, as path and line, where a dependency between two modules was first seen.
struct Edge {
    std::string where;
};

// Strongly connected groups of more than one module (Tarjan).
std::vector<std::vector<std::string>> Cycles(const std::map<std::string, std::set<std::string>>& g) {
    // Index is the order of the first visit. Low is the smallest index known to be reachable among
    // the modules still on the stack.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> on;
    std::vector<std::vector<std::string>> out;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        on.insert(v);
        auto it = g.find(v);
        if (it != g.end())
            for (const std::string& w : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (on.count(w)) {
                    // A module already off the stack belongs to a finished group and must not pull
                    // this one into it.
                    low[v] = std::min(low[v], index[w]);
                }
            }
        // Only the first visited module of a group gets past this line. With a -> b -> a, a has
        // index 0 and b index 1 with low 0, so b returns here and a then takes both off the stack.
        if (low[v] != index[v]) return;
        std::vector<std::string> group;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            on.erase(w);
            group.push_back(w);
        } while (w != v);
        if (group.size() > 1) {
            std::sort(group.begin(), group.end());
            out.push_back(group);
        }
    };
    // Starts from modules with outgoing edges. One that is only pointed at is reached through
    // visit, which copes with its missing entry.
    for (const auto& [v, _] : g)
        if (!index.count(v)) visit(v);
    std::sort(out.begin(), out.end());
    return out;
}

void CheckIncludes(const fs::path& root, const Options& o, const std::vector<Module>& mods,
                   std::vector<Finding>& out, std::map<std::string, std::map<std::string, Edge>>& edges) {
    // Matches quoted includes only; those in angle brackets are not looked at.
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<fs::path> files;
    for (const Layer& l : o.layers) {
        if (!fs::exists(root / l.folder)) continue;
        for (auto it = fs::recursive_directory_iterator(root / l.folder);
             it != fs::recursive_directory_iterator(); ++it) {
            const auto ext = it->path().extension();
            if (it->is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    // A file is listed twice when one layer folder lies inside another, so duplicates are dropped,
    // which needs the sorted order.
    files.erase(std::unique(files.begin(), files.end()), files.end());
    for (const fs::path& f : files) {
        const std::string rel = Rel(root, f);
        const Layer* own = LayerOf(rel, o);
        const Module* ownMod = ModuleOf(rel, mods);
        std::ifstream in(f);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[1];
            // The target is compared as a path from the root. One that lies in no layer and no
            // module gives null twice and is passed over.
            const Layer* to = LayerOf(target, o);
            const Module* toMod = ModuleOf(target, mods);
            const std::string where = rel + ":" + std::to_string(n);
            // The module's folder is preferred, then the layer's, then the path itself. An allowed
            // pair has to use these same names to match.
            const std::string fromName = ownMod ? ownMod->folder : (own ? own->folder : rel);
            const std::string toName = toMod ? toMod->folder : (to ? to->folder : target);
            if (own && to && to->rank > own->rank && !IsAllowed(fromName, toName, o))
                out.push_back({where,
                               "includes " + target + ": " + to->folder + " is above " + own->folder,
                               {{fromName, toName}}});
            // Edges are kept whatever the ranks are, since a cycle can lie within one layer.
            // Includes inside a module are no edge.
            if (ownMod && toMod && ownMod != toMod && !IsAllowed(fromName, toName, o))
                edges[ownMod->folder].try_emplace(toMod->folder, Edge{where});
        }
    }
}

void CheckDeps(const Options& o, const std::vector<Module>& mods, std::vector<Finding>& out,
               std::map<std::string, std::map<std::string, Edge>>& edges) {
    std::map<std::string, const Module*> byName;
    for (const Module& m : mods)
        byName[m.name] = &m;
    for (const Module& m : mods) {
        // A module can sit on the layer folder itself, and Under accepts only paths below it. With
        // the file name added, "engine/CMakeLists.txt" counts as part of "engine".
        const Layer* own = LayerOf(m.folder + "/CMakeLists.txt", o);
        const std::string where = m.folder + "/CMakeLists.txt:" + std::to_string(m.depsLine);
        for (const std::string& d : m.deps) {
            auto it = byName.find(d);
            if (it == byName.end()) continue;  // outside libraries and engine targets are not ours to order
            const Module& dep = *it->second;
            const Layer* to = LayerOf(dep.folder + "/CMakeLists.txt", o);
            if (IsAllowed(m.folder, dep.folder, o)) continue;
            if (own && to && to->rank > own->rank)
                out.push_back({where,
                               m.name + " depends on " + d + ": " + to->folder + " is above " + own->folder,
                               {{m.folder, dep.folder}}});
            // Keeps an entry that is already there. As the includes are checked first, a cycle is
            // traced to the include line where there is one, and to the DEPS line otherwise.
            edges[m.folder].try_emplace(dep.folder, Edge{where});
        }
    }
}

}  // namespace

std::vector<Finding> Check(const fs::path& root, const Options& o) {
    std::vector<Finding> out;
    const std::vector<Module> mods = ReadModules(root, o);
    std::map<std::string, std::map<std::string, Edge>> edges;
    CheckIncludes(root, o, mods, out, edges);
    CheckDeps(o, mods, out, edges);
    // The same edges without their places, which is the form Cycles takes.
    std::map<std::string, std::set<std::string>> graph;
    for (const auto& [from, tos] : edges)
        for (const auto& [to, _] : tos)
            graph[from].insert(to);
    for (const auto& group : Cycles(graph)) {
        // A cycle has no single place, so it is filed under the first module of the sorted group.
        // The loops below then list each edge inside the group with its own place.
        Finding f{group.front(), "modules in a cycle:", {}};
        for (const std::string& a : group)
            for (const std::string& b : group)
                if (auto it = edges[a].find(b); it != edges[a].end()) {
                    f.what += "\n    " + a + " -> " + b + " (" + it->second.where + ")";
                    f.edges.push_back({a, b});
                }
        out.push_back(f);
    }
    return out;
}

// No findings give an empty string.
std::string Describe(const std::vector<Finding>& findings) {
    std::string s;
    for (const Finding& f : findings)
        s += f.where + ": " + f.what + "\n";
    return s;
}

}  // namespace layering
