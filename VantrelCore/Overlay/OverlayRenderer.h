#pragma once
// Everything that lies over the video of one clip at one moment — captions,
// hook, text overlays and logo — as placed images for the compositor and as
// places for the editor's handles. Each image is drawn once and then only
// moved and faded, never redrawn per frame.

#include "Model/ClipRecords.h"
#include "Model/NormRect.h"
#include "Model/Style.h"
#include "Model/TimeSpan.h"
#include "Overlay/CaptionImage.h"
#include "Overlay/HookImage.h"
#include "Overlay/Image.h"
#include "Overlay/LogoImage.h"
#include "Render/CaptionPage.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

enum class OverlayKind { captions, hook, text, logo };

// OverlayKind's stored names: "captions", "hook", "text", "logo".
std::string_view overlayKindName(OverlayKind kind);
std::optional<OverlayKind> overlayKindNamed(std::string_view name);

// One placed image: (x, y) is its bottom-left corner in frame pixels, measured
// from the frame's bottom-left; alpha multiplies the whole image.
struct OverlayLayer {
    std::shared_ptr<const Image> image;
    double x = 0;
    double y = 0;
    double alpha = 1;

    // The image's top edge in frame pixels from the top.
    double top(double frameHeight) const { return frameHeight - y - image->height; }
};

struct OverlayFrame {
    OverlayKind kind = OverlayKind::captions;
    std::optional<std::string> id;  // the text overlay's id; none for the other kinds
    NormRect rect;                  // shares of the frame from its top-left
    bool visible = false;

    bool operator==(const OverlayFrame&) const = default;
};

struct FrameSize {
    double width = 0;
    double height = 0;
};

class OverlayRenderer {
public:
    struct TimedText {
        TextOverlay overlay;
        TimeSpan span;  // output time
    };

    // Caption images kept at most.
    static constexpr std::size_t cacheLimit = 96;
    // The face of every text overlay.
    static constexpr std::string_view textFont = "Avenir Next Heavy";

    OverlayRenderer(FrameSize size, Style style, std::vector<CaptionPage> pages, std::string hook,
                    std::vector<std::string> speakerOrder, std::vector<TimedText> texts,
                    std::function<bool(double)> isSplitAt);

    // The images that show at an output time, lowest first.
    std::vector<OverlayLayer> layers(double t);
    // The places of the overlays: captions, hook, texts in order, logo.
    std::vector<OverlayFrame> frames(double t);

    // The share of the frame height, from the top, of the caption image's centre.
    double captionCentreY(double t) const;
    static double hookTop(const HookStyle& hook);
    static std::optional<Image> drawText(const TextOverlay& overlay, FrameSize canvas, std::string_view font);

    // How many caption images were drawn so far (each is drawn once per cache miss).
    std::size_t captionImagesDrawn() const { return captionDraws_; }

private:
    std::optional<OverlayLayer> textLayer(const TimedText& text, double sinceStart, double untilEnd);
    std::optional<OverlayLayer> captionsLayer(double t);
    std::optional<OverlayLayer> hookLayer(double t);
    std::shared_ptr<const Image> textImage(const TextOverlay& overlay);
    bool ensureHookImage();
    void ensureLogo();
    double clearOfHook(double centreY, double height, double t);
    void storeCaption(std::shared_ptr<const Image> image, const std::string& key);
    NormRect shareRect(double x, double y, double w, double h) const;
    bool hookShows() const;

    FrameSize size_;
    Style style_;
    std::vector<CaptionPage> pages_;
    std::string hook_;
    std::vector<std::string> speakerOrder_;
    std::function<bool(double)> isSplitAt_;
    std::vector<TimedText> texts_;
    CaptionLook captionLook_;

    std::map<std::string, std::shared_ptr<const Image>> textImages_;
    std::map<std::string, std::shared_ptr<const Image>> cache_;
    std::deque<std::string> cacheOrder_;
    std::shared_ptr<const Image> hookImage_;
    PixelRect hookBox_;
    std::optional<OverlayLayer> logo_;
    bool logoLoaded_ = false;
    std::size_t captionDraws_ = 0;
};

} // namespace vantrel
