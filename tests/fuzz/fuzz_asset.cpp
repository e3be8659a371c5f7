// A template or data-asset document built as a resource, then unloaded.
#include "engine/content/Resources.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Env& env = fuzz::Get();
    engine::Object* o =
        engine::Resources::LoadData(env.root / "resources" / "fuzz.json", std::string(fuzz::Text(data, size)),
                                    "fuzz", engine::AssetWant::Any, nullptr);
    if (o) engine::Resources::UnloadAsset(o);
    env.EndInput();
    return 0;
}
