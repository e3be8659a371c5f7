#pragma once
// Localised text lookup: every text the player reads is a key looked up in a locale table.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/core/OrderedMap.h"
#include "foundation/text/ProfanityFilter.h"
#include "foundation/text/SystemLanguage.h"
#include "foundation/text/TextLocale.h"

namespace Brae::Txt {

class TextManager : public engine::Component {
public:
    using NoParamCallback = engine::Event<>;

    TextManager();
    ~TextManager() override;

    // Scene values.
    std::vector<std::string> Locales{"profanity", "global", "achievements", "credits"};
    SystemLanguage DefaultLanguage = SystemLanguage::English;
    std::vector<SystemLanguage> SupportedLanguages{SystemLanguage::English};
    std::string profanityLocale = "profanity";
    bool forceBinaryLoading = false;
    bool DEBUGLogProfanityMatches = false;

    static TextManager* Instance() { return inst.Get(); }
    static engine::Ref<TextManager> inst;
    static std::string LockitPath;
    static NoParamCallback OnQuit;
    // Where the device language comes from (the device plugin by default; tests replace it).
    static std::function<SystemLanguage()> SystemLanguageSource;
    // Alias steps one lookup may take before the chain is taken to be a loop.
    static constexpr int kMaxAliasSteps = 16;

    // The live manager's text for a key (or a text that is already final).
    static std::string T(const std::string& keyOrTranslatedText, const std::string& locale);
    static std::optional<std::vector<std::string>> T(const std::vector<std::string>* keys,
                                                     const std::string& locale);

    std::optional<std::string> GetText(const std::string& localeName, const std::string& keyOrTranslatedText,
                                       bool returnNullOnError, bool noRecursion);
    std::optional<std::vector<std::string>> GetTexts(const std::vector<std::string>* keys,
                                                     const std::string& locale);
    bool HasText(const std::string& key, const std::string& localeName) const;
    std::vector<std::string> GetAllText(const std::string& localeName, const std::string& key) const;

    bool isProfanity(const std::string& text) const;
    bool isProfanity(const std::string& text, std::string& matchedPattern) const;

    bool ChangeLanguage(SystemLanguage language);
    bool ReloadLocales() { return ChangeLanguage(currentLanguage); }
    SystemLanguage GetCurrentLanguage() const { return currentLanguage; }
    void SetCurrentLanguage(SystemLanguage language) { currentLanguage = language; }
    // Reloads one loaded locale from the given file text.
    bool LoadLanguageData(const std::string& text, const std::string& language,
                          const std::string& localeName);
    bool LoadLocale(const std::string& lockitPath, const std::string& localeName);
    std::string GetSupportedLanguageName() const { return LanguageKey(currentLanguage); }
    bool isLanguageSupported(SystemLanguage language) const;
    SystemLanguage GetSystemLanguage() const;

    bool IsInitialized() const { return initialized_; }
    size_t ProfanityCount() const { return profanities ? profanities->size() : 0; }
    const TextLocale* FindLocale(const std::string& name) const;

    void Awake() override;
    void OnDisable() override { RaiseQuit(); }
    void OnDestroy() override;
    void OnApplicationQuit() override { RaiseQuit(); }

private:
    void RaiseQuit();
    void LoadProfanities(const std::string& path);

    Ostrel::Core::OrderedMap<std::string, std::unique_ptr<TextLocale>> localeTable{64};
    SystemLanguage currentLanguage = SystemLanguage::English;
    std::optional<std::vector<std::unique_ptr<ProfanityPattern>>> profanities;
    bool onQuitCalled = false;
    bool initialized_ = false;
};

}  // namespace Brae::Txt
