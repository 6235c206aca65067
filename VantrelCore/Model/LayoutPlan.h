#pragma once
// How every moment of one clip is framed: segments of source time, each with a
// layout and panes, each pane with a path of crop keyframes.

#include "Model/Aspect.h"
#include "Model/JsonCoding.h"
#include "Model/LayoutMode.h"
#include "Model/NormRect.h"
#include "Model/TimeSpan.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct Clip;
struct CropOverride;

// One crop keyframe. hold: the previous crop stays until `t` and then jumps
// (a cut); otherwise the crop glides linearly from the previous key.
struct CropKey {
    double t = 0;
    NormRect crop{};
    bool hold = false;

    bool operator==(const CropKey&) const = default;
    void encode(JsonWriter& out) const;
    static CropKey decode(const JsonReader& in);
};

// A picture area of the output frame and the crop path it shows.
struct Pane {
    NormRect dest{};
    std::vector<CropKey> keys{}; // ascending `t`
    bool fit = false;          // the whole crop shown inside the pane

    bool operator==(const Pane&) const = default;
    // The source rectangle shown at t (the whole frame without keys).
    NormRect crop(double t) const;
    void encode(JsonWriter& out) const;
    static Pane decode(const JsonReader& in);
};

struct LayoutSegment {
    LayoutMode layout = LayoutMode::fill;
    TimeSpan span{};
    std::vector<Pane> panes{}; // drawn in order, later panes over earlier ones
    std::optional<std::string> speaker{};

    bool operator==(const LayoutSegment&) const = default;
    void encode(JsonWriter& out) const;
    static LayoutSegment decode(const JsonReader& in);
};

struct LayoutPlan {
    Aspect aspect = Aspect::vertical;
    std::vector<LayoutSegment> segments{}; // ascending time

    bool operator==(const LayoutPlan&) const = default;
    // The last segment starting at most 0.0001 s after t, else the first; none without segments.
    const LayoutSegment* segment(double t) const;
    // The plan without visual analysis: one fill segment over the clip showing
    // the centre of the source in the shape of the clip's output.
    static LayoutPlan centred(const Clip& clip, double sourceWidth, double sourceHeight);
    // The plan with hand-set crops laid over it (a crop marked fit acts only in screen-share segments).
    LayoutPlan applying(const std::vector<CropOverride>& crops) const;
    void encode(JsonWriter& out) const;
    static LayoutPlan decode(const JsonReader& in);
};

} // namespace vantrel
