#pragma once
// Hand-made episode folders and a model on temporary settings and folders,
// so no test touches the user's own settings or episodes.

#include "QtPath.h"
#include "App/AppModel.h"
#include "Model/ClipPlan.h"
#include "Model/ScheduleFile.h"
#include "Model/VantrelJSON.h"
#include "Pipeline/PipelineEffects.h"
#include "TestSupport.h"

#include <QSettings>
#include <QString>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace vantrel::test {

inline nlohmann::json stepState(const std::string& phase) {
    return {{"phase", phase}, {"progress", 0}, {"updated_at", "2026-01-02T03:04:05Z"}};
}

// A valid project record with the given steps (name -> phase).
inline nlohmann::json projectRecord(const std::string& title, const std::map<std::string, std::string>& steps,
                                    const std::string& updatedAt = "2026-03-01T10:00:00Z") {
    nlohmann::json record = {
        {"version", 1},
        {"id", "8D3F6C1E-2B47-4A5C-9E0F-1234567890AB"},
        {"title", title},
        {"created_at", "2026-01-01T00:00:00Z"},
        {"updated_at", updatedAt},
        {"source",
         {{"file", "source.mp4"},
          {"original_name", "Talk.mp4"},
          {"duration", 3.0},
          {"width", 640},
          {"height", 360},
          {"fps", 30.0},
          {"has_audio", true}}},
        {"agent", "claude"},
        {"plan",
         {{"min_length", 30}, {"max_length", 90}, {"prompt", ""}, {"target_count", 15}, {"aspect", "9:16"}}},
        {"steps", nlohmann::json::object()},
    };
    for (const auto& [name, phase] : steps) record["steps"][name] = stepState(phase);
    return record;
}

inline void writeJson(const std::filesystem::path& path, const nlohmann::json& value) {
    std::filesystem::create_directories(path.parent_path());
    writeFile(path, value.dump(2));
}

// clips.json with one clip per status, written by the core coder.
inline void writeClips(const std::filesystem::path& path, const std::vector<ClipStatus>& statuses) {
    ClipPlan plan;
    plan.preset = "bold";
    for (const ClipStatus status : statuses) {
        Clip clip;
        clip.id = plan.nextClipID();
        clip.status = status;
        plan.clips.push_back(clip);
    }
    VantrelJSON::write(plan, path);
}

// schedule.json with one post per state.
inline void writeSchedule(const std::filesystem::path& path, const std::vector<ScheduledPost::State>& states) {
    ScheduleFile schedule;
    for (const auto state : states) {
        ScheduledPost post;
        post.state = state;
        schedule.posts.push_back(post);
    }
    VantrelJSON::write(schedule, path);
}


// Settings in an ini file and the model's folders, all inside one temporary folder.
struct ModelPlace {
    TemporaryFolder folder;
    std::shared_ptr<QSettings> settings =
        std::make_shared<QSettings>(qpath(folder / "settings.ini"), QSettings::IniFormat);
    AppModel::Places places{qpath(folder / "Videos" / "Vantrel"), qpath(folder / "support")};

    // Episodes it opens find no agent tool (never the user's own); tests of
    // agent runs give theirs.
    std::unique_ptr<AppModel> makeModel() {
        auto model = std::make_unique<AppModel>(settings, places);
        auto effects = std::make_shared<PipelineEffects>(PipelineEffects::system());
        effects->agent.findTool = [](AgentKind) { return std::optional<QString>(); };
        effects->agent.installWorkspace = [](const ProjectFolder&) {};
        model->setPipelineEffects(std::move(effects));
        return model;
    }
    std::filesystem::path root() const { return folder / "Videos" / "Vantrel"; }
};

// An episode folder under the root holding only its project record.
inline std::filesystem::path writeEpisode(const std::filesystem::path& root, const std::string& folder,
                                          const std::string& title,
                                          const std::map<std::string, std::string>& steps = {{"transcribe", "done"}},
                                          const std::string& updatedAt = "2026-03-01T10:00:00Z") {
    const std::filesystem::path path = root / folder;
    writeJson(path / "project.json", projectRecord(title, steps, updatedAt));
    return path;
}

// Points the freedesktop trash into a test folder while it lives.
struct TrashPlace {
    QByteArray previous = qgetenv("XDG_DATA_HOME");
    explicit TrashPlace(const std::filesystem::path& data) { qputenv("XDG_DATA_HOME", qpath(data).toUtf8()); }
    ~TrashPlace() {
        if (previous.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", previous);
    }
};

} // namespace vantrel::test
