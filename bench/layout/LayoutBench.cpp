// Time per layout plan of a 60-second clip out of a synthetic 60-minute
// analysis (10 samples a second, two people taking turns, a screen share now
// and then). Usage: bench_layout [plans], default 200.

#include "Layout/LayoutPlanner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace vantrel;
using Clock = std::chrono::steady_clock;

namespace {

// Length of the synthetic episode in seconds (60 minutes), which gives 36,000 samples at ten a
// second.
constexpr double episodeLength = 3600;

FaceSample faceAt(double cx, double cy, double h, int track, const char* person, double mouth) {
    // Width is height times 0.5625 (9/16), in the same units as cx, cy and h, and the box is
    // centred on (cx, cy): h = 0.25 gives w ≈ 0.14 and a left edge at cx − 0.07.
    const double w = h * 0.5625;
    return FaceSample{{cx - w / 2, cy - h / 2, w, h}, mouth, track, person};
}

struct Episode {
    VisualAnalysis analysis;
    Transcript transcript;
};

Episode makeEpisode() {
    // A fixed seed builds the same episode on every run, so timings from different runs compare.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> turnLength(1.5, 12);
    std::uniform_real_distribution<double> jitter(-0.004, 0.004);

    Episode episode;
    // Speaker turns: words of 0.3 s every 0.4 s.
    std::vector<std::pair<double, int>> turnStarts;
    int speaker = 0;
    // Turns alternate between speaker 0 and 1, starting with speaker 0 at time 0, each lasting
    // between 1.5 and 12 s.
    for (double t = 0; t < episodeLength; t += turnLength(random), speaker = 1 - speaker) turnStarts.push_back({t, speaker});
    for (size_t i = 0; i < turnStarts.size(); ++i) {
        const double end = i + 1 < turnStarts.size() ? turnStarts[i + 1].first : episodeLength;
        // A word is added only if it ends by the turn's end: a 1.6 s turn from 0 holds words at 0,
        // 0.4, 0.8 and 1.2.
        for (double t = turnStarts[i].first; t + 0.3 <= end; t += 0.4) {
            Transcript::Word word;
            word.text = "word";
            word.start = t;
            word.end = t + 0.3;
            word.speaker = turnStarts[i].second ? "S2" : "S1";
            episode.transcript.words.push_back(word);
        }
    }

    VisualAnalysis& analysis = episode.analysis;
    analysis.width = 1920;
    analysis.height = 1080;
    analysis.persons.resize(2);
    analysis.persons[0].id = "P1";
    analysis.persons[1].id = "P2";
    // P1 speaks as S1 and P2 as S2, matching the labels given to the transcript words above.
    analysis.personToSpeaker = {{"P1", "S1"}, {"P2", "S2"}};
    analysis.analysed = {{0, episodeLength}};
    size_t turn = 0;
    for (int i = 0; i < int(episodeLength * 10); ++i) {
        const double t = i / 10.0;
        while (turn + 1 < turnStarts.size() && turnStarts[turn + 1].first <= t) ++turn;
        // `turn` only moves forward, which works because samples are made in time order; `talking`
        // is the speaker of the turn covering t.
        const int talking = turnStarts[turn].second;
        // The talker's mouth value swings between 0.05 and 0.35, while the silent person's stays
        // at 0.05.
        const double mouthA = talking == 0 ? 0.2 + 0.15 * std::sin(t * 9) : 0.05;
        const double mouthB = talking == 1 ? 0.2 + 0.15 * std::sin(t * 7) : 0.05;
        // The third field is true on every 900th sample (every 90 s) and the fourth is false.
        VisualSample sample{t, {}, i % 900 == 0, false};
        // Every ten minutes a minute of screen recording with a corner webcam.
        if (std::fmod(t, 600) >= 540) {
            sample.screen = true;
            // In the last 60 s of each 600 s, only P1 is seen, as a small face near the lower
            // right corner.
            sample.faces = {faceAt(0.9 + jitter(random), 0.85, 0.12, 1, "P1", mouthA)};
        } else {
            // Outside screen minutes, both faces stand side by side, their centres jittered by up
            // to ±0.004 each sample.
            sample.faces = {faceAt(0.3 + jitter(random), 0.4 + jitter(random), 0.25, 1, "P1", mouthA),
                            faceAt(0.7 + jitter(random), 0.42 + jitter(random), 0.24, 2, "P2", mouthB)};
        }
        analysis.samples.push_back(sample);
    }
    return episode;
}

} // namespace

int main(int argc, char** argv) {
    // A zero, negative or non-numeric argument gives 0 or less from atoi and so runs one plan.
    const int plans = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const Episode episode = makeEpisode();
    Clip clip;
    clip.id = "bench";
    // 1770 falls in the screen minute from 1740 to 1800, so the first 30 s of the clip are screen
    // share and the rest is the two-person view.
    clip.start = 1770;
    clip.end = 1830; // includes the end of a screen-share minute
    clip.aspect = Aspect::vertical;

    const LayoutPlanner planner;
    size_t segments = 0;
    const auto start = Clock::now();
    for (int i = 0; i < plans; ++i) segments += planner.plan(clip, Style{}, episode.transcript, episode.analysis).segments.size();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::printf("layout plan of a 60 s clip from a 60 min analysis (%zu samples)\n", episode.analysis.samples.size());
    // Integer division of the summed segment counts gives the count per plan.
    std::printf("%d plans, %zu segments each, %.3f ms per plan\n", plans, segments / size_t(plans),
                seconds * 1000 / plans);
    return 0;
}
