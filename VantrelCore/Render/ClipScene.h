#pragma once
// Everything needed to compose any output frame of one clip: its cut list,
// layout plan (after the clip's hand-set crops), caption pages, B-roll inserts
// in output time and the overlay renderer. Built once per clip (the render)
// or per edit (previews); it never changes afterwards except for the overlay
// renderer's image caches, which a lock guards, so several threads may ask it
// for frames at once.

#include "Analysis/VisualAnalysis.h"
#include "Media/DecodedFrame.h"
#include "Model/Clip.h"
#include "Model/LayoutPlan.h"
#include "Model/Style.h"
#include "Model/Transcript.h"
#include "Overlay/OverlayRenderer.h"
#include "Render/CaptionPage.h"
#include "Render/ComposedFrame.h"
#include "Render/CutList.h"
#include "Render/FrameCompositor.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vantrel {

class ClipScene {
public:
    // A B-roll insert that shows, with its span in output time.
    struct BRollEntry {
        BRoll item;
        TimeSpan span;
        bool operator==(const BRollEntry&) const = default;
    };
    // The insert showing at an output time and the time inside its footage.
    struct BRollShowing {
        BRoll item;
        double footageTime = 0;
        bool operator==(const BRollShowing&) const = default;
    };

    // Never fails. `style` is the clip's effective style; without analysis the
    // plan is the centred crop. The scale multiplies the render size.
    ClipScene(const Clip& clip, const Style& style, const Transcript& transcript, const VisualAnalysis* analysis,
              int sourceWidth, int sourceHeight, double scale);
    ClipScene(const ClipScene&) = delete;
    ClipScene& operator=(const ClipScene&) = delete;

    // A scene for a changed clip or style that keeps this one's layout work,
    // or none when the change touches what that work depends on.
    std::unique_ptr<ClipScene> restyled(const Clip& clip, const Style& style, const Transcript& transcript) const;

    // Composes the output frame at output time t into `out` (made exactly the
    // output size): panes from the source frame, B-roll when a frame of it is
    // given and an insert shows, and the overlay layers when asked for.
    void frame(const DecodedFrame& source, double outputTime, const FrameCompositor& compositor, bool overlays,
               const DecodedFrame* broll, ComposedFrame& out) const;

    // The latest insert in the clip's list whose output span holds t.
    std::optional<BRollShowing> brollShowing(double t) const;
    // Whether the frame at output time t is split (a split insert or a split layout).
    bool isSplitAt(double t) const;

    // The overlay images at output time t, lowest first, and the overlays'
    // places for the editor's handles; both safe from any thread.
    std::vector<OverlayLayer> layers(double t) const;
    std::vector<OverlayFrame> overlayFrames(double t) const;

    const Clip& clip() const { return clip_; }
    const Style& style() const { return style_; }
    const CutList& cuts() const { return cuts_; }
    const LayoutPlan& plan() const { return plan_; }
    const std::optional<LayoutPlan>& halfPlan() const { return halfPlan_; }
    const std::vector<CaptionPage>& pages() const { return pages_; }
    const std::vector<BRollEntry>& broll() const { return broll_; }
    const std::vector<OverlayRenderer::TimedText>& texts() const { return texts_; }
    FrameSize outputSize() const { return outputSize_; }
    FrameSize sourceSize() const { return sourceSize_; }
    int outputWidth() const { return static_cast<int>(outputSize_.width); }
    int outputHeight() const { return static_cast<int>(outputSize_.height); }
    // The renderer itself; callers on several threads use layers() and overlayFrames() instead.
    OverlayRenderer& overlays() const { return *overlays_; }

    // The render size of an aspect times the scale, each side rounded half away from zero.
    static FrameSize outputSize(Aspect aspect, double scale);
    // The planner's layout of the clip, each story part planned on its own.
    static LayoutPlan plannedLayout(const Clip& clip, const Style& style, const Transcript& transcript,
                                    const VisualAnalysis& analysis);

private:
    struct Kept {}; // tag: built by restyled from an earlier scene's layout work
    ClipScene(Kept, const ClipScene& earlier, const Clip& clip, const Style& style, const Transcript& transcript);

    // Pages, timed texts, B-roll and the overlay renderer from the clip and style.
    void buildTimedParts(const Transcript& transcript);
    void composeBRoll(const DecodedFrame& source, const DecodedFrame& broll, const BRoll& item, double sourceTime,
                      const FrameCompositor& compositor, ComposedFrame& out) const;

    Clip clip_;
    Style style_;
    CutList cuts_;
    LayoutPlan plan_;
    std::optional<LayoutPlan> halfPlan_;
    std::vector<CaptionPage> pages_;
    FrameSize outputSize_;
    FrameSize sourceSize_;
    std::vector<OverlayRenderer::TimedText> texts_;
    std::vector<BRollEntry> broll_;
    std::unique_ptr<OverlayRenderer> overlays_;
    mutable std::mutex overlaysLock_;
};

} // namespace vantrel
