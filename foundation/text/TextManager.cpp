/*
 * Turns text keys into texts of the current language and tests text for profanity, through one
 * live component. Awake claims the instance, picks the language and loads the listed locales. The
 * static T calls then reach GetText, which returns literal texts directly and otherwise follows
 * aliases within one locale's table. The locale named by profanityLocale becomes a list of regular
 * expressions instead of a table, and ChangeLanguage reloads the tables in place.
 */
#include "foundation/text/TextManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "foundation/core/FoundationLog.h"
#include "platform/device/DevicePlugin.h"

namespace Brae::Txt {

using Ostrel::Core::LogError;
using Ostrel::Core::LogInfo;
using Ostrel::Core::LogWarning;

engine::Ref<TextManager> TextManager::inst;
// Awake reads this, so another folder must be set before the manager wakes.
std::string TextManager::LockitPath = "lockit";
TextManager::NoParamCallback TextManager::OnQuit;
std::function<SystemLanguage()> TextManager::SystemLanguageSource;

namespace {

bool HasAsciiLetter(std::string_view s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// A stored text such as "<hello>" points at the key hello. "<color=red>Hi</color>" also begins and
// ends with angle brackets, so the "<color" test keeps it as plain text. The size test comes first
// because front() needs a non-empty string.
bool IsAlias(const std::string& text) {
    const std::string t = engine::TrimBlanks(text);
    return t.size() > 1 && t.front() == '<' && t.rfind("<color", 0) != 0 && t.back() == '>';
}

}  // namespace

TextManager::TextManager() = default;

TextManager::~TextManager() = default;

void TextManager::Awake() {
    if (inst) return;  // the first manager stays the live one
    inst = this;
    engine::DontDestroyOnLoad(GetGameObject());
    const SystemLanguage device = GetSystemLanguage();
    // Must be settled before the loop, since LoadLocale loads in currentLanguage.
    currentLanguage = isLanguageSupported(device) ? device : DefaultLanguage;
    initialized_ = true;
    for (const auto& name : Locales)
        if (!LoadLocale(LockitPath, name))
            Ostrel::Core::LogError("DESIGN> Locale " + name + " (" + LockitPath + "/" +
                                   engine::ToLowerAscii(name) +
                                   ") could not be loaded; its texts show their keys");
}

void TextManager::OnDestroy() {
    // Raised while inst is still set, so subscribers can still look up texts through the live
    // manager.
    RaiseQuit();
    // A duplicate manager being destroyed must not clear the live one.
    if (inst.Get() == this) inst.Reset();
}

void TextManager::RaiseQuit() {
    // OnDisable, OnDestroy and OnApplicationQuit all lead here, and the flag lets only the first
    // notify. With no subscribers the flag stays clear, so a later call can still do so. It is set
    // before Invoke, so a handler that leads back here does not raise the event again.
    if (onQuitCalled || !OnQuit.HasSubscribers()) return;
    onQuitCalled = true;
    OnQuit.Invoke();
}

SystemLanguage TextManager::GetSystemLanguage() const {
    if (SystemLanguageSource) return SystemLanguageSource();
    return LanguageFromIsoCode(engine::DevicePlugin::Instance().GetLanguageCode());
}

bool TextManager::isLanguageSupported(SystemLanguage language) const {
    return std::find(SupportedLanguages.begin(), SupportedLanguages.end(), language) !=
           SupportedLanguages.end();
}

bool TextManager::LoadLocale(const std::string& lockitPath, const std::string& localeName) {
    const std::string name = engine::ToLowerAscii(localeName);
    const std::string path = lockitPath + "/" + name;
    if (name == engine::ToLowerAscii(profanityLocale)) {
        // Loaded once. The patterns stay out of localeTable, so GetText cannot look them up and a
        // language change leaves them alone.
        if (!profanities) LoadProfanities(path);
        return true;
    }
    if (localeTable.ContainsKey(name)) return true;
    auto locale = std::make_unique<TextLocale>();
    const bool ok = locale->LoadLanguage(path, currentLanguage, name, forceBinaryLoading);
    // Kept even when loading failed: lookups then give the miss text, and a later ChangeLanguage
    // or LoadLanguageData can fill the table.
    localeTable.TryAdd(name, std::move(locale));
    return ok;
}

void TextManager::LoadProfanities(const std::string& path) {
    TextLocale source;
    // Uses DefaultLanguage, not currentLanguage, so the patterns do not depend on the player's
    // language.
    source.LoadLanguage(path, DefaultLanguage, engine::ToLowerAscii(profanityLocale), forceBinaryLoading);
    // Set before the loop, so the list counts as loaded even if no pattern compiles, and
    // LoadLocale does not load it again.
    profanities.emplace();
    for (const auto& [key, info] : source.textTable) {
        for (const auto& text : info.textList) {
            if (text.empty()) {
                LogError(
                    "DESIGN> Detected invalid (empty) profanity that will always match, ignoring. Please fix "
                    "lockit");
                continue;
            }
            std::string error;
            auto pattern = ProfanityPattern::Compile(text, error);
            if (!pattern) {
                LogError("DESIGN> Error building profanity regex for: " + text + ", " + error +
                         ". Please fix lockit");
                continue;
            }
            profanities->push_back(std::move(pattern));
        }
    }
    LogInfo("DESIGN> Loaded " + std::to_string(profanities->size()) + " profanities");
}

std::string TextManager::T(const std::string& keyOrTranslatedText, const std::string& locale) {
    TextManager* manager = inst.Get();
    if (manager == nullptr) {
        LogError("DESIGN> TextManager not initialized");
        return "<ERROR>";
    }
    // With returnNullOnError false GetText gives no nullopt, so value_or only unwraps the result.
    return manager->GetText(locale, keyOrTranslatedText, false, false).value_or(std::string());
}

std::optional<std::vector<std::string>> TextManager::T(const std::vector<std::string>* keys,
                                                       const std::string& locale) {
    TextManager* manager = inst.Get();
    // Tested before the manager, so a null or empty list gives nullopt either way. Without a
    // manager, the result still has one "<ERROR>" per key.
    if (keys == nullptr || keys->empty()) return std::nullopt;
    if (manager == nullptr) {
        LogError("DESIGN> TextManager not initialized");
        return std::vector<std::string>(keys->size(), "<ERROR>");
    }
    return manager->GetTexts(keys, locale);
}

std::optional<std::vector<std::string>> TextManager::GetTexts(const std::vector<std::string>* keys,
                                                              const std::string& locale) {
    if (keys == nullptr || keys->empty()) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(keys->size());
    for (const auto& key : *keys)
        out.push_back(GetText(locale, key, false, false).value_or(std::string()));
    return out;
}

// Each pass of the loop resolves one key; an alias replaces input and starts another pass in the
// same locale. The result is nullopt only when returnNullOnError is set and the first lookup
// fails.
std::optional<std::string> TextManager::GetText(const std::string& localeName,
                                                const std::string& keyOrTranslatedText,
                                                bool returnNullOnError, bool noRecursion) {
    std::string input = keyOrTranslatedText;
    for (int step = 0;; ++step) {
        const std::string trimmed = engine::TrimBlanks(input);
        if (trimmed.empty()) return std::string();
        // The first character marks text that is already final: "#" is dropped and line breaks are
        // unescaped, "@" is dropped and the rest left as it is, and "<" passes whole. A miss text
        // passed in again therefore comes back unchanged.
        switch (trimmed.front()) {
            case '<':
                return trimmed;
            case '#':
                return UnescapeLineBreaks(std::string_view(trimmed).substr(1));
            case '@':
                return trimmed.substr(1);
            default:
                break;
        }
        // Text such as "12/30" is taken as final, so numbers need no table entry and work even
        // before Awake.
        if (!HasAsciiLetter(trimmed)) return trimmed;
        if (!initialized_) {
            LogError("DESIGN> TextManager not initialized");
            return std::string("<ERROR>");
        }
        const std::string locale = engine::TrimBlanks(engine::ToLowerAscii(localeName));
        const std::string key = engine::ToLowerAscii(input);
        // Locale global and key Hello give "<global/hello>".
        const std::string miss = "<" + locale + "/" + key + ">";
        std::unique_ptr<TextLocale>* table = localeTable.Find(locale);
        if (table == nullptr) {
            LogError("DESIGN> Couldn't find text with key: " + key);
            if (returnNullOnError) return std::nullopt;
            return miss;
        }
        std::optional<std::string> found = (*table)->GetText(key);
        if (!found) {
            if (returnNullOnError) return std::nullopt;
            return miss;
        }
        // With noRecursion the caller gets the alias itself, angle brackets included.
        if (noRecursion || !IsAlias(*found)) return found;
        // step is the number of aliases already followed, so sixteen are followed and a
        // seventeenth ends here.
        if (step >= kMaxAliasSteps) {
            // An alias chain that does not end is a content fault; show the key instead of looping.
            LogError("DESIGN> Alias loop in locale " + locale + " at key: " + key + ". Please fix lockit");
            return miss;
        }
        const std::string alias = engine::TrimBlanks(*found);
        input = alias.substr(1, alias.size() - 2);
        // Once an alias has been followed, a missing target shows its miss text even if the caller
        // asked for nullopt.
        returnNullOnError = false;
        noRecursion = false;
    }
}

// Tells only whether the table has the key; an alias counts as present even if its target is
// missing.
bool TextManager::HasText(const std::string& key, const std::string& localeName) const {
    const auto* table = localeTable.Find(engine::ToLowerAscii(localeName));
    return table != nullptr && (*table)->HasText(engine::ToLowerAscii(key));
}

// Gives the stored variants as they are: aliases are not followed, and the pick remembered for
// GetText does not change.
std::vector<std::string> TextManager::GetAllText(const std::string& localeName,
                                                 const std::string& key) const {
    const auto* table = localeTable.Find(engine::ToLowerAscii(localeName));
    if (table == nullptr) return {};
    return (*table)->GetAllText(engine::ToLowerAscii(key));
}

// The manager keeps ownership of the locale; null means the name is not in the table.
const TextLocale* TextManager::FindLocale(const std::string& name) const {
    const auto* table = localeTable.Find(engine::ToLowerAscii(name));
    return table ? table->get() : nullptr;
}

bool TextManager::isProfanity(const std::string& text) const {
    std::string unused;
    return isProfanity(text, unused);
}

// Stops at the first pattern that matches. On false, matchedPattern keeps what it held before.
bool TextManager::isProfanity(const std::string& text, std::string& matchedPattern) const {
    if (text.empty() || !profanities) return false;
    const std::string subject = engine::TrimBlanks(engine::ToLowerAscii(text));
    for (const auto& pattern : *profanities) {
        if (pattern->Matches(subject)) {
            matchedPattern = pattern->Pattern();
            if (DEBUGLogProfanityMatches)
                LogInfo("DESIGN> Text: " + subject + " matched profanity regex: " + pattern->Pattern());
            return true;
        }
    }
    return false;
}

bool TextManager::ChangeLanguage(SystemLanguage language) {
    currentLanguage = language;
    // Passing false makes the reload read the CSV form whatever forceBinaryLoading says.
    // SupportedLanguages is not consulted here, only in Awake for the device language.
    for (auto& [name, locale] : localeTable)
        locale->ReloadLanguage(language, false);
    return true;
}

bool TextManager::LoadLanguageData(const std::string& text, const std::string& language,
                                   const std::string& localeName) {
    // Only a locale already in the table can be replaced, so the profanity locale gives false.
    auto* table = localeTable.Find(engine::ToLowerAscii(localeName));
    if (table == nullptr) return false;
    return (*table)->LoadLanguageData(text, engine::ToLowerAscii(language), true);
}

}  // namespace Brae::Txt

// Each number must match the engine's enumerator, or a name would stand for another language.
ENGINE_ENUM(Brae::Txt::SystemLanguage, "SystemLanguage", {"Afrikaans", 0}, {"Arabic", 1}, {"Basque", 2},
            {"Belarusian", 3}, {"Bulgarian", 4}, {"Catalan", 5}, {"Chinese", 6}, {"Czech", 7}, {"Danish", 8},
            {"Dutch", 9}, {"English", 10}, {"Estonian", 11}, {"Faroese", 12}, {"Finnish", 13}, {"French", 14},
            {"German", 15}, {"Greek", 16}, {"Hebrew", 17}, {"Hungarian", 18}, {"Icelandic", 19},
            {"Indonesian", 20}, {"Italian", 21}, {"Japanese", 22}, {"Korean", 23}, {"Latvian", 24},
            {"Lithuanian", 25}, {"Norwegian", 26}, {"Polish", 27}, {"Portuguese", 28}, {"Romanian", 29},
            {"Russian", 30}, {"SerboCroatian", 31}, {"Slovak", 32}, {"Slovenian", 33}, {"Spanish", 34},
            {"Swedish", 35}, {"Thai", 36}, {"Turkish", 37}, {"Ukrainian", 38}, {"Vietnamese", 39},
            {"ChineseSimplified", 40}, {"ChineseTraditional", 41}, {"Unknown", 42});
// Registers the public scene values by name; runtime state such as currentLanguage and localeTable
// is left out.
ENGINE_TYPE(Brae::Txt::TextManager, "Brae.Txt.TextManager", engine::Component) {
    using M = Brae::Txt::TextManager;
    t.Field("Locales", &M::Locales);
    t.Field("DefaultLanguage", &M::DefaultLanguage);
    t.Field("SupportedLanguages", &M::SupportedLanguages);
    t.Field("profanityLocale", &M::profanityLocale);
    t.Field("forceBinaryLoading", &M::forceBinaryLoading);
    t.Field("DEBUGLogProfanityMatches", &M::DEBUGLogProfanityMatches);
}
