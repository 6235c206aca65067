#pragma once
// Reads the pictures of a preview timeline forwards from an output time: the
// source through one decoder kept open across stretches of nearby kept time
// and seeks, and the B-roll footage showing at each moment. Opening it at a
// time, or seek(), is the exact seek: the key frame before, then decoding up
// to the asked frame (forward within the same key-frame interval it just
// decodes on).

#include "Media/DecodedFrame.h"
#include "Media/SequentialFrames.h"
#include "Preview/LivePreview.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vantrel {

class PreviewReader final {
public:
    struct Frames {
        DecodedFrame source;
        std::optional<DecodedFrame> broll;
    };

    // Positioned for output time `from`. Errors of opening the source pass through.
    PreviewReader(std::shared_ptr<const PreviewTimeline> timeline, double from);

    // The pictures showing at output time t, for times that only move forward;
    // `brollID` is the B-roll item the scene shows then, if any. None when the
    // source has no picture there. Footage that can't be read shows no B-roll.
    std::optional<Frames> at(double t, const std::optional<std::string>& brollID);

    // Positions for output time `from` again, on the decoders already open.
    void seek(double from);

    // Reads another timeline from output time `from`. The source's decoder
    // stays open when the new timeline has the same source; B-roll readers
    // are opened again as needed.
    void retarget(std::shared_ptr<const PreviewTimeline> timeline, double from);
    const PreviewTimeline& timeline() const { return *timeline_; }

private:
    void openStretch(size_t index, double sourceTime);

    std::shared_ptr<const PreviewTimeline> timeline_;
    std::vector<CutList::Stretch> stretches_;
    size_t stretch_ = 0;
    std::unique_ptr<SequentialFrames> reader_;
    std::map<std::string, std::unique_ptr<SequentialFrames>> broll_;
    std::set<std::string> unreadable_; // footage that failed once is not tried again
    std::set<std::string> stale_;      // footage readers to move after a seek
};

} // namespace vantrel
