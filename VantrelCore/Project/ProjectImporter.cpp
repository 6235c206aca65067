#include "Project/ProjectImporter.h"

#include "Media/MediaProbe.h"
#include "Media/VantrelError.h"
#include "Model/ClipPlan.h"
#include "Model/Preset.h"
#include "Project/ProjectInfo.h"
#include "Project/SafeFileName.h"
#include "Project/SkillsInstaller.h"
#include "VantrelCore.h"

#include <sys/stat.h>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cerrno>
#include <chrono>
#include <system_error>

namespace fs = std::filesystem;

namespace vantrel::ProjectImporter {

namespace {

// Creates the first free "<name>", "<name> 2", "<name> 3" … under `root`.
// The last component is made with a plain mkdir, so two imports running at
// once never end up sharing one folder.
fs::path makeFreeFolder(const fs::path& root, const std::string& name) {
    for (int number = 1;; ++number) {
        const fs::path candidate = root / (number == 1 ? name : name + " " + std::to_string(number));
        if (::mkdir(candidate.c_str(), 0777) == 0) return candidate;
        if (errno != EEXIST)
            throw fs::filesystem_error("Couldn't create the episode folder", candidate,
                                       std::error_code(errno, std::generic_category()));
    }
}

std::string sourceExtension(const fs::path& video) {
    std::string extension = video.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    if (extension.empty()) return "mp4";
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(extension);
    std::string lowered;
    text.toLower(icu::Locale::getRoot()).toUTF8String(lowered);
    return lowered;
}

// Removes the folder this import made when a later step fails.
class FolderCleanup {
public:
    explicit FolderCleanup(fs::path folder) : folder_(std::move(folder)) {}
    ~FolderCleanup() {
        if (folder_.empty()) return;
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    void keep() { folder_.clear(); }

private:
    fs::path folder_;
};

ProjectInfo firstRecord(const std::string& title, SourceInfo source, const std::string& agent) {
    const auto now = std::chrono::system_clock::now();
    ProjectInfo info;
    info.version = 1;
    info.id = newProjectID();
    info.title = title;
    info.createdAt = now;
    info.updatedAt = now;
    info.source = std::move(source);
    info.agent = agent;
    info.plan = PlanRequest{30, 90, std::nullopt, "", 15, Aspect::vertical, std::nullopt};
    for (const Step step : allSteps)
        info.steps[std::string(enumText(step))] = StepState{StepState::Phase::pending, 0, std::nullopt, now};
    return info;
}

} // namespace

ProjectFolder create(const fs::path& video, const fs::path& episodesRoot, const std::optional<std::string>& title,
                     const Preset& preset, const std::string& agent, bool copySource) {
    if (!ProjectFolder::exists(video)) throw VantrelError::missingFile(video);
    const MediaInfo media = MediaProbe::probe(video);

    const std::string name = title ? *title : video.stem().string();
    fs::create_directories(episodesRoot);
    const fs::path url = makeFreeFolder(episodesRoot, safeFileName(name, 80, "Episode"));
    FolderCleanup cleanup(url);
    const ProjectFolder folder(url);

    const std::string sourceName = "source." + sourceExtension(video);
    if (copySource)
        fs::copy_file(video, url / sourceName);
    else
        // The full path: the folder resolved, the video's own name kept.
        fs::create_symlink(fs::canonical(fs::absolute(video).parent_path()) / video.filename(), url / sourceName);

    SourceInfo source = SourceInfo::from(media);
    source.file = sourceName;
    source.originalName = video.filename().string();

    folder.save(firstRecord(name, std::move(source), agent));
    folder.save(preset.style);
    folder.save(ClipPlan{1, preset.id, {}, {}});
    SkillsInstaller::install(folder, VantrelCore::version(), false);

    cleanup.keep();
    return folder;
}

} // namespace vantrel::ProjectImporter
