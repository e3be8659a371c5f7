// Zipped asset bundles: the archive, then every entry in it.
#include "engine/content/ZipArchive.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Env& env = fuzz::Get();
    std::string error;
    if (auto zip = engine::ZipArchive::FromBytes(std::string(fuzz::Text(data, size)), error)) {
        for (const std::string& name : zip->Names())
            (void)zip->Read(name, error);
    }
    env.EndInput();
    return 0;
}
