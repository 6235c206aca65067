/*
 * Works out which parts of a clip's source time survive the cut, and maps times between source and
 * output. cut first collects removals: long pauses, filler phrases and removed parts, whose edges
 * are pulled into nearby silences. It then subtracts the sorted removals from each base span,
 * which is either the whole clip or each story part stretched into its surrounding silence. The
 * other methods walk the resulting kept spans in order to convert times, list joins and group
 * spans into stretches.
 */
#include "Render/CutList.h"

#include "Model/Clip.h"
#include "Model/TextRules.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace vantrel {

namespace {

// Limits in the transcript's time unit: the shortest pause or deleted removal worth making,
// padding around fillers, the gap that isolates a filler, how far an edge may move, the word
// search window, and the shortest kept piece.
constexpr double shortestPauseRemoval = 0.15;
constexpr double fillerPadding = 0.02;
constexpr double fillerContextGap = 0.25;
constexpr double shortestDeletedRemoval = 0.05;
constexpr double wordEdgeTolerance = 0.02;
constexpr double largestEdgeMove = 0.6;
constexpr double wordWindow = 10;
constexpr double shortestKeptPiece = 0.2;

long long keepKey(double t) { return std::llround(t * 100); }

double length(const TimeSpan& span) { return std::max(span.end - span.start, 0.0); }

bool endsWith(const std::string& text, char c) { return !text.empty() && text.back() == c; }

struct Context {
    const Transcript& transcript;
    double breath;
    bool hasLoudness;
};

// Where a deleted part that starts at M next to a kept word should really start.
double trimmedStart(const Context& c, double m, const std::vector<Transcript::Word>& window) {
    // M counts as beside a kept word only when some word ends within wordEdgeTolerance of it;
    // otherwise M is returned unchanged.
    const bool atWord = std::any_of(window.begin(), window.end(),
                                    [&](const auto& w) { return std::abs(w.end - m) <= wordEdgeTolerance; });
    if (!atWord) return m;
    const auto deleted = std::find_if(window.begin(), window.end(), [&](const auto& w) {
        return w.start >= m - wordEdgeTolerance && w.end > m + wordEdgeTolerance;
    });
    if (deleted == window.end()) return m;
    double cutPoint;
    const auto& silences = c.transcript.silences;
    const auto silence = std::find_if(silences.begin(), silences.end(),
                                      [&](const auto& s) { return s.start < deleted->start && s.end > m; });
    // The cut point comes from the first of these that applies. A silence between the words gives
    // its start plus breath, capped at the deleted word. Otherwise lastQuiet over that gap is
    // used, or M when it finds nothing. Otherwise it is just before the deleted word. Example: M
    // 5.00, deleted word at 5.40, silence 5.05–5.38, breath 0.04 gives 5.09.
    if (silence != silences.end()) cutPoint = std::min(silence->start + c.breath, deleted->start);
    else if (c.hasLoudness) cutPoint = c.transcript.loudness->lastQuiet({m, deleted->start}).value_or(m);
    else cutPoint = deleted->start - 0.01;
    return std::min(m + largestEdgeMove, std::max(m, cutPoint));
}

// Where a deleted part that ends at N next to a kept word should really end.
double trimmedEnd(const Context& c, double n, const std::vector<Transcript::Word>& window) {
    // Mirror of trimmedStart: N must be a kept word's start. The search goes back to the last
    // deleted word, and the result stays within [N − largestEdgeMove, N].
    const bool atWord = std::any_of(window.begin(), window.end(),
                                    [&](const auto& w) { return std::abs(w.start - n) <= wordEdgeTolerance; });
    if (!atWord) return n;
    const auto deleted = std::find_if(window.rbegin(), window.rend(), [&](const auto& w) {
        return w.end <= n + wordEdgeTolerance && w.start < n - wordEdgeTolerance;
    });
    if (deleted == window.rend()) return n;
    double cutPoint;
    const auto& silences = c.transcript.silences;
    const auto silence = std::find_if(silences.rbegin(), silences.rend(),
                                      [&](const auto& s) { return s.start < n && s.end > deleted->end; });
    if (silence != silences.rend()) cutPoint = std::max(deleted->end, silence->end - c.breath);
    else if (c.hasLoudness) cutPoint = c.transcript.loudness->firstQuiet({deleted->end, n}).value_or(n);
    else cutPoint = deleted->end + 0.01;
    return std::max(n - largestEdgeMove, std::min(cutPoint, n));
}

// A story part's start, moved back into the silence before its first word.
double extendedStart(const Context& c, double s, const std::vector<Transcript::Word>& window) {
    // Same search as trimmedEnd, moving a story start earlier. Previous word ending 3.0, silence
    // 3.1–3.9, breath 0.12: a start of 4.0 becomes 3.78.
    const bool atWord = std::any_of(window.begin(), window.end(),
                                    [&](const auto& w) { return std::abs(w.start - s) <= wordEdgeTolerance; });
    if (!atWord) return s;
    const auto before = std::find_if(window.rbegin(), window.rend(), [&](const auto& w) {
        return w.end <= s + wordEdgeTolerance && w.start < s - wordEdgeTolerance;
    });
    if (before == window.rend()) return s;
    double cutPoint;
    const auto& silences = c.transcript.silences;
    const auto silence = std::find_if(silences.rbegin(), silences.rend(),
                                      [&](const auto& x) { return x.start < s && x.end > before->end; });
    if (silence != silences.rend()) cutPoint = std::max(before->end, silence->end - c.breath);
    else if (c.hasLoudness) cutPoint = c.transcript.loudness->firstQuiet({before->end, s}).value_or(s);
    else cutPoint = before->end + 0.01;
    return std::max(s - largestEdgeMove, std::min(cutPoint, s));
}

// A story part's end, moved on into the silence after its last word.
double extendedEnd(const Context& c, double e, const std::vector<Transcript::Word>& window) {
    // Same search as trimmedStart, moving a story end later, by at most largestEdgeMove.
    const bool atWord = std::any_of(window.begin(), window.end(),
                                    [&](const auto& w) { return std::abs(w.end - e) <= wordEdgeTolerance; });
    if (!atWord) return e;
    const auto after = std::find_if(window.begin(), window.end(), [&](const auto& w) {
        return w.start >= e - wordEdgeTolerance && w.end > e + wordEdgeTolerance;
    });
    if (after == window.end()) return e;
    double cutPoint;
    const auto& silences = c.transcript.silences;
    const auto silence = std::find_if(silences.begin(), silences.end(),
                                      [&](const auto& x) { return x.start < after->start && x.end > e; });
    if (silence != silences.end()) cutPoint = std::min(silence->start + c.breath, after->start);
    else if (c.hasLoudness) cutPoint = c.transcript.loudness->lastQuiet({e, after->start}).value_or(e);
    else cutPoint = after->start - 0.01;
    return std::min(e + largestEdgeMove, std::max(e, cutPoint));
}

// A match is filler when it is a single hard filler, ends in a comma, or follows a word ending in
// a comma or full stop. It is also filler when the gap before or after it exceeds
// fillerContextGap.
bool fillerContext(const std::vector<Transcript::Word>& words, std::size_t k, std::size_t count,
                   const std::string& firstNormal) {
    const auto& first = words[k];
    const auto& last = words[k + count - 1];
    if (count == 1 && isHardFiller(firstNormal)) return true;  // needs no pause or comma around it
    if (endsWith(last.text, ',')) return true;
    if (k > 0) {
        const auto& before = words[k - 1];
        if (endsWith(before.text, ',') || endsWith(before.text, '.') || first.start - before.end > fillerContextGap)
            return true;
    }
    if (k + count < words.size() && words[k + count].start - last.end > fillerContextGap) return true;
    return false;
}

} // namespace

CutList CutList::cut(const Cutting& clip, const Cleanup& cleanup, const Transcript& transcript) {
    const double breath = cleanup.keepBreath ? 0.12 : 0.04;
    const Context context{transcript, breath, transcript.loudness.has_value() && !transcript.loudness->db.empty()};
    std::set<long long> keepKeys;
    // Pauses and fillers whose start rounds to one of these keys are never removed.
    for (double t : clip.keep) keepKeys.insert(keepKey(t));

    std::vector<Removal> removals;
    if (cleanup.removePauses) {
        for (const auto& silence : transcript.silences) {
            if (length(silence) < cleanup.pauseThreshold || keepKeys.count(keepKey(silence.start))) continue;
            const double lo = std::max(silence.start, clip.start), hi = std::min(silence.end, clip.end);
            if (lo >= hi) continue;
            // Each side keeps breath: silence 2.0–2.5 with breath 0.04 becomes 2.04–2.46. Silence
            // 2.0–2.2 would leave 0.12, below shortestPauseRemoval, and is skipped.
            const TimeSpan cut{lo + breath, hi - breath};
            if (length(cut) < shortestPauseRemoval) continue;
            removals.push_back({cut, Removal::Reason::pause, silence.start});
        }
    }

    if (cleanup.removeFillers) {
        std::vector<std::vector<std::string>> phrases;
        for (const auto& entry : cleanup.fillerWords) phrases.push_back(splitAtSpaces(lowercased(entry)));
        const auto words = transcript.wordsIn({clip.start, clip.end});
        std::vector<std::string> normal;
        for (const auto& word : words) normal.push_back(wordNormalForm(word.text));
        for (std::size_t k = 0; k < words.size();) {
            std::size_t best = 0;
            // The longest phrase that matches at word k and passes fillerContext wins.
            for (const auto& phrase : phrases) {
                const std::size_t count = phrase.size();
                if (count == 0 || count <= best || k + count > words.size()) continue;
                if (!std::equal(phrase.begin(), phrase.end(), normal.begin() + long(k))) continue;
                if (fillerContext(words, k, count, normal[k])) best = count;
            }
            if (best == 0 || keepKeys.count(keepKey(words[k].start))) {
                ++k;
                continue;
            }
            // Padded by fillerPadding each side; the scan then jumps past the phrase, so filler
            // matches never overlap.
            removals.push_back({{words[k].start - fillerPadding, words[k + best - 1].end + fillerPadding},
                                Removal::Reason::filler,
                                words[k].start});
            k += best;
        }
    }

    for (const auto& part : clip.removed) {
        const double m = std::max(part.start, clip.start), n = std::min(part.end, clip.end);
        if (m >= n) continue;
        // Edges move using only the words within wordWindow of the part. to never falls before
        // from.
        const auto window = transcript.wordsIn({m - wordWindow, n + wordWindow});
        const double from = trimmedStart(context, m, window);
        const double to = std::max(trimmedEnd(context, n, window), from);
        if (to - from >= shortestDeletedRemoval) removals.push_back({{from, to}, Removal::Reason::deleted, m});
    }

    std::vector<TimeSpan> bases;
    if (clip.story.empty()) {
        bases.push_back({clip.start, clip.end});
    } else {
        for (const auto& part : clip.story) {
            const auto window = transcript.wordsIn({part.start - wordWindow, part.end + wordWindow});
            double s = extendedStart(context, part.start, window);
            double e = extendedEnd(context, part.end, window);
            // Extension never crosses another story part: s stays at or after the end of any part
            // ending before this one, and e at or before the start of any part starting after it.
            for (const auto& other : clip.story) {
                if (other.start == part.start && other.end == part.end) continue;
                if (other.end <= part.start) s = std::max(s, other.end);
                if (other.start >= part.end) e = std::min(e, other.start);
            }
            bases.push_back({s, e});
        }
    }

    // Stable, so equal starts keep their collection order: pauses, then fillers, then deleted
    // parts.
    std::stable_sort(removals.begin(), removals.end(),
                     [](const Removal& a, const Removal& b) { return a.span.start < b.span.start; });

    CutList result;
    result.removed = removals;
    for (const auto& base : bases) {
        // The cursor only moves forward, so overlapping removals merge. Base 0–10 with removals
        // 2–3 and 2.5–4 yields 0–2 and 4–10.
        double cursor = base.start;
        auto emit = [&](double to) {
            if (to - cursor >= shortestKeptPiece) result.kept.push_back({cursor, to});
        };
        for (const auto& removal : removals) {
            if (!(removal.span.start < base.end && removal.span.end > base.start)) continue;
            if (cursor < removal.span.start) emit(std::min(base.end, removal.span.start));
            cursor = std::max(cursor, removal.span.end);
        }
        if (cursor < base.end) emit(base.end);
    }
    // If every piece was too short, the uncut bases are kept instead, so kept is never left empty.
    if (result.kept.empty()) result.kept = bases;
    return result;
}

double CutList::duration() const {
    double total = 0;
    for (const auto& span : kept) total += length(span);
    return total;
}

// Kept spans are half-open. With [0, 2) and [5, 8), source 6 gives 3, source 3 falls in a gap and
// gives nothing, and source 8 matches the last end within 0.0001 and gives 5.
std::optional<double> CutList::outputTime(double source) const {
    double passed = 0;
    for (const auto& span : kept) {
        if (span.start <= source && source < span.end) return passed + (source - span.start);
        passed += length(span);
    }
    if (!kept.empty() && std::abs(source - kept.back().end) <= 0.0001) return passed;
    return std::nullopt;
}

// NaN or negative input counts as 0. A boundary maps to the next span's start (output 2 above
// gives 5), and anything past the total gives the last end.
double CutList::sourceTime(double output) const {
    if (kept.empty()) return 0;
    double rest = (std::isnan(output) || output < 0) ? 0 : output;
    for (const auto& span : kept) {
        const double l = length(span);
        if (rest < l) return span.start + rest;
        rest -= l;
    }
    return kept.back().end;
}

// The start comes from the first overlapping span and the end from the last, so gaps between them
// are included. Source 1–6 above gives 1–3.
std::optional<TimeSpan> CutList::outputSpan(const TimeSpan& source) const {
    double offset = 0;
    std::optional<double> start, end;
    for (const auto& span : kept) {
        const double lo = std::max(source.start, span.start), hi = std::min(source.end, span.end);
        if (lo < hi) {
            if (!start) start = offset + lo - span.start;
            end = offset + hi - span.start;
        }
        offset += length(span);
    }
    if (!start || !(*start < *end)) return std::nullopt;
    return TimeSpan{*start, *end};
}

// With spans of lengths 2, 3 and 1, the joins fall at 2 and 5.
std::vector<double> CutList::joins() const {
    std::vector<double> result;
    double passed = 0;
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
        passed += length(kept[i]);
        result.push_back(passed);
    }
    return result;
}

std::vector<CutList::Stretch> CutList::stretches() const {
    std::vector<Stretch> result;
    double output = 0;
    for (const auto& span : kept) {
        const double l = length(span);
        if (!result.empty()) {
            Stretch& last = result.back();
            if (span.start >= last.source.end - 0.0001 && span.start - last.source.end < 20) {
                last.source.end = span.end;
                last.output.end += l;
                last.kept.push_back(span);
                output += l;
                continue;
            }
        }
        result.push_back({span, {output, output + l}, {span}});
        output += l;
    }
    return result;
}



CutList CutList::make(const Clip& clip, const Style& style, const Transcript& transcript) {
    Cutting cutting{clip.start, clip.end, clip.keep, clip.removed, {}};
    // Story spans come from clip.spans() only when the clip has story parts; the transcript has
    // the clip's fixes applied.
    if (!clip.story.empty()) cutting.story = clip.spans();
    return cut(cutting, style.cleanup, transcript.fixed(clip.fixes));
}

} // namespace vantrel
