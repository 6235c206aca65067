#pragma once
// Hands an episode over to the user's own tools: one export folder with the
// rendered clips, their captions, the copy as Markdown and text, the thumbnail,
// and two editing timelines. Reads the episode's documents and never changes
// them; its only write into the episode folder is the ".exported" marker.

#include "Project/ProjectFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::Exporter {

struct Options {
    bool clips = true;
    bool captions = true;
    bool copy = true;
    bool fcpxml = true;
    bool premiere = true;
};

// Every file written into the export folder, in the order written. Throws the
// file system's or the document reader's error; files already written stay.
// A wanted part whose document exists but can't be read is left out, and
// `leftOut`, when given, gets one sentence per such part saying why.
std::vector<std::filesystem::path> exportEpisode(const ProjectFolder& project, const std::filesystem::path& to,
                                                 const Options& options = {},
                                                 std::vector<std::string>* leftOut = nullptr);

} // namespace vantrel::Exporter
