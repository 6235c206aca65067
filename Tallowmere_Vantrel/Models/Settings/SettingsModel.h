#pragma once
// The settings screen's state and actions: the agent rows (sign-in state,
// version, default, model), the terminal of an install or sign-in, renders at
// the same time, the episodes and B-roll folders, the link tools and crash
// reports. Every change is written at once through the app model.

#include "FirstRun/FirstRunRules.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>

namespace vantrel {

class AppModel;

class SettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(QVariantList agentRows READ agentRows NOTIFY agentsChanged)
    Q_PROPERTY(bool hasTerminal READ hasTerminal NOTIFY terminalChanged)
    Q_PROPERTY(int terminalRun READ terminalRun NOTIFY terminalChanged)
    Q_PROPERTY(QString installAgent READ installAgent NOTIFY installChanged)
    Q_PROPERTY(QString installName READ installName NOTIFY installChanged)
    Q_PROPERTY(QString installCommandLine READ installCommandLine NOTIFY installChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(int renderParallel READ renderParallel NOTIFY renderParallelChanged)
    Q_PROPERTY(QString episodesRootShown READ episodesRootShown NOTIFY foldersChanged)
    Q_PROPERTY(QString brollShown READ brollShown NOTIFY foldersChanged)
    Q_PROPERTY(bool linkToolsInstalled READ linkToolsInstalled NOTIFY linkToolsChanged)
    Q_PROPERTY(QString toolsLine READ toolsLine NOTIFY linkToolsChanged)
    Q_PROPERTY(bool crashReports READ crashReports NOTIFY crashReportsChanged)

public:
    // Runs a tool with the one argument "--version"; `done` gets its standard
    // output, or none when it did not start.
    using VersionRun = std::function<void(const QString& program, std::function<void(std::optional<QString>)> done)>;
    using FolderOpener = std::function<void(const QString& folder)>;

    explicit SettingsModel(QObject* parent = nullptr);

    QObject* appModel() const;
    void setAppModel(QObject* model);

    void setToolSetup(FirstRun::ToolSetup setup) { tools_ = std::move(setup); toolsGiven_ = true; }
    void setVersionRun(VersionRun run) { versionRun_ = std::move(run); }
    void setFolderOpener(FolderOpener opener) { opener_ = std::move(opener); }

    QVariantList agentRows() const;
    const std::map<AgentKind, QString>& versions() const { return versions_; }
    const std::optional<FirstRun::TerminalJob>& terminal() const { return terminal_; }
    bool hasTerminal() const { return terminal_.has_value(); }
    int terminalRun() const { return terminalRun_; }
    QString installAgent() const;
    QString installName() const;
    QString installCommandLine() const;
    QString notice() const { return notice_; }
    int renderParallel() const;
    QString episodesRootShown() const;
    QString brollShown() const;
    QString brollPath() const { return brollPath_; }
    bool linkToolsInstalled() const { return linkTools_; }
    QString toolsLine() const;
    bool crashReports() const;

    // The sign-in states, then each installed tool's version, one after the other.
    Q_INVOKABLE void refresh();
    void refresh(std::function<void()> done);

    // Install shows the command; only confirmInstall runs it.
    Q_INVOKABLE void install(const QString& agent);
    Q_INVOKABLE void confirmInstall();
    Q_INVOKABLE void cancelInstall();
    // Runs the tool's log-in; a tool that isn't found gets a notice, never an install.
    Q_INVOKABLE void signIn(const QString& agent);
    // The command of the job shown now: {program, arguments}; empty without one.
    Q_INVOKABLE QVariantMap terminalCommand() const;
    // The terminal's command ended: the pane goes and the agents are asked again.
    Q_INVOKABLE void terminalEnded();

    Q_INVOKABLE void makeDefault(const QString& agent);
    // Stores a model name from the menu.
    Q_INVOKABLE void pickModel(const QString& agent, const QString& value);
    // Stores a typed model name trimmed; false (nothing stored) when it could pass as an option.
    Q_INVOKABLE bool useTypedModel(const QString& agent, const QString& typed);

    Q_INVOKABLE void chooseRenderParallel(int count);
    Q_INVOKABLE void chooseEpisodesRoot(const QUrl& folder);
    Q_INVOKABLE void chooseBRollFolder(const QUrl& folder);
    Q_INVOKABLE void openBRollFolder();
    Q_INVOKABLE void removeLinkTools();
    Q_INVOKABLE void toggleCrashReports();
    Q_INVOKABLE void showAbout();

signals:
    void appModelChanged();
    void agentsChanged();
    void terminalChanged();
    void installChanged();
    void noticeChanged();
    void renderParallelChanged();
    void foldersChanged();
    void linkToolsChanged();
    void crashReportsChanged();

private:
    const FirstRun::ToolSetup& tools();
    void setTerminal(std::optional<FirstRun::TerminalJob> job);
    void setInstall(std::optional<AgentKind> agent);
    void setNotice(const QString& notice);
    void readVersions(std::size_t index, std::function<void()> done);
    void readBRollPath();

    QPointer<AppModel> app_;
    QList<QMetaObject::Connection> connections_;
    std::map<AgentKind, QString> versions_;
    std::optional<FirstRun::TerminalJob> terminal_;
    int terminalRun_ = 0;
    std::optional<AgentKind> install_;
    QString notice_;
    QString brollPath_;
    bool linkTools_ = false;

    FirstRun::ToolSetup tools_;
    bool toolsGiven_ = false;
    VersionRun versionRun_;
    FolderOpener opener_;
};

} // namespace vantrel
