/*
 * Chooses one decision per frame: the layout to show, the face tracks for its panes and the
 * speaker a fill follows. decide resolves the mode from the clip, the style or an override region.
 * It then builds that mode directly or, in automatic mode, picks screenshare, fill, split or a
 * three- or four-face grid from the frame's faces, speakers and speaker turns. The fill, split,
 * grid and gameplay helpers each turn one frame into a decision. When the split or grid helper
 * fails, decide falls back to a smaller layout. motionScores supplies per-frame mouth movement
 * that picks the main face when no speaker settles it.
 */
#include "Layout/LayoutPlanner.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vantrel {

namespace {
// Motion is measured over this many entries on either side of a face.
constexpr int motionReach = 5;
// Faces at least this high make a frame show several people.
constexpr double severalFaceHeight = 0.1;
// Talk time is counted this far on either side of a frame.
constexpr double talkWindow = 15;
// A turn counts for a frame this long before its start and after its end.
constexpr double turnReach = 0.3;

// A track with no entry in the frame's motion map scores 0.
double score(const LayoutPlanner::MotionMap& motion, int track) {
    const auto found = motion.find(track);
    return found != motion.end() ? found->second : 0;
}

// Small faces at the frame's edges: webcam insets over a screen recording.
bool isCornerFace(const FaceSample& face) {
    // E.g. a face 0.15 high centred at (0.85, 0.8) counts, while the same face centred at x 0.5
    // does not.
    const double cx = face.box.midX(), cy = face.box.midY();
    return face.box.h < 0.2 && (cx < 0.25 || cx > 0.75) && (cy < 0.3 || cy > 0.55);
}

// Returns a sorted copy; faces of equal area keep the frame's order.
std::vector<FaceSample> byAreaDescending(const std::vector<FaceSample>& faces) {
    std::vector<FaceSample> sorted = faces;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FaceSample& a, const FaceSample& b) { return a.box.area() > b.box.area(); });
    return sorted;
}

bool holdsTrack(const std::vector<int>& tracks, int track) {
    return std::find(tracks.begin(), tracks.end(), track) != tracks.end();
}
} // namespace

std::vector<LayoutPlanner::MotionMap> LayoutPlanner::motionScores(const std::vector<Frame>& frames) {
    struct Entry {
        size_t frame;
        double mouth;
    };
    // Each track's sightings in frame order, so the motion window below counts that track's own
    // sightings and skips frames where it is not seen.
    std::map<int, std::vector<Entry>> byTrack;
    for (size_t i = 0; i < frames.size(); ++i)
        for (const FaceSample& face : frames[i].faces) byTrack[face.track].push_back({i, face.mouth});

    std::vector<MotionMap> scores(frames.size());
    for (const auto& [track, entries] : byTrack) {
        const int n = int(entries.size());
        for (int l = 0; l < n; ++l) {
            // Up to 11 sightings, five on either side, cut short at the track's first and last
            // sightings.
            const int from = std::max(l - motionReach, 0), to = std::min(l + motionReach, n - 1);
            double sum = 0;
            for (int k = from; k <= to; ++k) sum += entries[size_t(k)].mouth;
            const double mean = sum / (to - from + 1);
            double squares = 0;
            for (int k = from; k <= to; ++k) squares += (entries[size_t(k)].mouth - mean) * (entries[size_t(k)].mouth - mean);
            // The score is the standard deviation of mouth values in the window: mouths 0, 1, 0
            // give a mean of 1/3 and about 0.47. A track seen once scores 0.
            scores[entries[size_t(l)].frame][track] = std::sqrt(squares / (to - from + 1));
        }
    }
    return scores;
}

std::vector<LayoutPlanner::SpeakerFace> LayoutPlanner::speakerList(const Frame& frame) {
    std::vector<SpeakerFace> list;
    // One entry per speaker, keeping the largest face when a speaker is matched to several; on a
    // tie, the first face stays.
    for (const SpeakerFace& entry : frame.speakerFaces) {
        auto same = std::find_if(list.begin(), list.end(),
                                 [&](const SpeakerFace& e) { return e.speaker == entry.speaker; });
        if (same == list.end())
            list.push_back(entry);
        else if (entry.face.box.area() > same->face.box.area())
            same->face = entry.face;
    }
    // Speakers end up left to right, then top to bottom, so split takes the first two as its left
    // and right panes.
    std::stable_sort(list.begin(), list.end(), [](const SpeakerFace& a, const SpeakerFace& b) {
        if (a.face.box.midX() != b.face.box.midX()) return a.face.box.midX() < b.face.box.midX();
        return a.face.box.midY() < b.face.box.midY();
    });
    return list;
}

double LayoutPlanner::talkTime(const std::string& speaker, const std::vector<SpeakerTurn>& turns, double from,
                               double to) {
    double total = 0;
    for (const SpeakerTurn& turn : turns)
        if (turn.speaker == speaker) total += std::max(0.0, std::min(turn.end, to) - std::max(turn.start, from));
    return total;
}

LayoutPlanner::Decision LayoutPlanner::fillDecision(const std::optional<std::string>& speaker,
                                                    const std::vector<SpeakerFace>& speakers,
                                                    const std::optional<FaceSample>& mainFace, const Frame& frame) {
    std::optional<FaceSample> chosen;
    // The requested speaker's own face wins when that speaker is in the list.
    if (speaker) {
        for (const SpeakerFace& entry : speakers)
            if (entry.speaker == *speaker) {
                chosen = entry.face;
                break;
            }
    }
    if (!chosen) {
        // mainFace exists only with two or more faces, so with at most one speaker face the most
        // mouth motion decides; otherwise the largest face is taken, the first on a tie.
        if (speakers.size() <= 1 && mainFace) {
            chosen = mainFace;
        } else if (!frame.faces.empty()) {
            chosen = *std::max_element(frame.faces.begin(), frame.faces.end(),
                                       [](const FaceSample& a, const FaceSample& b) { return a.box.area() < b.box.area(); });
        } else {
            // No face at all gives a fill with no track that still follows the requested speaker;
            // fillFaceGaps can complete it later.
            return {LayoutMode::fill, {}, speaker};
        }
    }
    // The followed speaker is whoever owns the chosen face, so asking for someone not visible but
    // getting another speaker's face follows that other speaker; a face with no speaker keeps the
    // request.
    std::optional<std::string> followed = speaker;
    for (const SpeakerFace& entry : speakers)
        if (entry.face.track == chosen->track) {
            followed = entry.speaker;
            break;
        }
    return {LayoutMode::fill, {chosen->track}, followed};
}

std::optional<LayoutPlanner::Decision> LayoutPlanner::splitDecision(const std::vector<SpeakerFace>& speakers,
                                                                    const Frame& frame) {
    // With two known speakers, the two leftmost in speakerList order are used, not the two
    // largest.
    if (speakers.size() >= 2) return Decision{LayoutMode::split, {speakers[0].face.track, speakers[1].face.track}, {}};
    std::vector<FaceSample> largest = byAreaDescending(frame.faces);
    // Otherwise the two largest faces are used, placed left to right; fewer than two faces means
    // no split.
    if (largest.size() < 2) return std::nullopt;
    largest.resize(2);
    std::stable_sort(largest.begin(), largest.end(),
                     [](const FaceSample& a, const FaceSample& b) { return a.box.midX() < b.box.midX(); });
    return Decision{LayoutMode::split, {largest[0].track, largest[1].track}, {}};
}

std::optional<LayoutPlanner::Decision> LayoutPlanner::groupDecision(int count, const Frame& frame,
                                                                    const std::vector<SpeakerTurn>& turns,
                                                                    const std::vector<SpeakerFace>& speakers) {
    struct Ranked {
        double talk;
        const SpeakerFace* entry;
    };
    std::vector<Ranked> ranked;
    // Talk time is summed over 15 s on either side of the frame; ties go to the face further left.
    for (const SpeakerFace& entry : speakers)
        ranked.push_back({talkTime(entry.speaker, turns, frame.t - talkWindow, frame.t + talkWindow), &entry});
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.talk != b.talk) return a.talk > b.talk;
        return a.entry->face.box.midX() < b.entry->face.box.midX();
    });

    const size_t wanted = size_t(count);
    std::vector<int> tracks;
    for (const Ranked& r : ranked) {
        if (tracks.size() == wanted) break;
        tracks.push_back(r.entry->face.track);
    }
    // If there are fewer speakers than count, the frame's largest untaken faces make up the
    // difference; if it is still short, the grid fails and decide falls back.
    for (const FaceSample& face : byAreaDescending(frame.faces)) {
        if (tracks.size() >= wanted) break;
        if (!holdsTrack(tracks, face.track)) tracks.push_back(face.track);
    }
    if (tracks.size() < wanted) return std::nullopt;

    // Reading order: the top row first, each row left to right.
    std::vector<FaceSample> shown;
    for (int track : tracks) {
        const auto face = std::find_if(frame.faces.begin(), frame.faces.end(),
                                       [&](const FaceSample& f) { return f.track == track; });
        if (face != frame.faces.end())
            shown.push_back(*face);
        else
            shown.push_back(FaceSample{{}, 0, track, {}}); // a speaker face is always one of the frame's faces
    }
    std::stable_sort(shown.begin(), shown.end(), [](const FaceSample& a, const FaceSample& b) {
        // A face centred below half height is in the bottom row; e.g. faces at (0.7, 0.3), (0.2,
        // 0.8) and (0.3, 0.2) come out as (0.3, 0.2), (0.7, 0.3), then (0.2, 0.8).
        const bool aBottom = a.box.midY() > 0.5, bBottom = b.box.midY() > 0.5;
        if (aBottom != bBottom) return !aBottom;
        return a.box.midX() < b.box.midX();
    });
    // Any count other than 3 gives the four-pane layout.
    Decision decision{count == 3 ? LayoutMode::three : LayoutMode::four, {}, {}};
    for (const FaceSample& face : shown) decision.tracks.push_back(face.track);
    return decision;
}

LayoutPlanner::Decision LayoutPlanner::gameplayDecision(const Frame& frame) {
    // With no face, the gameplay layout gets no track and still follows the active speaker.
    if (frame.faces.empty()) return {LayoutMode::gameplay, {}, frame.active};
    // The smallest face is the webcam the face pane shows.
    const auto smallest = std::min_element(frame.faces.begin(), frame.faces.end(), [](const FaceSample& a, const FaceSample& b) {
        return a.box.area() < b.box.area();
    });
    return {LayoutMode::gameplay, {smallest->track}, frame.active};
}

LayoutPlanner::Decision LayoutPlanner::decide(const Frame& frame, const MotionMap& motion, const Clip& clip,
                                              const Style& style, const std::vector<SpeakerTurn>& turns) const {
    // The clip's layout beats the style's, and an override region covering this frame beats both
    // and may name a speaker to follow.
    LayoutMode mode = clip.layout.value_or(style.layout);
    std::optional<std::string> overrideSpeaker;
    if (const int region = overrideRegion(clip, frame.t); region >= 0) {
        mode = clip.layoutOverrides[size_t(region)].layout;
        overrideSpeaker = clip.layoutOverrides[size_t(region)].speaker;
    }

    const std::vector<SpeakerFace> speakers = speakerList(frame);
    // Several people means two or more speaker faces, or more than one face at least 0.1 of the
    // frame high.
    bool several = speakers.size() >= 2;
    if (!several)
        several = std::count_if(frame.faces.begin(), frame.faces.end(),
                                [](const FaceSample& f) { return f.box.h >= severalFaceHeight; }) > 1;

    std::optional<FaceSample> mainFace;
    // The main face is the one with the most mouth motion, the first on a tie; with fewer than two
    // faces it stays empty.
    if (frame.faces.size() >= 2) {
        mainFace = frame.faces.front();
        for (size_t i = 1; i < frame.faces.size(); ++i)
            if (score(motion, frame.faces[i].track) > score(motion, mainFace->track)) mainFace = frame.faces[i];
    }

    const std::optional<std::string>& active = frame.active;
    const auto fillFor = [&](const std::optional<std::string>& speaker) {
        return fillDecision(speaker, speakers, mainFace, frame);
    };
    // Screenshare reuses the tracks of the active speaker's fill decision.
    const auto screenshare = [&] { return Decision{LayoutMode::screenshare, fillFor(active).tracks, active}; };
    const auto splitOrFill = [&] { return splitDecision(speakers, frame).value_or(fillFor(active)); };
    // A grid that cannot be filled falls back: four to three, three to split, and split to a fill
    // of the active speaker.
    const auto groupOr = [&](int count, auto fallback) {
        if (auto group = groupDecision(count, frame, turns, speakers)) return *group;
        return fallback();
    };

    // An explicit mode is built directly; only autoLayout goes on to the checks below.
    switch (mode) {
    // A fill follows the override's speaker when one is named, and otherwise the active speaker.
    case LayoutMode::fill: return fillFor(overrideSpeaker ? overrideSpeaker : active);
    case LayoutMode::split: return splitOrFill();
    case LayoutMode::screenshare: return screenshare();
    case LayoutMode::three: return groupOr(3, splitOrFill);
    case LayoutMode::four: return groupOr(4, [&] { return groupOr(3, splitOrFill); });
    case LayoutMode::gameplay: return gameplayDecision(frame);
    case LayoutMode::autoLayout: break;
    }

    // In automatic mode, a frame marked as screen content always becomes screenshare.
    if (frame.screen) return screenshare();
    // One to three faces that are all small corner insets also count as a screen recording.
    if (!frame.faces.empty() && frame.faces.size() <= 3 && std::all_of(frame.faces.begin(), frame.faces.end(), isCornerFace)) {
        int track = mainFace ? mainFace->track : frame.faces.front().track;
        // With two or more speakers, the inset that fillDecision picks for the active speaker
        // replaces the main face.
        if (speakers.size() >= 2) {
            const Decision fill = fillFor(active);
            if (!fill.tracks.empty()) track = fill.tracks.front();
        }
        return {LayoutMode::screenshare, {track}, active};
    }
    if (!several) return fillFor(active);
    // Takes the first turn, in list order, whose span widened by 0.3 s on each side covers the
    // frame.
    const auto turn = std::find_if(turns.begin(), turns.end(), [&](const SpeakerTurn& turn) {
        return turn.start - turnReach <= frame.t && frame.t <= turn.end + turnReach;
    });
    // One person talking at length is shown alone even when others are visible.
    if (turn != turns.end() && std::max(turn->end - turn->start, 0.0) >= splitTurnMax) return fillFor(turn->speaker);
    // Otherwise the speaker count picks the layout: four or more speakers try four panes, three
    // try three, and fewer use split or fill.
    if (speakers.size() >= 4) return groupOr(4, splitOrFill);
    if (speakers.size() == 3) return groupOr(3, splitOrFill);
    return splitOrFill();
}

} // namespace vantrel
