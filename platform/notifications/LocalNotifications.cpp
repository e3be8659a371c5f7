/*
 * Keeps a list of notifications by channel, delivers those that have come due, and mirrors the
 * list to a JSON file. Scheduling goes through Add, which requires a registered channel, assigns
 * the id and saves; Update later compares fire times with the clock, raises OnDelivered, and then
 * drops one-shots or advances repeats. The occurrence number together with the first local fire
 * time determines when a repeat is next due, so no absolute next time has to be trusted from disk.
 * Load runs once in the constructor, and operations that change the stored state write the whole
 * file again through Save.
 */
#include "platform/notifications/LocalNotifications.h"
#include "engine/io/JsonRead.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "platform/common/PlatformLog.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// These words are also the stored form of the unit, so they have to match ParseUnit or saved
// repeats are dropped on load.
const char* UnitName(RepeatUnit u) {
    switch (u) {
        case RepeatUnit::Days:
            return "days";
        case RepeatUnit::Weeks:
            return "weeks";
        case RepeatUnit::Seconds:
            return "seconds";
    }
    return "days";
}

// An unknown word gives none rather than a default, so a damaged entry is rejected instead of
// repeating at the wrong rate.
std::optional<RepeatUnit> ParseUnit(const std::string& s) {
    if (s == "days") return RepeatUnit::Days;
    if (s == "weeks") return RepeatUnit::Weeks;
    if (s == "seconds") return RepeatUnit::Seconds;
    return std::nullopt;
}

// Longest repeat and most fires kept: far beyond any reminder, and safe from overflow in the date sums.
constexpr int64_t kMaxRepeatDays = 36500;
// At both limits a repeat reaches 1000000 * 36500 days, about 3.2e15 seconds, which still fits
// easily in int64_t.
constexpr int64_t kMaxOccurrence = 1000000;

// Compares units on a common scale of days: 5214 weeks is 36498 days and passes, 5215 weeks is
// 36505 and fails. For seconds the division drops the remainder, so 3153600001 s still counts as
// 36500 days; the separate limit on count is what rejects it. Zero and negative counts fail, which
// NextOccurrence relies on when it divides by the span.
bool IntervalInRange(const RepeatInterval& r) {
    const int64_t days = r.unit == RepeatUnit::Days    ? r.count
                         : r.unit == RepeatUnit::Weeks ? r.count * 7
                                                       : r.count / 86400;
    return r.count > 0 && r.count <= kMaxRepeatDays * 86400 && days <= kMaxRepeatDays;
}

// One stored entry, or none when any member is missing, of the wrong type or out of range.
std::optional<ScheduledNotification> EntryFromJson(const Json& j) {
    // A missing id makes at() throw, and value() throws when a member is present with the wrong
    // type; both end in the catch as a rejected entry. Absent texts merely become empty, while the
    // fire time must still parse.
    try {
        if (!j.is_object()) return std::nullopt;
        ScheduledNotification n;
        n.id = j.at("id").get<int>();
        n.channelId = j.value("channel", "");
        n.content = {j.value("title", ""), j.value("body", ""), j.value("smallIcon", ""),
                     j.value("largeIcon", "")};
        const auto fire = LocalDateTime::Parse(j.value("fireTime", ""));
        n.occurrence = j.value("occurrence", int64_t{0});
        if (!fire || n.id <= 0 || n.occurrence < 0 || n.occurrence > kMaxOccurrence) return std::nullopt;
        n.fireTime = *fire;
        // An absent or null repeat means a one-shot, matching what Save writes. A repeat without a
        // count reads as 0 and fails the range check.
        if (j.contains("repeat") && !j["repeat"].is_null()) {
            const auto unit = ParseUnit(j["repeat"].value("unit", ""));
            if (!unit) return std::nullopt;
            n.repeat = RepeatInterval{*unit, j["repeat"].value("count", int64_t{0})};
            if (!IntervalInRange(*n.repeat)) return std::nullopt;
        } else if (n.occurrence != 0) {
            // A one-shot is erased on delivery, so a stored one with a nonzero occurrence
            // contradicts itself and is dropped.
            return std::nullopt;
        }
        return n;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The keys are shared with ChannelFromJson and must change together. Importance is stored as its
// number, so renumbering the enum would change the meaning of existing files.
Json ChannelToJson(const NotificationChannel& c) {
    return Json{{"id", c.id},
                {"name", c.name},
                {"description", c.description},
                {"importance", static_cast<int>(c.importance)},
                {"group", c.group},
                {"showsBadge", c.showsBadge},
                {"bypassesDoNotDisturb", c.bypassesDoNotDisturb},
                {"lights", c.lights},
                {"vibration", c.vibration},
                {"lockScreenVisibility", c.lockScreenVisibility}};
}

// Absent members take the same defaults as the struct. Importance is clamped to 0..4 before the
// cast, so a stored 9 becomes High instead of a value with no enumerator. Load has already checked
// that the id is not empty.
NotificationChannel ChannelFromJson(const Json& j) {
    NotificationChannel c;
    c.id = j.value("id", "");
    c.name = j.value("name", "");
    c.description = j.value("description", "");
    c.importance = static_cast<NotificationImportance>(std::clamp(j.value("importance", 3), 0, 4));
    c.group = j.value("group", "");
    c.showsBadge = j.value("showsBadge", true);
    c.bypassesDoNotDisturb = j.value("bypassesDoNotDisturb", false);
    c.lights = j.value("lights", false);
    c.vibration = j.value("vibration", false);
    c.lockScreenVisibility = j.value("lockScreenVisibility", 0);
    return c;
}

// Owns the world's service and drives its Update. Unscaled time keeps the checks going while game
// time is slowed or paused.
class NotificationsSystem : public WorldSystem {
public:
    void OnUpdate() override {
        if (!service) return;
        sinceCheck += Time::UnscaledDeltaTime();
        if (sinceCheck < 1.f) return;
        // Restarts from zero rather than subtracting a second, so one very long frame leads to a
        // single check, not a burst of them.
        sinceCheck = 0.f;
        service->Update();
    }
    std::unique_ptr<LocalNotifications> service;
    float sinceCheck = 0.f;
};

// Returns the slot by reference so that callers can fill or replace it. With no current world a
// static slot is used; NotificationsSystem does not drive that one, so its owner has to call
// Update.
std::unique_ptr<LocalNotifications>& InstanceSlot() {
    if (World* w = World::Current()) return w->GetSystem<NotificationsSystem>()->service;
    static std::unique_ptr<LocalNotifications> fallback;
    return fallback;
}

}  // namespace

// The slot may be empty on first use. ResetInstance fills that same slot, so the reference taken
// before the call sees the new service.
LocalNotifications& LocalNotifications::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) ResetInstance();
    return *slot;
}

// Destroys the current service before building the new one, so references and OnDelivered
// subscriptions held from the old one are gone. The schedule itself returns if the new options
// lead to the same file.
LocalNotifications& LocalNotifications::ResetInstance(LocalNotificationsOptions options) {
    // A clock supplied by the caller is kept. Otherwise the world's clock is used, or the system
    // clock in NowUtc when there is no world.
    if (!options.utcNow && World::Current()) {
        options.utcNow = [] { return static_cast<int64_t>(Time::UtcNowSeconds()); };
    }
    auto& slot = InstanceSlot();
    slot.reset();
    slot = std::make_unique<LocalNotifications>(std::move(options));
    return *slot;
}

LocalNotifications::LocalNotifications(LocalNotificationsOptions options) : options_(std::move(options)) {
    path_ = options_.filePath.empty() ? Paths::Combine(Paths::PersistentDataPath(), kFileName)
                                      : options_.filePath;
    // Must come before Load, which uses this value as the fallback when the file holds no
    // "granted" member; a stored answer overrides the option.
    permissionGranted_ = options_.permissionInitiallyGranted;
    Load();
}

int64_t LocalNotifications::NowUtc() const {
    if (options_.utcNow) return options_.utcNow();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Registering an id again replaces the channel in place, so notifications that refer to it by id
// pick up the new settings. A new channel may reallocate the vector, so pointers from FindChannel
// should not be kept across this call.
void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        platform_detail::LogError("Notifications: a channel needs an id");
        return;
    }
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == channel.id; });
    if (it != channels_.end()) {
        *it = channel;
    } else {
        channels_.push_back(channel);
    }
    platform_detail::LogInfo("Notifications: channel \"" + channel.id + "\" registered");
    Save();
}

const NotificationChannel* LocalNotifications::FindChannel(const std::string& id) const {
    for (auto& c : channels_) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

// A fire time already in the past is accepted and delivered by the next Update.
int LocalNotifications::SendNotification(const NotificationContent& content, const std::string& channelId,
                                         const LocalDateTime& fireTime) {
    ScheduledNotification n;
    n.channelId = channelId;
    n.content = content;
    n.fireTime = fireTime;
    return Add(std::move(n));
}

int LocalNotifications::SendRepeatingNotification(const NotificationContent& content,
                                                  const std::string& channelId,
                                                  const LocalDateTime& firstFireTime,
                                                  RepeatInterval interval) {
    // Checked before anything is stored, because a count of 0 would later divide by zero in
    // NextOccurrence.
    if (!IntervalInRange(interval)) {
        platform_detail::LogError(
            "Notifications: a repeat interval must be positive and at most 100 years; \"" + content.title +
            "\" not scheduled");
        return -1;
    }
    ScheduledNotification n;
    n.channelId = channelId;
    n.content = content;
    n.fireTime = firstFireTime;
    n.repeat = interval;
    return Add(std::move(n));
}

// Both send methods end here, so the channel check and id assignment are in one place. A rejected
// notification uses up no id and leaves the file untouched.
int LocalNotifications::Add(ScheduledNotification n) {
    if (!FindChannel(n.channelId)) {
        platform_detail::LogError("Notifications: channel \"" + n.channelId + "\" is not registered; \"" +
                                  n.content.title + "\" not scheduled");
        return -1;
    }
    // Ids are not handed out again after a cancel or delivery, and the counter is saved, so an old
    // id held by a caller does not come to mean another notification.
    n.id = nextId_++;
    platform_detail::LogInfo(
        "Notifications: scheduled #" + std::to_string(n.id) + " \"" + n.content.title + "\" at " +
        n.fireTime.ToString() +
        (n.repeat ? std::string(" every ") + std::to_string(n.repeat->count) + " " + UnitName(n.repeat->unit)
                  : std::string()));
    scheduled_.push_back(std::move(n));
    Save();
    // Read from the stored element because n has been moved from.
    return scheduled_.back().id;
}

// Returns false for an unknown id, including a one-shot already delivered, and then skips the
// write.
bool LocalNotifications::Cancel(int id) {
    auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [&](auto& n) { return n.id == id; });
    if (it == scheduled_.end()) return false;
    scheduled_.erase(it);
    Save();
    return true;
}

// The counter rises even when the list was empty and is not saved, so it counts calls on this
// object only. Ids carry on from where they were.
void LocalNotifications::CancelAllNotifications() {
    scheduled_.clear();
    ++cancelAllCount_;
    platform_detail::LogInfo("Notifications: all cancelled");
    Save();
}

// The pointer refers into scheduled_ and is good only until the list next changes.
const ScheduledNotification* LocalNotifications::Find(int id) const {
    for (auto& n : scheduled_) {
        if (n.id == id) return &n;
    }
    return nullptr;
}

// Day and week repeats add days to the local time first and convert afterwards, which holds the
// clock time steady; fire 3 of a two-week repeat is the first date plus 3 * 2 * 7 = 42 days.
// Second repeats convert first and then add, so clock changes do not alter the gap. One-shots
// ignore the occurrence number.
int64_t LocalNotifications::FireTimeUtc(const ScheduledNotification& n, int64_t occurrence) {
    if (!n.repeat || occurrence <= 0) return LocalToUtc(n.fireTime);
    switch (n.repeat->unit) {
        case RepeatUnit::Days:
            return LocalToUtc(n.fireTime.AddDays(occurrence * n.repeat->count));
        case RepeatUnit::Weeks:
            return LocalToUtc(n.fireTime.AddDays(occurrence * n.repeat->count * 7));
        case RepeatUnit::Seconds:
            return LocalToUtc(n.fireTime) + occurrence * n.repeat->count;
    }
    return LocalToUtc(n.fireTime);
}

// A fire exactly at fromUtc counts as next. For a daily repeat asked 10.5 days after the first
// fire, the division gives 10 and the estimate 9; fires 9 and 10 are too early, so the walk ends
// at 11. Starting one low matters because the loop only moves forward and could not correct an
// estimate that a clock change had pushed too far. The count must be positive.
std::optional<int64_t> LocalNotifications::NextOccurrence(const ScheduledNotification& n, int64_t fromUtc) {
    const int64_t first = LocalToUtc(n.fireTime);
    if (first >= fromUtc) return 0;
    if (!n.repeat) return std::nullopt;
    int64_t span = n.repeat->count;
    if (n.repeat->unit == RepeatUnit::Days) span *= 86400;
    if (n.repeat->unit == RepeatUnit::Weeks) span *= 7 * 86400;
    // Estimate, then walk: a daylight-saving change moves an occurrence by at most a few hours, so the
    // walk takes a step or two whatever the gap.
    int64_t k = std::max<int64_t>((fromUtc - first) / span - 1, 0);
    while (FireTimeUtc(n, k) < fromUtc)
        ++k;
    return k;
}

std::optional<int64_t> LocalNotifications::NextFireUtc(const ScheduledNotification& n, int64_t fromUtc) {
    const auto k = NextOccurrence(n, fromUtc);
    if (!k) return std::nullopt;
    return FireTimeUtc(n, *k);
}

// Walks by index and reads the size again on each pass, since an OnDelivered handler may schedule
// more and reallocate the vector. For the same reason handlers receive a copy, not a reference
// into the list.
void LocalNotifications::Update() {
    const int64_t now = NowUtc();
    bool changed = false;
    for (size_t i = 0; i < scheduled_.size();) {
        ScheduledNotification& n = scheduled_[i];
        if (FireTimeUtc(n, n.occurrence) > now) {
            ++i;
            continue;
        }
        platform_detail::LogInfo("Notification: " + n.content.title + " - " + n.content.body);
        changed = true;
        // Here occurrence is the number of the next fire, not a count of deliveries. If fire 2 of
        // a daily repeat is pending and the clock stands an hour after fire 5, one delivery is
        // made and occurrence becomes 6. Searching from now + 1 treats a fire at exactly this
        // second as delivered, and occurrence + 1 guarantees progress.
        if (n.repeat) {
            // Missed occurrences (the app was away) collapse into one delivery.
            n.occurrence = std::max(n.occurrence + 1, NextOccurrence(n, now + 1).value_or(0));
            const ScheduledNotification copy = n;
            OnDelivered.Invoke(copy);
            ++i;
        } else {
            const ScheduledNotification copy = n;
            // Erased before the event, so a handler no longer finds this notification. The index
            // stays put because the next entry has moved into its place.
            scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(i));
            OnDelivered.Invoke(copy);
        }
    }
    // One write covers the whole pass, and an idle check does not touch the disk.
    if (changed) Save();
}

// Permissions other than the notification one count as granted, in line with RequestPermission.
bool LocalNotifications::HasPermission(const std::string& permission) const {
    return permission == kPostNotificationsPermission ? permissionGranted_ : true;
}

// The scripted answer replaces the current state, so a repeated request can also withdraw an
// earlier grant. State is updated and saved before the callback, which therefore sees the new
// value through HasPermission. The callback runs before this method returns.
void LocalNotifications::RequestPermission(const std::string& permission,
                                           std::function<void(bool)> onResult) {
    bool granted = true;
    if (permission == kPostNotificationsPermission) {
        permissionRequested_ = true;
        permissionGranted_ = options_.permissionGranted;
        granted = permissionGranted_;
        platform_detail::LogInfo(std::string("Notifications: permission ") + permission +
                                 (granted ? " granted" : " denied"));
        Save();
    }
    if (onResult) onResult(granted);
}

void LocalNotifications::Save() const {
    Json channels = Json::array();
    for (auto& c : channels_)
        channels.push_back(ChannelToJson(c));
    Json list = Json::array();
    // Taken once so that the "due" flags in the file are all judged against the same moment.
    const int64_t now = NowUtc();
    for (auto& n : scheduled_) {
        Json j{{"id", n.id},
               {"channel", n.channelId},
               {"title", n.content.title},
               {"body", n.content.body},
               {"smallIcon", n.content.smallIcon},
               {"largeIcon", n.content.largeIcon},
               {"fireTime", n.fireTime.ToString()},
               {"repeat", nullptr},
               {"occurrence", n.occurrence}};
        if (n.repeat) j["repeat"] = Json{{"unit", UnitName(n.repeat->unit)}, {"count", n.repeat->count}};
        // The three members that follow are derived for people reading the file. Load ignores them
        // and works from fireTime, repeat and occurrence.
        const int64_t next = FireTimeUtc(n, n.occurrence);
        j["nextFireUtc"] = next;
        j["nextFireLocal"] = UtcToLocal(next).ToString();
        j["due"] = next <= now;
        list.push_back(std::move(j));
    }
    Json doc{{"nextId", nextId_},
             {"permission", {{"requested", permissionRequested_}, {"granted", permissionGranted_}}},
             {"channels", std::move(channels)},
             {"notifications", std::move(list)}};
    // A path without a slash has no folder to create and is written as it stands.
    const auto slash = path_.find_last_of('/');
    if (slash != std::string::npos) File::CreateDirectory(path_.substr(0, slash));
    // A failed write is only logged; the schedule in memory stays as it is, and the next Save
    // tries again with the full state.
    if (!File::WriteAtomic(path_, doc.dump(2))) {
        platform_detail::LogError("Notifications: could not write " + path_);
    }
}

// A missing file is a normal first run and leaves the lists empty without a message.
void LocalNotifications::Load() {
    if (!File::Exists(path_)) return;
    const auto text = File::ReadAllText(path_);
    // Text that cannot be read or parsed becomes a null value, so the object check below handles
    // both failures.
    Json doc = text ? engine::JsonRead::ParseOrderedLimited(*text).value_or(Json()) : Json();
    if (!doc.is_object()) {
        platform_detail::LogError("Notifications: " + path_ + " is not a valid schedule; starting empty");
        return;
    }
    try {
        if (doc.contains("permission") && doc["permission"].is_object()) {
            permissionRequested_ = doc["permission"].value("requested", false);
            permissionGranted_ = doc["permission"].value("granted", permissionGranted_);
        }
        for (auto& c : doc.value("channels", Json::array())) {
            // The inner try limits the damage to one channel, so a wrongly typed member does not
            // discard the rest of the file. Channels without an id are skipped silently.
            try {
                if (c.is_object() && !c.value("id", "").empty()) channels_.push_back(ChannelFromJson(c));
            } catch (const std::exception&) {
                platform_detail::LogWarning("Notifications: dropped an unreadable channel of " + path_);
            }
        }
        for (auto& j : doc.value("notifications", Json::array())) {
            auto n = EntryFromJson(j);
            // Ids must be unique for Find and Cancel, so the first entry with an id wins and later
            // ones are dropped.
            const bool duplicate = n && Find(n->id) != nullptr;
            if (!n || duplicate) {
                platform_detail::LogWarning("Notifications: dropped an unreadable entry of " + path_);
                continue;
            }
            // Keeps the counter above the loaded ids even if the stored one is absent or too low:
            // ids 3 and 7 give 8, and a stored nextId of 12 then raises it to 12.
            nextId_ = std::max(nextId_, n->id + 1);
            scheduled_.push_back(std::move(*n));
        }
        if (doc.contains("nextId") && doc["nextId"].is_number_integer()) {
            nextId_ = std::max(nextId_, doc["nextId"].get<int>());
        }
    } catch (const std::exception& e) {
        platform_detail::LogError("Notifications: " + path_ + " could not be read: " + e.what());
        // Clears both lists so that a partly read schedule is not taken for a complete one. The id
        // counter and permission values read so far are kept.
        channels_.clear();
        scheduled_.clear();
    }
}

}  // namespace engine
