/*
 * Schedules the game's local reminders from fixed message sets. Start and each regained focus run
 * RegisteredAllNotifications, which cancels what is pending, lets the switches choose one of three
 * schedules and calls a routine per set. Those nine routines differ only in the Plan they pass to
 * ScheduleSet, which turns a message's position in its list into an hour and the plan's days into
 * dates. Start registers the channel before anything is scheduled on it and asks for the
 * permission last, without waiting for the answer.
 */
#include "analytics/SimpleAndroidNotifications.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "services/startup/switches/NotficationABTest.h"

using engine::LocalDateTime;
using engine::LocalNotifications;

namespace {

LocalNotifications& Service() {
    return LocalNotifications::Instance();
}

// Message k of a set fires at 12:30, 16:30 or 20:30, `days` after today's midnight (read anew each time,
// as a schedule may straddle midnight).
LocalDateTime FireTime(int days, size_t index) {
    LocalDateTime t = Service().LocalNow().StartOfDay().AddDays(days);
    // Index 3 would give hour 24, so a set can hold at most three messages.
    t.hour = 12 + 4 * static_cast<int>(index);
    t.minute = 30;
    return t;
}

}  // namespace

// Start fills Notifications, not this method, so the returned pointer is set only if Start has run
// by the time AddComponent returns.
SimpleAndroidNotifications* SimpleAndroidNotifications::Create() {
    if (Notifications) {
        engine::Log::Error("AndroidNotifications  Has been created ...........");
    } else {
        engine::Log::Error("AndroidNotifications    create ...........");
        engine::GameObject::Create(kObjectName)->AddComponent<SimpleAndroidNotifications>();
    }
    return Notifications.Get();
}

// The order inside a set matters: the first text goes out at 12:30 and is the only one used by the
// only1 routines, the second at 16:30, the third at 20:30.
std::vector<SimpleAndroidNotifications::NotificationContent>
SimpleAndroidNotifications::GetNotificationContent(NotificationGroup set) {
    using G = NotificationGroup;
    switch (set) {
        case G::Set_01:
            return {
                {"Your Clients Await!", "Get back to making pretty sculptures!", set},
                {"Don't keep your clients waiting!",
                 "Your clients are patiently waiting for you, don't let them down!", set},
                {"Make Beautiful Art!", "It's not too late to make pretty scultures for your clients!", set}};
        case G::Set_02:
            return {
                {"Take a Break, Make some Art!", "Take some time to relax making beautiful sculptures.", set},
                {"Take your mind off things and make art!", "Clear your head with some pretty sculptures!",
                 set},
                {"Time to unwind with some Sculpting!", "Relax after your work day by making beautiful art!",
                 set}};
        case G::Set_03:
            return {{"Your Clients Miss You!", "They won't let anyone else make sculptures for them!", set},
                    {"Don't disappoint your clients!",
                     "Your clients have been waiting for your art for days!", set},
                    {"Let's make a beautiful Sculpture!",
                     "Your sculptures are the best around, let's make more of them!", set}};
    }
    // A value outside the enum gives an empty list, for which ScheduleSet schedules nothing.
    return {};
}

// Both send calls name kChannelId, so the id here must match theirs. Android does not let an app
// raise the importance of a channel that already exists, so such a change needs a new id to reach
// old installs.
engine::NotificationChannel SimpleAndroidNotifications::Channel() {
    engine::NotificationChannel c;
    c.id = kChannelId;
    c.name = "android push";
    c.description = "android local push";
    c.importance = engine::NotificationImportance::High;
    c.showsBadge = true;
    c.bypassesDoNotDisturb = false;
    c.lights = false;
    c.vibration = false;
    c.lockScreenVisibility = 0;
    return c;
}

void SimpleAndroidNotifications::Start() {
    Notifications = this;
    engine::DontDestroyOnLoad(GetGameObject());
    Service().RegisterChannel(Channel());
    RegisteredAllNotifications();
    PermissionNotificationsEnabled();
}

void SimpleAndroidNotifications::OnApplicationFocus(bool focused) {
    // permissionQuestionOpen is not checked here: the focus regained after the permission question
    // schedules again as well, which leaves one copy because the old ones are cancelled first.
    if (!focused) return;
    engine::Log::Error("回到前台");
    RegisteredAllNotifications();
}

void SimpleAndroidNotifications::RegisteredAllNotifications() {
    // Without this, every return to the game would add another copy of the repeating reminders.
    // With no switch at 1, it leaves nothing scheduled.
    Service().CancelAllNotifications();
    const auto s1 = GetNotificationContent(NotificationGroup::Set_01);
    const auto s2 = GetNotificationContent(NotificationGroup::Set_02);
    const auto s3 = GetNotificationContent(NotificationGroup::Set_03);
    // The first switch equal to 1 wins, in this order; other values count as off.
    if (NotficationABTest::dense_notifications == 1) {
        Set_01_Group(s1);
        Set_02_Group(s2);
        Set_03_Group(s3);
    } else if (NotficationABTest::spacious_notificaitons == 1) {
        Set_01_Group_Spacious(s1);
        Set_02_Group_Spacious(s2);
        Set_03_Group_Spacious(s3);
    } else if (NotficationABTest::spacious_notificaitons_message1 == 1) {
        Set_01_only1(s1);
        Set_02_only1(s2);
        Set_03_only1(s3);
    }
}

void SimpleAndroidNotifications::PermissionNotificationsEnabled() {
    const char* permission = LocalNotifications::kPostNotificationsPermission;
    const bool granted = Service().HasPermission(permission);
    engine::Log::Error("{}", granted);
    if (granted) return;
    engine::Log::Error("&&&&");
    // Set before the request, because VantorAnalyticsLinker reads it when the question takes the
    // focus away. It is static, so the answer can arrive without touching this component.
    permissionQuestionOpen = true;
    Service().RequestPermission(permission, [](bool) { permissionQuestionOpen = false; });
}

// The dense schedule reminds three times a day, rotating the sets day by day; the spacious ones remind on
// days 1, 3 and 5, then every third day from day 7.
void SimpleAndroidNotifications::Set_01_Group(const std::vector<NotificationContent>& list) {
    // Day 0 is today, so times gone by are skipped: at 17:00 only the 20:30 one-shot is set. The
    // repeats fall on days 3, 6, 9, beside days 1, 4, 7 of the second set and 2, 5, 8 of the
    // third, so each day gets one set.
    ScheduleSet(
        list,
        {.oneShotDay = 0, .skipPastOneShot = true, .repeatFromDay = 3, .intervalDays = 3, .trace = true});
}
void SimpleAndroidNotifications::Set_02_Group(const std::vector<NotificationContent>& list) {
    ScheduleSet(list, {.repeatFromDay = 1, .intervalDays = 3});
}
void SimpleAndroidNotifications::Set_03_Group(const std::vector<NotificationContent>& list) {
    ScheduleSet(list, {.repeatFromDay = 2, .intervalDays = 3});
}
// One-shot on day 1, then days 7, 16, 25. With the other two sets starting at 10 and 13 on the
// same nine-day interval, the repeats together fall on days 7, 10, 13, 16, 19 and so on.
void SimpleAndroidNotifications::Set_01_Group_Spacious(const std::vector<NotificationContent>& list) {
    ScheduleSet(list, {.oneShotDay = 1, .repeatFromDay = 7, .intervalDays = 9});
}
void SimpleAndroidNotifications::Set_02_Group_Spacious(const std::vector<NotificationContent>& list) {
    ScheduleSet(list, {.oneShotDay = 3, .repeatFromDay = 10, .intervalDays = 9});
}
void SimpleAndroidNotifications::Set_03_Group_Spacious(const std::vector<NotificationContent>& list) {
    ScheduleSet(list, {.oneShotDay = 5, .repeatFromDay = 13, .intervalDays = 9});
}
// Same days as the spacious schedule, but one reminder at 12:30 instead of three.
void SimpleAndroidNotifications::Set_01_only1(const std::vector<NotificationContent>& list) {
    ScheduleSet(list, {.oneShotDay = 1, .repeatFromDay = 7, .intervalDays = 9, .firstMessageOnly = true});
}
void SimpleAndroidNotifications::Set_02_only1(const std::vector<NotificationContent>& list) {
    ScheduleSet(list, {.oneShotDay = 3, .repeatFromDay = 10, .intervalDays = 9, .firstMessageOnly = true});
}
void SimpleAndroidNotifications::Set_03_only1(const std::vector<NotificationContent>& list) {
    ScheduleSet(list, {.oneShotDay = 5, .repeatFromDay = 13, .intervalDays = 9, .firstMessageOnly = true});
}

void SimpleAndroidNotifications::ScheduleSet(const std::vector<NotificationContent>& list, const Plan& plan) {
    const size_t count = plan.firstMessageOnly ? std::min<size_t>(list.size(), 1) : list.size();
    for (size_t i = 0; i < count; ++i) {
        const NotificationContent& m = list[i];
        // The evening message carries the big icon on its first copy only.
        bool iconDue = i == 2;
        if (plan.oneShotDay >= 0) {
            const LocalDateTime at = FireTime(plan.oneShotDay, i);
            // A moment equal to now is not past yet.
            if (!plan.skipPastOneShot || at >= Service().LocalNow()) {
                SetAndroidNotification(m.Title, m.Body, iconDue ? kIcon : "", "", at);
                if (plan.trace) Trace(m, at, 0);
            }
            iconDue = false;
        }
        // The repeating copy has a start day of its own; were it equal to oneShotDay, both copies
        // would fire at the same moment.
        const LocalDateTime from = FireTime(plan.repeatFromDay, i);
        SetAndroidNotification(m.Title, m.Body, iconDue ? kIcon : "", "", from, plan.intervalDays);
        if (plan.trace) Trace(m, from, plan.intervalDays);
    }
}

void SimpleAndroidNotifications::Trace(const NotificationContent& m, const LocalDateTime& at,
                                       int intervalDays) const {
    std::string line = fmt::format("注册了GP推送,————推送Title{}————推送Body{}————推送时间{}", m.Title,
                                   m.Body, at.ToString());
    if (intervalDays > 0) line += fmt::format("循环{} days", intervalDays);
    engine::Log::Error(line);
}

// ScheduleSet drops the result of both overloads: reminders are cancelled all together, not one by
// one.
int SimpleAndroidNotifications::SetAndroidNotification(const std::string& title, const std::string& body,
                                                       const std::string& smallIcon,
                                                       const std::string& largeIcon,
                                                       const LocalDateTime& fireTime) {
    return Service().SendNotification({title, body, smallIcon, largeIcon}, kChannelId, fireTime);
}

int SimpleAndroidNotifications::SetAndroidNotification(const std::string& title, const std::string& body,
                                                       const std::string& smallIcon,
                                                       const std::string& largeIcon,
                                                       const LocalDateTime& fireTime, int repeatDays) {
    return Service().SendRepeatingNotification({title, body, smallIcon, largeIcon}, kChannelId, fireTime,
                                               engine::RepeatInterval::EveryDays(repeatDays));
}

ENGINE_TYPE(SimpleAndroidNotifications, "SimpleAndroidNotifications", engine::Component) {}
