/*
 * Exercises the registry of one-per-type objects and the singleton bases built on it. The first
 * tests bind stack objects to InstanceContainer by hand; the next go through Instance() and
 * SingletonUtil::Create, where a provider makes the object if none is registered; the rest need a
 * live engine::World, since their singletons are components or data assets. The registry is shared
 * by all tests in the process, so a test that binds a local object has to unbind it before the
 * object goes out of scope. Singleton state is also kept per class, which is why most component
 * tests bring their own small class.
 */
#include <gtest/gtest.h>

#include "engine/content/BuildList.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "foundation/core/ComponentSingleton.h"
#include "foundation/core/GameSingleton.h"
#include "foundation/core/InstanceContainer.h"
#include "foundation/core/Singleton.h"
#include "tests/foundation/LogCapture.h"

using namespace Ostrel::Core;
using namespace Ostrel::Core::Singleton;
using foundation_test::LogCapture;

namespace {

// The virtual destructor makes the type polymorphic, so that a Base pointer can reveal the runtime
// type behind it. The tests that bind through a Base pointer depend on that.
struct Base {
    virtual ~Base() = default;
};
struct Service : Base {};
struct Other : Base {};

// --- plain singletons ---
std::vector<std::string> journal;

// Logs each run of the creation hook, so the number of journal lines tells how often an instance
// was made.
struct Counter : GeneralDefaultSingleton<Counter>, ISingletonCreateHandler {
    void OnSingletonCreated() override { journal.push_back("created"); }
};

// Declared ahead because the two types need each other: the provider returns a Flaky pointer, and
// Flaky names the provider as a template argument. The body of ProvideSingleton follows Flaky, as
// new needs the complete type.
struct Flaky;
struct FlakyProvider : ISingletonProvider<Flaky> {
    // Static because the provider is handed over as a type, leaving the test no provider object to
    // set up.
    static inline bool fail = true;
    Flaky* ProvideSingleton() override;
};
struct Flaky : GeneralSingleton<Flaky, FlakyProvider> {};
Flaky* FlakyProvider::ProvideSingleton() {
    return fail ? nullptr : new Flaky();
}

// Has no singleton base: SingletonUtil::Create takes both the type and its provider as template
// arguments.
struct Prebound {};
struct PreboundProvider : ISingletonProvider<Prebound> {
    // Counts provider calls; a count of 0 proves that Create never asked for a new object.
    static inline int made = 0;
    Prebound* ProvideSingleton() override {
        ++made;
        return new Prebound();
    }
};

}  // namespace

// The first instance bound to a type keeps it, and a later one is turned away with a logged
// message instead of replacing it.
TEST(InstanceContainer, SecondBindingOfATypeIsRefused) {
    LogCapture log;
    Service a, b;
    InstanceContainer::BindAs<Service>(&a);
    InstanceContainer::BindAs<Service>(&b);
    EXPECT_EQ(InstanceContainer::Get<Service>(), &a);
    // The refused instance still gets an entry, with an empty list of types. That is why b needs
    // its own UnbindAll below: without it the registry would keep a pointer to a dead stack
    // object.
    EXPECT_TRUE(InstanceContainer::TypesOf(&b).empty());
    EXPECT_TRUE(InstanceContainer::HasEntry(&b));
    EXPECT_EQ(
        log.CountContaining("InstanceContainer->Bind: can NOT bind type [Service] to instance [Service], "
                            "because type ALREADY bind to other instance [Service]"),
        1);
    InstanceContainer::UnbindAll(&a);
    InstanceContainer::UnbindAll(&b);
    EXPECT_FALSE(InstanceContainer::HasEntry(&b));
}

// RebindAs, unlike BindAs, takes the type away from its present holder. An instance that loses its
// last type this way drops out altogether, so b alone is left to unbind.
TEST(InstanceContainer, RebindTakesTheTypeOver) {
    Service a, b;
    InstanceContainer::BindAs<Service>(&a);
    InstanceContainer::RebindAs<Service>(&b);
    EXPECT_EQ(InstanceContainer::Get<Service>(), &b);
    EXPECT_FALSE(InstanceContainer::HasEntry(&a));  // it lost its last type
    InstanceContainer::UnbindAll(&b);
    EXPECT_EQ(InstanceContainer::Get<Service>(), nullptr);
}

// A repeated binding of the same instance is no conflict: no warning and no second type entry. The
// refusal above needs a different instance.
TEST(InstanceContainer, BindingTwiceChangesNothing) {
    LogCapture log;
    Service a;
    InstanceContainer::Bind(&a);
    InstanceContainer::Bind(&a);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(InstanceContainer::TypesOf(&a).size(), 1u);
    InstanceContainer::UnbindAll(&a);
}

TEST(InstanceContainer, UnbindAllRemovesEveryType) {
    Service a;
    // One instance may be registered under several types, and each of them finds it.
    InstanceContainer::BindAs<Service, Base>(&a);
    InstanceContainer::Bind(static_cast<Base*>(&a));  // runtime type: Service, already there
    EXPECT_EQ(InstanceContainer::TypesOf(&a).size(), 2u);
    EXPECT_EQ(InstanceContainer::Get<Base>(), static_cast<Base*>(&a));
    // Removes one type and leaves the others, so Service still resolves until UnbindAll.
    InstanceContainer::UnbindAs<Base>(&a);
    EXPECT_EQ(InstanceContainer::Get<Base>(), nullptr);
    EXPECT_EQ(InstanceContainer::Get<Service>(), &a);
    InstanceContainer::UnbindAll(&a);
    EXPECT_EQ(InstanceContainer::Get<Service>(), nullptr);
    EXPECT_FALSE(InstanceContainer::HasEntry(&a));
    // Null is accepted by both calls and changes nothing that needs undoing. The type is spelled
    // out because it can't be deduced from nullptr.
    InstanceContainer::Bind<Service>(nullptr);
    InstanceContainer::UnbindAll<Service>(nullptr);
}

// Without an explicit type, Bind files the object under its runtime type, here Other, even though
// the pointer is a Base. Unbind resolves the type the same way, so the same Base pointer removes
// the entry.
TEST(InstanceContainer, RuntimeTypeBinding) {
    Other o;
    Base* asBase = &o;
    InstanceContainer::Bind(asBase);
    EXPECT_EQ(InstanceContainer::Get<Other>(), &o);
    EXPECT_EQ(InstanceContainer::Get<Base>(), nullptr);
    InstanceContainer::Unbind(asBase);
    EXPECT_EQ(InstanceContainer::Get<Other>(), nullptr);
}

TEST(GeneralSingleton, MadeOnceWithItsCreationHook) {
    // The instance outlives this test, so this must be the first use of Counter in the process: a
    // later Instance() call would find the object and leave the emptied journal empty.
    journal.clear();
    Counter* a = Counter::Instance();
    Counter* b = Counter::Instance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(journal, (std::vector<std::string>{"created"}));
    EXPECT_EQ(SingletonUtil::Get<Counter>(), a);
}

// A null from the provider is reported but not remembered. The next Instance() call asks the
// provider again, so the singleton recovers once the provider can deliver.
TEST(GeneralSingleton, FailedCreationIsReportedAndRetried) {
    LogCapture log;
    EXPECT_EQ(Flaky::Instance(), nullptr);
    EXPECT_TRUE(
        log.Contains("SingletonUtil->Create: can NOT create singleton [Flaky] by provider [FlakyProvider]"));
    FlakyProvider::fail = false;
    EXPECT_NE(Flaky::Instance(), nullptr);
}

// Create looks in the registry before it turns to the provider, so an object bound beforehand
// becomes the singleton and none is made.
TEST(SingletonUtil, CreateReturnsTheRegisteredObject) {
    Prebound existing;
    InstanceContainer::Bind(&existing);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((SingletonUtil::Create<Prebound, PreboundProvider>()), &existing);
    EXPECT_EQ(PreboundProvider::made, 0);
    InstanceContainer::UnbindAll(&existing);
    EXPECT_EQ(SingletonUtil::DefaultResourcePath<Prebound>(), "singleton/Prebound");
}

// --- component singletons ---

namespace {

// Static, because the engine constructs the components and they can't be handed a journal. The
// order of the lines shows the order in which the hooks ran.
struct HookJournal {
    static inline std::vector<std::string> lines;
};

// Implements all three hooks and is made by its provider, which gives the order awake, created,
// destroy.
class MadeService : public MonoDefaultSingleton<MadeService>,
                    public ISingletonCreateHandler,
                    public IMonoSingletonAwakeHandler,
                    public IMonoSingletonDestroyHandler {
public:
    void OnSingletonCreated() override { HookJournal::lines.push_back("created"); }
    void OnSingletonAwake() override { HookJournal::lines.push_back("awake"); }
    void OnSingletonDestroy() override { HookJournal::lines.push_back("destroy"); }
};

// Implements the same creation and awake hooks but is placed on an object by hand, which turns
// their order round.
class PlacedService : public MonoDefaultSingleton<PlacedService>,
                      public ISingletonCreateHandler,
                      public IMonoSingletonAwakeHandler {
public:
    void OnSingletonCreated() override { HookJournal::lines.push_back("created"); }
    void OnSingletonAwake() override { HookJournal::lines.push_back("awake"); }
};

class KeptComponent : public MonoDefaultSingleton<KeptComponent> {
public:
    // With false, a duplicate loses its component while the object that carried it stays.
    bool DestroyObjectIfDuplicate() const override { return false; }
};

}  // namespace

// gtest builds a new fixture for each test, so each starts with its own world. The journal is
// static and would carry lines over, hence the clearing in SetUp.
class ComponentSingletonTest : public ::testing::Test {
protected:
    void SetUp() override { HookJournal::lines.clear(); }
    engine::World world;
};

TEST_F(ComponentSingletonTest, ProviderMadeSingletonAwakesThenIsCreated) {
    MadeService* s = MadeService::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetGameObject()->GetName(), "_Singleton_MadeService");
    // The component wakes while the provider is still adding it to its object; the creation hook
    // follows once the finished object is handed back. Hence awake comes first.
    EXPECT_EQ(HookJournal::lines, (std::vector<std::string>{"awake", "created"}));
    EXPECT_TRUE(MadeService::IsCreatedByProvider());
    EXPECT_EQ(MadeService::Instance(), s);
    EXPECT_EQ(SingletonUtil::Get<MadeService>(), s);

    // Destroyed: null from then on, and nothing new is made.
    engine::DestroyImmediate(s->GetGameObject());
    EXPECT_EQ(HookJournal::lines.back(), "destroy");
    // After its destruction the class answers null instead of making a replacement.
    EXPECT_EQ(MadeService::Instance(), nullptr);
    EXPECT_TRUE(MadeService::IsOnDestroying());
    EXPECT_FALSE(MadeService::IsCreatedByProvider());
    EXPECT_EQ(SingletonUtil::Get<MadeService>(), nullptr);
    // Passing a frame does not lift that state either.
    world.Step(0.02f);
    EXPECT_EQ(MadeService::Instance(), nullptr);

    // A fresh copy that wakes makes the class live again.
    auto* copy = engine::GameObject::Create("copy")->AddComponent<MadeService>();
    // The copy registered itself when it woke and ended the destroyed state, with no provider
    // involved.
    EXPECT_EQ(MadeService::Instance(), copy);
    engine::DestroyImmediate(copy->GetGameObject());
}

// A component added by hand wakes with no instance registered, so it registers itself first and
// then runs its awake hook: created, then awake.
TEST_F(ComponentSingletonTest, PlacedCopyIsCreatedThenAwakesAndDuplicatesGo) {
    LogCapture log;
    auto* first = engine::GameObject::Create("First")->AddComponent<PlacedService>();
    EXPECT_EQ(HookJournal::lines, (std::vector<std::string>{"created", "awake"}));
    EXPECT_EQ(PlacedService::Instance(), first);
    // Held by Ref because the object is about to be destroyed: a Ref then reads as null, where a
    // raw pointer would dangle.
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("Second");
    second->AddComponent<PlacedService>();
    // The message is there as soon as the duplicate is added; the removal itself is checked after
    // a step.
    EXPECT_TRUE(log.Contains(
        "PlacedService->DestroyDuplicate: destroy self [Second] because instance [First] ALREADY exists."));
    world.Step(0.02f);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(PlacedService::Instance(), first);
    engine::DestroyImmediate(first->GetGameObject());
}

// Both objects carry the component, but A came first and holds the singleton. B survives the step
// without it, so a plain pointer to B stays valid.
TEST_F(ComponentSingletonTest, DuplicateMayRemoveOnlyItsComponent) {
    auto* first = engine::GameObject::Create("A")->AddComponent<KeptComponent>();
    engine::GameObject* other = engine::GameObject::Create("B");
    other->AddComponent<KeptComponent>();
    world.Step(0.02f);
    EXPECT_FALSE(other->IsDestroyed());
    EXPECT_EQ(other->GetComponent<KeptComponent>(), nullptr);
    engine::DestroyImmediate(first->GetGameObject());
}

// --- the game's lazy singleton ---

namespace {
// The leading :: picks the template from the global namespace, apart from the ones the using
// directives bring in.
class LazyService : public ::MonoSingleton<LazyService> {
public:
    // Marks one particular object: a replacement starts again at 0.
    int value = 0;
};
class QuitService : public ::MonoSingleton<QuitService> {};
}  // namespace

namespace Game {
// Sits in a named namespace, so that the object's name shows the qualifier, written with a dot.
class NamedService : public ::MonoSingleton<NamedService> {};
}  // namespace Game

// The lazy singleton differs from the MonoDefaultSingleton above: once destroyed, the next
// Instance() makes a new object. The 7 written to the first one reads 0 on the second, which
// proves that it is not the old one.
TEST_F(ComponentSingletonTest, LazySingletonMakesOneObjectAndRemakesAfterDestroy) {
    LazyService* a = LazyService::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(LazyService::Instance(), a);
    EXPECT_EQ(a->GetGameObject()->GetName(), "LazyService");
    a->value = 7;
    engine::DestroyImmediate(a->GetGameObject());
    LazyService* b = LazyService::Instance();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->value, 0);
    EXPECT_EQ(b->GetGameObject()->GetName(), "LazyService");
    EXPECT_EQ(Game::NamedService::Instance()->GetGameObject()->GetName(), "Game.NamedService");
}

// After the quit Instance() answers null in both kinds of build, and the flag decides whether it
// also logs a warning.
TEST_F(ComponentSingletonTest, LazySingletonAnswersNullAfterQuit) {
    ASSERT_NE(QuitService::Instance(), nullptr);
    world.Quit();
    // Starts after the quit, so the counts cover just the Instance() calls that follow.
    LogCapture log;
    BuildFlags::developmentBuild = false;
    EXPECT_EQ(QuitService::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    BuildFlags::developmentBuild = true;
    EXPECT_EQ(QuitService::Instance(), nullptr);
    EXPECT_TRUE(
        log.Contains("[Singleton] QuitService already destroyed on application quit. Won't create again - "
                     "returning null."));
    // The flag is global and would otherwise stay on for the tests that run later.
    BuildFlags::developmentBuild = false;
}

// A destroyed engine object leaves the registry without an Unbind call. If its entry stayed,
// binding the next asset of the same type would be refused, as in the first test.
TEST_F(ComponentSingletonTest, DestroyedEngineObjectsLeaveTheRegistry) {
    auto* asset = engine::DataAsset::CreateInstance<engine::DataAsset>();
    InstanceContainer::Bind(asset);
    EXPECT_EQ(InstanceContainer::Get<engine::DataAsset>(), asset);
    engine::DestroyImmediate(asset);
    EXPECT_EQ(InstanceContainer::Get<engine::DataAsset>(), nullptr);
    auto* next = engine::DataAsset::CreateInstance<engine::DataAsset>();
    InstanceContainer::Bind(next);
    EXPECT_EQ(InstanceContainer::Get<engine::DataAsset>(), next);
    InstanceContainer::UnbindAll(next);
}

// --- resource providers, quitting, scene loads ---

namespace {
class StoredService : public MonoResourceDefaultSingleton<StoredService> {
public:
    // Defaults to 0, so the 9 read later can have come from the stored template and from nowhere
    // else.
    int level = 0;
};
// Has no singleton base, so the test can call the different providers on it by hand.
class StoredSettings : public engine::DataAsset {
public:
    float speed = 1.f;
};
// Nothing is stored at its resource path in the fixture content, which leads its provider to the
// fallback.
class MissingSettings : public ScriptableResourceDefaultSingleton<MissingSettings> {
public:
    float speed = 1.f;
};
class QuittingService : public MonoDefaultSingleton<QuittingService> {};
class KeptLazyService : public ::MonoSingleton<KeptLazyService> {};
class KeptService : public MonoDefaultSingleton<KeptService> {};
}  // namespace

// Registers the type and its field by name, so that stored content can fill in level.
ENGINE_TYPE(StoredService, "StoredService", engine::Component) {
    t.Field("level", &StoredService::level);
}
ENGINE_TYPE(StoredSettings, "StoredSettings", engine::DataAsset) {
    t.Field("speed", &StoredSettings::speed);
}
ENGINE_TYPE(MissingSettings, "MissingSettings", engine::DataAsset) {
    t.Field("speed", &MissingSettings::speed);
}

// Runs the resource tests against the fixture content folder. The root is set first, the build
// list is then read again, and the world comes last; TearDown unloads the resources while the
// world still exists, then puts the empty root back and reloads the list for the tests that
// follow.
class SingletonResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Content::SetRoot(std::filesystem::path(GAME_SOURCE_DIR) /
                                 "tests/foundation/core/fixtures/content");
        engine::BuildList::Reload();
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        engine::Resources::UnloadAll();
        world.reset();
        engine::Content::SetRoot({});
        engine::BuildList::Reload();
    }
    // A pointer, not a plain member, because a member would be built before SetUp has set the
    // content root.
    std::unique_ptr<engine::World> world;
};

TEST_F(SingletonResourceTest, ComponentFromTheTemplateAtItsPathIsALiveCopy) {
    // The path is the prefix "singleton/" followed by the type name.
    EXPECT_EQ(ComponentResourceSingletonProvider<StoredService>().SingletonResourcePath(),
              "singleton/StoredService");
    StoredService* s = StoredService::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->level, 9);
    // A copy in play, not the dormant template itself.
    EXPECT_NE(s->GetGameObject()->GetScene(), world->GetTemplateScene());
    // Loading by path gives the template's own component, so a different pointer shows that the
    // singleton is a copy.
    EXPECT_NE(s, engine::Resources::Load<StoredService>("singleton/StoredService"));
    EXPECT_EQ(StoredService::Instance(), s);
    engine::DestroyImmediate(s->GetGameObject());
}

// Compares the providers on one stored asset: the first hands out the loaded asset itself, the
// second a separate copy with equal values, and the third the loaded asset if there is one, or
// else a default object.
TEST_F(SingletonResourceTest, DataAssetProvidersLoadCopyOrFallBack) {
    StoredSettings* loaded = ResourceSingletonProvider<StoredSettings>().ProvideSingleton();
    ASSERT_NE(loaded, nullptr);
    // The class default is 1, so 4.5 proves that the stored values were read.
    EXPECT_FLOAT_EQ(loaded->speed, 4.5f);
    EXPECT_EQ(loaded, engine::Resources::Load<StoredSettings>("singleton/StoredSettings"));

    StoredSettings* copy = InstantiateResourceSingletonProvider<StoredSettings>().ProvideSingleton();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, loaded);
    EXPECT_FLOAT_EQ(copy->speed, 4.5f);

    StoredSettings* found = ScriptableResourceSingletonProvider<StoredSettings>().ProvideSingleton();
    EXPECT_EQ(found, loaded);

    LogCapture log;
    MissingSettings* fallback = MissingSettings::Instance();
    ASSERT_NE(fallback, nullptr);
    EXPECT_FLOAT_EQ(fallback->speed, 1.f);
    EXPECT_TRUE(log.Contains("can NOT load from resource path singleton/MissingSettings, provide default."));
    // The fallback is registered like a loaded one, so the second call returns the same object.
    EXPECT_EQ(MissingSettings::Instance(), fallback);
}

TEST_F(SingletonResourceTest, ComponentSingletonAnswersNullOnceTheAppQuits) {
    QuittingService* s = QuittingService::Instance();
    ASSERT_NE(s, nullptr);
    // Quitting is enough to mark the class as being destroyed; the test does not destroy the
    // object itself.
    world->Quit();
    EXPECT_TRUE(QuittingService::IsOnDestroying());
    EXPECT_EQ(QuittingService::Instance(), nullptr);
}

TEST_F(SingletonResourceTest, SingletonsSurviveASceneLoad) {
    // Refs, so that an object lost in the scene load would read as null instead of leaving a
    // dangling pointer.
    engine::Ref<KeptLazyService> lazy = KeptLazyService::Instance();
    engine::Ref<KeptService> stored = KeptService::Instance();
    // The counterpart: an ordinary object that must vanish, or the test would not prove that the
    // load clears anything.
    engine::Ref<engine::GameObject> plain = engine::GameObject::Create("Plain");
    ASSERT_NE(engine::SceneManager::LoadScene("next"), nullptr);
    world->Step(0.02f);
    EXPECT_EQ(plain.Get(), nullptr);  // the scene object goes, the services stay
    ASSERT_NE(lazy.Get(), nullptr);
    // The same pointer as before, so the service really survived and was not made anew by this
    // call.
    EXPECT_EQ(KeptLazyService::Instance(), lazy.Get());
    ASSERT_NE(stored.Get(), nullptr);
    EXPECT_EQ(KeptService::Instance(), stored.Get());
    engine::DestroyImmediate(stored->GetGameObject());
}
