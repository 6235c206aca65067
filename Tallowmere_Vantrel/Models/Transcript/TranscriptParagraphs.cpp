/*
 * Builds the transcript column's paragraphs from a fixed transcript. `window` merges the words
 * whose midpoint lies in a span with the long silences into one time-ordered stream of word and
 * pause items, and starts a new paragraph at each speaker change. Each item is marked removed
 * through `CutIndex` lookups over the cut list. `windows` and `paragraphs` choose one loose window
 * for a plain clip, or one strict window per story part with the part's header on its first
 * paragraph. `nearby` trims a loaded transcript to margins around the clip so that fixing and
 * `cutsFor` handle less. `spanEdges` reports the first and last word starts of each span.
 */
#include "TranscriptParagraphs.h"

#include "Kit/TimeLabels.h"

#include <algorithm>

namespace vantrel::TranscriptLayout {

// A linear scan that ignores pause removals, so a cut pause whose span covers a word's midpoint
// does not mark that word; null cuts remove nothing.
bool wordRemoved(const CutList* cuts, double midpoint) {
    if (!cuts) return false;
    for (const CutList::Removal& removal : cuts->removed)
        if (removal.reason != CutList::Removal::Reason::pause && removal.span.contains(midpoint)) return true;
    return false;
}

// Unlike `wordRemoved`, removals of every reason count here, and any overlap is enough rather than
// containment.
bool pauseRemoved(const CutList* cuts, const TimeSpan& pause) {
    if (!cuts) return false;
    for (const CutList::Removal& removal : cuts->removed)
        if (removal.span.overlaps(pause)) return true;
    return false;
}

namespace {

// The cut list's removals as sorted, disjoint spans, looked up by binary
// search, so marking a long window costs a logarithm per item.
class CutIndex {
public:
    // Keeps non-empty removals (start < end), sorts them by start and merges spans that overlap or
    // touch: for example [1,3], [2,5] and [5,6] become [1,6]. With `pausesToo` false, pause
    // removals are dropped, as in `wordRemoved`.
    CutIndex(const CutList* cuts, bool pausesToo) {
        if (!cuts) return;
        std::vector<TimeSpan> all;
        for (const CutList::Removal& removal : cuts->removed)
            if (pausesToo || removal.reason != CutList::Removal::Reason::pause)
                if (removal.span.start < removal.span.end) all.push_back(removal.span);
        std::sort(all.begin(), all.end(), [](const TimeSpan& a, const TimeSpan& b) { return a.start < b.start; });
        for (const TimeSpan& span : all) {
            // Input is sorted by start, so only the last merged span can absorb this one. The
            // result is disjoint and ordered by both start and end, which both binary searches
            // rely on.
            if (!spans_.empty() && span.start <= spans_.back().end) spans_.back().end = std::max(spans_.back().end, span.end);
            else spans_.push_back(span);
        }
    }
    bool holds(double t) const {
        // Finds the first span starting after t; only the span before it can hold t, since the
        // spans are disjoint.
        auto after = std::upper_bound(spans_.begin(), spans_.end(), t,
                                      [](double value, const TimeSpan& span) { return value < span.start; });
        return after != spans_.begin() && std::prev(after)->contains(t);
    }
    bool overlaps(const TimeSpan& span) const {
        // Ends are sorted too, so the first span ending after `span.start` is the only candidate:
        // earlier spans end at or before that start, and later ones start after this one.
        auto first = std::upper_bound(spans_.begin(), spans_.end(), span.start,
                                      [](double value, const TimeSpan& s) { return value < s.end; });
        return first != spans_.end() && first->overlaps(span);
    }

private:
    std::vector<TimeSpan> spans_;
};

} // namespace

std::vector<Paragraph> window(const Transcript& fixed, const TimeSpan& span, bool strict, const CutList* cuts) {
    std::vector<Paragraph> result;
    // Words ignore pause removals while pauses count every removal, matching `wordRemoved` and
    // `pauseRemoved`.
    const CutIndex wordCuts(cuts, false), anyCuts(cuts, true);
    // The words whose midpoint lies in the span (the strict test is the same one).
    const auto [first, last] = fixed.candidateRange(span);

    // Pauses are silences at least `shortestPause` long (a 0.4 s gap is dropped) that intersect
    // the span; strict windows also need the midpoint inside, as words do.
    std::vector<TimeSpan> pauses;
    for (const TimeSpan& silence : fixed.silences) {
        if (silence.end - silence.start < shortestPause) continue;
        if (!(silence.start < span.end && silence.end > span.start)) continue;
        if (strict && !span.contains((silence.start + silence.end) / 2)) continue;
        pauses.push_back(silence);
    }

    std::vector<Item> items;
    double paragraphStart = span.start, paragraphEnd = span.start;
    std::optional<std::string> speaker;
    // Pauses are consumed in list order, each one placed ahead of the first word that starts after
    // it.
    std::size_t nextPause = 0;
    const auto close = [&] {
        result.push_back({paragraphStart, paragraphEnd, speaker, std::move(items), std::nullopt});
        items.clear();
    };
    for (std::size_t i = first; i < last; ++i) {
        const Transcript::Word& word = fixed.words[i];
        if (!span.contains(word.midpoint())) continue;
        // A pause is pushed before the speaker test below, so a pause that precedes a speaker
        // change ends up closing the previous paragraph.
        for (; nextPause < pauses.size() && pauses[nextPause].start < word.start; ++nextPause) {
            const TimeSpan& pause = pauses[nextPause];
            items.push_back({Item::Kind::pause, 0, pause, anyCuts.overlaps(pause)});
        }
        // A speaker change closes the open paragraph. The new paragraph's id is then its first
        // word's start.
        if (word.speaker != speaker && !items.empty()) close();
        if (items.empty()) {
            paragraphStart = word.start;
            speaker = word.speaker;
        }
        items.push_back({Item::Kind::word, i, {word.start, word.end}, wordCuts.holds(word.midpoint())});
        paragraphEnd = word.end;
    }
    // Pauses after the last word are not shown; without words nothing is.
    if (!items.empty()) close();
    return result;
}

std::vector<TimeSpan> windows(const Clip& clip) {
    // A plain clip gets one window with context on both sides, clamped at zero: a clip from 10 to
    // 40 s gives 0 to 55 s.
    if (!clip.isStory()) return {{std::max(clip.start - leadIn, 0.0), clip.end + leadOut}};
    return clip.spans();
}

Transcript nearby(const Transcript& loaded, const Clip& clip) {
    // Cutting looks up to 10 s around a part or a removed stretch.
    constexpr double margin = 12;
    std::vector<TimeSpan> ranges;
    // The ranges are merged, so overlapping windows, spans and fixes are copied once.
    for (const TimeSpan& span : windows(clip)) ranges.push_back({span.start - margin, span.end + margin});
    for (const TimeSpan& span : clip.spans()) ranges.push_back({span.start - margin, span.end + margin});
    for (const WordFix& fix : clip.fixes) ranges.push_back({fix.start - margin, fix.end + margin});
    ranges = TimeSpan::merging(std::move(ranges));

    Transcript near;
    near.version = loaded.version;
    near.language = loaded.language;
    near.duration = loaded.duration;
    near.engine = loaded.engine;
    near.speakers = loaded.speakers;
    near.loudness = loaded.loudness;
    std::size_t next = 0;
    for (const TimeSpan& range : ranges) {
        // `next` keeps words unique and in order when a word found for this range was already
        // copied for the one before.
        std::size_t i = std::max(next, loaded.firstWordIndex(range.start));
        // Words are kept by their start alone, so a word starting inside a range is kept whole
        // even if it runs past the end.
        for (; i < loaded.words.size() && loaded.words[i].start < range.end; ++i) near.words.push_back(loaded.words[i]);
        next = i;
    }
    // Each silence is kept if it overlaps any range, tested linearly.
    for (const TimeSpan& silence : loaded.silences)
        if (std::any_of(ranges.begin(), ranges.end(), [&](const TimeSpan& r) { return r.overlaps(silence); }))
            near.silences.push_back(silence);
    return near;
}

CutList cutsFor(const Clip& clip, const Style& episodeStyle, const Transcript& fixed) {
    CutList::Cutting cutting{clip.start, clip.end, clip.keep, clip.removed, {}};
    if (clip.isStory()) cutting.story = clip.spans();
    return CutList::cut(cutting, clip.effectiveStyle(episodeStyle).cleanup, fixed);
}

std::string partHeader(const StoryPart& part, std::size_t index) {
    // The index counts from zero, so part 0 is labelled "Part 1".
    const std::string name = part.label ? *part.label : "Part " + std::to_string(index + 1);
    return name + " \u00b7 from " + durationLabel(part.start).toStdString();
}

std::vector<Paragraph> paragraphs(const Clip& clip, const Transcript& fixed, const CutList* cuts) {
    if (!clip.isStory()) return window(fixed, windows(clip).front(), false, cuts);
    std::vector<Paragraph> result;
    for (std::size_t i = 0; i < clip.story.size(); ++i) {
        auto part = window(fixed, clip.story[i].span(), true, cuts);
        // A part with no words in its window gets no rows and no header.
        if (part.empty()) continue;
        part.front().header = partHeader(clip.story[i], i);
        for (Paragraph& paragraph : part) result.push_back(std::move(paragraph));
    }
    return result;
}

// Uses the same midpoint test as `window`. Spans without words add nothing, and the sets fold
// duplicate starts together.
SpanEdges spanEdges(const Clip& clip, const Transcript& fixed) {
    SpanEdges edges;
    for (const TimeSpan& span : clip.spans()) {
        const auto [first, last] = fixed.candidateRange(span);
        std::optional<double> firstStart, lastStart;
        for (std::size_t i = first; i < last; ++i) {
            if (!span.contains(fixed.words[i].midpoint())) continue;
            if (!firstStart) firstStart = fixed.words[i].start;
            lastStart = fixed.words[i].start;
        }
        if (firstStart) {
            edges.firstWordStarts.insert(*firstStart);
            edges.lastWordStarts.insert(*lastStart);
        }
    }
    return edges;
}

} // namespace vantrel::TranscriptLayout
