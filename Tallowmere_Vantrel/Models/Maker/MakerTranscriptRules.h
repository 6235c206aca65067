#pragma once
// The maker's transcript column: the transcript grouped into speaker turns,
// the states of a word against the clip and the playhead, the turn the
// playhead is in, and what clicks, Shift-clicks and the word menu do to the
// clip. Pure.

#include "Model/TimeSpan.h"
#include "Model/Transcript.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace vantrel::MakerText {

// A pause longer than this between words of one speaker starts a new turn.
inline constexpr double turnGap = 4;
// A word stays marked under the playhead this long after its end.
inline constexpr double playheadTail = 0.08;
// A turn counts as reached this early.
inline constexpr double turnLead = 0.01;
// Edge markers sit beside words this close to the clip's edges.
inline constexpr double edgeReach = 0.3;

struct Turn {
    double id = 0; // its first word's start
    std::optional<std::string> speaker;
    std::size_t first = 0; // index of its first word in the transcript
    std::size_t count = 0;

    bool operator==(const Turn&) const = default;
};
// Words in order; a new turn on a change of speaker (two absent speakers are
// the same) or after a pause of more than 4 s.
std::vector<Turn> turns(const Transcript& transcript);

// The last turn whose id ≤ time + 0.01; none before the first turn.
std::optional<std::size_t> activeTurn(const std::vector<Turn>& turns, double time);

// The speaker's place in the transcript's list, 0 when absent or unlisted,
// modulo the four speaker colours.
int colourIndex(const Transcript& transcript, const std::optional<std::string>& speaker);
// The speaker's name, else "Speaker".
QString speakerLabel(const Transcript* transcript, const std::optional<std::string>& speaker);

enum WordFlag {
    insideClip = 1,   // its midpoint lies in [start, end)
    atPlayhead = 2,   // start ≤ time < end + 0.08
    anchored = 4,     // the last plainly clicked word
    leadingEdge = 8,  // inside, its start within 0.3 s of the clip's start
    trailingEdge = 16 // inside, its end within 0.3 s of the clip's end
};
int wordFlags(double start, double end, const TimeSpan& span, double time, const std::optional<double>& anchor);

struct Click {
    TimeSpan span;
    std::optional<double> anchor;
    std::optional<double> seekTo; // none: the video stays
};
// A click on the word [start, end): with Shift and an anchor the clip runs
// from the anchor word to this one and the anchor goes; otherwise this word
// becomes the anchor and the video jumps to it.
Click click(const TimeSpan& span, const std::optional<double>& anchor, double start, double end, bool shift,
            const Transcript* transcript);

// "Start the clip here" and "End the clip here": none when the clip would
// come within 1 s of its other edge.
std::optional<TimeSpan> startHere(const TimeSpan& span, double wordStart);
std::optional<TimeSpan> endHere(const TimeSpan& span, double wordEnd);

} // namespace vantrel::MakerText
