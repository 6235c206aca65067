#pragma once
// project.json of an episode folder, as the library and the episode operations
// need it: the record is checked for every key a project must have, the few
// fields the shell reads or changes are reachable, and every other key is kept
// as it was when the document is written back.

#include "Library/EpisodeStatus.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace vantrel {

class ProjectDocument {
public:
    // Reads and checks <folder>/project.json; none when it is missing, is not
    // JSON, or lacks a required key or has one of the wrong kind.
    static std::optional<ProjectDocument> load(const QString& folder);
    static std::optional<ProjectDocument> fromJson(nlohmann::json json);

    QString title() const;
    std::optional<QString> show() const;
    std::optional<int> episodeNumber() const;
    double duration() const;
    QDateTime updatedAt() const;
    QString sourceFile() const;         // the video's name inside the folder
    QString sourceOriginalName() const; // the imported file's name
    StepPhases stepPhases() const;

    void setShow(const QString& show);
    void setEpisodeNumber(int number);
    void setSourceOriginalName(const QString& name);
    // The step's state copied whole from another project, or the entry removed
    // when that project has none.
    void copyStep(const QString& step, const ProjectDocument& from);

    // Atomic write of <folder>/project.json; throws std::runtime_error.
    void save(const QString& folder) const;

    const nlohmann::json& record() const { return json_; }

private:
    explicit ProjectDocument(nlohmann::json json) : json_(std::move(json)) {}
    nlohmann::json json_;
};

// A whole JSON document from a file, or none when it is missing or unreadable.
std::optional<nlohmann::json> readJsonFile(const QString& path);

// Dates in documents: ISO 8601 with whole seconds, in UTC.
QDateTime parseDocumentDate(const std::string& text);
std::string formatDocumentDate(const QDateTime& date);

} // namespace vantrel
