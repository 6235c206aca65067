/*
 * The transcript column's rules as free functions over a Transcript and its words. turns groups
 * consecutive words into speaker runs by index. activeTurn and wordFlags place the playhead and
 * clip against those runs. click, startHere and endHere compute a new span and anchor for the
 * caller to apply. Nothing is stored.
 */
#include "Maker/MakerTranscriptRules.h"

#include "Maker/MakerRules.h"

#include <algorithm>
#include <cmath>

namespace vantrel::MakerText {

std::vector<Turn> turns(const Transcript& transcript) {
    std::vector<Turn> result;
    const auto& words = transcript.words;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto& word = words[i];
        if (!result.empty()) {
            Turn& current = result.back();
            // The gap is measured from the current turn's last word, which is the word just before
            // this one because turns are contiguous.
            const auto& last = words[current.first + current.count - 1];
            // Absent speakers compare equal to each other and unequal to any named one; a word
            // ending at 10.0 followed by one starting at 14.0 stays in the turn, while a start at
            // 14.1 splits it.
            if (word.speaker == current.speaker && word.start - last.end <= turnGap) {
                ++current.count;
                continue;
            }
        }
        // The new turn's id is this word's start.
        result.push_back({word.start, word.speaker, i, 1});
    }
    return result;
}

std::optional<std::size_t> activeTurn(const std::vector<Turn>& turns, double time) {
    std::optional<std::size_t> active;
    // Keeps the last index that passes, which with turns in word order is the latest turn already
    // begun; for ids 0, 5 and 12, time 4.995 gives turn 1 because 5 ≤ 5.005.
    for (std::size_t i = 0; i < turns.size(); ++i)
        if (turns[i].id <= time + turnLead) active = i;
    return active;
}

int colourIndex(const Transcript& transcript, const std::optional<std::string>& speaker) {
    if (!speaker) return 0;
    // Matched by id in transcript.speakers, so the fifth listed speaker shares the first one's
    // colour.
    for (std::size_t i = 0; i < transcript.speakers.size(); ++i)
        if (transcript.speakers[i].id == *speaker) return int(i % 4);
    return 0;
}

QString speakerLabel(const Transcript* transcript, const std::optional<std::string>& speaker) {
    if (transcript)
        if (const auto name = transcript->speakerName(speaker); name && !name->empty())
            return QString::fromStdString(*name);
    return QStringLiteral("Speaker");
}

int wordFlags(double start, double end, const TimeSpan& span, double time, const std::optional<double>& anchor) {
    int flags = 0;
    // Judged by the word's midpoint: a word from 9.8 to 10.4 against a clip starting at 10.0 has
    // its middle at 10.1, so it counts as inside.
    const double middle = (start + end) / 2;
    if (span.start <= middle && middle < span.end) {
        flags |= insideClip;
        if (std::abs(start - span.start) < edgeReach) flags |= leadingEdge;
        if (std::abs(end - span.end) < edgeReach) flags |= trailingEdge;
    }
    // The tail keeps a word marked for 0.08 s into the gap that follows it.
    if (start <= time && time < end + playheadTail) flags |= atPlayhead;
    // Exact equality holds because the anchor is always stored straight from a word's start in
    // click.
    if (anchor && *anchor == start) flags |= anchored;
    return flags;
}

Click click(const TimeSpan& span, const std::optional<double>& anchor, double start, double end, bool shift,
            const Transcript* transcript) {
    if (shift && anchor) {
        // If no word starts at the anchor, the clip ends at the anchor or at the clicked word's
        // end, whichever is later.
        double anchorEnd = *anchor;
        if (transcript) {
            const auto& words = transcript->words;
            const auto word = std::find_if(words.begin(), words.end(), [&](const auto& w) { return w.start == *anchor; });
            if (word != words.end()) anchorEnd = word->end;
        }
        // Works in either order: anchor word 12–13 and then a Shift-click on 5–6 gives [5, 13];
        // the anchor is cleared and there is no seek.
        return {{std::min(*anchor, start), std::max(anchorEnd, end)}, std::nullopt, std::nullopt};
    }
    // A plain click, or Shift with no anchor, keeps the span, anchors this word and seeks to its
    // start.
    return {span, start, start};
}

std::optional<TimeSpan> startHere(const TimeSpan& span, double wordStart) {
    // Strict: a start exactly edgeGap before the end is refused.
    if (wordStart < span.end - Maker::edgeGap) return TimeSpan{wordStart, span.end};
    return std::nullopt;
}

std::optional<TimeSpan> endHere(const TimeSpan& span, double wordEnd) {
    if (wordEnd > span.start + Maker::edgeGap) return TimeSpan{span.start, wordEnd};
    return std::nullopt;
}

} // namespace vantrel::MakerText
