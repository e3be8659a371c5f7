// The locale table in its binary form.
#include "foundation/text/TextLocale.h"
#include "tests/fuzz/FuzzSupport.h"

// Feeds the raw bytes to the binary table loader and fetches all texts only when the loader
// accepts them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Env& env = fuzz::Get();
    Brae::Txt::TextLocale locale;
    if (locale.LoadLanguageDataBin(std::span<const uint8_t>(data, size), "english"))
        (void)locale.GetAllTexts();
    env.EndInput();
    return 0;
}
