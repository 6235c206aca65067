#pragma once
// A small episode made up on the spot for the screenshot run: a few seconds
// of generated picture and sound, a two-speaker transcript, a clip plan, the
// written copy and a finished pipeline, so every screen has something to show
// without touching anyone's own episodes.

#include <QString>

namespace vantrel::SampleEpisode {

// The sample episode's title.
QString title();

// Makes the episode under `episodesRoot` (created when missing) and returns
// its folder; throws std::exception when it cannot be made.
QString write(const QString& episodesRoot);

} // namespace vantrel::SampleEpisode
