// The locale table in its CSV form, then written to its binary form and read back.
#include "foundation/text/TextLocale.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Env& env = fuzz::Get();
    Brae::Txt::TextLocale locale;
    if (locale.LoadLanguageData(fuzz::Text(data, size), "english", true)) {
        std::vector<uint8_t> bin = locale.Binarize();
        Brae::Txt::TextLocale again;
        (void)again.LoadLanguageDataBin(bin, "english");
        (void)locale.GetText("start");
    }
    env.EndInput();
    return 0;
}
