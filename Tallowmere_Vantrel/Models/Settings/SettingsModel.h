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
    // The install asked for cannot run for want of Node.js and npm: their command is offered instead.
    Q_PROPERTY(bool needsRuntime READ needsRuntime NOTIFY installChanged)
    Q_PROPERTY(QString runtimeText READ runtimeText NOTIFY installChanged)
    Q_PROPERTY(QString runtimeCommandLine READ runtimeCommandLine CONSTANT)
    // The line above the terminal, and whether its job is still running.
    Q_PROPERTY(QString terminalStatus READ terminalStatus NOTIFY terminalChanged)
    Q_PROPERTY(bool terminalBusy READ terminalBusy NOTIFY terminalChanged)
    // Why the last install ended without its tool; empty while none failed.
    Q_PROPERTY(QString installProblem READ installProblem NOTIFY terminalChanged)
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
    bool needsRuntime() const { return install_ && runtimeNeeded_; }
    QString runtimeText() const;
    static QString runtimeCommandLine();
    QString terminalStatus() const;
    bool terminalBusy() const { return terminal_ && !installProblem_; }
    QString installProblem() const { return installProblem_.value_or(QString()); }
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

    // Install shows the command (or, without npm, the one that brings Node.js
    // and npm); only confirmInstall, or installRuntime, runs it.
    Q_INVOKABLE void install(const QString& agent);
    Q_INVOKABLE void confirmInstall();
    // Runs the Debian command for Node.js and npm in the terminal; the tool's install follows.
    Q_INVOKABLE void installRuntime();
    // Runs the failed install again in a fresh pane.
    Q_INVOKABLE void retryInstall();
    Q_INVOKABLE void cancelInstall();
    // Runs the tool's log-in; a tool that isn't found gets a notice, never an install.
    Q_INVOKABLE void signIn(const QString& agent);
    // The command of the job shown now: {program, arguments}; empty without one.
    Q_INVOKABLE QVariantMap terminalCommand() const;
    // The terminal's command ended with `status` (null: stopped by a signal;
    // -1: never started). The agents are asked again; the pane goes, unless
    // the install failed (it stays to show why) or another step follows.
    Q_INVOKABLE void terminalEnded(const QVariant& status = QVariant());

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
    void setInstallProblem(std::optional<QString> problem);
    void readVersions(std::size_t index, std::function<void()> done);
    void readBRollPath();

    QPointer<AppModel> app_;
    QList<QMetaObject::Connection> connections_;
    std::map<AgentKind, QString> versions_;
    std::optional<FirstRun::TerminalJob> terminal_;
    int terminalRun_ = 0;
    std::optional<AgentKind> install_;
    bool runtimeNeeded_ = false;
    std::optional<QString> installProblem_;
    QString notice_;
    QString brollPath_;
    bool linkTools_ = false;

    FirstRun::ToolSetup tools_;
    bool toolsGiven_ = false;
    VersionRun versionRun_;
    FolderOpener opener_;
};

} // namespace vantrel
