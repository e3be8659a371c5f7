/*
 * Checks how the debug settings singleton is obtained, once from the shipped asset and once with
 * the content root moved to where the asset cannot be found. The second case also covers looking
 * up module entries by class and the singletons built on that lookup. Each test creates its world
 * before asking for an instance.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "foundation/core/DebugSettings.h"
#include "foundation/core/ModuleDebugDataProvider.h"
#include "foundation/core/ModuleDebugDataT.h"
#include "foundation/core/NativeEditorOnlyDebugData.h"
#include "tests/foundation/LogCapture.h"

using namespace Ostrel::Core;
using foundation_test::LogCapture;

namespace {
// Two module classes that differ in use: entries of this one are added before the first lookup,
// while AbsentModule is added too late to be found.
class FirstModule : public ModuleDebugDataT<FirstModule, ModuleDebugData::SettingsBase> {
public:
    int tag = 0;
};
class AbsentModule : public ModuleDebugDataT<AbsentModule, ModuleDebugData::SettingsBase> {};
}  // namespace

TEST(DebugSettings, ShippedAssetIsOffWithEditorValues) {
    engine::World world;
    DebugSettings* settings = DebugSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->IsEnabled());
    EXPECT_EQ(DebugSettings::Instance(), settings);
    auto* native = settings->GetEditorData<Ostrel::Native::NativeEditorOnlyDebugData>();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->settings.countryCode, "US");
    // A settings object made directly, without the asset, so these checks cover the accessors' own
    // defaults and not stored values.
    Ostrel::Native::NativeEditorOnlyDebugData::Settings fresh;
    EXPECT_EQ(fresh.LanguageCode(), "en");
    EXPECT_EQ(fresh.CountryCode(), "US");
    EXPECT_FLOAT_EQ(fresh.ScreenScaleFactor(), 1.f);
}

TEST(DebugSettings, MissingAssetGivesDefaultsWithOneWarning) {
    // The root is changed before the world and the first Instance call, so the load fails and the
    // default object is used. The second Instance call adds no warning, which shows that the
    // default is kept.
    engine::Content::SetRoot(GAME_SOURCE_DIR "/tests/foundation/core");
    {
        engine::World world;
        LogCapture log;
        DebugSettings* settings = DebugSettings::Instance();
        ASSERT_NE(settings, nullptr);
        EXPECT_FALSE(settings->IsEnabled());
        DebugSettings::Instance();
        EXPECT_EQ(log.CountContaining(
                      "DebugSettingsSingletonProvider->ProvideSingleton: can NOT load from resource "
                      "path debug/debug_settings, provide default."),
                  1);

        // Module entries: the first of a class wins; entries added after the first lookup stay unseen.
        auto* a = engine::DataAsset::CreateInstance<FirstModule>();
        a->tag = 1;
        auto* b = engine::DataAsset::CreateInstance<FirstModule>();
        b->tag = 2;
        settings->ModuleDatas().push_back(a);
        settings->ModuleDatas().push_back(b);
        // This first lookup fixes which entries are seen. AbsentModule is therefore still null
        // after its entry has been added to the list.
        EXPECT_EQ(settings->GetModuleData<FirstModule>(), a);
        EXPECT_EQ(settings->GetModuleData<AbsentModule>(), nullptr);
        settings->ModuleDatas().push_back(engine::DataAsset::CreateInstance<AbsentModule>());
        EXPECT_EQ(settings->GetModuleData<AbsentModule>(), nullptr);

        EXPECT_NE(FirstModule::SettingsInstance(), nullptr);
        // A failed creation is not remembered: each of the two calls tries again and logs again,
        // hence the count of 2 below.
        EXPECT_EQ(AbsentModule::SettingsInstance(), nullptr);
        EXPECT_EQ(AbsentModule::SettingsInstance(), nullptr);
        EXPECT_EQ(
            log.CountContaining("SingletonUtil->Create: can NOT create singleton [AbsentModule] by provider "
                                "[ModuleDebugDataProvider]"),
            2);
        settings->SetIsEnabled(true);
        EXPECT_TRUE(DebugSettings::Instance()->IsEnabled());
    }
    // The root is set through a static call and outlasts the world, so it is set again once the
    // inner scope has ended.
    engine::Content::SetRoot("");
}
