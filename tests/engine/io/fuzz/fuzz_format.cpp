/*
 * Feeds arbitrary bytes as the format string for fixed arguments, among them the largest uint64
 * and the smallest int64, to provoke crashes.
 */
#include "engine/io/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view f(reinterpret_cast<const char*>(data), size);
    (void)engine::Format::CSharp(f, 1234567, -0.5, 1.25f, true, "text", uint64_t{18446744073709551615u});
    (void)engine::Format::ToString(engine::Format::Arg(-1.5e300), f);
    (void)engine::Format::ToString(engine::Format::Arg(int64_t{-9223372036854775807 - 1}), f);
    return 0;
}
