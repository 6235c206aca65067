#pragma once

#include "Media/MediaInfo.h"

#include <filesystem>

namespace vantrel::MediaProbe {

// Opens a local media file and reports its length, displayed picture size,
// frame rate and whether it has sound. No video track: VantrelError
// noVideoTrack; a file FFmpeg cannot read: MediaError with FFmpeg's text; a
// size that is not a finite number: VantrelError unsupported.
MediaInfo probe(const std::filesystem::path& file);

} // namespace vantrel::MediaProbe
