#pragma once
// Copies chosen streams of one or more files into a new container without
// decoding them, each from its own start and cut to a length.

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

struct RemuxTrack {
    std::filesystem::path file;
    int stream = 0;        // index in that file
    double length = 0;     // seconds kept from the stream's own start
};

enum class RemuxOutcome { written, containerRefused };

// Writes the tracks in order into `target` with the named muxer ("mp4",
// "mov"). containerRefused when the muxer cannot hold these streams; any later
// failure throws VantrelError (writerFailed). A failed call leaves no file.
RemuxOutcome remuxTracks(const std::vector<RemuxTrack>& tracks, const std::filesystem::path& target,
                         const std::string& muxer);

} // namespace vantrel
