#pragma once
// The clip editor's play line: the intro video, the clip, the outro video, end
// to end. Where a line time falls, the line time of a place, and where play
// starts from a place. Pure functions; the editor keeps one player per part.

#include <optional>

namespace vantrel::PlaybackLine {

enum class Phase { intro, clip, outro };

struct Lengths {
    double intro = 0;  // 0: no intro
    double clip = 0;
    double outro = 0;  // 0: no outro
    double total() const { return intro + clip + outro; }
};

// A phase and the time inside it.
struct Place {
    Phase phase = Phase::clip;
    double time = 0;
    bool operator==(const Place&) const = default;
};

// Closer than this to a part's end counts as at its end.
constexpr double endSlack = 0.05;

// Where line time x falls, x clamped to the line: the intro before its end,
// the outro past the clip's end when there is one, the clip otherwise.
Place locate(double x, const Lengths& lengths);

// The line time of a place.
double lineTime(const Place& place, const Lengths& lengths);

// Where play starts from a place: on from it, or, at the clip's end, the
// outro's start (or the line's start without an outro); at the outro's end the
// line's start. None when play would only restart at the same end again (a
// line shorter than the slack): it must not replay forever.
std::optional<Place> playFrom(const Place& place, const Lengths& lengths);

} // namespace vantrel::PlaybackLine
