#include "Pipeline/PipelineEffects.h"

#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

namespace vantrel {

namespace {

// A wait for a moment of the wall clock. The timer runs in short steps, each
// asking the clock again: its own count stops while the computer sleeps.
class WallClockWait : public QObject {
public:
    WallClockWait(PipelineEffects::Instant due, std::function<PipelineEffects::Instant()> clock,
                  std::chrono::milliseconds check, QObject* owner, std::function<void()> fire)
        : QObject(owner), due_(due), clock_(std::move(clock)), check_(check), fire_(std::move(fire)) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::VeryCoarseTimer);
        connect(&timer_, &QTimer::timeout, this, &WallClockWait::step);
        arm();
    }

private:
    void arm() {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due_ - clock_());
        // At least a millisecond, so a clock just short of the moment doesn't spin.
        timer_.start(int(std::clamp(left, std::chrono::milliseconds(1), check_).count()));
    }
    void step() {
        if (clock_() < due_) return arm();
        // The callback may delete this object.
        const auto fire = fire_;
        fire();
    }

    PipelineEffects::Instant due_;
    std::function<PipelineEffects::Instant()> clock_;
    std::chrono::milliseconds check_;
    std::function<void()> fire_;
    QTimer timer_;
};

} // namespace

PipelineEffects PipelineEffects::system() {
    PipelineEffects effects;
    effects.agent = AgentRunner::Effects::system();
    effects.now = [] { return std::chrono::system_clock::now(); };
    effects.after = wallClockAfter([] { return std::chrono::system_clock::now(); }, std::chrono::minutes(1));
    return effects;
}

PipelineEffects::After PipelineEffects::wallClockAfter(std::function<Instant()> clock, std::chrono::milliseconds check) {
    return [clock = std::move(clock), check](std::chrono::milliseconds wait, QObject* owner,
                                             std::function<void()> fire) -> QObject* {
        return new WallClockWait(clock() + wait, clock, check, owner, std::move(fire));
    };
}

} // namespace vantrel
