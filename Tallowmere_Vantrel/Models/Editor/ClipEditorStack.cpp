#include "ClipEditorStack.h"

#include "Pipeline/EpisodeController.h"

namespace vantrel {

ClipEditorStack::ClipEditorStack(EpisodeController& controller, std::string clipID, Options options, QObject* parent)
    : QObject(parent),
      controller_(controller),
      automatedRun_(options.automatedRun),
      documents_(std::make_unique<ControllerDocuments>(controller)),
      preview_(std::make_unique<SessionPreview>(*documents_, std::move(options.roots), options.sound)),
      follower_(std::make_unique<TrackerFollower>()),
      stills_(std::make_unique<DecodedStills>()) {
    connect(preview_.get(), &SessionPreview::playerChanged, this, &ClipEditorStack::playerChanged);
    session_ = std::make_unique<ClipSession>(SessionPorts{documents_.get(), preview_.get(), &ticks_, follower_.get(),
                                                          stills_.get(), options.automatedRun,
                                                          std::move(options.environment)},
                                             std::move(clipID));
    documents_->attach(session_.get());
}

ClipEditorStack::~ClipEditorStack() {
    // The session talks to the others while it goes; it goes first.
    if (documents_) documents_->attach(nullptr);
    session_.reset();
    stills_.reset();
    follower_.reset();
    preview_.reset();
    documents_.reset();
}

} // namespace vantrel
