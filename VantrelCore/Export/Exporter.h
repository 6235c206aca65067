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
    bool operator==(const Options&) const = default;
};

// What an export tells besides its files.
struct Report {
    // The export folder inside the destination, named after the episode; the
    // files lie in it and in its Clips, Captions and Copy folders.
    std::filesystem::path folder;
    // One sentence per wanted part left out because its document exists but can't be read.
    std::vector<std::string> leftOut;
};

// Every file written into the export folder, in the order written. Throws the
// file system's or the document reader's error; files already written stay.
// A wanted part whose document exists but can't be read is left out and said
// in `report`, when given.
std::vector<std::filesystem::path> exportEpisode(const ProjectFolder& project, const std::filesystem::path& to,
                                                 const Options& options = {}, Report* report = nullptr);

} // namespace vantrel::Exporter
