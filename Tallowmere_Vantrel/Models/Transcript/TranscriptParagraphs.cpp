#include "TranscriptParagraphs.h"

#include "Kit/TimeLabels.h"

#include <algorithm>

namespace vantrel::TranscriptLayout {

bool wordRemoved(const CutList* cuts, double midpoint) {
    if (!cuts) return false;
    for (const CutList::Removal& removal : cuts->removed)
        if (removal.reason != CutList::Removal::Reason::pause && removal.span.contains(midpoint)) return true;
    return false;
}

bool pauseRemoved(const CutList* cuts, const TimeSpan& pause) {
    if (!cuts) return false;
    for (const CutList::Removal& removal : cuts->removed)
        if (removal.span.overlaps(pause)) return true;
    return false;
}

std::vector<Paragraph> window(const Transcript& fixed, const TimeSpan& span, bool strict, const CutList* cuts) {
    std::vector<Paragraph> result;
    // The words whose midpoint lies in the span (the strict test is the same one).
    const auto [first, last] = fixed.candidateRange(span);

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
    std::size_t nextPause = 0;
    const auto close = [&] {
        result.push_back({paragraphStart, paragraphEnd, speaker, std::move(items), std::nullopt});
        items.clear();
    };
    for (std::size_t i = first; i < last; ++i) {
        const Transcript::Word& word = fixed.words[i];
        if (!span.contains(word.midpoint())) continue;
        for (; nextPause < pauses.size() && pauses[nextPause].start < word.start; ++nextPause) {
            const TimeSpan& pause = pauses[nextPause];
            items.push_back({Item::Kind::pause, 0, pause, pauseRemoved(cuts, pause)});
        }
        if (word.speaker != speaker && !items.empty()) close();
        if (items.empty()) {
            paragraphStart = word.start;
            speaker = word.speaker;
        }
        items.push_back({Item::Kind::word, i, {word.start, word.end}, wordRemoved(cuts, word.midpoint())});
        paragraphEnd = word.end;
    }
    // Pauses after the last word are not shown; without words nothing is.
    if (!items.empty()) close();
    return result;
}

std::string partHeader(const StoryPart& part, std::size_t index) {
    const std::string name = part.label ? *part.label : "Part " + std::to_string(index + 1);
    return name + " \u00b7 from " + durationLabel(part.start).toStdString();
}

std::vector<Paragraph> paragraphs(const Clip& clip, const Transcript& fixed, const CutList* cuts) {
    if (!clip.isStory())
        return window(fixed, {std::max(clip.start - leadIn, 0.0), clip.end + leadOut}, false, cuts);
    std::vector<Paragraph> result;
    for (std::size_t i = 0; i < clip.story.size(); ++i) {
        auto part = window(fixed, clip.story[i].span(), true, cuts);
        if (part.empty()) continue;
        part.front().header = partHeader(clip.story[i], i);
        for (Paragraph& paragraph : part) result.push_back(std::move(paragraph));
    }
    return result;
}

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
