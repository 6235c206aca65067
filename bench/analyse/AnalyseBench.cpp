// Seconds of visual analysis per minute of source, against a plain decode of the
// picture of the same file by the ffmpeg program, and how often a face is found
// where one is visible. Usage: bench_analyse [--prints | [--quick] source …]
// (--quick: only the analysis of the whole source in one reading, and the
// process's peak memory after it); without sources, real
// talking-head footage is built from opencv-doc's Megamind.avi (a face in every
// frame; two persons talking and a diner behind her): one minute of 720p H.264
// High with B-frames, and five minutes of the same stream; and opencv-doc's
// vtest.avi, which shows no face.

#include "Analysis/AnalysisPipeline.h"
#include "Analysis/FrameSampler.h"
#include "Media/MediaProbe.h"
#include "../common/ResidentMemory.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const fs::path megamind = "/usr/share/doc/opencv-doc/examples/data/Megamind.avi";
// Street footage without a face of the size looked for: what a stretch without
// faces (a screen, B-roll) costs.
const fs::path faceless = "/usr/share/doc/opencv-doc/examples/data/vtest.avi";

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor seconds (user and system) of this process or of its waited-for
// children: on a machine shared with other work they vary far less than the
// time on the wall.
double processorSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs a command line made only of our own fixed words and quoted paths.
int runQuiet(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

std::string quoted(const fs::path& path) {
    std::string text = "'";
    for (char c : path.string())
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

bool make(const fs::path& file, const std::string& command) {
    if (fs::exists(file))
        return true;
    std::cout << "making " << file << " …" << std::endl;
    const fs::path partial = file.string() + ".partial.mp4";
    if (runQuiet(command + " " + quoted(partial)) != 0) {
        std::cerr << "couldn't make " << file << " with ffmpeg\n";
        return false;
    }
    fs::rename(partial, file);
    return true;
}

std::vector<fs::path> realSources(const fs::path& work) {
    if (!fs::exists(megamind)) {
        std::cerr << megamind << " is missing: install opencv-doc\n";
        return {};
    }
    const fs::path minute = work / "megamind-720p-high-60s.mp4";
    const fs::path five = work / "megamind-720p-high-5min.mp4";
    const bool made =
        make(minute, "ffmpeg -nostdin -y -stream_loop -1 -i " + quoted(megamind) +
                         " -t 60 -vf 'scale=-2:720,pad=1280:720:(ow-iw)/2:0' -c:v libx264 -profile:v high "
                         "-preset medium -bf 3 -g 250 -pix_fmt yuv420p -c:a aac") &&
        make(five, "ffmpeg -nostdin -y -stream_loop 4 -i " + quoted(minute) + " -c copy");
    if (!made)
        return {};
    if (fs::exists(faceless))
        return {minute, five, faceless};
    return {minute, five};
}

void printFaceShare(const char* label, const std::vector<vantrel::VisualSample>& samples) {
    std::size_t withFace = 0, labelled = 0, faces = 0;
    for (const auto& sample : samples) {
        withFace += !sample.faces.empty();
        for (const auto& face : sample.faces) {
            ++faces;
            labelled += face.person.has_value();
        }
    }
    const double count = std::max<double>(1, static_cast<double>(samples.size()));
    std::printf("  %s: found in %.1f %% of %zu sampled frames, %.2f faces "
                "per frame; %.1f %% of found faces named a person\n",
                label, 100.0 * static_cast<double>(withFace) / count, samples.size(), static_cast<double>(faces) / count,
                100.0 * static_cast<double>(labelled) / std::max<double>(1, static_cast<double>(faces)));
}

// Who the persons are, to be checked against the footage: on the Megamind
// sources she is a big face left of the middle, he a big face in the middle
// (a medium shot and a close-up), and a diner behind her a small face right.
void printPersons(const std::vector<vantrel::Person>& persons) {
    for (const vantrel::Person& p : persons)
        std::printf("      %s: %.0f %% of the expected samples, face at x %.2f, %.2f of the frame high\n", p.id.c_str(),
                    100 * p.screenTime, p.typicalBox.midX(), p.typicalBox.h);
}

void measure(const fs::path& source) {
    const double seconds = vantrel::MediaProbe::probe(source).duration;
    const double minutes = seconds / 60;
    std::printf("\n%s: %.1f min\n", source.filename().c_str(), minutes);

    auto start = Clock::now();
    runQuiet("ffmpeg -nostdin -i " + quoted(source) + " -an -f null -");
    const double decode = secondsSince(start);
    std::printf("  plain decode of the picture (ffmpeg -an -f null): %.2f s (%.2f s per minute)\n", decode,
                decode / minutes);

    const double spanLength = std::min(seconds, 60.0);
    const double spanDecode = decode * spanLength / seconds;
    struct Passes {
        double persons = 0, span = 0;
        vantrel::VisualAnalysis analysis;
    };
    const auto run = [&](const char* label, const vantrel::AnalysisPipeline& pipeline) {
        std::printf("  %s\n", label);
        Passes passes;
        auto begin = Clock::now();
        passes.analysis = pipeline.analyseEpisode(source, std::nullopt, {});
        passes.persons = secondsSince(begin);
        std::printf("    persons pass: %.2f s (%.2f s per minute, %.2f × decode), %zu persons\n", passes.persons,
                    passes.persons / minutes, passes.persons / decode, passes.analysis.persons.size());
        printPersons(passes.analysis.persons);
        begin = Clock::now();
        const auto span = pipeline.analyseSpan(source, {0, spanLength}, passes.analysis.persons, {});
        passes.span = secondsSince(begin);
        std::printf("    span pass 0–%.0f s: %.2f s (%.2f s per minute, %.2f × decode of the same stretch)\n",
                    spanLength, passes.span, passes.span / (spanLength / 60), passes.span / spanDecode);
        printFaceShare("  frontal faces", span.samples);
        return passes;
    };

    vantrel::AnalysisPipeline everySample;
    everySample.fullDetectionEvery = 1;
    const Passes before = run("before: the whole frame searched on every sample", everySample);
    const vantrel::AnalysisPipeline pipeline;
    char label[160];
    std::snprintf(label, sizeof label,
                  "after: whole-frame search every %d samples, at cuts and for a lost face; followed between",
                  pipeline.fullDetectionEvery);
    const Passes after = run(label, pipeline);
    std::printf("  span pass after / before: %.2f; persons pass after / before: %.2f\n", after.span / before.span,
                after.persons / before.persons);
    const vantrel::VisualAnalysis& persons = after.analysis;
    const double personsTime = after.persons;
    const double spanTime = after.span;

    // Heads turned to the side: each way on the same span, cost and faces found.
    for (const auto& [way, name] :
         {std::pair{vantrel::FaceAnalyzer::TurnedHeads::profileCascade, "profile cascade, frame and mirror"},
          std::pair{vantrel::FaceAnalyzer::TurnedHeads::hogDetector, "HOG detector"}}) {
        vantrel::AnalysisPipeline turning;
        auto analyzer = std::make_shared<vantrel::FaceAnalyzer>();
        analyzer->turnedHeads = way;
        turning.analyzer = analyzer;
        start = Clock::now();
        const auto turned = turning.analyseSpan(source, {0, spanLength}, persons.persons, {});
        const double took = secondsSince(start);
        std::printf("  span pass with turned heads by the %s: %.2f s (%.2f × decode of the same stretch, %.2f × "
                    "without)\n",
                    name, took, took / spanDecode, took / spanTime);
        printFaceShare("with turned heads", turned.samples);
    }

    // The engine's analysis of a whole source: both passes from one reading.
    start = Clock::now();
    const auto whole = pipeline.analyseWhole(source, {0, seconds}, std::nullopt, {});
    const double oneReading = secondsSince(start);
    std::printf("  whole source in one reading (persons + span): %.2f s (%.2f s per minute, %.2f × decode), "
                "%zu persons\n",
                oneReading, oneReading / minutes, oneReading / decode, whole.episode.persons.size());
    printFaceShare("  one reading", whole.span.samples);

    if (seconds > spanLength + 1) {
        start = Clock::now();
        pipeline.analyseSpan(source, {0, seconds}, persons.persons, {});
        const double wholeSpan = secondsSince(start);
        std::printf("  span pass over the whole source: %.2f s (%.2f s per minute)\n", wholeSpan, wholeSpan / minutes);
        std::printf("  persons pass + whole span in turn / decode: %.2f\n", (personsTime + wholeSpan) / decode);
    } else {
        std::printf("  persons pass + span in turn / decode: %.2f (before: %.2f)\n", (personsTime + spanTime) / decode,
                    (before.persons + before.span) / decode);
    }
}

// Only the engine's analysis of a whole source against a plain decode, on the
// wall and in processor time.
void measureQuick(const fs::path& source) {
    const double seconds = vantrel::MediaProbe::probe(source).duration;
    const double minutes = seconds / 60;
    std::printf("\n%s: %.1f min\n", source.filename().c_str(), minutes);
    double cpu = processorSeconds(RUSAGE_CHILDREN);
    auto start = Clock::now();
    runQuiet("ffmpeg -nostdin -i " + quoted(source) + " -an -f null -");
    const double decode = secondsSince(start);
    const double decodeCpu = processorSeconds(RUSAGE_CHILDREN) - cpu;
    std::printf("  plain decode of the picture (ffmpeg -an -f null): %.2f s, %.2f processor s\n", decode, decodeCpu);
    const vantrel::AnalysisPipeline pipeline;
    cpu = processorSeconds(RUSAGE_SELF);
    start = Clock::now();
    const auto whole = pipeline.analyseWhole(source, {0, seconds}, std::nullopt, {});
    const double took = secondsSince(start);
    const double tookCpu = processorSeconds(RUSAGE_SELF) - cpu;
    std::printf("  whole source in one reading: %.2f s (%.2f × decode), %.2f processor s (%.2f × decode), %zu persons\n",
                took, took / decode, tookCpu, tookCpu / decodeCpu, whole.episode.persons.size());
    printPersons(whole.episode.persons);
    printFaceShare("  one reading", whole.span.samples);
    // The peak of the whole process: give one source per run to read it as that source's.
    std::printf("  peak memory so far: %.0f MB\n", vantrel::bench::residentMegabytes().first);
}

// Who is on screen in Megamind.avi, by time: she until the cut at 3.9 s and
// from 6.3 s to 8.3 s, he between and after (looked up frame by frame). Frames
// within a quarter second of a cut are left out.
std::optional<int> megamindPerson(double t) {
    const double cuts[] = {3.9, 6.3, 8.3};
    for (double c : cuts)
        if (std::abs(t - c) < 0.25)
            return std::nullopt;
    return (t < 3.9 || (t >= 6.3 && t < 8.3)) ? 0 : 1;
}

// How far apart the prints of one person and of two persons lie on real
// footage: the biggest face of frames five times a second, the persons known
// by time, against the same-person threshold.
void measurePrints(const vantrel::FaceAnalyzer& analyzer, double threshold) {
    struct Seen {
        double t;
        int person;
        vantrel::FeaturePrint print;
    };
    std::vector<Seen> seen;
    vantrel::FrameSampler::sample(megamind, {0, 11.3}, 5, [&](vantrel::AnalysisFrame&& frame) {
        const auto person = megamindPerson(frame.t);
        if (!person)
            return;
        std::vector<vantrel::FaceSample> faces = analyzer.faces(frame);
        // In her shots a diner sits at the table behind her: a small face right
        // of hers, and the biggest one whenever hers is not found.
        const auto diner = std::partition(faces.begin(), faces.end(), [&](const vantrel::FaceSample& f) {
            return !(*person == 0 && f.box.midX() > 0.58 && f.box.h < 0.2);
        });
        for (auto f = diner; f != faces.end(); ++f)
            if (auto print = analyzer.print(f->box, frame))
                seen.push_back({frame.t, 2, std::move(*print)});
        const auto biggest = std::max_element(faces.begin(), diner, [](const auto& a, const auto& b) {
            return a.box.area() < b.box.area();
        });
        if (biggest == diner)
            return;
        if (auto print = analyzer.print(biggest->box, frame))
            seen.push_back({frame.t, *person, std::move(*print)});
    });
    // His medium shot is before 6.3 s, his close-up after 8.3 s.
    const auto hisShot = [](const Seen& s) { return s.person == 1 && s.t > 8.3; };
    std::vector<double> same, other, acrossShots;
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const double d = vantrel::FaceAnalyzer::distance(seen[i].print, seen[j].print);
            (seen[i].person == seen[j].person ? same : other).push_back(d);
            if (seen[i].person == 1 && seen[j].person == 1 && hisShot(seen[i]) != hisShot(seen[j]))
                acrossShots.push_back(d);
        }
    const auto at = [](std::vector<double> v, double q) { return vantrel::AnalysisPipeline::percentile(std::move(v), q); };
    const auto share = [](const std::vector<double>& v, auto keep) {
        return 100.0 * static_cast<double>(std::count_if(v.begin(), v.end(), keep)) /
               std::max<double>(1, static_cast<double>(v.size()));
    };
    std::printf("\nprints on Megamind.avi (%zu faces of three persons, %zu pairs of one, %zu of two):\n", seen.size(),
                same.size(), other.size());
    std::printf("  one person:  p50 %.3f p90 %.3f p95 %.3f max %.3f\n", at(same, 0.5), at(same, 0.9), at(same, 0.95),
                at(same, 1));
    std::printf("  two persons: min %.3f p05 %.3f p10 %.3f p50 %.3f\n", at(other, 0), at(other, 0.05), at(other, 0.1),
                at(other, 0.5));
    std::printf("  one person at two shot sizes (his medium shot and close-up, %zu pairs): min %.3f p50 %.3f max %.3f\n",
                acrossShots.size(), at(acrossShots, 0), at(acrossShots, 0.5), at(acrossShots, 1));
    std::printf("  threshold %.3f: %.1f %% of one person's pairs kept together, %.1f %% of two persons' pairs "
                "kept apart\n",
                threshold, share(same, [&](double d) { return d < threshold; }),
                share(other, [&](double d) { return d >= threshold; }));
    // The threshold that would tell the two apart best on this footage.
    double best = threshold, bestScore = -1;
    for (double t = 0.05; t < 1.0; t += 0.005) {
        const double score = share(same, [&](double d) { return d < t; }) + share(other, [&](double d) { return d >= t; });
        if (score > bestScore) {
            bestScore = score;
            best = t;
        }
    }
    std::printf("  best threshold here %.3f: %.1f %% of one person's pairs together, %.1f %% of two persons' apart\n",
                best, share(same, [&](double d) { return d < best; }), share(other, [&](double d) { return d >= best; }));
}

} // namespace

int main(int argc, char** argv) {
    const fs::path work = fs::temp_directory_path() / "vantrel-bench-analyse";
    fs::create_directories(work);
    std::vector<fs::path> sources;
    const bool printsOnly = argc == 2 && std::string(argv[1]) == "--prints";
    const bool quick = argc >= 2 && std::string(argv[1]) == "--quick";
    if (quick) {
        --argc;
        ++argv;
    }
    if ((argc == 1 && !quick) || printsOnly)
        measurePrints(vantrel::FaceAnalyzer(), vantrel::AnalysisPipeline::defaultSamePersonDistance);
    if (printsOnly)
        return 0;
    for (int i = 1; i < argc; ++i)
        sources.emplace_back(argv[i]);
    if (sources.empty())
        sources = realSources(work);
    if (sources.empty())
        return 1;
    for (const fs::path& source : sources)
        quick ? measureQuick(source) : measure(source);
    return 0;
}
