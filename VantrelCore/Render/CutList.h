#pragma once
// The kept parts of a clip after its pauses, fillers and deleted parts are cut
// out, and the maps between source time and output time. A pure value.

#include "Model/Style.h"
#include "Model/TimeSpan.h"
#include "Model/Transcript.h"

#include <optional>
#include <vector>

namespace vantrel {

struct Clip;

struct CutList {
    struct Removal {
        enum class Reason { pause, filler, deleted };
        TimeSpan span;
        Reason reason = Reason::pause;
        // The source time by which the user knows this removal (written into the clip's keep list).
        double anchor = 0;

        bool operator==(const Removal&) const = default;
    };

    // Kept spans that lie in one stretch of nearby source time.
    struct Stretch {
        TimeSpan source;
        TimeSpan output;
        std::vector<TimeSpan> kept;
        bool operator==(const Stretch&) const = default;
    };

    // What cutting reads of a clip, with its word fixes already applied to the transcript.
    struct Cutting {
        double start = 0;
        double end = 0;
        std::vector<double> keep;       // anchors of pauses and fillers brought back
        std::vector<TimeSpan> removed;  // parts the user deleted
        std::vector<TimeSpan> story;    // the story parts in play order; empty for a plain clip
    };

    std::vector<TimeSpan> kept;
    std::vector<Removal> removed;

    bool operator==(const CutList&) const = default;

    static CutList make(const Clip& clip, const Style& style, const Transcript& transcript);
    // The cutting itself, on a transcript that already carries the clip's fixes.
    static CutList cut(const Cutting& clip, const Cleanup& cleanup, const Transcript& transcript);

    double duration() const;
    std::optional<double> outputTime(double source) const;
    double sourceTime(double output) const;
    std::optional<TimeSpan> outputSpan(const TimeSpan& source) const;
    std::vector<double> joins() const;
    std::vector<Stretch> stretches() const;
};

} // namespace vantrel
