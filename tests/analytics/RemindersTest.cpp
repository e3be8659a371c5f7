// The reminder scheduler: which schedule the switches choose, what it registers with the device's service
// and when it cancels and registers again.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "analytics/SimpleAndroidNotficationLanuch.h"
#include "analytics/SimpleAndroidNotifications.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "platform/notifications/LocalNotifications.h"
#include "services/startup/switches/NotficationABTest.h"

namespace {

using engine::LocalNotifications;

// Turns a UTC date into seconds since 1970. The tm structure counts years from 1900 and months
// from 0, so March 2027 is stored as 127 and 2; timegm ignores the local time zone.
int64_t Utc(int y, int mo, int d, int h, int mi, int s = 0) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return static_cast<int64_t>(timegm(&t));
}

// Runs the scheduler against a clock the test controls, in a directory of its own. The start is
// 14:00 on 10 March 2027 with every switch off, and tests set the switches before they call
// Launch.
class Reminders : public ::testing::Test {
protected:
    Reminders() {
        // Local time is made equal to UTC so that the expected fire times hold on any machine. The
        // old zone is kept for the destructor, as the variable belongs to the whole process.
        if (const char* tz = std::getenv("TZ")) oldTz_ = tz;
        setenv("TZ", "UTC", 1);
        // Makes the C library take over the changed variable.
        tzset();
        dir_ = std::filesystem::temp_directory_path() /
               ("reminders_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Paths::SetPersistentDataPath(dir_.string());
        // The switches are statics and would otherwise carry over from the test before.
        NotficationABTest::dense_notifications = 0;
        NotficationABTest::spacious_notificaitons = 0;
        NotficationABTest::spacious_notificaitons_message1 = 0;
        NewRun(Utc(2027, 3, 10, 14, 0));
    }
    ~Reminders() override {
        // The world's clock reads now_ through this fixture, so the world is taken down first.
        world_.reset();
        std::filesystem::remove_all(dir_);
        // An empty text means that the variable was not set before, so it is removed instead of
        // being set to nothing.
        if (oldTz_.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", oldTz_.c_str(), 1);
        }
        tzset();
    }

    // A new launch of the game at `now`: a new world and the service reading what the last run left.
    void NewRun(int64_t now) {
        now_ = now;
        // The old world is destroyed before the new one is built; assigning directly would have
        // both alive for a moment.
        world_.reset();
        engine::WorldOptions o;
        // Both clocks read now_ at each call instead of copying the time, so a test can move time
        // within a run by changing now_ alone.
        o.utcClock = [this] { return static_cast<double>(now_); };
        world_ = std::make_unique<engine::World>(o);
        LocalNotifications::ResetInstance(
            {.filePath = "", .utcNow = [this] { return now_; }, .permissionGranted = true});
    }
    // Adds the starter component and runs three frames for it to do its work. A second call in the
    // same run acts like a second starter.
    void Launch() {
        engine::GameObject::Create("Starter")->AddComponent<SimpleAndroidNotficationLanuch>();
        world_->RunFrames(3);
    }
    static LocalNotifications& Service() { return LocalNotifications::Instance(); }

    // "title @ first fire [every N days] [icon]" for every scheduled reminder, in scheduling order.
    static std::vector<std::string> Schedule() {
        // Besides building the texts it checks that every reminder uses the one channel and has no
        // large icon, so each test that calls it checks this too.
        std::vector<std::string> out;
        for (const auto& n : Service().Scheduled()) {
            std::string line = n.content.title + " @ " + n.fireTime.ToString();
            // A repeating reminder shows its first fire time and its interval in days, as in "Make
            // Beautiful Art! @ 2027-03-13T20:30:00 every 3". One without a repeat fires once and
            // has no such ending.
            if (n.repeat) line += " every " + std::to_string(n.repeat->count);
            if (!n.content.smallIcon.empty()) line += " " + n.content.smallIcon;
            EXPECT_EQ(n.channelId, "game_channel0");
            EXPECT_EQ(n.content.largeIcon, "");
            out.push_back(line);
        }
        return out;
    }

    std::string oldTz_;
    std::filesystem::path dir_;
    int64_t now_ = 0;
    std::unique_ptr<engine::World> world_;
};

// One combination of the three switches with the complete schedule it must produce, in order.
struct ScheduleCase {
    const char* name;
    int dense, spacious, message1;
    std::vector<std::string> expected;
};

// GoogleTest finds this function by the type's namespace and prints the case's name in its
// messages instead of the raw bytes.
void PrintTo(const ScheduleCase& c, std::ostream* os) {
    *os << c.name;
}

class ReminderSchedules : public Reminders, public ::testing::WithParamInterface<ScheduleCase> {};

// Relies on the fixture's 14:00 start, as the expected lists leave out what has already passed by
// then.
TEST_P(ReminderSchedules, OpenedAtTwoInTheAfternoon) {
    const ScheduleCase& c = GetParam();
    NotficationABTest::dense_notifications = c.dense;
    NotficationABTest::spacious_notificaitons = c.spacious;
    NotficationABTest::spacious_notificaitons_message1 = c.message1;
    Launch();
    // Compares whole lists, so a missing, extra or reordered reminder fails.
    EXPECT_EQ(Schedule(), c.expected);
    // Stops before the next line would dereference a missing channel.
    ASSERT_NE(Service().FindChannel("game_channel0"), nullptr);
    const auto& ch = *Service().FindChannel("game_channel0");
    EXPECT_EQ(ch.name, "android push");
    EXPECT_EQ(ch.description, "android local push");
    EXPECT_EQ(ch.importance, engine::NotificationImportance::High);
    EXPECT_TRUE(ch.showsBadge);
    EXPECT_FALSE(ch.vibration || ch.lights || ch.bypassesDoNotDisturb);
}

// Nine texts share a cycle of three days, three a day at 12:30, 16:30 and 20:30. The first set
// repeats from 13 March, with single reminders for what is left of the 10th; the other two sets
// repeat from the 11th and the 12th. That makes 5 + 3 + 3 = 11 entries.
const std::vector<std::string> kDense = {
    // Today's 12:30 has passed at 14:00.
    "Your Clients Await! @ 2027-03-13T12:30:00 every 3",
    "Don't keep your clients waiting! @ 2027-03-10T16:30:00",
    "Don't keep your clients waiting! @ 2027-03-13T16:30:00 every 3",
    "Make Beautiful Art! @ 2027-03-10T20:30:00 icon_1",
    "Make Beautiful Art! @ 2027-03-13T20:30:00 every 3",
    "Take a Break, Make some Art! @ 2027-03-11T12:30:00 every 3",
    "Take your mind off things and make art! @ 2027-03-11T16:30:00 every 3",
    "Time to unwind with some Sculpting! @ 2027-03-11T20:30:00 every 3 icon_1",
    "Your Clients Miss You! @ 2027-03-12T12:30:00 every 3",
    "Don't disappoint your clients! @ 2027-03-12T16:30:00 every 3",
    "Let's make a beautiful Sculpture! @ 2027-03-12T20:30:00 every 3 icon_1",
};

// In the spacious schedule each text has a single reminder and a copy that repeats every 9 days.
// Counted from the 10th, the three sets fire once after 1, 3 and 5 days and start repeating after
// 7, 10 and 13, so 3 sets of 3 texts in 2 copies give 18 entries. The one-message schedule keeps
// only the 12:30 texts, which leaves 6.
INSTANTIATE_TEST_SUITE_P(
    Switches, ReminderSchedules,
    ::testing::Values(ScheduleCase{"Dense", 1, 0, 0, kDense},
                      // The first switch on wins.
                      ScheduleCase{"DenseOverSpacious", 1, 1, 0, kDense},
                      ScheduleCase{"Spacious",
                                   0,
                                   1,
                                   1,
                                   {"Your Clients Await! @ 2027-03-11T12:30:00",
                                    "Your Clients Await! @ 2027-03-17T12:30:00 every 9",
                                    "Don't keep your clients waiting! @ 2027-03-11T16:30:00",
                                    "Don't keep your clients waiting! @ 2027-03-17T16:30:00 every 9",
                                    "Make Beautiful Art! @ 2027-03-11T20:30:00 icon_1",
                                    "Make Beautiful Art! @ 2027-03-17T20:30:00 every 9",
                                    "Take a Break, Make some Art! @ 2027-03-13T12:30:00",
                                    "Take a Break, Make some Art! @ 2027-03-20T12:30:00 every 9",
                                    "Take your mind off things and make art! @ 2027-03-13T16:30:00",
                                    "Take your mind off things and make art! @ 2027-03-20T16:30:00 every 9",
                                    "Time to unwind with some Sculpting! @ 2027-03-13T20:30:00 icon_1",
                                    "Time to unwind with some Sculpting! @ 2027-03-20T20:30:00 every 9",
                                    "Your Clients Miss You! @ 2027-03-15T12:30:00",
                                    "Your Clients Miss You! @ 2027-03-23T12:30:00 every 9",
                                    "Don't disappoint your clients! @ 2027-03-15T16:30:00",
                                    "Don't disappoint your clients! @ 2027-03-23T16:30:00 every 9",
                                    "Let's make a beautiful Sculpture! @ 2027-03-15T20:30:00 icon_1",
                                    "Let's make a beautiful Sculpture! @ 2027-03-23T20:30:00 every 9"}},
                      ScheduleCase{"OneMessage",
                                   0,
                                   2,  // counts as off
                                   1,
                                   {"Your Clients Await! @ 2027-03-11T12:30:00",
                                    "Your Clients Await! @ 2027-03-17T12:30:00 every 9",
                                    "Take a Break, Make some Art! @ 2027-03-13T12:30:00",
                                    "Take a Break, Make some Art! @ 2027-03-20T12:30:00 every 9",
                                    "Your Clients Miss You! @ 2027-03-15T12:30:00",
                                    "Your Clients Miss You! @ 2027-03-23T12:30:00 every 9"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers the exact boundary: at 12:30 sharp the single 12:30 reminder for today comes first in the
// list, whereas at 14:00 it is left out.
TEST_F(Reminders, AFireTimeEqualToNowIsStillScheduled) {
    NewRun(Utc(2027, 3, 10, 12, 30));
    NotficationABTest::dense_notifications = 1;
    Launch();
    ASSERT_FALSE(Schedule().empty());
    EXPECT_EQ(Schedule().front(), "Your Clients Await! @ 2027-03-10T12:30:00");
}

// Switching everything off must also clear what an earlier launch left with the device's service,
// or those reminders would go on firing.
TEST_F(Reminders, NoSwitchOnStartsNoSchedulerAndLeavesNothingOfAnEarlierRun) {
    NotficationABTest::spacious_notificaitons = 1;
    Launch();
    ASSERT_EQ(Service().Scheduled().size(), 18u);

    // The next launch finds every schedule switched off.
    NewRun(Utc(2027, 3, 11, 9, 0));
    NotficationABTest::spacious_notificaitons = 2;
    // Shows that the new run alone removes nothing, so the empty list at the end is the work of
    // Launch.
    ASSERT_EQ(Service().Scheduled().size(), 18u) << "the service keeps what the last run registered";
    Launch();
    // The starter clears the list without creating a scheduler: neither the object search nor the
    // static reference finds one.
    EXPECT_EQ(engine::FindObjectOfType<SimpleAndroidNotifications>(), nullptr);
    EXPECT_EQ(SimpleAndroidNotifications::Notifications.Get(), nullptr);
    EXPECT_TRUE(Service().Scheduled().empty());
}

TEST_F(Reminders, TheSchedulerSurvivesSceneLoadsAndASecondStarterFindsIt) {
    NotficationABTest::dense_notifications = 1;
    Launch();
    SimpleAndroidNotifications* s = SimpleAndroidNotifications::Notifications.Get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetGameObject()->GetName(), "AndroidNotifications");
    // Being in the persistent scene is what keeps the scheduler alive when other scenes are
    // loaded.
    EXPECT_EQ(s->GetGameObject()->GetScene(), world_->GetPersistentScene());

    engine::Log::Capture cap;
    Launch();
    // The second starter reports the existing scheduler at error level. That message is expected
    // here and is the sign that it took this path.
    EXPECT_TRUE(
        cap.Contains(engine::Log::Level::Error, "AndroidNotifications  Has been created ..........."));
    EXPECT_EQ(engine::FindObjectsOfType<SimpleAndroidNotifications>().size(), 1u);
    // The count is that of a single launch, so the second starter has not registered the reminders
    // again.
    EXPECT_EQ(Service().Scheduled().size(), kDense.size());
}

// Returning to the foreground cancels everything and registers it again from the current time,
// within the same run and without a new launch.
TEST_F(Reminders, ComingBackReschedulesFromTheNewDayWithoutDoubles) {
    NotficationABTest::dense_notifications = 1;
    Launch();
    // The count is taken after the launch, so that only the cancels caused by coming back are
    // measured below.
    const int cancels = Service().CancelAllCount();

    engine::Log::Capture cap;
    now_ = Utc(2027, 3, 11, 8, 0);  // back the next morning, twice
    // Each change of focus gets its own frame, so that losing and regaining it are seen as two
    // separate steps.
    for (int i = 0; i < 2; ++i) {
        world_->SetApplicationFocus(false);
        world_->RunFrames(1);
        world_->SetApplicationFocus(true);
        world_->RunFrames(1);
    }
    EXPECT_TRUE(cap.Contains(engine::Log::Level::Error, "回到前台"));
    // One cancel for each return. Without it the second return would add its reminders on top of
    // the first one's.
    EXPECT_EQ(Service().CancelAllCount(), cancels + 2);
    const auto s = Schedule();
    // At 08:00 the 12:30 reminder has not passed either, so there are 3 single and 9 repeating
    // entries, one more than in kDense.
    ASSERT_EQ(s.size(), 12u) << "all three of the morning's one-shots are still ahead";
    EXPECT_EQ(s[0], "Your Clients Await! @ 2027-03-11T12:30:00");
    // The repeat now counts from the new day: the 11th plus 3 days is the 14th.
    EXPECT_EQ(s[1], "Your Clients Await! @ 2027-03-14T12:30:00 every 3");
}

// Follows the permission over three launches: refused at the first, held after the second and no
// longer asked for at the third.
TEST_F(Reminders, ThePermissionIsAskedOnlyWhenMissing) {
    NotficationABTest::dense_notifications = 1;
    Service().SetScriptedPermissionAnswer(false);
    {
        // The inner block ends this capture before the later launches, whose messages are checked
        // separately.
        engine::Log::Capture cap;
        Launch();
        EXPECT_TRUE(cap.Contains(engine::Log::Level::Error, "&&&&"));
        EXPECT_TRUE(Service().WasPermissionRequested());
    }
    // A refusal changes nothing in the schedule.
    EXPECT_EQ(Service().Scheduled().size(), kDense.size());
    // The flag must be down again after a refusal, so that the question does not count as still
    // open.
    EXPECT_FALSE(SimpleAndroidNotifications::permissionQuestionOpen);

    // Asked again at the next launch, where the player grants it; the one after asks nothing.
    NewRun(Utc(2027, 3, 12, 9, 0));
    Launch();
    EXPECT_TRUE(Service().HasPermission(LocalNotifications::kPostNotificationsPermission));
    NewRun(Utc(2027, 3, 13, 9, 0));
    engine::Log::Capture cap;
    Launch();
    EXPECT_TRUE(cap.Contains(engine::Log::Level::Error, "true"));
    // The first launch logged this marker when it asked, so its absence here shows that no
    // question was put.
    EXPECT_FALSE(cap.Contains("&&&&"));
}

// The trace carries the title, the body and the fire time, so this also checks the body text,
// which Schedule leaves out.
TEST_F(Reminders, TheDenseFirstSetTracesEachCopy) {
    NotficationABTest::dense_notifications = 1;
    engine::Log::Capture cap;
    Launch();
    EXPECT_TRUE(cap.Contains(engine::Log::Level::Error,
                             "注册了GP推送,————推送TitleMake Beautiful Art!————推送BodyIt's not too late to "
                             "make pretty scultures for your clients!————推送时间2027-03-10T20:30:00"));
    // Adds 1 for each log line that holds the marker. The 5 are the first five entries of kDense;
    // the other six are registered without a trace.
    size_t traces = 0;
    for (const auto& l : cap.Lines())
        traces += l.text.find("注册了GP推送") != std::string::npos;
    EXPECT_EQ(traces, 5u) << "two one-shots and three repeating copies of the first set; no other set traces";
}

}  // namespace
