#pragma once
// Build kind switches set by the app at start-up.

namespace Ostrel::Core {

struct BuildFlags {
    // A development build (extra warnings and prefixed logs).
    static inline bool developmentBuild = false;
};

}  // namespace Ostrel::Core
