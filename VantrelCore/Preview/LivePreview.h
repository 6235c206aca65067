#pragma once
// A clip laid out for playing and sampling: the source's kept spans end to
// end, one footage track per usable B-roll piece, the censored words' mute
// spans, and the box whose current scene draws every frame. Nothing is copied
// or written: the timeline only refers to ranges of the files. A plain item
// (no box) plays a whole file as it is: the source player and the bumpers.

#include "Media/DecodedFrame.h"
#include "Media/MediaInfo.h"
#include "Model/ClipRecords.h"
#include "Model/TimeSpan.h"
#include "Model/Transcript.h"
#include "Preview/PreviewSceneBox.h"
#include "Render/CutList.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace vantrel {

struct PreviewTimeline {
    // A B-roll piece's footage laid on the output timeline.
    struct BRollTrack {
        std::string id;
        std::filesystem::path file;
        double at = 0;     // output time where it begins
        double offset = 0; // footage time shown at `at`
        double length = 0; // output seconds it lasts
        bool operator==(const BRollTrack&) const = default;
    };

    std::filesystem::path source;
    CutList cuts;              // the kept spans of the source, in play order
    double duration = 0;       // their lengths added up
    int frameRate = 30;        // frames per second of the output
    int sourceWidth = 0;       // upright picture size of the source
    int sourceHeight = 0;
    bool hasAudio = false;
    std::vector<BRollTrack> broll;              // usable pieces, in the clip's order
    std::map<std::string, size_t> brollTracks;  // item id -> index in `broll`; a later piece replaces
    std::vector<Transcript::Word> words;        // the clip's words (fixes applied), for the mute spans

    double frameDuration() const { return 1.0 / frameRate; }
    // The track of a B-roll item, or none.
    const BRollTrack* track(const std::string& id) const;
};

namespace LivePreview {

struct Item {
    std::shared_ptr<const PreviewTimeline> timeline;
    std::shared_ptr<PreviewSceneBox> box; // none for a plain item
};

// Lays out the box's current scene over `source`. Relative B-roll paths
// resolve against `folder`, or the source's folder when there is none, and
// only inside it or `roots`. `words` are the clip's words for the mute spans
// (see clipWords). No video in the source: VantrelError unsupported "The
// source has no video."; an unreadable source: its MediaError.
Item composition(const std::filesystem::path& source, std::shared_ptr<PreviewSceneBox> box,
                 const std::optional<std::filesystem::path>& folder, std::vector<Transcript::Word> words = {},
                 const MediaRoots& roots = {});

// The same over a source whose probe the caller already holds (style stills
// drawn again and again from one source).
Item composition(const MediaInfo& info, const std::filesystem::path& source, std::shared_ptr<PreviewSceneBox> box,
                 const std::optional<std::filesystem::path>& folder, std::vector<Transcript::Word> words = {},
                 const MediaRoots& roots = {});

// A whole file as it is, played at its own size.
Item plain(const std::filesystem::path& source);

// Output frames per second for a source rate: the rate rounded, or 30 when
// it is 1 or less.
int frameRate(double fps);

// How long a B-roll piece can show: what the footage has after `offset`, at
// most the span's length; 0 when that is 0.05 s or less.
double usableLength(double footage, double offset, const TimeSpan& span);

// The output spans where the sound is muted: the censored words of the box's
// current scene. Empty for a plain item.
std::vector<TimeSpan> muteSpans(const Item& item);

// One frame of the item at output time `at` (the frame showing then), drawn
// from the box's current scene and scaled down to fit maxWidth x maxHeight;
// BGRA. The source's frame errors pass through; none at `at`: VantrelError
// readerFailed "No frame".
cv::Mat poster(const Item& item, double at, int maxWidth, int maxHeight);

// The steps of a poster for callers that keep decoded pictures: the moment
// drawn for `at` (inside the item's length), the B-roll piece showing then,
// and the picture composed from decoded frames and fitted.
double posterTime(const Item& item, double at);
std::optional<std::string> brollShowingAt(const Item& item, double t);
cv::Mat posterFrom(const Item& item, const DecodedFrame& source, const DecodedFrame* broll, double t, int maxWidth,
                   int maxHeight);

} // namespace LivePreview

} // namespace vantrel
