/*
 * Holds the current clip scene and the compositor sized for it behind one mutex, so each call
 * reads or draws from a single scene. setScene replaces the scene under the lock, rebuilds the
 * compositor only when the output or source dimensions change, and bumps a generation counter that
 * callers can poll to notice a swap. compose holds the same lock for the whole drawing, so a swap
 * waits for the frame in progress to finish.
 */
#include "Preview/PreviewSceneBox.h"

namespace vantrel {

namespace {

// Built from the scene's output size and its source size truncated to int. It is shared, so a
// caller that got it from compositor() keeps it alive across a later swap.
std::shared_ptr<const FrameCompositor> compositorFor(const ClipScene& scene) {
    const FrameSize source = scene.sourceSize();
    return std::make_shared<const FrameCompositor>(scene.outputWidth(), scene.outputHeight(),
                                                   static_cast<int>(source.width), static_cast<int>(source.height));
}

} // namespace

PreviewSceneBox::PreviewSceneBox(std::shared_ptr<const ClipScene> scene, bool showsOverlays)
    : scene_(std::move(scene)), compositor_(compositorFor(*scene_)), showsOverlays_(showsOverlays) {}

std::shared_ptr<const ClipScene> PreviewSceneBox::scene() const {
    std::lock_guard guard(lock_);
    return scene_;
}

void PreviewSceneBox::setScene(std::shared_ptr<const ClipScene> scene) {
    std::lock_guard guard(lock_);
    const FrameSize oldOutput = scene_->outputSize();
    const FrameSize oldSource = scene_->sourceSize();
    const FrameSize newOutput = scene->outputSize();
    const FrameSize newSource = scene->sourceSize();
    if (oldOutput.width != newOutput.width || oldOutput.height != newOutput.height ||
        oldSource.width != newSource.width || oldSource.height != newSource.height)
        compositor_ = compositorFor(*scene);
    scene_ = std::move(scene);
    // Incremented even when the compositor is kept, because the scene's contents changed either
    // way.
    ++generation_;
}

uint64_t PreviewSceneBox::generation() const {
    std::lock_guard guard(lock_);
    return generation_;
}

std::vector<OverlayFrame> PreviewSceneBox::overlayFrames(double t) const {
    std::lock_guard guard(lock_);
    return scene_->overlayFrames(t);
}

void PreviewSceneBox::compose(const DecodedFrame& source, double t, const DecodedFrame* broll,
                              ComposedFrame& out) const {
    std::lock_guard guard(lock_);
    scene_->frame(source, t, *compositor_, showsOverlays_, broll, out);
}

std::shared_ptr<const FrameCompositor> PreviewSceneBox::compositor() const {
    std::lock_guard guard(lock_);
    return compositor_;
}

FrameSize PreviewSceneBox::outputSize() const {
    std::lock_guard guard(lock_);
    return scene_->outputSize();
}

} // namespace vantrel
