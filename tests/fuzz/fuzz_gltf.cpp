// glTF, as text or binary container; external buffers resolve inside the scratch folder only.
#include <span>

#include "engine/render/GltfLoader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Env& env = fuzz::Get();
    std::string error;
    (void)engine::LoadGltfFromMemory(std::span<const uint8_t>(data, size), (env.root / "resources").string(),
                                     &error);
    env.EndInput();
    return 0;
}
