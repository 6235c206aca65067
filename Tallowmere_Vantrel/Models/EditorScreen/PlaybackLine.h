#pragma once
// The line the editor plays: the intro, the clip, the outro. Which of them a
// line time lands in, what play does at each end and what the end of the
// clip leads to. Pure.

#include "Model/TimeSpan.h"

#include <optional>
#include <vector>

namespace vantrel::Line {

enum class Phase { intro, clip, outro };

// Seconds of each part of the line; 0 for a bumper there is none of.
struct Lengths {
    double intro = 0;
    double clip = 0;
    double outro = 0;
    double total() const { return intro + clip + outro; }
};

// A moment on the line: the phase and the seconds into that phase's video
// (output seconds for the clip).
struct Place {
    Phase phase = Phase::clip;
    double at = 0;
    bool operator==(const Place&) const = default;
};

// Where a seek to line time x lands, x clamped to the line.
Place placeOnLine(double x, const Lengths& lengths);
// The line time of a place.
double lineTime(const Place& place, const Lengths& lengths);

// What play does from a place.
enum class PlayStep {
    playIntro,   // the intro plays on
    playClip,    // the clip plays on
    startOutro,  // from the outro's start
    playOutro,   // the outro plays on
    restartLine, // seek the line to 0 and play
    nothing,     // a clip too short to play, without bumpers
};
PlayStep playStep(const Place& place, const Lengths& lengths);

// What the end of the clip leads to while playing: the outro, or a stop.
enum class ClipEnd { startOutro, stop, nothing };
ClipEnd clipEnded(bool playing, const Lengths& lengths);

} // namespace vantrel::Line
