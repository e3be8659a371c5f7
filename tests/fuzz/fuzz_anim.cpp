// Animation clip, animator controller and timeline documents: the first byte picks the kind.
#include <array>

#include "engine/content/Resources.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The kind is read from the first byte, so an empty input has to leave before that.
    if (size == 0) return 0;
    static constexpr std::array<const char*, 3> kinds{".anim", ".controller", ".timeline"};
    fuzz::Env& env = fuzz::Get();
    // The remainder keeps the index in range: a first byte of 4 gives 1, the controller kind.
    const char* ext = kinds[data[0] % kinds.size()];
    engine::Object* o = engine::Resources::LoadData(env.root / "resources" / (std::string("fuzz") + ext),
                                                    std::string(fuzz::Text(data + 1, size - 1)), "fuzz",
                                                    engine::AssetWant::Any, nullptr);
    // Unloading after each input keeps built assets from piling up over a long run.
    if (o) engine::Resources::UnloadAsset(o);
    env.EndInput();
    return 0;
}
