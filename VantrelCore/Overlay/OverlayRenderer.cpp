/*
 * Builds, for one output time, the placed and faded images that lie over a clip's video, and the
 * frame-relative rectangles of those overlays. Text overlays, captions, hook and logo are each
 * drawn into an Image and kept. Text images are kept by overlay id, and the hook and logo are
 * drawn on first use. Caption images go in a bounded cache keyed by page, active word and
 * highlight step. Each frame then only computes position and alpha. Layers are placed by their
 * bottom-left corner in frame pixels with y up, while caption and hook placement is worked out
 * from the top and converted. Captions are pushed below the hook while it shows.
 */
#include "Overlay/OverlayRenderer.h"

#include "Overlay/TextOverlayImage.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Fades and the entrance are in seconds of output time; the rise and drop are in frame pixels.
constexpr double textFade = 0.15;
constexpr double captionEntrance = 0.12;
constexpr double captionRise = 18;
constexpr double hookDrop = 40;
constexpr double hookFadeOut = 0.2;
constexpr double pageSlack = 0.001;

// A value outside the four sizes falls back to the medium share.
double captionShare(CaptionStyle::Size size) {
    switch (size) {
    case CaptionStyle::Size::s: return 0.05;
    case CaptionStyle::Size::m: return 0.062;
    case CaptionStyle::Size::l: return 0.075;
    case CaptionStyle::Size::xl: return 0.09;
    }
    return 0.062;
}

// Turns the caption style into the look passed to captionImage, converting each colour with
// cgColor.
CaptionLook lookOf(const CaptionStyle& captions) {
    CaptionLook look;
    switch (captions.templateKind) {
    case CaptionStyle::Template::bold: look.kind = CaptionLook::Kind::bold; break;
    case CaptionStyle::Template::clean: look.kind = CaptionLook::Kind::clean; break;
    case CaptionStyle::Template::minimal: look.kind = CaptionLook::Kind::minimal; break;
    case CaptionStyle::Template::karaoke: look.kind = CaptionLook::Kind::karaoke; break;
    }
    look.font = captions.font;
    look.sizeShare = captionShare(captions.size);
    look.textColor = cgColor(captions.textColor);
    look.highlightColor = cgColor(captions.highlightColor);
    look.accentColor = cgColor(captions.accentColor);
    look.highlightSpokenWord = captions.highlightSpokenWord;
    look.colourBySpeaker = captions.colourBySpeaker;
    for (const auto& color : captions.speakerColors) look.speakerColors.push_back(cgColor(color));
    return look;
}

HookLook hookLookOf(HookStyle::Template kind) {
    switch (kind) {
    case HookStyle::Template::bar: return HookLook::bar;
    case HookStyle::Template::card: return HookLook::card;
    case HookStyle::Template::plain: return HookLook::plain;
    }
    return HookLook::bar;
}

LogoCorner cornerOf(LogoStyle::Position position) {
    switch (position) {
    case LogoStyle::Position::topLeft: return LogoCorner::topLeft;
    case LogoStyle::Position::topRight: return LogoCorner::topRight;
    case LogoStyle::Position::bottomLeft: return LogoCorner::bottomLeft;
    case LogoStyle::Position::bottomRight: return LogoCorner::bottomRight;
    }
    return LogoCorner::topRight;
}

TextLook textLookOf(TextOverlay::Template kind) {
    switch (kind) {
    case TextOverlay::Template::box: return TextLook::box;
    case TextOverlay::Template::plain: return TextLook::plain;
    case TextOverlay::Template::outline: return TextLook::outline;
    }
    return TextLook::box;
}

} // namespace

std::string_view overlayKindName(OverlayKind kind) {
    switch (kind) {
    case OverlayKind::captions: return "captions";
    case OverlayKind::hook: return "hook";
    case OverlayKind::text: return "text";
    case OverlayKind::logo: return "logo";
    }
    return "captions";
}

// Inverse of overlayKindName; an unknown name gives none.
std::optional<OverlayKind> overlayKindNamed(std::string_view name) {
    for (auto kind : {OverlayKind::captions, OverlayKind::hook, OverlayKind::text, OverlayKind::logo})
        if (overlayKindName(kind) == name) return kind;
    return std::nullopt;
}

OverlayRenderer::OverlayRenderer(FrameSize size, Style style, std::vector<CaptionPage> pages, std::string hook,
                                 std::vector<std::string> speakerOrder, std::vector<TimedText> texts,
                                 std::function<bool(double)> isSplitAt)
    : size_(size), style_(std::move(style)), pages_(std::move(pages)), hook_(std::move(hook)),
      speakerOrder_(std::move(speakerOrder)), isSplitAt_(std::move(isSplitAt)), texts_(std::move(texts)),
      captionLook_(lookOf(style_.captions)) {}

double OverlayRenderer::hookTop(const HookStyle& hook) { return vantrel::hookTop(hook.y); }

std::optional<Image> OverlayRenderer::drawText(const TextOverlay& overlay, FrameSize canvas, std::string_view font) {
    return textOverlayImage(overlay.text, textLookOf(overlay.templateKind), overlay.size, cgColor(overlay.textColor),
                            cgColor(overlay.accentColor), canvas.width, font);
}

bool OverlayRenderer::hookShows() const { return style_.hook.enabled && !hook_.empty(); }

// Layers are stacked in this order: text overlays whose span holds t, then captions, then the
// hook, then the logo.
std::vector<OverlayLayer> OverlayRenderer::layers(double t) {
    std::vector<OverlayLayer> result;
    for (const auto& text : texts_)
        if (text.span.contains(t))
            if (auto layer = textLayer(text, t - text.span.start, text.span.end - t)) result.push_back(*layer);
    if (style_.captions.enabled)
        if (auto layer = captionsLayer(t)) result.push_back(*layer);
    if (hookShows())
        if (auto layer = hookLayer(t)) result.push_back(*layer);
    if (style_.logo.enabled) {
        // The logo is loaded on the first call that needs it.
        ensureLogo();
        if (logo_) result.push_back(*logo_);
    }
    return result;
}

std::shared_ptr<const Image> OverlayRenderer::textImage(const TextOverlay& overlay) {
    // Text images are cached by overlay id. A failed draw is not stored, so it is tried again.
    if (auto found = textImages_.find(overlay.id); found != textImages_.end()) return found->second;
    auto drawn = drawText(overlay, size_, textFont);
    if (!drawn) return nullptr;  // tried again next time
    auto image = std::make_shared<const Image>(std::move(*drawn));
    textImages_.emplace(overlay.id, image);
    return image;
}

std::optional<OverlayLayer> OverlayRenderer::textLayer(const TimedText& text, double sinceStart, double untilEnd) {
    auto image = textImage(text.overlay);
    if (!image) return std::nullopt;
    // The overlay's x and y are shares for the image centre, y from the top. E.g. height 1920, y
    // 0.25 and an image 100 high give a bottom edge at 1390.
    const double x = size_.width * text.overlay.x - image->width / 2.0;
    const double y = size_.height * (1 - text.overlay.y) - image->height / 2.0;
    // Fades in over the first 0.15 s and out over the last; 0.05 s after the start gives alpha
    // 1/3.
    const double alpha = std::clamp(std::min(sinceStart / textFade, untilEnd / textFade), 0.0, 1.0);
    return OverlayLayer{image, x, y, alpha};
}

std::optional<OverlayLayer> OverlayRenderer::captionsLayer(double t) {
    std::size_t pageIndex = pages_.size();
    // Scans from the end for the highest-index page whose start is at or before t, allowing 1 ms
    // of slack.
    for (std::size_t i = pages_.size(); i-- > 0;)
        if (pages_[i].start <= t + pageSlack) {
            pageIndex = i;
            break;
        }
    if (pageIndex == pages_.size() || t >= pages_[pageIndex].end) return std::nullopt;
    const CaptionPage& page = pages_[pageIndex];

    // The active word is the last word already started, or word 0 if none has.
    std::size_t active = 0;
    for (std::size_t i = 0; i < page.words.size(); ++i)
        if (page.words[i].start <= t + pageSlack) active = i;
    int step = 3;
    if (style_.captions.templateKind == CaptionStyle::Template::bold && style_.captions.highlightSpokenWord)
        step = std::min(static_cast<int>((t - page.words[active].start) / 0.05), 3);
    const std::string key = std::to_string(pageIndex) + ":" + std::to_string(active) + ":" + std::to_string(step);

    std::shared_ptr<const Image> image;
    if (auto found = cache_.find(key); found != cache_.end()) {
        image = found->second;
    } else {
        // The spoken word pops: steps 0, 1, 2, 3 give scales 1.12, 1.08, 1.04, 1.
        const double scale = 1 + 0.12 * (3 - step) / 3;
        auto drawn = captionImage(captionLook_, speakerOrder_, size_.width, size_.height, page.words, active, scale);
        // Counted before the failure check, so failed attempts are counted too.
        ++captionDraws_;
        if (!drawn) return std::nullopt;
        image = std::make_shared<const Image>(std::move(*drawn));
        storeCaption(image, key);
    }

    // entrance goes from 0 to 1 over 0.12 s after the page starts. At 0.06 s the caption sits 9 px
    // low at alpha 0.5.
    const double entrance = std::max((t - page.start) / captionEntrance, 0.0);
    const double centre = clearOfHook(captionCentreY(t) * size_.height, image->height, t);
    const double rise = entrance < 1 ? (1 - entrance) * captionRise : 0;
    // Converts the centre, measured from the top, to a bottom-left y; subtracting rise lowers the
    // image, so it rises into place.
    return OverlayLayer{image, 0, size_.height - centre - image->height / 2.0 - rise, entrance < 1 ? entrance : 1.0};
}

void OverlayRenderer::storeCaption(std::shared_ptr<const Image> image, const std::string& key) {
    cache_[key] = std::move(image);
    // Eviction is first-in first-out: at the limit, the oldest stored key is dropped however
    // recently it was used.
    if (cacheOrder_.size() >= cacheLimit) {
        cache_.erase(cacheOrder_.front());
        cacheOrder_.pop_front();
    }
    cacheOrder_.push_back(key);
}

bool OverlayRenderer::ensureHookImage() {
    // The hook is drawn once. A failed draw leaves hookImage_ empty, so the next call tries again.
    if (hookImage_) return true;
    auto drawn = hookImage(hook_, hookLookOf(style_.hook.templateKind), style_.hook.font,
                           cgColor(style_.hook.textColor), cgColor(style_.hook.backgroundColor), size_.width,
                           size_.height);
    if (!drawn) return false;
    hookBox_ = drawn->box;
    hookImage_ = std::make_shared<const Image>(std::move(drawn->image));
    return true;
}

std::optional<OverlayLayer> OverlayRenderer::hookLayer(double t) {
    if (!(t < style_.hook.duration) || !ensureHookImage()) return std::nullopt;
    // Ease-out cubic over the first 0.25 s; t = 0.125 gives 1 − 0.5³ = 0.875. A negative t gives
    // 0.
    const double p = t >= 0 ? 1 - std::pow(1 - std::min(4 * t, 1.0), 3) : 0;
    // q fades the hook out over its last 0.2 s.
    const double q = std::clamp((style_.hook.duration - t) / hookFadeOut, 0.0, 1.0);
    const double d = hookTop(style_.hook);
    // At rest the image's top edge sits at hookTop's share from the frame top. While p < 1 it
    // starts up to 40 px higher and drops into place.
    const double y = size_.height - size_.height * d - hookImage_->height + (1 - p) * hookDrop;
    return OverlayLayer{hookImage_, 0, y, std::min(q, p)};
}

void OverlayRenderer::ensureLogo() {
    if (logoLoaded_) return;
    // Set before loading, so a missing or failing logo is not retried.
    logoLoaded_ = true;
    const LogoStyle& logo = style_.logo;
    if (!logo.path) return;
    auto placed = loadLogo(*logo.path, cornerOf(logo.position), logo.scale, logo.opacity, size_.width, size_.height);
    // The corner distances become x and y directly; alpha is 1 because opacity is already baked
    // into the image.
    if (placed) logo_ = OverlayLayer{std::make_shared<const Image>(std::move(placed->image)), placed->left, placed->bottom, 1};
}

double OverlayRenderer::captionCentreY(double t) const {
    // An explicit y wins over the position, kept within 5%…95%. An empty isSplitAt_ counts as not
    // split.
    if (style_.captions.y) return std::clamp(*style_.captions.y, 0.05, 0.95);
    const bool split = isSplitAt_ && isSplitAt_(t);
    switch (style_.captions.position) {
    case CaptionStyle::Position::lower: return split ? 0.86 : 0.80;
    case CaptionStyle::Position::middle: return split ? 0.50 : 0.64;
    case CaptionStyle::Position::upper: return 0.24;
    }
    return 0.80;
}

double OverlayRenderer::clearOfHook(double centreY, double height, double t) {
    if (!hookShows() || !(t < style_.hook.duration) || !ensureHookImage()) return centreY;
    const double d = hookTop(style_.hook);
    const double gap = 0.015 * size_.height;
    const double boxTop = size_.height * d + 12;
    const double boxBottom = boxTop + hookBox_.height;
    // If the caption, grown by a gap of 1.5% of the height, overlaps the hook box, it moves just
    // below. E.g. height 1920, hookTop 0.1 and box height 200 span 204…404; a caption 150 high
    // centred at 300 moves to 507.8.
    if (boxTop - gap < centreY + height / 2 && centreY - height / 2 < boxBottom + gap)
        return boxBottom + gap + height / 2;
    return centreY;
}

NormRect OverlayRenderer::shareRect(double x, double y, double w, double h) const {
    // Flips a bottom-left pixel rectangle into top-left shares; e.g. y 100 and h 200 in a
    // 1000-high frame give a top share of 0.7.
    return {x / size_.width, 1 - (y + h) / size_.height, w / size_.width, h / size_.height};
}

std::vector<OverlayFrame> OverlayRenderer::frames(double t) {
    std::vector<OverlayFrame> result;
    if (style_.captions.enabled && !pages_.empty()) {
        const CaptionPage* page = nullptr;
        for (const auto& candidate : pages_)
            if (candidate.start <= t && t < candidate.end) {
                page = &candidate;
                break;
            }
        // With no page holding t, the page whose start or end is nearest is used, so caption
        // handles still appear.
        if (!page) {
            double nearest = INFINITY;
            for (const auto& candidate : pages_) {
                const double distance = std::min(std::abs(candidate.start - t), std::abs(candidate.end - t));
                if (distance < nearest) {
                    nearest = distance;
                    page = &candidate;
                }
            }
        }
        // Samples the page at rest: at least 0.2 s in, past the 0.12 s entrance, and before its
        // end. This call may draw and cache a caption image.
        const double settled = std::min(page->end - 0.01, std::max(t, page->start + 0.2));
        if (auto layer = captionsLayer(settled))
            result.push_back({OverlayKind::captions, std::nullopt,
                              shareRect(layer->x, layer->y, layer->image->width, layer->image->height), true});
    }
    if (hookShows() && ensureHookImage()) {
        const double d = hookTop(style_.hook);
        // shift is the hook layer's resting y (no drop), which is added to the box's y.
        const double shift = size_.height - size_.height * d - hookImage_->height;
        result.push_back({OverlayKind::hook, std::nullopt,
                          shareRect(hookBox_.x, hookBox_.y + shift, hookBox_.width, hookBox_.height), true});
    }
    for (const auto& text : texts_) {
        auto image = textImage(text.overlay);
        if (!image) continue;
        const double x = size_.width * text.overlay.x - image->width / 2.0;
        const double y = size_.height * (1 - text.overlay.y) - image->height / 2.0;
        // Every text overlay with an image is listed; visible tells whether its span holds t.
        result.push_back({OverlayKind::text, text.overlay.id, shareRect(x, y, image->width, image->height),
                          text.span.contains(t)});
    }
    if (style_.logo.enabled) {
        ensureLogo();
        if (logo_)
            result.push_back({OverlayKind::logo, std::nullopt,
                              shareRect(logo_->x, logo_->y, logo_->image->width, logo_->image->height), true});
    }
    return result;
}

} // namespace vantrel
