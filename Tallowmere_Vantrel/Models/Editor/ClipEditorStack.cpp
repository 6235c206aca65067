/*
 * Builds the objects of one open clip editor in dependency order and frees them in reverse. The
 * constructor makes the documents over the controller and the preview over the documents. It then
 * makes the port over the preview and the session over the documents, port, ticks, follower and
 * stills. Last comes the line over the stack itself, and only then is the port pointed at the
 * line. LinePort passes everything to the preview except pause and seek, which go through the line
 * once one is set.
 */
#include "ClipEditorStack.h"

#include "EditorScreen/LinePlayback.h"
#include "Pipeline/EpisodeController.h"

namespace vantrel {

// The session's view of the preview: pictures and cuts from the preview, but
// pause and seek through the line, so the line never believes it plays while
// its player stands still.
class ClipEditorStack::LinePort final : public SessionPlayer {
public:
    explicit LinePort(SessionPreview& preview) : preview_(preview) {}
    void setLine(LinePlayback* line) { line_ = line; }

    void show(const Clip& clip, const Style& episodeStyle) override { preview_.show(clip, episodeStyle); }
    void setOnShown(std::function<void()> shown) override { preview_.setOnShown(std::move(shown)); }
    // Until setLine gives a line, or after it is cleared, pause and seek go straight to the
    // preview.
    void pause() override {
        if (line_) line_->pause();
        else preview_.pause();
    }
    bool hasPreview() const override { return preview_.hasPreview(); }
    void seek(double seconds) override {
        if (line_) line_->seek(seconds);
        else preview_.seek(seconds);
    }
    // Time is always read from the preview, even when the line drives playback.
    double currentTime() const override { return preview_.currentTime(); }
    void still(double t, int maxWidth, int maxHeight, std::function<void(QImage)> done) override {
        preview_.still(t, maxWidth, maxHeight, std::move(done));
    }
    const CutList* cuts() const override { return preview_.cuts(); }
    const LayoutPlan* layoutPlan() const override { return preview_.layoutPlan(); }

private:
    SessionPreview& preview_;
    LinePlayback* line_ = nullptr;
};

ClipEditorStack::ClipEditorStack(EpisodeController& controller, std::string clipID, Options options, QObject* parent)
    : QObject(parent),
      controller_(controller),
      automatedRun_(options.automatedRun),
      documents_(std::make_unique<ControllerDocuments>(controller)),
      preview_(std::make_unique<SessionPreview>(*documents_, std::move(options.roots), options.sound, nullptr,
                                                std::move(options.composer))),
      port_(std::make_unique<LinePort>(*preview_)),
      follower_(std::make_unique<TrackerFollower>()),
      stills_(std::make_unique<DecodedStills>()) {
    // Relays the preview's player changes as the stack's own signal, which notifies both the
    // player and the playerError properties.
    connect(preview_.get(), &SessionPreview::playerChanged, this, &ClipEditorStack::playerChanged);
    // The session's constructor runs while the port has no line yet, so any pause or seek it makes
    // then reaches the preview directly.
    session_ = std::make_unique<ClipSession>(SessionPorts{documents_.get(), port_.get(), &ticks_, follower_.get(),
                                                          stills_.get(), options.automatedRun,
                                                          std::move(options.environment)},
                                             std::move(clipID));
    // The documents get the session only once it exists, and lose it again before it is freed.
    documents_->attach(session_.get());
    // The line is built from the stack itself, so it comes after everything it may reach through
    // the stack's accessors.
    line_ = std::make_unique<LinePlayback>(*this, options.sound);
    port_->setLine(line_.get());
}

ClipEditorStack::~ClipEditorStack() {
    // The line plays the preview's players and the session talks to the others while it goes: they go first.
    if (port_) port_->setLine(nullptr);
    line_.reset();
    // The documents are detached before the session is freed, so they hold no pointer to it.
    if (documents_) documents_->attach(nullptr);
    session_.reset();
    stills_.reset();
    follower_.reset();
    preview_.reset();
    port_.reset();
    documents_.reset();
}

} // namespace vantrel
