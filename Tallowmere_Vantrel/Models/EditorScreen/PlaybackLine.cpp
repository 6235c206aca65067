/*
 * Pure timing for the intro, clip and outro line: placeOnLine and lineTime convert between line
 * seconds and a phase with seconds into it, playStep chooses what play does from a place, and
 * clipEnded chooses what the clip's end leads to. A place within endSlack of a video's end counts
 * as its end.
 */
#include "PlaybackLine.h"

#include <algorithm>
#include <cmath>

namespace vantrel::Line {

namespace {
// Play within this of a video's end starts what comes next.
constexpr double endSlack = 0.05;
} // namespace

Place placeOnLine(double x, const Lengths& lengths) {
    x = std::clamp(x, 0.0, std::max(lengths.total(), 0.0));
    if (x < lengths.intro) return {Phase::intro, x};
    // For example, with intro 2, clip 10 and outro 3, x 13 lands in the outro at 1, while x 12
    // stays in the clip at 10, since only times past the clip's end go to the outro.
    if (x > lengths.intro + lengths.clip && lengths.outro > 0) return {Phase::outro, x - lengths.intro - lengths.clip};
    return {Phase::clip, std::clamp(x - lengths.intro, 0.0, std::max(lengths.clip, 0.0))};
}

double lineTime(const Place& place, const Lengths& lengths) {
    switch (place.phase) {
    case Phase::intro: return place.at;
    case Phase::clip: return lengths.intro + place.at;
    case Phase::outro: return lengths.intro + lengths.clip + place.at;
    }
    return 0;
}

PlayStep playStep(const Place& place, const Lengths& lengths) {
    switch (place.phase) {
    case Phase::intro: return PlayStep::playIntro;
    case Phase::clip:
        // For example, at 9.96 of a 10-second clip the clip is already within 0.05 of its end, so
        // play moves on rather than playing the clip.
        if (place.at < lengths.clip - endSlack) return PlayStep::playClip;
        if (lengths.outro > 0) return PlayStep::startOutro;
        // Restarting a line that is all too-short clip would land here again at once.
        if (lengths.intro <= 0 && lengths.clip < endSlack) return PlayStep::nothing;
        return PlayStep::restartLine;
    // From an outro at its end, play starts the line over.
    case Phase::outro: return place.at >= lengths.outro - endSlack ? PlayStep::restartLine : PlayStep::playOutro;
    }
    return PlayStep::nothing;
}

ClipEnd clipEnded(bool playing, const Lengths& lengths) {
    if (!playing) return ClipEnd::nothing;
    // A clip end while paused does nothing; while playing it goes to the outro when there is one,
    // otherwise it stops.
    return lengths.outro > 0 ? ClipEnd::startOutro : ClipEnd::stop;
}

} // namespace vantrel::Line
