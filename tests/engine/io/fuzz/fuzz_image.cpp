/*
 * Decodes arbitrary bytes and aborts unless they give a valid image or an error text.
 */
#include <cstdlib>

#include "engine/io/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto img = engine::Image::Decode({data, size}, &error);
    if (img && !img->IsValid()) std::abort();
    if (!img && error.empty()) std::abort();
    return 0;
}
