/*
 * Runs the number, bool and date parsers on arbitrary text, and reads the first eight bytes as a
 * binary date. A parsed date must come through ToIso and ParseIso unchanged.
 */
#include <cstdlib>

#include "engine/io/DateTime.h"
#include "engine/io/Parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)engine::Parse::Int(text);
    (void)engine::Parse::Int64(text);
    (void)engine::Parse::Float(text);
    (void)engine::Parse::Double(text);
    (void)engine::Parse::Bool(text);
    auto d = engine::DateTime::ParseIso(text);
    if (d && *engine::DateTime::ParseIso(d->ToIso()) != *d) std::abort();
    // The lowest byte comes first: 01 02 followed by zeros gives 0x0201, which is 513.
    if (size >= 8) {
        int64_t bin = 0;
        for (int i = 0; i < 8; ++i)
            bin |= static_cast<int64_t>(data[i]) << (8 * i);
        auto t = engine::DateTime::FromBinary(bin);
        if (t) (void)t->ToIso();
    }
    return 0;
}
