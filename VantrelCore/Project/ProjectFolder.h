#pragma once
// One episode folder on disk: the fixed location of every document and
// sub-folder in it, and the load and save of the documents this type owns.
// Holds nothing but the folder's location; caches nothing.

#include "Project/StepState.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

struct ClipPlan;
struct CopyFile;
struct ProjectInfo;
struct Style;
struct Transcript;

class ProjectFolder {
public:
    explicit ProjectFolder(std::filesystem::path url) : url_(std::move(url)) {}

    const std::filesystem::path& url() const { return url_; }

    std::filesystem::path projectFile() const { return url_ / "project.json"; }
    std::filesystem::path transcriptFile() const { return url_ / "transcript.json"; }
    std::filesystem::path transcriptTextFile() const { return url_ / "transcript.txt"; }
    std::filesystem::path clipsFile() const { return url_ / "clips.json"; }
    std::filesystem::path copyFile() const { return url_ / "copy.json"; }
    std::filesystem::path styleFile() const { return url_ / "style.json"; }
    std::filesystem::path scheduleFile() const { return url_ / "schedule.json"; }
    std::filesystem::path postingPlanFile() const { return url_ / "posting-plan.json"; }
    std::filesystem::path analysisFile() const { return url_ / "analysis.json"; }
    std::filesystem::path rendersDir() const { return url_ / "renders"; }
    std::filesystem::path renderManifestFile() const { return rendersDir() / "manifest.json"; }
    std::filesystem::path framesDir() const { return url_ / "frames"; }
    std::filesystem::path skillsDir() const { return url_ / ".skills"; }
    std::filesystem::path agentDir() const { return url_ / ".agent"; }
    std::filesystem::path thumbnailDir() const { return url_ / "thumbnail"; }
    std::filesystem::path thumbnailImageFile() const { return thumbnailDir() / "thumbnail.png"; }
    std::filesystem::path thumbnailSpecFile() const { return thumbnailDir() / "thumbnail.json"; }
    std::filesystem::path thumbnailCandidatesFile() const { return thumbnailDir() / "candidates.json"; }

    // renders/<id>.mp4, .srt and .jpg. Clip ids come from agent-written files,
    // so an id that is not 1 to 64 letters, digits, '-' or '_' starting with a
    // letter or digit is refused with std::invalid_argument instead of
    // becoming a path.
    std::filesystem::path renderFile(std::string_view clipID) const;
    std::filesystem::path srtFile(std::string_view clipID) const;
    std::filesystem::path thumbnailFile(std::string_view clipID) const;

    // The episode's source video: the folder followed by the record's source
    // `file`. project.json can be changed by the agent, so only a plain file
    // name is taken; any other name (a separator, "." or "..") counts as a
    // missing file and throws VantrelError missingFile.
    std::filesystem::path sourceFile(const ProjectInfo& info) const;

    // Whether a clip id may become a file name and an engine argument.
    static bool isSafeClipID(std::string_view clipID);

    // Whether something exists at `path` now; a symbolic link counts only
    // when its target exists. Never fails.
    static bool exists(const std::filesystem::path& path);

    // Loads read the document with the shared JSON coder: a missing file
    // throws the file system's error, a bad document DocumentError.
    ProjectInfo loadInfo() const;
    Transcript loadTranscript() const;
    Style loadStyle() const;
    ClipPlan loadClips() const;
    CopyFile loadCopy() const;

    // Saves create missing folders and replace the file atomically.
    void save(const ProjectInfo& info) const;
    void save(const Transcript& transcript) const; // transcript.txt is not touched
    void save(const Style& style) const;
    void save(const ClipPlan& plan) const;
    void save(const CopyFile& copy) const;

    // Records one step's state in project.json and sets the record's
    // `updatedAt` to now (the state's own `updatedAt` is stored as given).
    // Other processes change project.json too, so the read, change and write
    // happen under the file lock of project.json: no update is lost. Fails
    // without writing when project.json is missing or unreadable.
    void updateStep(Step step, const StepState& state) const;

    // Any other read-change-write of project.json: `change` gets the record
    // as stored now and the result is saved, all under the file lock. The
    // record's `updatedAt` is set to now.
    void updateInfo(const std::function<void(ProjectInfo&)>& change) const;

    bool operator==(const ProjectFolder&) const = default;

private:
    std::filesystem::path renderSideFile(std::string_view clipID, std::string_view extension) const;

    std::filesystem::path url_;
};

} // namespace vantrel

template <>
struct std::hash<vantrel::ProjectFolder> {
    std::size_t operator()(const vantrel::ProjectFolder& folder) const noexcept {
        return std::filesystem::hash_value(folder.url());
    }
};
