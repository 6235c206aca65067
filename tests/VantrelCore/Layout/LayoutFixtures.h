#pragma once
// Small builders for synthetic analysis documents, transcripts and planner
// frames, so each case reads as the situation it sets up.

#include "Layout/LayoutPlanner.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::layouttest {

using Frame = LayoutPlanner::Frame;
using Decision = LayoutPlanner::Decision;
using Turn = LayoutPlanner::SpeakerTurn;

// A face of height h centred on (cx, cy), square in a 16:9 source.
inline FaceSample face(double cx, double cy, double h, int track, std::optional<std::string> person = {},
                       double mouth = 0) {
    const double w = h * 0.5625;
    return FaceSample{{cx - w / 2, cy - h / 2, w, h}, mouth, track, std::move(person)};
}

inline Person person(std::string id, bool isStatic = false) {
    Person p;
    p.id = std::move(id);
    p.isStatic = isStatic;
    return p;
}

inline VisualSample sample(double t, std::vector<FaceSample> faces = {}, bool cut = false, bool screen = false) {
    return VisualSample{t, std::move(faces), cut, screen};
}

// Times rounded to the millisecond, as the analysis stores them.
inline double ms(double t) { return std::round(t * 1000) / 1000; }

// Samples every 0.1 s over [from, to), each made by `faces(t)`.
template <typename Faces>
std::vector<VisualSample> samplesEvery(double from, double to, Faces faces) {
    std::vector<VisualSample> result;
    for (int i = 0;; ++i) {
        const double t = ms(from + i * 0.1);
        if (t >= to - 1e-9) break;
        result.push_back(sample(t, faces(t)));
    }
    return result;
}

inline VisualAnalysis analysisOf(std::vector<VisualSample> samples, int width = 1920, int height = 1080) {
    VisualAnalysis analysis;
    analysis.width = width;
    analysis.height = height;
    if (!samples.empty()) analysis.analysed.push_back({samples.front().t, samples.back().t + 0.1});
    analysis.samples = std::move(samples);
    return analysis;
}

inline Transcript::Word word(double start, double end, std::optional<std::string> speaker) {
    Transcript::Word w;
    w.text = "word";
    w.start = start;
    w.end = end;
    w.speaker = std::move(speaker);
    return w;
}

inline Transcript transcriptOf(std::vector<Transcript::Word> words) {
    Transcript transcript;
    transcript.words = std::move(words);
    return transcript;
}

// Words of one speaker every 0.4 s over [from, to), so the speaker is heard throughout.
inline void speak(std::vector<Transcript::Word>& words, const std::string& speaker, double from, double to) {
    for (double t = from; t + 0.3 <= to + 1e-9; t += 0.4) words.push_back(word(ms(t), ms(t + 0.3), speaker));
}

inline Clip clipOf(double start, double end, Aspect aspect = Aspect::vertical) {
    Clip clip;
    clip.id = "c1";
    clip.start = start;
    clip.end = end;
    clip.aspect = aspect;
    return clip;
}

inline Frame frameOf(double t, std::vector<FaceSample> faces, std::optional<std::string> active = {}) {
    Frame frame;
    frame.t = t;
    frame.faces = std::move(faces);
    for (const FaceSample& f : frame.faces)
        if (f.person) frame.speakerFaces.push_back({"S" + f.person->substr(1), f});
    frame.active = std::move(active);
    return frame;
}

inline Decision fill(std::vector<int> tracks, std::optional<std::string> speaker = {}) {
    return Decision{LayoutMode::fill, std::move(tracks), std::move(speaker)};
}

} // namespace vantrel::layouttest
