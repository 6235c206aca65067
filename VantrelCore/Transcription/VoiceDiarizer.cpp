#include "Transcription/VoiceDiarizer.h"

#include "Media/MediaError.h"
#include "Media/VantrelError.h"
#include "Transcription/MelCepstrum.h"
#include "Transcription/SpeechActivity.h"
#include "Transcription/VoiceStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace vantrel {

namespace {

constexpr std::size_t dims = MelCepstrum::coefficients;
constexpr int reassignRounds = 3;
constexpr std::size_t boundarySearchHops = 100;  // a voice change is looked for within 1 s of a segment edge
constexpr std::size_t shortestSide = 20;         // hops each side keeps when a boundary moves

struct Segment {
    std::size_t first = 0;  // hop range [first, last)
    std::size_t last = 0;
    VoiceStatistics statistics;
    std::size_t voice = 0;
};

// Bottom-up clustering: repeatedly merges the pair whose merge lowers the
// criterion most, while it lowers it at all or while there are more than
// `most` clusters. Returns, for every input, the index of its cluster among
// the survivors, and the survivors themselves.
std::pair<std::vector<std::size_t>, std::vector<VoiceStatistics>> cluster(std::vector<VoiceStatistics> items,
                                                                          std::size_t most, double penalty) {
    const std::size_t n = items.size();
    std::vector<std::size_t> owner(n);
    std::iota(owner.begin(), owner.end(), 0);
    std::vector<bool> alive(n, true);
    std::vector<double> cost(n * n, std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) cost[i * n + j] = VoiceStatistics::mergeCost(items[i], items[j], penalty);

    std::size_t remaining = n;
    while (remaining > 1) {
        double best = std::numeric_limits<double>::infinity();
        std::size_t bi = 0, bj = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!alive[i]) continue;
            for (std::size_t j = i + 1; j < n; ++j)
                if (alive[j] && cost[i * n + j] < best) {
                    best = cost[i * n + j];
                    bi = i;
                    bj = j;
                }
        }
        if (!(best < 0) && remaining <= most) break;
        items[bi].merge(items[bj]);
        alive[bj] = false;
        --remaining;
        for (std::size_t& o : owner)
            if (o == bj) o = bi;
        for (std::size_t k = 0; k < n; ++k) {
            if (!alive[k] || k == bi) continue;
            const double c = VoiceStatistics::mergeCost(items[bi], items[k], penalty);
            cost[std::min(bi, k) * n + std::max(bi, k)] = c;
        }
    }

    std::vector<std::size_t> index(n, 0);
    std::vector<VoiceStatistics> survivors;
    for (std::size_t i = 0; i < n; ++i)
        if (alive[i]) {
            index[i] = survivors.size();
            survivors.push_back(items[i]);
        }
    std::vector<std::size_t> result(n);
    for (std::size_t i = 0; i < n; ++i) result[i] = index[owner[i]];
    return {result, survivors};
}

} // namespace

std::vector<SpeakerTurn> VoiceDiarizer::diarize(const SampleSource& samples, int maxSpeakers,
                                                const FractionProgress& progress, std::stop_token stop) {
    if (maxSpeakers <= 0) return {};
    const SpeechActivity activity(samples, MelCepstrum::sampleRate);
    const std::vector<bool>& speech = activity.frames();
    const std::size_t hops = speech.size();

    // Cepstra of the speech hops only; other rows stay zero and are never read.
    const MelCepstrum cepstrum;
    std::vector<float> features(hops * dims, 0.0f);
    std::vector<Segment> segments;
    const auto segmentHops = std::max<std::size_t>(1, std::size_t(std::lround(settings_.segmentSeconds * 100)));
    for (std::size_t i = 0; i < hops;) {
        if (!speech[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < hops && speech[end]) ++end;
        const std::vector<float> run = cepstrum.compute(samples, i, end);
        std::copy(run.begin(), run.end(), features.begin() + std::ptrdiff_t(i * dims));
        const std::size_t pieces = std::max<std::size_t>(1, std::size_t(std::lround(double(end - i) / double(segmentHops))));
        for (std::size_t p = 0; p < pieces; ++p) {
            Segment segment;
            segment.first = i + (end - i) * p / pieces;
            segment.last = i + (end - i) * (p + 1) / pieces;
            for (std::size_t h = segment.first; h < segment.last; ++h) segment.statistics.add(&features[h * dims]);
            segments.push_back(segment);
        }
        i = end;
    }
    if (segments.empty()) return {};
    if (stop.stop_requested()) throw OperationCancelled();

    // Cluster chunk by chunk (the pairwise costs grow with the square), then join the chunks' voices.
    const std::size_t chunkSize = std::max<std::size_t>(2, settings_.chunkSegments);
    const std::size_t chunks = (segments.size() + chunkSize - 1) / chunkSize;
    std::vector<VoiceStatistics> chunkVoices;
    std::vector<std::size_t> segmentChunkVoice(segments.size());
    for (std::size_t c = 0; c < chunks; ++c) {
        if (stop.stop_requested()) throw OperationCancelled();
        const std::size_t from = c * chunkSize;
        const std::size_t to = std::min(segments.size(), from + chunkSize);
        std::vector<VoiceStatistics> items;
        for (std::size_t s = from; s < to; ++s) items.push_back(segments[s].statistics);
        auto [owners, voices] = cluster(std::move(items), to - from, settings_.penalty);
        for (std::size_t s = from; s < to; ++s) segmentChunkVoice[s] = chunkVoices.size() + owners[s - from];
        chunkVoices.insert(chunkVoices.end(), voices.begin(), voices.end());
        if (progress) progress(double(c + 1) / double(chunks));
    }
    auto [voiceOf, voices] = cluster(chunkVoices, std::size_t(maxSpeakers), settings_.penalty);
    for (std::size_t s = 0; s < segments.size(); ++s) segments[s].voice = voiceOf[segmentChunkVoice[s]];

    // With much speech the criterion tells apart even the sentences of one
    // voice, so voices whose merge costs little per vector become one.
    while (voices.size() > 1) {
        double least = std::numeric_limits<double>::infinity();
        std::size_t keep = 0, drop = 0;
        for (std::size_t a = 0; a < voices.size(); ++a)
            for (std::size_t b = a + 1; b < voices.size(); ++b) {
                const double loss = VoiceStatistics::mergeLossPerVector(voices[a], voices[b]);
                if (loss < least) {
                    least = loss;
                    keep = a;
                    drop = b;
                }
            }
        if (!(least < settings_.sameVoiceLoss)) break;
        voices[keep].merge(voices[drop]);
        voices.erase(voices.begin() + std::ptrdiff_t(drop));
        for (Segment& segment : segments) {
            if (segment.voice == drop)
                segment.voice = keep;
            else if (segment.voice > drop)
                --segment.voice;
        }
    }

    // Reassign every segment to its most likely voice, then refit the voices.
    for (int round = 0; round < reassignRounds && voices.size() > 1; ++round) {
        if (stop.stop_requested()) throw OperationCancelled();
        bool changed = false;
        for (Segment& segment : segments) {
            std::size_t best = segment.voice;
            double bestScore = voices[best].logLikelihood(segment.statistics);
            for (std::size_t v = 0; v < voices.size(); ++v) {
                const double score = voices[v].logLikelihood(segment.statistics);
                if (score > bestScore) {
                    best = v;
                    bestScore = score;
                }
            }
            changed = changed || best != segment.voice;
            segment.voice = best;
        }
        std::vector<VoiceStatistics> refit(voices.size());
        for (const Segment& segment : segments) refit[segment.voice].merge(segment.statistics);
        // A voice left without segments disappears.
        std::vector<std::size_t> renumber(voices.size(), 0);
        voices.clear();
        for (std::size_t v = 0; v < refit.size(); ++v)
            if (refit[v].count() > 0) {
                renumber[v] = voices.size();
                voices.push_back(refit[v]);
            }
        for (Segment& segment : segments) segment.voice = renumber[segment.voice];
        if (!changed) break;
    }

    // Where one voice hands over to another inside unbroken speech, put the
    // change at the hop that makes the two sides most likely.
    std::vector<VoiceStatistics::Model> models;
    for (const VoiceStatistics& voice : voices) models.push_back(voice.model());
    for (std::size_t s = 0; s + 1 < segments.size(); ++s) {
        Segment& left = segments[s];
        Segment& right = segments[s + 1];
        if (left.voice == right.voice || left.last != right.first) continue;
        const std::size_t lo = std::max(left.first + shortestSide, left.last > boundarySearchHops ? left.last - boundarySearchHops : 0);
        const std::size_t hi = std::min(right.last - std::min(right.last, shortestSide), right.first + boundarySearchHops);
        if (lo >= hi) continue;
        // Score of a cut at hop t: left voice before t, right voice from t on.
        double score = 0;
        for (std::size_t h = lo; h < hi; ++h) score += models[right.voice].logLikelihood(&features[h * dims]);
        double best = score;
        std::size_t cut = lo;
        for (std::size_t t = lo + 1; t <= hi; ++t) {
            const float* x = &features[(t - 1) * dims];
            score += models[left.voice].logLikelihood(x) - models[right.voice].logLikelihood(x);
            if (score > best) {
                best = score;
                cut = t;
            }
        }
        left.last = cut;
        right.first = cut;
    }

    // Runs of one voice become turns, labelled by voice.
    std::vector<SpeakerTurn> turns;
    std::size_t turnVoice = 0;
    for (const Segment& segment : segments) {
        const double start = double(segment.first) * SpeechActivity::hop;
        const double end = double(segment.last) * SpeechActivity::hop;
        if (!turns.empty() && segment.voice == turnVoice && start - turns.back().end < settings_.joinGap) {
            turns.back().end = end;
            continue;
        }
        turns.push_back(SpeakerTurn{"voice-" + std::to_string(segment.voice + 1), start, end});
        turnVoice = segment.voice;
    }
    return turns;
}

} // namespace vantrel
