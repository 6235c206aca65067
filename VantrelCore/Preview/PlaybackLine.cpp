/*
 * Maps between one line time and the intro, clip and outro parts, and decides where play resumes.
 * These are pure functions over the three lengths.
 */
#include "Preview/PlaybackLine.h"

#include <algorithm>

namespace vantrel::PlaybackLine {

Place locate(double x, const Lengths& lengths) {
    const double at = std::clamp(x, 0.0, lengths.total());
    if (at < lengths.intro) return {Phase::intro, at};
    // With no outro, a time past the clip stays in the clip; exactly at the clip's end is still
    // the clip.
    if (at > lengths.intro + lengths.clip && lengths.outro > 0)
        return {Phase::outro, at - lengths.intro - lengths.clip};
    return {Phase::clip, std::clamp(at - lengths.intro, 0.0, lengths.clip)};
}

double lineTime(const Place& place, const Lengths& lengths) {
    switch (place.phase) {
    case Phase::intro: return place.time;
    case Phase::clip: return lengths.intro + place.time;
    case Phase::outro: return lengths.intro + lengths.clip + place.time;
    }
    // Reached only for a value outside the three phases.
    return 0;
}

std::optional<Place> playFrom(const Place& place, const Lengths& lengths) {
    const auto fromStart = [&]() -> std::optional<Place> {
        const Place start = locate(0, lengths);
        // Nothing playable before the end: starting over would land here again.
        if (start.phase == Phase::clip && start.time >= lengths.clip - endSlack) return std::nullopt;
        return start;
    };
    switch (place.phase) {
    case Phase::intro: return place;
    case Phase::clip:
        if (place.time < lengths.clip - endSlack) return place;
        // With an outro present, the clip's end hands play to the outro's start.
        if (lengths.outro > 0) return Place{Phase::outro, 0};
        return fromStart();
    case Phase::outro:
        if (place.time < lengths.outro - endSlack) return place;
        return fromStart();
    }
    return place;
}

} // namespace vantrel::PlaybackLine
