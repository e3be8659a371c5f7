/*
 * Parses arbitrary text and aborts when a failure has no error text. Get runs on any root that
 * parses, objects or not.
 */
#include <cstdlib>

#include "engine/io/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto v = engine::Json::Parse(text, &error);
    if (v) {
        (void)engine::Json::Dump(*v);
        (void)engine::Json::Get(*v, "key", 0);
    } else if (error.empty()) {
        std::abort();
    }
    (void)engine::Json::ParseOrdered(text);
    return 0;
}
