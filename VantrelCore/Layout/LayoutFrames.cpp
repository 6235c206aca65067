/*
 * Builds the per-frame inputs that layout choice works from. frames walks the clip's cleaned
 * visual samples and drops faces of static people and, when several faces are seen, very small
 * ones. It also carries the active speaker from frame to frame and maps faces to speakers.
 * speakerTurns groups transcript words into turns, and overrideRegion and sourceRatio answer two
 * lookups the planner needs.
 */
#include "Layout/LayoutPlanner.h"
#include "Layout/TimeSlack.h"

#include <set>

namespace vantrel {

namespace {
// With several faces, smaller ones are background people or false finds.
constexpr double minCrowdFaceHeight = 0.06;
// How long the last speaker stays active while nobody is heard.
constexpr double activeHold = 2;
// Words of one speaker closer than this form one turn.
constexpr double turnGap = 1;
} // namespace

std::optional<double> LayoutPlanner::sourceRatio(const VisualAnalysis& analysis) {
    // A document without a picture size would make every crop degenerate.
    if (analysis.width <= 0 || analysis.height <= 0) return std::nullopt;
    // E.g. 1920 by 1080 gives about 1.78.
    return double(analysis.width) / double(analysis.height);
}

int LayoutPlanner::overrideRegion(const Clip& clip, double t) {
    const auto& overrides = clip.layoutOverrides;
    // The search runs from the end, so where overrides overlap the later one wins; each covers its
    // start up to but not including its end.
    for (size_t i = overrides.size(); i-- > 0;)
        if (overrides[i].start <= t && t < overrides[i].end) return int(i);
    return -1;
}

std::vector<LayoutPlanner::Frame> LayoutPlanner::frames(const Clip& clip, const Transcript& transcript,
                                                        const VisualAnalysis& analysis) const {
    std::set<std::string> staticIDs;
    for (const Person& person : analysis.persons)
        if (person.isStatic) staticIDs.insert(person.id);

    // A second on either side warms up the clean-up's memory of tracks and cuts.
    const std::vector<VisualSample> samples = cleanedSamples(analysis.samplesIn({clip.start - 1, clip.end + 1}));

    std::vector<Frame> result;
    double lastSpoken = -10;
    std::optional<std::string> active;
    for (const VisualSample& sample : samples) {
        // Only samples inside the clip, within a tiny tolerance, become frames; the extra second
        // on either side serves only the clean-up.
        if (sample.t < clip.start - 0.0001 || sample.t > clip.end + 0.0001) continue;
        Frame frame;
        frame.t = sample.t;
        for (const FaceSample& face : sample.faces)
            if (!face.person || !staticIDs.contains(*face.person)) frame.faces.push_back(face);
        // A lone face is kept however small; when there are several, all of them are dropped if
        // every one is under 0.06 high.
        if (frame.faces.size() > 1)
            std::erase_if(frame.faces, [](const FaceSample& face) { return face.box.h < minCrowdFaceHeight; });

        // The active speaker is set while someone is heard and kept through silence for up to
        // activeHold plus slack, then cleared.
        if (auto speaker = transcript.speaker(sample.t)) {
            active = std::move(speaker);
            lastSpoken = sample.t;
        } else if (sample.t - lastSpoken > activeHold + timeSlack) {
            active.reset();
        }
        frame.active = active;

        // A face becomes a speaker face only if it survived filtering and its person is mapped to
        // a speaker by the analysis.
        for (const FaceSample& face : frame.faces) {
            if (!face.person) continue;
            const auto mapped = analysis.personToSpeaker.find(*face.person);
            if (mapped != analysis.personToSpeaker.end()) frame.speakerFaces.push_back({mapped->second, face});
        }
        frame.cut = sample.cut;
        frame.screen = sample.screen;
        result.push_back(std::move(frame));
    }
    return result;
}

std::vector<LayoutPlanner::SpeakerTurn> LayoutPlanner::speakerTurns(const Transcript& transcript, double from,
                                                                    double to) {
    std::vector<SpeakerTurn> turns;
    for (const Transcript::Word& word : transcript.wordsIn({from, to})) {
        if (!word.speaker) continue;
        // Words without a speaker are skipped and do not break a turn. A's words at 1.0–1.4 s and
        // 2.0–2.5 s merge into one 1.0–2.5 s turn when the 0.6 s gap is under turnGap less the
        // slack, while a word from any other speaker starts a new turn.
        if (!turns.empty() && turns.back().speaker == *word.speaker &&
            word.start - turns.back().end < turnGap - timeSlack) {
            turns.back().end = word.end;
        } else {
            turns.push_back({*word.speaker, word.start, word.end});
        }
    }
    return turns;
}

} // namespace vantrel
