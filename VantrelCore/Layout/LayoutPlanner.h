#pragma once
// Turns one clip, the episode style, the transcript and the visual analysis
// into the clip's layout plan. Draws nothing, reads no file, keeps no state
// between calls: every stage is a pure function of its inputs and the
// settings, so one planner may be used from several threads at once.

#include "Analysis/VisualAnalysis.h"
#include "Model/Clip.h"
#include "Model/LayoutPlan.h"
#include "Model/Style.h"
#include "Model/Transcript.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantrel {

struct LayoutPlanner {
    // Shortest run of a changed layout that survives smoothing (seconds).
    double minSegment = 1.6;
    // Shortest run of the same layout with another face or speaker (seconds).
    double minHold = 1.2;
    // A speaker turn at least this long makes auto show that speaker alone.
    double splitTurnMax = 4.0;
    // Share of a fill crop's height the followed face should take.
    double fillFaceShare = 0.22;
    // The same for the panes of split, three and four.
    double splitFaceShare = 0.3;
    // Smallest crop height (share of the source height) around an ordinary face.
    double minCropHeight = 0.38;
    // A shot cut less than this after an earlier cut is not a cut.
    double cameraMoveGap = 0.35;
    // Longest camera move from one framing to the next (seconds).
    double glide = 0.4;

    struct SpeakerFace {
        std::string speaker;
        FaceSample face;
        bool operator==(const SpeakerFace&) const = default;
    };

    // One analysed sample inside the clip, as the later stages see it.
    struct Frame {
        double t = 0;
        std::vector<FaceSample> faces;          // the faces that count for layout
        std::vector<SpeakerFace> speakerFaces;  // those of `faces` mapped to a speaker
        std::optional<std::string> active;      // who is taken as talking at t
        bool cut = false;
        bool screen = false;
        bool operator==(const Frame&) const = default;
    };

    // The layout wanted at one frame. Never auto.
    struct Decision {
        LayoutMode layout = LayoutMode::fill;
        std::vector<int> tracks;            // face tracks in pane order
        std::optional<std::string> speaker; // fill, screenshare and gameplay only
        bool operator==(const Decision&) const = default;
    };

    // Consecutive words of one speaker.
    struct SpeakerTurn {
        std::string speaker;
        double start = 0;
        double end = 0;
        bool operator==(const SpeakerTurn&) const = default;
    };

    // The sample clean-up's memory of one face track.
    struct Seen {
        double t = 0;
        NormRect box;
        std::optional<std::string> person;
    };

    // Per frame: track id → how much that face's mouth opening varies.
    using MotionMap = std::map<int, double>;

    // The plan for the clip's whole source span; its aspect is the clip's.
    LayoutPlan plan(const Clip& clip, const Style& style, const Transcript& transcript,
                    const VisualAnalysis& analysis) const;

    // --- Frames -----------------------------------------------------------

    std::vector<Frame> frames(const Clip& clip, const Transcript& transcript,
                              const VisualAnalysis& analysis) const;
    static std::vector<SpeakerTurn> speakerTurns(const Transcript& transcript, double from, double to);
    // Index of the last override covering t, or −1.
    static int overrideRegion(const Clip& clip, double t);
    // Source width ÷ height; none when the analysis does not know the size.
    static std::optional<double> sourceRatio(const VisualAnalysis& analysis);

    // --- Sample clean-up ---------------------------------------------------

    // Drops bursts of cut flags, joins tracks broken by short gaps and gives
    // each track the person most of its faces were labelled with.
    std::vector<VisualSample> cleanedSamples(std::vector<VisualSample> samples) const;

    // --- Layout choice ----------------------------------------------------

    static std::vector<MotionMap> motionScores(const std::vector<Frame>& frames);
    Decision decide(const Frame& frame, const MotionMap& motion, const Clip& clip, const Style& style,
                    const std::vector<SpeakerTurn>& turns) const;
    static Decision fillDecision(const std::optional<std::string>& speaker, const std::vector<SpeakerFace>& speakers,
                                 const std::optional<FaceSample>& mainFace, const Frame& frame);
    static std::optional<Decision> splitDecision(const std::vector<SpeakerFace>& speakers, const Frame& frame);
    static std::optional<Decision> groupDecision(int count, const Frame& frame, const std::vector<SpeakerTurn>& turns,
                                                 const std::vector<SpeakerFace>& speakers);
    static Decision gameplayDecision(const Frame& frame);
    static double talkTime(const std::string& speaker, const std::vector<SpeakerTurn>& turns, double from, double to);
    // One face per speaker (the largest), ordered left to right.
    static std::vector<SpeakerFace> speakerList(const Frame& frame);

    // --- Smoothing --------------------------------------------------------

    static void fillFaceGaps(std::vector<Decision>& decisions, const std::vector<Frame>& frames,
                             const std::vector<int>& regions);
    void smoothDecisions(std::vector<Decision>& decisions, const std::vector<Frame>& frames,
                         const std::vector<int>& regions) const;

    // --- Panes and crop keys ----------------------------------------------

    // The segment of one run of frames; its layout, tracks and speaker are
    // those of the run's first decision.
    LayoutSegment makeSegment(std::span<const Decision> decisions, std::span<const Frame> frames, Aspect aspect,
                              double start, double end, double srcAR, const ContentMap* map,
                              const std::optional<NormRect>& carry) const;
    std::vector<CropKey> followKeys(int track, std::span<const Frame> frames, const ContentMap* map, bool small,
                                    double paneAR, double share, double srcAR) const;
    std::vector<CropKey> glideKeys(const std::vector<CropKey>& keys, const NormRect& prev, double start,
                                   double end) const;
    // The largest pane-shaped rectangle inside the content box, centred on it.
    static NormRect contentCrop(const ContentMap* map, double paneAR, double srcAR);
};

} // namespace vantrel
