#pragma once
// What every fuzz target shares: a quiet log and one world with a scratch content root.

#include <unistd.h>
#include <cstdint>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Lines are collected (not printed) and dropped after each input, so the log neither floods nor grows.
struct Quiet {
    engine::Log::Capture capture{false};
    ~Quiet() = default;
    void Reset() { capture.Clear(); }
};

// One world for the whole run, and a content root of its own under the temporary folder.
struct Env {
    std::filesystem::path root;
    engine::World world;
    Quiet quiet;

    Env() : root(std::filesystem::temp_directory_path() / ("fuzz_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "resources");
        std::filesystem::create_directories(root / "data");
        engine::Content::SetRoot(root);
        engine::Paths::SetPersistentDataPath((root / "data").string());
    }
    void EndInput() { quiet.Reset(); }
};

inline Env& Get() {
    static Env* env = new Env();  // never destroyed: the process ends with the fuzzer
    return *env;
}

}  // namespace fuzz
