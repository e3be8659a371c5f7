#pragma once
// The one way out for analytics: events wait in a local queue, saved atomically on a worker thread, and
// are handed to the publisher's SDK in order once a frame while the device is online. A queue left by a
// killed or offline run is sent by the next one, so nothing is lost and no frame waits on a disk.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "platform/sdk/AnalyticsParams.h"

class AnalyticsSender : public engine::WorldSystem {
public:
    static constexpr const char* kQueueFile = "analytics_queue.json";
    // Sent per frame at most, so a long backlog never stalls one frame.
    static constexpr size_t kMaxPerFrame = 32;
    // A device offline for ages keeps the newest ones.
    static constexpr size_t kMaxQueued = 2000;

    enum class Kind { Event, MissionStarted, MissionCompleted, MissionFailed };
    struct Record {
        Kind kind = Kind::Event;
        std::string name;  // events only
        int missionId = 0;
        std::optional<engine::AnalyticsParams> params;
    };

    // The current world's sender.
    static AnalyticsSender& Get();

    AnalyticsSender();
    ~AnalyticsSender() override;

    void SendEvent(std::string name, const engine::AnalyticsParams* params);
    void SendMission(Kind kind, int missionId, const engine::AnalyticsParams& params);

    size_t Pending() const { return queue_.size(); }
    // Sends what the SDK takes now and waits for the queue file to be written (tests, quitting).
    void Flush();
    std::string QueuePath() const;

    void OnUpdate() override;
    void OnWorldShutdown() override;

    static std::string ToJson(const std::deque<Record>& records);
    static std::deque<Record> FromJson(const std::string& text, std::string* error);

private:
    void Enqueue(Record r);
    void Load();
    void SendNow();
    void SaveLater();
    void WriterLoop();
    void StopWriter();

    std::deque<Record> queue_;
    std::string path_;

    std::mutex mutex_;
    std::condition_variable wake_, written_;
    std::optional<std::string> toWrite_;
    bool writing_ = false;
    bool stop_ = false;
    std::thread writer_;
};
