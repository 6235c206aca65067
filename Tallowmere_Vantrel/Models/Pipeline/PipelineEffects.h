#pragma once
// The outside effects of an episode's pipeline that tests replace: the agent
// tools and their environment, the clock, and the long wait before resuming
// after a usage limit.

#include "Agents/AgentRunner.h"

#include <QObject>

#include <chrono>
#include <functional>

namespace vantrel {

struct PipelineEffects {
    using Instant = std::chrono::system_clock::time_point;
    // Calls `fire` after `wait` unless the returned object (a child of
    // `owner`) is deleted first.
    using After = std::function<QObject*(std::chrono::milliseconds wait, QObject* owner, std::function<void()> fire)>;

    AgentRunner::Effects agent;
    std::function<Instant()> now;
    After after;

    // The user's tools, the system clock and real timers (waits of any
    // length: a reset weeks ahead is waited for in steps).
    static PipelineEffects system();
    // Waits until `clock` reaches the moment `wait` from now, looking at it at
    // least every `check`: time the computer spent asleep counts, which a
    // timer alone would not count.
    static After wallClockAfter(std::function<Instant()> clock, std::chrono::milliseconds check);
};

} // namespace vantrel
