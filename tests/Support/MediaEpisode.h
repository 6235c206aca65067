#pragma once
// A new episode folder whose source is a copy of one of the generated test
// media, with the least project info a pipeline run reads.

#include "Project/ProjectFolder.h"
#include "Project/ProjectInfo.h"
#include "TestSupport.h"

#include <filesystem>
#include <string>

namespace vantrel::test {

// `root`/Episode, holding source.mp4 copied from the medium `name`.
inline ProjectFolder mediaEpisode(const std::filesystem::path& root, const std::string& name) {
    ProjectFolder project(root / "Episode");
    std::filesystem::create_directories(project.url());
    std::filesystem::copy_file(media(name), project.url() / "source.mp4");
    ProjectInfo info;
    info.id = "ID";
    info.title = "Episode";
    info.source.file = "source.mp4";
    info.agent = "claude";
    project.save(info);
    return project;
}

} // namespace vantrel::test
