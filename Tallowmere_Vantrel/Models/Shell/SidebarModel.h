#pragma once
// The sidebar's view of the app model: the highlighted navigation row, the
// episode count, the recent episodes and the agent chip, kept up to date as
// the model and the open episodes change. Every click only sets the selection.

#include "Shell/RecentEpisodesModel.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantrel {

class AppModel;

class SidebarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(QString highlightedNav READ highlightedNav NOTIFY selectionChanged)
    Q_PROPERTY(QString episodesMeta READ episodesMeta NOTIFY episodesChanged)
    Q_PROPERTY(QAbstractItemModel* recent READ recent CONSTANT)
    Q_PROPERTY(QString agentName READ agentName NOTIFY agentChanged)
    Q_PROPERTY(QString agentLetter READ agentLetter NOTIFY agentChanged)
    Q_PROPERTY(QString agentStateText READ agentStateText NOTIFY agentChanged)
    Q_PROPERTY(QString agentStateColor READ agentStateColor NOTIFY agentChanged)
    // The newer version a check found (empty when none) and where to get it.
    Q_PROPERTY(QString updateVersion READ updateVersion NOTIFY updateChanged)
    Q_PROPERTY(QString updatePage READ updatePage NOTIFY updateChanged)

public:
    explicit SidebarModel(QObject* parent = nullptr);

    QObject* appModel() const;
    void setAppModel(QObject* model);

    // The navigation row shown selected ("library", "presets", "integrations",
    // "settings"), or empty while an episode is selected.
    QString highlightedNav() const;
    // The count beside "Episodes", empty without episodes.
    QString episodesMeta() const;
    RecentEpisodesModel* recent() const { return recent_; }
    QString agentName() const { return agentLook_.name; }
    QString agentLetter() const { return agentLook_.letter; }
    QString agentStateText() const { return agentLook_.stateText; }
    QString agentStateColor() const { return agentLook_.stateColor; }

    QString updateVersion() const;
    QString updatePage() const;

    Q_INVOKABLE void choose(const QString& kind);
    Q_INVOKABLE void openEpisode(const QString& folder);

signals:
    void appModelChanged();
    void selectionChanged();
    void episodesChanged();
    void agentChanged();
    void updateChanged();

private:
    void refreshRecent();
    void refreshAgent();
    void followControllers();

    QPointer<AppModel> app_;
    RecentEpisodesModel* recent_;
    SidebarRules::AgentChipLook agentLook_;
    QList<QMetaObject::Connection> appConnections_;
    QList<QMetaObject::Connection> controllerConnections_;
};

} // namespace vantrel
