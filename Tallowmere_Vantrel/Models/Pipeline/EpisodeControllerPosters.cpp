// Keeps the episode's poster cache on the documents the posters are drawn from.

#include "Pipeline/EpisodeController.h"

#include "Playback/PosterCache.h"

namespace vantrel {

// Runs on every change; the transcript is copied only when one of the three files changed.
void EpisodeController::feedPosters() {
    const std::array<std::optional<DocumentStamp>, 3> now{stamps_[std::size_t(Document::project)],
                                                          stamps_[std::size_t(Document::style)],
                                                          stamps_[std::size_t(Document::transcript)]};
    if (postersFedFrom_ == now) return;
    postersFedFrom_ = now;
    posters_->setEpisode(style_, info_, transcript_);
}

} // namespace vantrel
