/*
 * Holds process-wide application settings in a single AppState and answers queries from it, while
 * frame rate calls go to Time and quitting goes to the current World. Languages pass through two
 * tables: LanguageFromCode turns a locale code into the enum, and LanguageName turns the enum into
 * a lower-case name. OpenURL filters a link before giving it to the installed handler. AppState
 * has no lock, so a setter must not run while another thread uses the same value.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/StringCase.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// These defaults are what the getters report until the matching setter is called; the platform and
// language are not detected here.
struct AppState {
    bool editor = false;
    bool debugBuild = false;
    bool storeInstall = false;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    SystemLanguage language = SystemLanguage::English;
    std::string version = "0.1.0";
    std::string identifier = "game";
    ThreadPriority loading = ThreadPriority::Normal;
    std::function<void(const std::string&)> openUrl;
};
// Built on the first call, so it can be used during the start-up of other static objects. The
// language makes that construction thread-safe, but not later access to the fields.
AppState& S() {
    static AppState s;
    return s;
}

// Indexed by the numeric value of SystemLanguage, so the order must follow the enum: index 10 is
// "English" and index 42 is "Unknown". A name inserted in only one of the two shifts every later
// language. The size is fixed at 43, and an entry left out would be a null pointer at the end.
constexpr std::array<const char*, 43> kNames = {"Afrikaans",
                                                "Arabic",
                                                "Basque",
                                                "Belarusian",
                                                "Bulgarian",
                                                "Catalan",
                                                "Chinese",
                                                "Czech",
                                                "Danish",
                                                "Dutch",
                                                "English",
                                                "Estonian",
                                                "Faroese",
                                                "Finnish",
                                                "French",
                                                "German",
                                                "Greek",
                                                "Hebrew",
                                                "Hungarian",
                                                "Icelandic",
                                                "Indonesian",
                                                "Italian",
                                                "Japanese",
                                                "Korean",
                                                "Latvian",
                                                "Lithuanian",
                                                "Norwegian",
                                                "Polish",
                                                "Portuguese",
                                                "Romanian",
                                                "Russian",
                                                "SerboCroatian",
                                                "Slovak",
                                                "Slovenian",
                                                "Spanish",
                                                "Swedish",
                                                "Thai",
                                                "Turkish",
                                                "Ukrainian",
                                                "Vietnamese",
                                                "ChineseSimplified",
                                                "ChineseTraditional",
                                                "Unknown"};

}  // namespace

bool Application::IsEditor() {
    return S().editor;
}
void Application::SetEditor(bool on) {
    S().editor = on;
}
bool Application::IsDebugBuild() {
    return S().debugBuild;
}
void Application::SetDebugBuild(bool on) {
    S().debugBuild = on;
}
bool Application::IsStoreInstall() {
    return S().storeInstall;
}
void Application::SetStoreInstall(bool on) {
    S().storeInstall = on;
}
RuntimePlatform Application::Platform() {
    return S().platform;
}
void Application::SetPlatform(RuntimePlatform p) {
    S().platform = p;
}
// Everything except Desktop counts as mobile, including any platform added to the enum later.
bool Application::IsMobilePlatform() {
    return S().platform != RuntimePlatform::Desktop;
}
SystemLanguage Application::GetSystemLanguage() {
    return S().language;
}
void Application::SetSystemLanguage(SystemLanguage language) {
    S().language = language;
}

std::string Application::LanguageName(SystemLanguage language) {
    // A negative value turns into a huge index, so the single upper-bound test sends it to
    // "unknown" as well.
    auto i = static_cast<size_t>(language);
    return ToLowerAscii(i < kNames.size() ? kNames[i] : "Unknown");
}

// Reduces a locale code to its part before the first separator: "pt_BR" becomes "pt-br", then
// "pt", and gives Portuguese. Without a separator find returns npos and the whole code is used.
// Empty or unlisted codes give Unknown.
SystemLanguage Application::LanguageFromCode(std::string_view code) {
    std::string c = ToLowerAscii(code);
    std::replace(c.begin(), c.end(), '_', '-');
    std::string base = c.substr(0, c.find('-'));
    // Chinese is decided by script or region, not by the base alone: "zh_TW" and "zh-Hant" give
    // Traditional, while "zh" and "zh-CN" give Simplified. The plain Chinese value is not returned
    // from here.
    if (base == "zh") {
        bool traditional = c.find("hant") != std::string::npos || c.find("-tw") != std::string::npos ||
                           c.find("-hk") != std::string::npos || c.find("-mo") != std::string::npos;
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    struct Code {
        const char* iso;
        SystemLanguage lang;
    };
    // Several codes may share a language: "iw" and "in" are the older codes for Hebrew and
    // Indonesian, and "nb" and "nn" are the two written forms of Norwegian.
    static const Code codes[] = {
        {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
        {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
        {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
        {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
        {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
        {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
        {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
        {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
        {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
        {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
        {"hr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
        {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
        {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
        {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
        {"vi", SystemLanguage::Vietnamese},
    };
    // Compares the whole base, so "fil" does not match "fi".
    for (const auto& e : codes)
        if (base == e.iso) return e.lang;
    return SystemLanguage::Unknown;
}

// Returns a reference to the stored string, so a later SetVersion changes what the caller sees;
// copy it to keep the old value. Identifier works the same way.
const std::string& Application::Version() {
    return S().version;
}
void Application::SetVersion(std::string version) {
    S().version = std::move(version);
}
const std::string& Application::Identifier() {
    return S().identifier;
}
void Application::SetIdentifier(std::string id) {
    S().identifier = std::move(id);
}

// Nothing is kept in AppState; Time holds the only value, so both ways of setting it agree.
void Application::SetTargetFrameRate(int fps) {
    Time::SetTargetFrameRate(fps);
}
int Application::TargetFrameRate() {
    return Time::TargetFrameRate();
}
ThreadPriority Application::BackgroundLoadingPriority() {
    return S().loading;
}
void Application::SetBackgroundLoadingPriority(ThreadPriority p) {
    S().loading = p;
}

bool Application::OpenURL(std::string_view url) {
    std::string lower = ToLowerAscii(url);
    // rfind with position 0 can match only at the start, which makes it a prefix test; a scheme
    // further inside the text does not count.
    bool allowed = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 ||
                   lower.rfind("mailto:", 0) == 0 || lower.rfind("market://", 0) == 0;
    // Refuses control characters such as tab (0x09) and newline (0x0A), while a space (0x20)
    // passes. The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
    // and count as control characters.
    bool control =
        std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (!allowed || control) {
        Log::Error("Application.OpenURL: refused a link that is not a web, mail or store link");
        return false;
    }
    if (!S().openUrl) {
        Log::Warning("Application.OpenURL: no handler installed for {}", url);
        return false;
    }
    S().openUrl(std::string(url));
    return true;
}

// Replaces the earlier handler; an empty function removes it, and OpenURL then warns and returns
// false.
void Application::SetOpenUrlHandler(std::function<void(const std::string&)> handler) {
    S().openUrl = std::move(handler);
}

// Without a current world the request is dropped, not remembered for a world started later.
void Application::Quit() {
    if (World* w = World::Current()) w->Quit();
}

// False when there is no current world, even if an earlier one was asked to quit.
bool Application::IsQuitting() {
    World* w = World::Current();
    return w && w->IsQuitting();
}

}  // namespace engine
