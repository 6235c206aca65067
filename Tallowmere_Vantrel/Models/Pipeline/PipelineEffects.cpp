#include "Pipeline/PipelineEffects.h"

#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

namespace vantrel {

namespace {

// A single-shot timer for waits longer than QTimer's 24.8 days.
class LongWait : public QObject {
public:
    LongWait(std::chrono::milliseconds wait, QObject* owner, std::function<void()> fire)
        : QObject(owner), left_(wait), fire_(std::move(fire)) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::VeryCoarseTimer);
        connect(&timer_, &QTimer::timeout, this, &LongWait::step);
        arm();
    }

private:
    void arm() {
        const auto slice = std::min<std::chrono::milliseconds::rep>(left_.count(), std::numeric_limits<int>::max());
        left_ -= std::chrono::milliseconds(slice);
        timer_.start(int(slice));
    }
    void step() {
        if (left_.count() > 0) return arm();
        // The callback may delete this object.
        const auto fire = fire_;
        fire();
    }

    std::chrono::milliseconds left_;
    std::function<void()> fire_;
    QTimer timer_;
};

} // namespace

PipelineEffects PipelineEffects::system() {
    PipelineEffects effects;
    effects.agent = AgentRunner::Effects::system();
    effects.now = [] { return std::chrono::system_clock::now(); };
    effects.after = [](std::chrono::milliseconds wait, QObject* owner, std::function<void()> fire) -> QObject* {
        return new LongWait(wait, owner, std::move(fire));
    };
    return effects;
}

} // namespace vantrel
