#include "Transcription/SpeechChunks.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double cutSilence = 0.3;   // silences this long end a stretch of speech
constexpr double padding = 0.15;     // kept around speech, at most half the silence
constexpr double joinableGap = 1.0;  // a short stretch joins its neighbour across a silence up to this long
constexpr double shortStretch = 1.5; // stretches shorter than this give the decoder too little context

// The quietest hop's time inside [from, to), where a stretch too long to decode
// at once is cut.
double quietestTime(const SpeechActivity& activity, double from, double to) {
    const auto& energy = activity.energy();
    const auto first = std::size_t(std::max(0.0, std::floor(from / SpeechActivity::hop)));
    const auto last = std::min(energy.size(), std::size_t(std::max(0.0, std::floor(to / SpeechActivity::hop))));
    if (first >= last) return to;
    std::size_t best = first;
    for (std::size_t k = first; k < last; ++k)
        if (energy[k] < energy[best]) best = k;
    return (double(best) + 0.5) * SpeechActivity::hop;
}

} // namespace

std::vector<TimeSpan> speechChunks(const SpeechActivity& activity, double duration, double longest) {
    const std::vector<TimeSpan> silences = activity.silences(cutSilence);

    // Stretches between silences, padded a little into the silence around them.
    std::vector<TimeSpan> stretches;
    double start = 0;
    double leadingSilence = 0;
    auto addStretch = [&](double end, double trailingSilence) {
        if (end <= start || activity.speech(TimeSpan{start, end}) <= 0) return;
        stretches.push_back(TimeSpan{std::max(0.0, start - std::min(padding, leadingSilence / 2)),
                                     std::min(duration, end + std::min(padding, trailingSilence / 2))});
    };
    for (const TimeSpan& silence : silences) {
        addStretch(silence.start, silence.end - silence.start);
        start = silence.end;
        leadingSilence = silence.end - silence.start;
    }
    addStretch(duration, 0);

    // Sound at one steady level has no hop above its own quiet level, so no
    // speech is found; the recogniser still gets to hear it.
    const auto& energy = activity.energy();
    if (stretches.empty() && std::any_of(energy.begin(), energy.end(), [](float db) { return db > -60; }))
        stretches.push_back(TimeSpan{0, duration});

    // Stretches longer than a chunk are cut at their quietest moment.
    std::vector<TimeSpan> pieces;
    for (TimeSpan stretch : stretches) {
        while (stretch.end - stretch.start > longest) {
            const double cut = quietestTime(activity, stretch.start + longest * 2 / 3, stretch.start + longest);
            pieces.push_back(TimeSpan{stretch.start, cut});
            stretch.start = cut;
        }
        pieces.push_back(stretch);
    }

    // Very short neighbours close together share a chunk, which gives the
    // decoder context; longer ones stay apart so that more decoders can work.
    std::vector<TimeSpan> chunks;
    for (const TimeSpan& piece : pieces) {
        if (!chunks.empty() && piece.start - chunks.back().end <= joinableGap &&
            (chunks.back().end - chunks.back().start < shortStretch || piece.end - piece.start < shortStretch) &&
            piece.end - chunks.back().start <= longest)
            chunks.back().end = piece.end;
        else
            chunks.push_back(piece);
    }
    return chunks;
}

} // namespace vantrel
