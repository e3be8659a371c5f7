/*
 * Queues analytics records in memory, mirrors the queue to a JSON file and drains it into the
 * publisher SDK from OnUpdate. Enqueue and SendNow end in SaveLater, which serialises the whole
 * queue on the calling thread and leaves the text in toWrite_ for the writer thread. queue_ has no
 * lock, so the methods that touch it must stay on one thread; mutex_ guards toWrite_, writing_ and
 * stop_. Load must finish before the writer starts, and StopWriter must run before the members go.
 */
#include "analytics/AnalyticsSender.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "platform/sdk/PublisherSdk.h"

using Json = nlohmann::ordered_json;

namespace {

const char* KindName(AnalyticsSender::Kind k) {
    switch (k) {
        case AnalyticsSender::Kind::MissionStarted:
            return "missionStarted";
        case AnalyticsSender::Kind::MissionCompleted:
            return "missionCompleted";
        case AnalyticsSender::Kind::MissionFailed:
            return "missionFailed";
        default:
            return "event";
    }
}

// Searches through KindName, so the saved spelling lives in one place. A new kind needs a case
// there and an entry in this list; with neither, it would be saved as "event" and come back as
// Kind::Event.
std::optional<AnalyticsSender::Kind> KindOf(const std::string& s) {
    for (auto k : {AnalyticsSender::Kind::Event, AnalyticsSender::Kind::MissionStarted,
                   AnalyticsSender::Kind::MissionCompleted, AnalyticsSender::Kind::MissionFailed})
        if (s == KindName(k)) return k;
    return std::nullopt;
}

// Pairs as [key, value] so their order survives the file; ints and bools keep their type.
Json ParamsJson(const engine::AnalyticsParams& p) {
    Json out = Json::array();
    for (const auto& [key, value] : p) {
        Json v;
        // A value that holds none of these three types leaves v as JSON null, which ParamsFrom
        // turns back into a null value. The pair missionID = 5 becomes ["missionID",5].
        if (const auto* i = std::get_if<int32_t>(&value)) v = *i;
        if (const auto* b = std::get_if<bool>(&value)) v = *b;
        if (const auto* s = std::get_if<std::string>(&value)) v = *s;
        out.push_back(Json::array({key, v}));
    }
    return out;
}

// Throws on the first malformed pair or on a value such as 1.5, which is neither null, bool,
// integer nor string; FromJson catches it and drops the whole queue.
engine::AnalyticsParams ParamsFrom(const Json& j) {
    engine::AnalyticsParams p;
    for (const Json& pair : j) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string())
            throw std::runtime_error("bad parameter");
        const Json& v = pair[1];
        const std::string key = pair[0].get<std::string>();
        if (v.is_null())
            p.Set(key, engine::AnalyticsValue(nullptr));
        else if (v.is_boolean())
            p.Set(key, engine::AnalyticsValue(v.get<bool>()));
        else if (v.is_number_integer())
            p.Set(key, engine::AnalyticsValue(v.get<int32_t>()));
        else if (v.is_string())
            p.Set(key, engine::AnalyticsValue(v.get<std::string>()));
        else
            throw std::runtime_error("bad value of " + key);
    }
    return p;
}

}  // namespace

AnalyticsSender& AnalyticsSender::Get() {
    return *engine::World::Current()->GetSystem<AnalyticsSender>();
}

AnalyticsSender::AnalyticsSender() : path_(QueuePath()) {
    // The worker reads path_ without the lock, so path_ is set before the thread starts and must
    // not change later.
    Load();
    writer_ = std::thread([this] { WriterLoop(); });
}

AnalyticsSender::~AnalyticsSender() {
    StopWriter();
}

std::string AnalyticsSender::QueuePath() const {
    return engine::Paths::Combine(engine::Paths::PersistentDataPath(), kQueueFile);
}

void AnalyticsSender::Load() {
    if (!engine::File::Exists(path_)) return;
    auto text = engine::File::ReadAllText(path_);
    std::string error;
    std::deque<Record> saved = text ? FromJson(*text, &error) : std::deque<Record>{};
    if (!error.empty() || !text) {
        engine::Log::Error("Analytics: the saved queue {} is unreadable ({}); it starts empty", path_,
                           text ? error : "cannot read");
        return;
    }
    queue_ = std::move(saved);
}

void AnalyticsSender::SendEvent(std::string name, const engine::AnalyticsParams* params) {
    Record r;
    r.name = std::move(name);
    // A null pointer stays an empty optional, so the SDK later gets null rather than an empty
    // list, also after a reload from the file.
    if (params) r.params = *params;
    Enqueue(std::move(r));
}

void AnalyticsSender::SendMission(Kind kind, int missionId, const engine::AnalyticsParams& params) {
    Enqueue({kind, "", missionId, params});
}

void AnalyticsSender::Enqueue(Record r) {
    queue_.push_back(std::move(r));
    while (queue_.size() > kMaxQueued)
        queue_.pop_front();
    SaveLater();
}

void AnalyticsSender::SendNow() {
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    if (!sdk.IsInternetAvailable()) return;
    size_t sent = 0;
    // At 32 a frame, 70 waiting records leave in three frames as 32, 32 and 6.
    while (!queue_.empty() && sent < kMaxPerFrame) {
        const Record& r = queue_.front();
        const engine::AnalyticsParams empty;
        const engine::AnalyticsParams& p = r.params ? *r.params : empty;
        switch (r.kind) {
            case Kind::Event:
                sdk.SendCustomEvent(r.name, r.params ? &*r.params : nullptr);
                break;
            case Kind::MissionStarted:
                sdk.ReportMissionStarted(r.missionId, p);
                break;
            case Kind::MissionCompleted:
                sdk.ReportMissionCompleted(r.missionId, p);
                break;
            case Kind::MissionFailed:
                sdk.ReportMissionFailed(r.missionId, p);
                break;
        }
        // Popped only after the SDK call, because r and p refer into the front record. Until the
        // save below reaches the disk the file still lists it, so a run killed in between leaves
        // it to be sent again.
        queue_.pop_front();
        ++sent;
    }
    if (sent) SaveLater();
}

void AnalyticsSender::OnUpdate() {
    if (!queue_.empty()) SendNow();
}

void AnalyticsSender::OnWorldShutdown() {
    Flush();
    StopWriter();
}

void AnalyticsSender::Flush() {
    if (!queue_.empty()) SendNow();
    std::unique_lock lock(mutex_);
    // stop_ ends the wait too, since a stopped writer will not clear toWrite_ again. writing_ is
    // needed because toWrite_ is already empty while the file is being written.
    written_.wait(lock, [this] { return stop_ || (!toWrite_ && !writing_); });
}

void AnalyticsSender::SaveLater() {
    std::string text = ToJson(queue_);
    {
        std::lock_guard lock(mutex_);
        toWrite_ = std::move(text);  // the newest state replaces one not yet written
    }
    wake_.notify_one();
}

void AnalyticsSender::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || toWrite_; });
        if (!toWrite_) break;
        std::string text = std::move(*toWrite_);
        // Moving out leaves the optional engaged, so without the reset the next wait would return
        // at once and write an empty text.
        toWrite_.reset();
        // Set before the unlock, or Flush could see nothing waiting and nothing being written
        // while the disk write still runs. The unlock lets SaveLater go on during that write.
        writing_ = true;
        lock.unlock();
        if (!engine::File::WriteAtomic(path_, text))
            engine::Log::Error("Analytics: could not save the queue to {}", path_);
        lock.lock();
        writing_ = false;
        written_.notify_all();
        if (stop_ && !toWrite_) break;
    }
    written_.notify_all();
}

// May run twice, from OnWorldShutdown and from the destructor: after the first join the thread is
// no longer joinable. The writer saves waiting text before it leaves, so join can wait on a disk
// write.
void AnalyticsSender::StopWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable()) writer_.join();
}

std::string AnalyticsSender::ToJson(const std::deque<Record>& records) {
    Json arr = Json::array();
    for (const Record& r : records) {
        Json j{{"kind", KindName(r.kind)}};
        if (r.kind == Kind::Event)
            j["name"] = r.name;
        else
            j["missionId"] = r.missionId;
        j["params"] = r.params ? ParamsJson(*r.params) : Json(nullptr);
        arr.push_back(std::move(j));
    }
    return Json{{"version", 1}, {"queue", arr}}.dump();
}

// All or nothing: one bad record discards those already read and returns an empty queue with the
// reason in error. On success error is left untouched, so it must come in empty.
std::deque<AnalyticsSender::Record> AnalyticsSender::FromJson(const std::string& text, std::string* error) {
    std::deque<Record> out;
    try {
        const Json doc = Json::parse(text);
        for (const Json& j : doc.at("queue")) {
            auto kind = KindOf(j.at("kind").get<std::string>());
            if (!kind) throw std::runtime_error("unknown kind");
            Record r;
            r.kind = *kind;
            if (r.kind == Kind::Event)
                r.name = j.at("name").get<std::string>();
            else
                r.missionId = j.at("missionId").get<int>();
            if (!j.at("params").is_null()) r.params = ParamsFrom(j.at("params"));
            out.push_back(std::move(r));
        }
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return {};
    }
    return out;
}
