#include "Project/ProjectFolder.h"
#include "Project/PlainFileName.h"

#include "Media/VantrelError.h"
#include "Model/ClipPlan.h"
#include "Model/CopyFile.h"
#include "Model/Style.h"
#include "Model/Transcript.h"
#include "Model/VantrelJSON.h"
#include "Project/FileLock.h"
#include "Project/ProjectInfo.h"

#include <chrono>

#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace vantrel {

namespace {
bool isIDCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
} // namespace

bool ProjectFolder::isSafeClipID(std::string_view clipID) {
    if (clipID.empty() || clipID.size() > 64) return false;
    if (clipID.front() == '-' || clipID.front() == '_') return false;
    for (char c : clipID)
        if (!isIDCharacter(c)) return false;
    return true;
}

fs::path ProjectFolder::renderSideFile(std::string_view clipID, std::string_view extension) const {
    if (!isSafeClipID(clipID))
        throw std::invalid_argument("\"" + std::string(clipID) + "\" isn't a valid clip id.");
    return rendersDir() / (std::string(clipID) + std::string(extension));
}

fs::path ProjectFolder::renderFile(std::string_view clipID) const { return renderSideFile(clipID, ".mp4"); }
fs::path ProjectFolder::srtFile(std::string_view clipID) const { return renderSideFile(clipID, ".srt"); }
fs::path ProjectFolder::thumbnailFile(std::string_view clipID) const { return renderSideFile(clipID, ".jpg"); }

fs::path ProjectFolder::sourceFile(const ProjectInfo& info) const {
    const std::string& name = info.source.file;
    if (!isPlainFileName(name)) throw VantrelError::missingFile(url_ / fs::path(name).filename());
    return url_ / name;
}

ProjectInfo ProjectFolder::loadInfo() const { return VantrelJSON::read<ProjectInfo>(projectFile()); }
Transcript ProjectFolder::loadTranscript() const { return VantrelJSON::read<Transcript>(transcriptFile()); }
Style ProjectFolder::loadStyle() const { return VantrelJSON::read<Style>(styleFile()); }
ClipPlan ProjectFolder::loadClips() const { return VantrelJSON::read<ClipPlan>(clipsFile()); }
CopyFile ProjectFolder::loadCopy() const { return VantrelJSON::read<CopyFile>(copyFile()); }

void ProjectFolder::save(const ProjectInfo& info) const { VantrelJSON::write(info, projectFile()); }
void ProjectFolder::save(const Transcript& transcript) const { VantrelJSON::write(transcript, transcriptFile()); }
void ProjectFolder::save(const Style& style) const { VantrelJSON::write(style, styleFile()); }
void ProjectFolder::save(const ClipPlan& plan) const { VantrelJSON::write(plan, clipsFile()); }
void ProjectFolder::save(const CopyFile& copy) const { VantrelJSON::write(copy, copyFile()); }

void ProjectFolder::updateInfo(const std::function<void(ProjectInfo&)>& change) const {
    // A folder without project.json fails here, before the lock file is made.
    if (!exists(projectFile())) (void)loadInfo();
    FileLock::with(projectFile(), [&] {
        ProjectInfo info = loadInfo();
        change(info);
        info.updatedAt = std::chrono::system_clock::now();
        save(info);
    });
}

void ProjectFolder::updateStep(Step step, const StepState& state) const {
    updateInfo([&](ProjectInfo& info) { info.steps[std::string(enumText(step))] = state; });
}

bool ProjectFolder::exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace vantrel
