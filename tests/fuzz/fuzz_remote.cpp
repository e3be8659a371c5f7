// Remote values (a network payload in the shipped game) and the desktop SDK's settings script.
#include <fstream>

#include "platform/sdk/PublisherSdk.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Env& env = fuzz::Get();
    const std::string text(fuzz::Text(data, size));
    const auto path = env.root / "data" / "remote_config.json";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    engine::SdkSettings settings;
    settings.remoteConfigPath = path.string();
    settings.Apply(text);
    engine::PublisherSdk sdk(settings);
    sdk.Initialize();
    for (int i = 0; i < 4; ++i)
        sdk.Update(5.f);
    (void)sdk.GetRemoteValue("sculpt_speed", "");
    env.EndInput();
    return 0;
}
