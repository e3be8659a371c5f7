// A scene document loaded and run for a frame, as the game loads its scenes.
#include <fstream>

#include "engine/content/SceneManager.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Env& env = fuzz::Get();
    {
        std::ofstream out(env.root / "scenes" / "fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::SceneManager::LoadScene("fuzz");
    env.world.Step(1.f / 60.f);
    env.EndInput();
    return 0;
}
