#pragma once
// One open episode, as the app shell sees it: its folder, its title and status
// read from the folder's documents, and the two calls the shell makes on it.
// The episode pipeline grows from here.

#include "Library/EpisodeStatus.h"

#include <QObject>
#include <QString>

#include <optional>

namespace vantrel {

class AppModel;

class EpisodeController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString folder READ folder CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY reloaded)
    Q_PROPERTY(QString status READ statusName NOTIFY reloaded)

public:
    EpisodeController(QString folder, AppModel* app, QObject* parent = nullptr);

    const QString& folder() const { return folder_; }
    AppModel* app() const { return app_; }
    // The project title, or the folder's name when project.json is not loaded.
    QString title() const;
    bool hasInfo() const { return title_.has_value(); }
    EpisodeStatus status() const { return status_; }
    QString statusName() const { return caseName(status_); }

    // Re-reads the title and status from the folder.
    void reload();
    // Starts the episode's work unless it is already going.
    void startPipeline();
    // Stops everything the episode has running (before it goes to the trash).
    void cancelAll();

signals:
    void reloaded();
    void pipelineStarted();
    void cancelled();

private:
    QString folder_;
    AppModel* app_;
    std::optional<QString> title_;
    EpisodeStatus status_ = EpisodeStatus::idle;
    bool pipelineRunning_ = false;
};

} // namespace vantrel
