// Interface-thread time to build the transcript column of a clip in a
// two-hour transcript (about 20,000 words): the paragraphs of the window
// around a plain clip, of a story clip's three parts, and, as the worst case,
// of a clip as long as the whole transcript; then what one visible row costs
// to draw. Median of the runs, in milliseconds.
// Usage: bench_transcript-column [runs]

#include "Transcript/TranscriptColumnModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace vantrel;

namespace {

struct BenchPort final : TranscriptPort {
    Clip clipValue;
    Transcript transcriptValue;
    Style style;
    Clip clip() const override { return clipValue; }
    const Transcript* transcript() const override { return &transcriptValue; }
    const Style& episodeStyle() const override { return style; }
    const CutList* sceneCuts() const override { return nullptr; } // the column makes its own
    double sourceTime() const override { return clipValue.firstStart(); }
    bool isPlaying() const override { return false; }
    int edits() const override { return 0; }
    void commit(const Clip&) override {}
    void setSkipped(bool, double, double, const std::vector<double>&) override {}
    void undo() override {}
    void pause() override {}
    void seek(double) override {}
    void renameSpeaker(const std::string&, const std::string&) override {}
};

Transcript twoHours() {
    Transcript t;
    t.speakers = {{"S1", "Ana", 0}, {"S2", "Ben", 0}, {"S3", "Cai", 0}};
    const int count = 20000;
    double at = 0;
    for (int i = 0; i < count; ++i) {
        Transcript::Word w;
        w.text = "word" + std::to_string(i % 977);
        w.start = at;
        w.end = at + 0.3;
        w.speaker = t.speakers[std::size_t((i / 40) % 3)].id;
        w.confidence = (i % 17 == 0) ? 0.3 : 0.9;
        t.words.push_back(w);
        at += 0.34;
        if (i % 25 == 24) {
            t.silences.push_back({at - 0.04, at + 0.66});
            at += 0.7;
        }
    }
    t.duration = at;
    return t;
}

double medianMs(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

template <class F>
double timeRuns(int runs, F&& run) {
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return medianMs(samples);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    BenchPort port;
    port.transcriptValue = twoHours();
    port.style.cleanup.removePauses = true;
    port.style.cleanup.removeFillers = true;
    const double length = port.transcriptValue.duration;
    std::printf("transcript: %zu words, %zu silences, %.0f s\n", port.transcriptValue.words.size(),
                port.transcriptValue.silences.size(), length);

    TranscriptColumnModel column;
    column.setEditingSetting({[] { return true; }, [](bool) {}});
    column.setPort(&port);

    struct Case { const char* name; Clip clip; };
    std::vector<Case> cases;
    Clip plain;
    plain.id = "c01";
    plain.start = length / 2;
    plain.end = length / 2 + 60;
    plain.removed = {{plain.start + 10, plain.start + 12}};
    cases.push_back({"plain 60 s clip", plain});
    Clip story = plain;
    story.story = {{600, 630, std::nullopt}, {3000, 3040, std::string("Middle")}, {6000, 6025, std::nullopt}};
    cases.push_back({"story clip, 3 parts", story});
    Clip whole = plain;
    whole.start = 20;
    whole.end = length;
    whole.removed = {};
    cases.push_back({"whole transcript", whole});

    for (const Case& c : cases) {
        port.clipValue = c.clip;
        // Attaching again forgets what the rows were built from, so every run builds them.
        const double build = timeRuns(runs, [&] { column.setPort(&port); });
        const std::size_t rows = column.paragraphList().size();
        std::size_t items = 0;
        for (const auto& p : column.paragraphList()) items += p.items.size();
        const double row = timeRuns(runs, [&] { (void)column.itemsOf(rows / 2); });
        std::printf("%-22s build %7.2f ms  (%zu paragraphs, %zu items)  one row %.3f ms\n", c.name, build, rows, items,
                    row);
    }
    std::printf("budget: build under 30 ms\n");
    return 0;
}
