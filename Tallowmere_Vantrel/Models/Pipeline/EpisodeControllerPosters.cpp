// Keeps the episode's poster cache on the documents the posters are drawn from.

#include "Pipeline/EpisodeController.h"

#include "Playback/PosterCache.h"

namespace vantrel {

// Runs on every change; the transcript is copied only when one of the three
// files changed or a background read of the transcript ended (the file's
// stamp is taken when that read starts, before the transcript is there).
void EpisodeController::feedPosters() {
    const PosterFeed now{{stamps_[std::size_t(Document::project)], stamps_[std::size_t(Document::style)],
                          stamps_[std::size_t(Document::transcript)]},
                         readingTranscript_};
    if (postersFedFrom_ == now) return;
    postersFedFrom_ = now;
    posters_->setEpisode(style_, info_, transcript_);
}

} // namespace vantrel
