/*
 * Checks the scheduling, storage and delivery of local notifications against a clock the tests
 * move by hand, in the Europe/Paris time zone. Times are given as local wall-clock values and
 * compared with UTC seconds, mostly around the two yearly clock changes, where the two drift
 * apart. A test registers a channel, schedules on it, and then asks for fire times, reads the JSON
 * file, opens a second instance on the same file or moves the clock and calls Update. The last
 * test leaves delivery to a running World.
 */
#include "platform/notifications/LocalNotifications.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Runs a test in a given time zone and puts the previous one back.
class ScopedTimeZone {
public:
    // TZ belongs to the whole process, so the change reaches code on other threads as well. The
    // object must live as long as local times are being converted.
    explicit ScopedTimeZone(const char* tz) {
        // Copies the text at once, because the pointer from getenv may become invalid when setenv
        // replaces the value.
        if (const char* old = std::getenv("TZ")) old_ = old;
        // Kept apart from the text so that an unset TZ is not mistaken for one set to an empty
        // string.
        had_ = std::getenv("TZ") != nullptr;
        setenv("TZ", tz, 1);
        // Makes the C library read TZ again; without it, conversions may go on using the previous
        // zone.
        tzset();
    }
    ~ScopedTimeZone() {
        if (had_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            // Removes the variable instead of setting it to empty, since the two can select
            // different zones.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::string old_;
    bool had_ = false;
};

// Turns UTC calendar fields into epoch seconds. struct tm counts years from 1900 and months from
// 0, so March 2027 goes in as 127 and 2. timegm ignores TZ, unlike mktime, which keeps the
// expected values independent of the zone under test.
int64_t Utc(int y, int mo, int d, int h, int mi) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    return static_cast<int64_t>(timegm(&t));
}

TEST(LocalTime, CalendarDaysAndText) {
    // Days are added on the calendar: 27 February 2027 plus 2 is 1 March, while 2028 is a leap
    // year and has a 29th.
    EXPECT_EQ(LocalDateTime({2027, 2, 27, 20, 30, 0}).AddDays(2), LocalDateTime({2027, 3, 1, 20, 30, 0}));
    EXPECT_EQ(LocalDateTime({2028, 2, 28, 0, 0, 0}).AddDays(1), LocalDateTime({2028, 2, 29, 0, 0, 0}));
    EXPECT_EQ(LocalDateTime({2027, 1, 1, 0, 0, 0}).AddDays(-1), LocalDateTime({2026, 12, 31, 0, 0, 0}));
    EXPECT_EQ(LocalDateTime({2027, 3, 28, 12, 30, 0}).ToString(), "2027-03-28T12:30:00");
    EXPECT_EQ(LocalDateTime::Parse("2027-03-28T12:30:00"), LocalDateTime({2027, 3, 28, 12, 30, 0}));
    // Parsing is strict: a month of 13, free text and anything after the seconds give no value.
    EXPECT_FALSE(LocalDateTime::Parse("2027-13-28T12:30:00"));
    EXPECT_FALSE(LocalDateTime::Parse("tomorrow"));
    EXPECT_FALSE(LocalDateTime::Parse("2027-03-28T12:30:00junk"));
}

TEST(LocalTime, ParisAcrossBothChanges) {
    ScopedTimeZone tz("Europe/Paris");
    struct Case {
        LocalDateTime local;
        int64_t utc;
    };
    // In 2027 Paris goes forward on 28 March and back on 31 October. The rows take noon on the day
    // before and on the day of each change, then a time inside the changed hour.
    const Case cases[] = {
        {{2027, 3, 27, 12, 30, 0}, Utc(2027, 3, 27, 11, 30)},  // winter time, +1
        {{2027, 3, 28, 12, 30, 0}, Utc(2027, 3, 28, 10, 30)},  // summer time, +2
        {{2027, 3, 28, 2, 30, 0}, Utc(2027, 3, 28, 1, 30)},    // skipped hour: moved on to 03:30
        {{2027, 10, 30, 12, 30, 0}, Utc(2027, 10, 30, 10, 30)},
        {{2027, 10, 31, 12, 30, 0}, Utc(2027, 10, 31, 11, 30)},
        {{2027, 10, 31, 2, 30, 0}, Utc(2027, 10, 31, 0, 30)},  // repeated hour: the first one
    };
    for (auto& c : cases)
        EXPECT_EQ(LocalToUtc(c.local), c.utc) << c.local.ToString();
    // The way back does not restore a skipped time: 02:30 was moved on, so the same instant reads
    // as 03:30.
    EXPECT_EQ(UtcToLocal(Utc(2027, 3, 28, 1, 30)), LocalDateTime({2027, 3, 28, 3, 30, 0}));
}

class LocalNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("notifications_test_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    LocalNotificationsOptions Options() {
        LocalNotificationsOptions o;
        o.filePath = (dir / "notifications.json").string();
        // The lambda reads the fixture's clock on every call, so a test moves time by assigning
        // now, even after the object was built. The object must not outlive the fixture.
        o.utcNow = [this] { return now; };
        return o;
    }
    static NotificationChannel Channel() {
        NotificationChannel c;
        c.id = "game_channel0";
        c.name = "android push";
        c.description = "android local push";
        c.importance = NotificationImportance::High;
        return c;
    }
    // Reads the file anew each time, so it shows what is on disk at that moment. Parsing throws if
    // the file is absent or broken.
    nlohmann::json File() const {
        std::ifstream in(dir / "notifications.json");
        return nlohmann::json::parse(in);
    }

    // Being a member, it sets the zone before SetUp runs and restores it after TearDown.
    ScopedTimeZone tz{"Europe/Paris"};
    std::filesystem::path dir;
    // 09:00 on the Paris clock, two days before summer time begins.
    int64_t now = Utc(2027, 3, 26, 8, 0);
};

TEST_F(LocalNotificationsTest, DailyKeepsItsWallClockTimeAcrossSpringForward) {
    LocalNotifications n(Options());
    n.RegisterChannel(Channel());
    const int id = n.SendRepeatingNotification({"Your Clients Await!", "Get back!", "", ""}, "game_channel0",
                                               {2027, 3, 26, 12, 30, 0}, RepeatInterval::Daily());
    ASSERT_GT(id, 0);
    const auto& s = *n.Find(id);
    // Each occurrence is 12:30 local, so the UTC time moves from 11:30 to 10:30 on 28 March.
    // Adding 86400 seconds a day instead would ring at 13:30 from then on.
    const int64_t expected[] = {Utc(2027, 3, 26, 11, 30), Utc(2027, 3, 27, 11, 30), Utc(2027, 3, 28, 10, 30),
                                Utc(2027, 3, 29, 10, 30)};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(LocalNotifications::FireTimeUtc(s, k), expected[k]) << k;
        EXPECT_EQ(UtcToLocal(LocalNotifications::FireTimeUtc(s, k)).hour, 12);
    }
}

TEST_F(LocalNotificationsTest, RepeatKindsAcrossFallBack) {
    LocalNotifications n(Options());
    n.RegisterChannel(Channel());
    // Two days before the clocks go back; this is 18:30 UTC. Counted in days, three days later is
    // 20:30 local again, or 19:30 UTC. Counted in seconds it stays at 18:30 UTC, which then reads
    // 19:30.
    const LocalDateTime first{2027, 10, 29, 20, 30, 0};
    struct Case {
        RepeatInterval interval;
        int64_t occurrence;
        LocalDateTime local;
    };
    const Case cases[] = {
        {RepeatInterval::EveryDays(3), 1, {2027, 11, 1, 20, 30, 0}},
        {RepeatInterval::Weekly(), 1, {2027, 11, 5, 20, 30, 0}},
        {RepeatInterval::EveryDays(9), 2, {2027, 11, 16, 20, 30, 0}},
        // A fixed span of real time: one hour earlier on the wall clock after the change.
        {RepeatInterval::EverySeconds(3 * 86400), 1, {2027, 11, 1, 19, 30, 0}},
    };
    for (auto& c : cases) {
        const int id = n.SendRepeatingNotification({"t", "b", "", ""}, "game_channel0", first, c.interval);
        // The occurrence counts from the first fire time, so a step of 9 days taken twice lands 18
        // days later, on 16 November.
        EXPECT_EQ(UtcToLocal(LocalNotifications::FireTimeUtc(*n.Find(id), c.occurrence)), c.local)
            << c.local.ToString();
    }
}

TEST_F(LocalNotificationsTest, NextFireSkipsPastOccurrences) {
    LocalNotifications n(Options());
    n.RegisterChannel(Channel());
    const int daily = n.SendRepeatingNotification({"t", "b", "", ""}, "game_channel0",
                                                  {2027, 3, 20, 12, 30, 0}, RepeatInterval::Daily());
    const int once = n.SendNotification({"t", "b", "", ""}, "game_channel0", {2027, 3, 20, 12, 30, 0});
    const int64_t from = Utc(2027, 3, 28, 10, 31);  // just after 12:30 summer time
    // The occurrence of 28 March was due one minute earlier, so the next is the same wall-clock
    // time on the 29th.
    EXPECT_EQ(LocalNotifications::NextFireUtc(*n.Find(daily), from), Utc(2027, 3, 29, 10, 30));
    // The starting moment itself counts: an occurrence due exactly then is returned, not the one
    // after it.
    EXPECT_EQ(LocalNotifications::NextFireUtc(*n.Find(daily), Utc(2027, 3, 28, 10, 30)),
              Utc(2027, 3, 28, 10, 30));
    // A single notification whose time has passed has no next fire time.
    EXPECT_FALSE(LocalNotifications::NextFireUtc(*n.Find(once), from));
}

TEST_F(LocalNotificationsTest, ScheduleIsWrittenAsJsonAndSurvivesARestart) {
    {
        LocalNotifications n(Options());
        n.RegisterChannel(Channel());
        n.SendNotification({"Your Clients Await!", "Get back to making pretty sculptures!", "icon_1", ""},
                           "game_channel0", {2027, 3, 28, 20, 30, 0});
        n.SendRepeatingNotification({"Make Beautiful Art!", "b", "", ""}, "game_channel0",
                                    {2027, 3, 29, 12, 30, 0}, RepeatInterval::EveryDays(3));
        // Read while the object is still alive, so the schedule must already have been written by
        // the calls above and not by the destructor.
        const auto doc = File();
        ASSERT_EQ(doc["notifications"].size(), 2u);
        EXPECT_EQ(doc["channels"][0]["id"], "game_channel0");
        // Importance is stored as a number; High is 4.
        EXPECT_EQ(doc["channels"][0]["importance"], 4);
        EXPECT_EQ(doc["notifications"][0]["title"], "Your Clients Await!");
        EXPECT_EQ(doc["notifications"][0]["smallIcon"], "icon_1");
        EXPECT_EQ(doc["notifications"][0]["fireTime"], "2027-03-28T20:30:00");
        // 20:30 in Paris on 28 March is already summer time, so two hours come off and leave 18:30
        // UTC.
        EXPECT_EQ(doc["notifications"][0]["nextFireUtc"], Utc(2027, 3, 28, 18, 30));
        EXPECT_TRUE(doc["notifications"][0]["repeat"].is_null());
        EXPECT_EQ(doc["notifications"][1]["repeat"]["unit"], "days");
        EXPECT_EQ(doc["notifications"][1]["repeat"]["count"], 3);
    }
    // Opens the same path as a restart would; the channel, the schedule and the id counter must
    // come back from the file.
    LocalNotifications again(Options());
    ASSERT_EQ(again.Scheduled().size(), 2u);
    EXPECT_TRUE(again.FindChannel("game_channel0"));
    EXPECT_EQ(again.Scheduled()[1].repeat, RepeatInterval::EveryDays(3));
    const int third = again.SendNotification({"x", "y", "", ""}, "game_channel0", {2027, 4, 1, 12, 0, 0});
    EXPECT_GT(third, again.Scheduled()[1].id);  // ids never reused
    EXPECT_EQ(again.CancelAllCount(), 0);
    again.CancelAllNotifications();
    // Counts calls, not notifications: three were scheduled, yet the count is 1.
    EXPECT_EQ(again.CancelAllCount(), 1);
    EXPECT_TRUE(again.Scheduled().empty());
    EXPECT_TRUE(File()["notifications"].empty());
    EXPECT_EQ(File()["channels"].size(), 1u);  // cancelling keeps the channel
}

// Both refusals return -1, schedule nothing and log one error apiece. A channel has to be
// registered before it is used, and a repeat of zero days is refused because it would never move
// forward.
TEST_F(LocalNotificationsTest, RefusesUnknownChannelAndBadInterval) {
    Log::Capture capture;
    LocalNotifications n(Options());
    EXPECT_EQ(n.SendNotification({"t", "b", "", ""}, "nope", {2027, 3, 28, 12, 0, 0}), -1);
    n.RegisterChannel(Channel());
    EXPECT_EQ(n.SendRepeatingNotification({"t", "b", "", ""}, "game_channel0", {2027, 3, 28, 12, 0, 0},
                                          RepeatInterval::EveryDays(0)),
              -1);
    EXPECT_TRUE(n.Scheduled().empty());
    EXPECT_EQ(capture.Count(Log::Level::Error), 2u);
}

TEST_F(LocalNotificationsTest, CorruptFileStartsEmptyWithAnError) {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // object below loads it.
    std::ofstream(dir / "notifications.json") << "{ not json";
    Log::Capture capture;
    LocalNotifications n(Options());
    EXPECT_TRUE(n.Scheduled().empty());
    EXPECT_EQ(capture.Count(Log::Level::Error), 1u);
}

TEST_F(LocalNotificationsTest, LongAbsenceCatchesUpInOneStep) {
    LocalNotifications n(Options());
    n.RegisterChannel(Channel());
    const int id = n.SendRepeatingNotification({"t", "b", "", ""}, "game_channel0", {2000, 1, 1, 0, 0, 0},
                                               RepeatInterval::EverySeconds(1));
    n.Update();  // 27 years of one-second repeats: one delivery, no walk through them
    const auto& s = *n.Find(id);
    // The repeat due at this very second counts as delivered, so the next one is a second later.
    // More than 859 million repeats lie in between, which is why the occurrence has to be
    // calculated and not counted up.
    EXPECT_EQ(LocalNotifications::FireTimeUtc(s, s.occurrence), now + 1);
}

TEST_F(LocalNotificationsTest, BrokenEntriesAreDroppedOneByOne) {
    // The broken entries cover an id that is not a number, a title of the wrong type, an
    // unreadable time, a repeat of zero or far too many days, a repeat that is not an object, a
    // negative occurrence, a second use of id 1 and an entry that is a bare string.
    std::ofstream(dir / "notifications.json") << R"({
        "nextId": "seven",
        "channels": [{"id": "game_channel0", "name": 5}, {"id": "ok", "name": "fine"}, 3],
        "notifications": [
            {"id": 1, "channel": "ok", "title": "good", "fireTime": "2027-03-28T12:30:00"},
            {"id": "x", "channel": "ok", "fireTime": "2027-03-28T12:30:00"},
            {"id": 2, "channel": "ok", "title": 5, "fireTime": "2027-03-28T12:30:00"},
            {"id": 3, "channel": "ok", "fireTime": "yesterday"},
            {"id": 4, "channel": "ok", "fireTime": "2027-03-28T12:30:00", "repeat": {"unit": "days", "count": 0}},
            {"id": 5, "channel": "ok", "fireTime": "2027-03-28T12:30:00", "repeat": {"unit": "days", "count": 99999999}},
            {"id": 6, "channel": "ok", "fireTime": "2027-03-28T12:30:00", "repeat": "daily"},
            {"id": 7, "channel": "ok", "fireTime": "2027-03-28T12:30:00", "occurrence": -1},
            {"id": 1, "channel": "ok", "title": "same id", "fireTime": "2027-03-29T12:30:00"},
            {"id": 8, "channel": "ok", "title": "weekly", "fireTime": "2027-03-28T12:30:00",
             "repeat": {"unit": "weeks", "count": 1}, "occurrence": 2},
            "junk"
        ]})";
    Log::Capture capture;
    LocalNotifications n(Options());
    // The first entry with id 1 and the weekly one with id 8 survive; a bad neighbour must not
    // take them along. For the repeated id, the earlier entry wins.
    ASSERT_EQ(n.Scheduled().size(), 2u);
    EXPECT_EQ(n.Scheduled()[0].content.title, "good");
    EXPECT_EQ(n.Scheduled()[1].repeat, RepeatInterval::Weekly());
    EXPECT_EQ(n.Scheduled()[1].occurrence, 2);
    // The channel with a numeric name and the bare 3 are dropped, which leaves "ok".
    EXPECT_EQ(n.Channels().size(), 1u);
    // The stored nextId is text and cannot be used, so numbering goes on after the highest loaded
    // id: 8 gives 9.
    EXPECT_EQ(n.SendNotification({"t", "b", "", ""}, "ok", {2027, 4, 1, 12, 0, 0}), 9);
    // The day count is limited when scheduling as well as when loading; 2 to the power of 40 days
    // is refused with -1.
    EXPECT_EQ(n.SendRepeatingNotification({"t", "b", "", ""}, "ok", {2027, 4, 1, 12, 0, 0},
                                          RepeatInterval::EveryDays(int64_t{1} << 40)),
              -1);
}

TEST_F(LocalNotificationsTest, UpdateDeliversDueNotifications) {
    LocalNotifications n(Options());
    n.RegisterChannel(Channel());
    std::vector<std::string> delivered;
    n.OnDelivered.Add([&](const ScheduledNotification& s) { delivered.push_back(s.content.title); });
    n.SendNotification({"once", "", "", ""}, "game_channel0", {2027, 3, 26, 12, 30, 0});
    const int daily = n.SendRepeatingNotification({"daily", "", "", ""}, "game_channel0",
                                                  {2027, 3, 26, 16, 30, 0}, RepeatInterval::Daily());
    // It is 09:00 in Paris, so neither the 12:30 nor the 16:30 notification is due.
    n.Update();
    EXPECT_TRUE(delivered.empty());
    now = Utc(2027, 3, 26, 11, 30);  // 12:30 Paris
    // A notification is due at its exact time, not just after it. Once delivered, the single one
    // leaves the schedule and the daily one stays.
    n.Update();
    EXPECT_EQ(delivered, (std::vector<std::string>{"once"}));
    EXPECT_EQ(n.Scheduled().size(), 1u);
    now = Utc(2027, 3, 29, 9, 0);  // away for days: one delivery; next is today 16:30
    // The occurrences of 26, 27 and 28 March were missed and are delivered as one. It is now 11:00
    // in Paris, so the next is 16:30 today, which is 14:30 UTC.
    n.Update();
    EXPECT_EQ(delivered.size(), 2u);
    const auto& d = *n.Find(daily);
    EXPECT_EQ(LocalNotifications::FireTimeUtc(d, d.occurrence), Utc(2027, 3, 29, 14, 30));
    // A second call at the same time must deliver nothing, since the occurrence has already moved
    // on.
    n.Update();
    EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(LocalNotificationsTest, PermissionIsScripted) {
    for (bool answer : {false, true}) {
        // Removes the answer stored by the previous pass, which would otherwise be loaded and
        // count as already requested.
        std::filesystem::remove(dir / "notifications.json");
        auto o = Options();
        o.permissionGranted = answer;
        LocalNotifications n(o);
        const std::string perm = LocalNotifications::kPostNotificationsPermission;
        EXPECT_FALSE(n.HasPermission(perm));
        EXPECT_FALSE(n.WasPermissionRequested());
        // Being optional, it tells a callback that never ran from one that reported a refusal. It
        // is checked straight after the request, so the callback has to run before
        // RequestPermission returns.
        std::optional<bool> got;
        n.RequestPermission(perm, [&](bool g) { got = g; });
        EXPECT_EQ(got, answer);
        EXPECT_EQ(n.HasPermission(perm), answer);
        EXPECT_TRUE(n.WasPermissionRequested());
        EXPECT_EQ(File()["permission"]["granted"], answer);
        // The device remembers the answer.
        LocalNotifications again(o);
        // The option alone grants nothing, as the check before the request showed, so a true here
        // comes from the stored answer.
        EXPECT_EQ(again.HasPermission(perm), answer);
    }
}

}  // namespace
}  // namespace engine

#include "engine/core/World.h"

namespace engine {
namespace {

TEST_F(LocalNotificationsTest, TheWorldDeliversOnItsUtcClock) {
    WorldOptions wo;
    // The world's UTC clock is tied to the fixture's now and stands still while the world runs,
    // until the test moves it.
    wo.utcClock = [this] { return static_cast<double>(now); };
    World world(wo);
    LocalNotifications& n =
        LocalNotifications::ResetInstance({(dir / "notifications.json").string(), {}, false, false});
    EXPECT_EQ(&LocalNotifications::Instance(), &n);
    // No clock is passed in the options above, so the time comes from the world: 08:00 UTC is
    // 09:00 in Paris.
    EXPECT_EQ(n.LocalNow(), LocalDateTime({2027, 3, 26, 9, 0, 0}));
    n.RegisterChannel(Channel());
    int delivered = 0;
    n.OnDelivered.Add([&](const ScheduledNotification&) { ++delivered; });
    n.SendNotification({"t", "b", "", ""}, "game_channel0", {2027, 3, 26, 9, 30, 0});
    // Simulated time passes but the UTC clock does not, so nothing becomes due.
    world.RunFor(2.f);
    EXPECT_EQ(delivered, 0);
    // Half an hour brings the clock to 09:30, the exact fire time. Running the world must then
    // deliver it, as the test never calls Update itself.
    now += 30 * 60;
    world.RunFor(1.1f);
    EXPECT_EQ(delivered, 1);
}

}  // namespace
}  // namespace engine
