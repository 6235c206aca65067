#pragma once
// The transcript around a clip as the column shows it: a window of the
// fixed transcript (one per story part), its words and long silences merged
// in time order and grouped into paragraphs by speaker. Built in one pass
// over the window's words; pure values, no Qt.

#include "Model/Clip.h"
#include "Model/Style.h"
#include "Model/TimeSpan.h"
#include "Model/Transcript.h"
#include "Render/CutList.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantrel::TranscriptLayout {

// Silences shorter than this are not shown.
constexpr double shortestPause = 0.5;
// Context shown before and after a plain clip.
constexpr double leadIn = 20;
constexpr double leadOut = 15;

struct Item {
    enum class Kind { word, pause };
    Kind kind = Kind::word;
    // A word: its index in the fixed transcript the paragraphs were built from.
    std::size_t word = 0;
    // The word's or the pause's span.
    TimeSpan span{};
    bool removed = false;

    bool isPause() const { return kind == Kind::pause; }
    double midpoint() const { return (span.start + span.end) / 2; }
    // A pause sits just before the word that starts where it starts.
    double identity() const { return isPause() ? span.start - 0.0001 : span.start; }
    bool operator==(const Item&) const = default;
};

struct Paragraph {
    double id = 0;
    double end = 0;
    std::optional<std::string> speaker;
    std::vector<Item> items;
    std::optional<std::string> header;
    bool operator==(const Paragraph&) const = default;
};

// The paragraphs of one window of `fixed`; `cuts` marks removed words and pauses.
std::vector<Paragraph> window(const Transcript& fixed, const TimeSpan& span, bool strict, const CutList* cuts);

// Every paragraph the column shows for the clip: one loose window around a
// plain clip, one strict window per story part with the part's heading.
std::vector<Paragraph> paragraphs(const Clip& clip, const Transcript& fixed, const CutList* cuts);

// The spans of source time the column shows for the clip.
std::vector<TimeSpan> windows(const Clip& clip);

// The words and silences of `loaded` around the clip's windows and fixes, with
// room for what cutting looks at near them; the speakers and loudness whole.
// Fixing and cutting this instead of a long transcript keeps the column quick.
Transcript nearby(const Transcript& loaded, const Clip& clip);

// The clip's cut list over `fixed` (a fixed `nearby` transcript), as the preview would make it.
CutList cutsFor(const Clip& clip, const Style& episodeStyle, const Transcript& fixed);

// "<label or Part n> · from <m:ss>".
std::string partHeader(const StoryPart& part, std::size_t index);

// Starts of the first and last word of each of the clip's spans.
struct SpanEdges {
    std::set<double> firstWordStarts;
    std::set<double> lastWordStarts;
};
SpanEdges spanEdges(const Clip& clip, const Transcript& fixed);

// Whether a cut removes a word (fillers and deleted parts hold its midpoint)
// or a pause (any removal overlaps it: a pause skipped by hand is a deleted part).
bool wordRemoved(const CutList* cuts, double midpoint);
bool pauseRemoved(const CutList* cuts, const TimeSpan& pause);

} // namespace vantrel::TranscriptLayout
