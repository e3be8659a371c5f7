// Level bundles are read from the content folder only: a name with "..", an absolute name or a link
// that leads out is refused with a logged error, and nothing outside is even opened (watched on a
// canary folder). A level that does not load sends the player back to the menu with a message.

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/AssetBundle.h"
#include "engine/content/Content.h"
#include "game/flow/GameManager.h"
#include "platform/device/DevicePlugin.h"
#include "tests/game/flow/FlowFixture.h"

namespace fs = std::filesystem;
using flow_test::BootMain;
using Game::GameManager;

namespace {

// Every open or read of a file in the watched folders, from the kernel.
class OpenWatch {
public:
    explicit OpenWatch(const std::vector<fs::path>& folders) : fd_(inotify_init1(IN_NONBLOCK)) {
        for (const auto& f : folders)
            inotify_add_watch(fd_, f.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch() { close(fd_); }
    int Drain() {
        alignas(inotify_event) char buf[4096];
        int events = 0;
        for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n;
                 p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                ++events;
        return events;
    }
    bool Ok() const { return fd_ >= 0; }

private:
    int fd_;
};

class Confinement : public flow_test::FlowTest {
protected:
    Confinement() {
        root_ = dataDir_ / "pack";
        fs::create_directories(root_);
        fs::copy(flow_test::PackRoot(), root_ / "content", fs::copy_options::recursive);
        const fs::path bundles = root_ / "content" / "streaming" / "AssetBundles" / "android";
        canary_ = root_ / "canary" / "level_alpha";
        fs::create_directories(canary_.parent_path());
        fs::copy(bundles / "level_alpha", canary_, fs::copy_options::recursive);
        fs::create_directory_symlink(canary_, bundles / "linked");
        engine::Content::SetRoot(root_ / "content");
    }

    fs::path root_;
    fs::path canary_;
};

TEST_F(Confinement, LevelBundlesNamedOutsideTheContentFolderAreRefusedUnopened) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    OpenWatch watch({canary_.parent_path(), canary_});
    ASSERT_TRUE(watch.Ok());
    for (const std::string& name :
         {std::string("../../../../canary/level_alpha"), canary_.string(), std::string("linked"),
          std::string("level_alpha/../../../../canary/level_alpha")}) {
        engine::Log::Capture log;
        engine::AssetBundle* bundle = nullptr;
        EXPECT_EQ(gm->LoadLevelBundle(name, bundle), nullptr) << name;
        EXPECT_EQ(bundle, nullptr) << name;
        EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "Refused path outside its folder")) << name;
    }
    EXPECT_EQ(watch.Drain(), 0) << "a file outside the content folder was opened";
    // The watch does see opens: reading the canary directly shows up.
    std::ifstream(canary_ / "manifest.json").get();
    EXPECT_GT(watch.Drain(), 0);
}

TEST_F(Confinement, ALevelThatDoesNotLoadGoesBackToTheMenuWithAMessage) {
    GameManager* gm = BootMain(world());
    ASSERT_NE(gm, nullptr);
    for (auto* level : gm->GetLevels())
        level->levelResource = "../../../../canary/level_alpha";
    world().RunFor(0.5f);  // past the build debounce
    engine::Log::Capture log;
    gm->CreateLevel(GameManager::SequenceMode::Play);
    ASSERT_TRUE(flow_test::RunUntil(world(), [&] { return !gm->IsBuilding(); }));
    EXPECT_EQ(gm->GetState(), GameManager::State::Menu);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "Couldn't load level bundle:../../../../canary"));
    const engine::AlertView* alert = engine::DevicePlugin::Instance().CurrentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "Level unavailable");
    EXPECT_TRUE(engine::Content::HadFatalError());
}

}  // namespace
