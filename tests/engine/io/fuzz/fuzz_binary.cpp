#include "engine/io/Binary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The shape of the binary locale tables: a count, then key and text strings.
    engine::BinaryReader r({data, size});
    int32_t count = r.ReadInt32();
    for (int32_t i = 0; i < count && r.Ok(); ++i) {
        (void)r.ReadString();
        (void)r.ReadString();
    }
    return 0;
}
