#pragma once
// The session's real helpers: the playhead tick on a timer, object tracking and
// source stills on a worker thread whose results come back on the interface
// thread. Each keeps one run at a time; a new run or its end stops the old one.

#include "SessionPorts.h"

#include <QObject>
#include <QTimer>

#include <thread>

namespace vantrel {

class TimerTicks final : public TickSource {
public:
    void start(std::chrono::milliseconds every, std::function<void()> tick) override;
    void stop() override;

private:
    QTimer timer_;
};

// Follows with the core's object tracker.
class TrackerFollower final : public QObject, public SubjectFollower {
public:
    using QObject::QObject;
    ~TrackerFollower() override;
    void follow(const FollowRequest& request, std::function<void(FollowResult)> done) override;
    void cancel() override;

private:
    std::jthread worker_;
    int run_ = 0; // read and written on the interface thread only
};

// Source frames decoded by the core's frame reader.
class DecodedStills final : public QObject, public StillSource {
public:
    using QObject::QObject;
    ~DecodedStills() override;
    void load(const std::filesystem::path& source, double t, int maxSide, std::function<void(QImage)> done) override;

    // The frame at t fitted into maxSide × maxSide; a null image when it can't be read.
    static QImage frameAt(const std::filesystem::path& source, double t, int maxSide);

private:
    std::jthread worker_;
    int run_ = 0;
};

} // namespace vantrel
