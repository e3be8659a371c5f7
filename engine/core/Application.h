#pragma once
// Facts about the running application that game code asks for (build kind, platform, language) and the
// few application-wide settings it changes. The app sets the facts at start-up; tests set what they need.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { Desktop, Android, IPhone };

// Priority of background loading work (values as the designers store them).
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

// The device language; the numbering is the one stored settings and tables use (English = 10).
enum class SystemLanguage {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};

class Application {
public:
    static bool IsEditor();
    static void SetEditor(bool on);
    static bool IsDebugBuild();  // a development build
    static void SetDebugBuild(bool on);
    static bool IsStoreInstall();  // installed from an app store
    static void SetStoreInstall(bool on);

    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform p);
    static bool IsMobilePlatform();

    static SystemLanguage GetSystemLanguage();
    static void SetSystemLanguage(SystemLanguage language);
    // Lower-case name ("english", "chineseSimplified" reads "chinesesimplified").
    static std::string LanguageName(SystemLanguage language);
    // From an ISO code such as "en", "pt-BR" or "zh-Hant"; Unknown when not recognised.
    static SystemLanguage LanguageFromCode(std::string_view code);

    static const std::string& Version();
    static void SetVersion(std::string version);
    static const std::string& Identifier();
    static void SetIdentifier(std::string id);

    static void SetTargetFrameRate(int fps);  // same as Time::SetTargetFrameRate
    static int TargetFrameRate();
    static ThreadPriority BackgroundLoadingPriority();
    static void SetBackgroundLoadingPriority(ThreadPriority p);

    // Opens a web page through the handler the app installs. Only http, https, mailto and market links are
    // passed on; anything else is refused with an error.
    static bool OpenURL(std::string_view url);
    static void SetOpenUrlHandler(std::function<void(const std::string&)> handler);

    // Asks the current world to quit (OnApplicationQuit runs; the app loop ends).
    static void Quit();
    static bool IsQuitting();
};

}  // namespace engine
