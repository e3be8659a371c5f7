// Any file kind the resource loaders know: the first byte picks the extension, the rest is the file.
// Fonts are left out: the rasteriser reads glyph data unchecked once its tables are in bounds, so only
// shipped fonts are loaded.
#include <array>

#include "engine/content/Resources.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
constexpr std::array<const char*, 13> kExtensions{".json",     ".txt",  ".mat",  ".png",  ".jpg",
                                                  ".wav",      ".gltf", ".glb",  ".anim", ".controller",
                                                  ".timeline", ".csv",  ".bytes"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::Env& env = fuzz::Get();
    const char* ext = kExtensions[data[0] % kExtensions.size()];
    engine::Object* o = engine::Resources::LoadData(env.root / "resources" / (std::string("fuzz") + ext),
                                                    std::string(fuzz::Text(data + 1, size - 1)), "fuzz",
                                                    engine::AssetWant::Any, nullptr);
    if (o) engine::Resources::UnloadAsset(o);
    env.EndInput();
    return 0;
}
