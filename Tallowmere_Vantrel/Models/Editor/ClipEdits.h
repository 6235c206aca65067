#pragma once
// The rules of every change the editor makes to a clip's content: each takes
// the clip as stored and returns the changed copy, or the same clip when the
// change is refused. Times are source seconds. Nothing here saves anything.

#include "Model/Clip.h"
#include "Model/Transcript.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::ClipEdits {

// New inserts and texts last this long, cut at the clip's end.
inline constexpr double newItemLength = 3.0;
// With less than this left after the playhead, a new item covers the clip's
// last seconds instead of getting an empty or reversed span.
inline constexpr double shortestNewItem = 0.5;
// The span of a text or B-roll item added at `at`.
TimeSpan newItemSpan(const Clip& clip, double at);
// A trimmed clip or edge part keeps at least this length before snapping.
inline constexpr double shortestTrim = 1.0;

// A B-roll item at `at` with the next free id ("b<n>").
Clip addingBRoll(const Clip& clip, double at, std::optional<std::string> file, BRoll::Mode mode);
// Replaces the first item with the same id; unchanged when none has it.
Clip updatingBRoll(const Clip& clip, const BRoll& item);
Clip removingBRoll(const Clip& clip, const std::string& id);

// Cuts out part `index` (its span appended to `removed` unmerged); refused for
// an index outside the parts or when fewer than two parts are live.
Clip deletingPart(const Clip& clip, int index);
// Drops every removed span covering part `index` within 0.01 s.
Clip restoringPart(const Clip& clip, int index);

// Skipping merges the span into `removed`; bringing back takes it out of every
// removed span, drops leftovers of 0.05 s or less, and keeps the word starts.
Clip skipping(const Clip& clip, const TimeSpan& span);
Clip bringingBack(const Clip& clip, const TimeSpan& span, const std::vector<double>& wordStarts);

// The split point for a playhead: rounded to hundredths, more than 0.2 s inside
// one of the clip's spans and at least 0.1 s from every other split; none otherwise.
std::optional<double> splitPoint(const Clip& clip, double sourceTime);
Clip splitting(const Clip& clip, double point);
// The index of the part that starts at the split (holds the point), if any.
std::optional<int> partHolding(const Clip& clip, double t);

// Keeps an automatic cut by its anchor; unchanged when that exact time is kept already.
Clip keepingCut(const Clip& clip, double anchor);

// Moves the clip's edges (or its first and last story parts'), at least 1 s
// long, inside 0 … sourceLength and never over a neighbouring story part,
// snapped to word edges when `words` is given; drops splits left outside.
Clip trimmed(const Clip& clip, std::optional<double> start, std::optional<double> end, const Transcript* words,
             double sourceLength);

// A "Your text" overlay at `at` with the next free id ("t<n>").
Clip addingText(const Clip& clip, double at);
// Replaces the first overlay with the same id; unchanged when none has it.
Clip updatingText(const Clip& clip, const TextOverlay& text);
Clip deletingText(const Clip& clip, const std::string& id);

} // namespace vantrel::ClipEdits
