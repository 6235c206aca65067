/*
 * Marks each hop of sampleRate/100 samples (10 ms) as speech or not from its energy, then answers
 * questions about time spans from those marks. The constructor feeds the sound to HopEnergy a
 * minute at a time and sets a threshold per 6 s block from energy percentiles taken over the block
 * plus 3 s on each side. It then applies hysteresis, fills short gaps, drops short blips and
 * builds a prefix count of speech hops. speechRatio, speech and silences read that state; tighten
 * uses them to move word edges out of pauses and onto the speech inside the word.
 */
#include "Transcription/SpeechActivity.h"

#include "Transcription/HopEnergy.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr std::size_t blockHops = 600;   // thresholds are set per 6 s block
constexpr std::size_t contextHops = 300; // widened by 3 s on each side
constexpr std::size_t longestFilledGap = 12;
constexpr std::size_t longestRemovedBlip = 4;
constexpr float hysteresisDb = 4;
constexpr double tightenPause = 0.15;
constexpr std::size_t hopsPerRead = 6000; // a minute of sound at a time

// Turns runs of `value` no longer than `longest` that have the other value on
// both sides (neither touching the first nor the last hop) into the other value.
void flipShortInnerRuns(std::vector<bool>& flags, bool value, std::size_t longest) {
    const std::size_t n = flags.size();
    std::size_t i = 0;
    while (i < n) {
        if (flags[i] != value) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && flags[j] == value) ++j;
        if (i > 0 && j < n && j - i <= longest)
            for (std::size_t k = i; k < j; ++k) flags[k] = !value;
        i = j;
    }
}

// t / hop truncated toward zero, kept inside [lo, hi] without overflowing.
std::int64_t truncatedHop(double time, std::int64_t lo, std::int64_t hi) {
    // NaN and anything at or below `lo` give `lo`, so hopIndex never returns a negative index.
    const double x = std::trunc(time / SpeechActivity::hop);
    if (std::isnan(x) || x <= static_cast<double>(lo)) return lo;
    if (x >= static_cast<double>(hi)) return hi;
    return static_cast<std::int64_t>(x);
}

} // namespace

SpeechActivity::SpeechActivity(std::span<const float> samples, int sampleRate)
    : SpeechActivity(SampleSpan(samples), sampleRate) {}

SpeechActivity::SpeechActivity(const SampleSource& samples, int sampleRate) {
    // Below 100 Hz there are no hops: `frames_` stays empty and `speechBefore_` holds a single 0,
    // so speechHops(0, 0) still works.
    const std::size_t hopLength = sampleRate >= 100 ? static_cast<std::size_t>(sampleRate / 100) : 0;
    if (hopLength == 0) {
        speechBefore_.push_back(0);
        return;
    }
    // A trailing partial hop is dropped.
    const std::size_t n = samples.size() / hopLength;

    HopEnergy energy(sampleRate);
    std::vector<float> stretch;
    for (std::size_t from = 0; from < n; from += hopsPerRead) {
        const std::size_t to = std::min(n, from + hopsPerRead);
        stretch.resize((to - from) * hopLength);
        samples.read(from * hopLength, stretch);
        energy.add(stretch);
    }
    energy_ = energy.take();

    std::vector<float> threshold(n);
    std::vector<float> window;
    for (std::size_t d = 0; d < n; d += blockHops) {
        const std::size_t e = std::min(d + blockHops, n);
        const std::size_t from = d > contextHops ? d - contextHops : 0;
        const std::size_t to = std::min(e + contextHops, n);
        window.assign(energy_.begin() + std::ptrdiff_t(from), energy_.begin() + std::ptrdiff_t(to));
        const std::size_t m = window.size();
        // Percentile positions in the window: m = 1200 gives lowIndex 119 and highIndex 1079.
        const auto lowIndex = static_cast<std::size_t>(double(m - 1) * 0.1);
        const auto highIndex = static_cast<std::size_t>(double(m - 1) * 0.9);
        std::nth_element(window.begin(), window.begin() + std::ptrdiff_t(lowIndex), window.end());
        const float low = window[lowIndex];
        // After the first nth_element, nothing from lowIndex on is below `low`, so the 90th
        // percentile can be searched for in that tail alone.
        std::nth_element(window.begin() + std::ptrdiff_t(lowIndex), window.begin() + std::ptrdiff_t(highIndex),
                         window.end());
        const float high = window[highIndex];
        // Midway between the two percentiles, but at least 8 above the low one and never below
        // -60: low -50 and high -20 give -35.
        const float t = std::max({low + (high - low) * 0.5f, low + 8.0f, -60.0f});
        std::fill(threshold.begin() + std::ptrdiff_t(d), threshold.begin() + std::ptrdiff_t(e), t);
    }

    frames_.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const bool previous = k > 0 && frames_[k - 1];
        // Once a hop is speech, the next one needs to be only within 4 below the threshold to stay
        // speech.
        frames_[k] = energy_[k] > (previous ? threshold[k] - hysteresisDb : threshold[k]);
    }
    // Gaps are filled before blips are removed: two blips separated by a short gap first join into
    // one run long enough to be kept.
    flipShortInnerRuns(frames_, false, longestFilledGap);
    flipShortInnerRuns(frames_, true, longestRemovedBlip);

    speechBefore_.resize(n + 1);
    speechBefore_[0] = 0;
    // Prefix count: speechBefore_[k] is the number of speech hops before hop k, so any span is
    // counted by one subtraction.
    for (std::size_t k = 0; k < n; ++k) speechBefore_[k + 1] = speechBefore_[k] + (frames_[k] ? 1 : 0);
}

std::int64_t SpeechActivity::hopIndex(double time) const {
    return truncatedHop(time, 0, std::int64_t(frames_.size()));
}

std::int64_t SpeechActivity::speechHops(std::int64_t from, std::int64_t to) const {
    // Requires 0 <= from <= to <= number of hops; hopIndex keeps times inside that range.
    return speechBefore_[std::size_t(to)] - speechBefore_[std::size_t(from)];
}

bool SpeechActivity::isSpeech(double time) const {
    const double x = std::trunc(time / hop);
    // !(x >= 0) also rejects NaN.
    if (!(x >= 0) || x >= double(frames_.size())) return false;
    return frames_[std::size_t(x)];
}

double SpeechActivity::speechRatio(const TimeSpan& span) const {
    const std::int64_t first = hopIndex(span.start);
    const std::int64_t last = hopIndex(span.end);
    // Spans reversed, or both ends within one hop, count as no speech.
    if (first >= last) return 0;
    return double(speechHops(first, last)) / double(last - first);
}

double SpeechActivity::speech(const TimeSpan& span) const {
    return std::max(span.end - span.start, 0.0) * speechRatio(span);
}

std::vector<TimeSpan> SpeechActivity::silences(double minimum) const {
    std::vector<TimeSpan> result;
    const std::size_t n = frames_.size();
    std::size_t i = 0;
    while (i < n) {
        if (frames_[i]) {
            ++i;
            continue;
        }
        std::size_t p = i;
        while (p < n && !frames_[p]) ++p;
        const double start = double(i) * hop;
        const double end = double(p) * hop;
        // Silences at the very start and end of the sound are included too.
        if (end - start >= minimum) result.push_back(TimeSpan{start, end});
        i = p;
    }
    return result;
}

std::vector<RawWord> SpeechActivity::tighten(const std::vector<RawWord>& words,
                                             const std::optional<std::vector<TimeSpan>>& pauses) const {
    // Our own silences, of at least 0.15 s, are computed only when no pauses are given.
    const std::vector<TimeSpan> own = pauses ? std::vector<TimeSpan>{} : silences(tightenPause);
    const std::vector<TimeSpan>& list = pauses ? *pauses : own;

    // Disjoint pauses in time order (always true of our own silences) let each
    // word look only at the pauses near it; any other list is scanned whole.
    bool ordered = true;
    for (std::size_t k = 0; k < list.size() && ordered; ++k)
        ordered = list[k].start <= list[k].end && (k == 0 || list[k - 1].end <= list[k].start);
    constexpr double margin = 0.5;  // far more than edges can move while pauses are examined

    std::vector<RawWord> result;
    result.reserve(words.size());
    for (const RawWord& word : words) {
        double a = word.start;
        double b = word.end;

        std::size_t first = 0;
        if (ordered)
            first = std::size_t(std::partition_point(list.begin(), list.end(),
                                                     [&](const TimeSpan& p) { return p.end <= a - margin; }) -
                                list.begin());
        for (std::size_t k = first; k < list.size(); ++k) {
            const TimeSpan& pause = list[k];
            if (ordered && pause.start >= b + margin) break;
            // Only pauses that overlap the word's current edges matter.
            if (!(pause.start < b && a < pause.end)) continue;
            // `before` and `after` are the seconds of speech in the part of the word before the
            // pause and the part after it.
            const double before = speech(TimeSpan{a, std::max(a, pause.start)});
            const double after = speech(TimeSpan{std::min(pause.end, b), b});
            if (before == 0 && after == 0) break;
            const double small = std::min(before, after);
            const double large = std::max(before, after);
            // The side with little speech is cut off. For example, before 0.04 s and after 0.3 s:
            // 0.04 < 0.06, so the start moves to 20 ms before the pause's end. Before 0.2 s and
            // after 0.7 s also cut the start, since 0.2 < 0.245; 0.3 s against 0.4 s is left
            // alone.
            if (small < 0.06 || small < 0.35 * large) {
                if (before <= after)
                    a = pause.end - 0.02;
                else
                    b = pause.start + 0.04;
            }
        }

        const std::int64_t from = hopIndex(a);
        const std::int64_t to = hopIndex(b);
        // Only for words of at least 7 hops; since some hop in [from, to) is speech, both scans
        // below stop inside the range.
        if (to - from >= 7 && speechHops(from, to) > 0) {
            std::int64_t k = from;
            while (!frames_[std::size_t(k)]) ++k;
            std::int64_t j = to - 1;
            while (!frames_[std::size_t(j)]) --j;
            const double candidateStart = double(k) * hop - 0.02;
            // An edge moves only when the word shrinks by more than 80 ms: the start keeps 20 ms
            // ahead of the first speech hop, and the end keeps 40 ms after the last one.
            if (candidateStart - a > 0.08) a = candidateStart;
            const double candidateEnd = double(j + 1) * hop + 0.04;
            if (b - candidateEnd > 0.08) b = candidateEnd;
        }

        // Every word is left at least 50 ms long.
        result.push_back(RawWord{word.text, a, std::max(b, a + 0.05), word.confidence});
    }
    return result;
}

} // namespace vantrel
