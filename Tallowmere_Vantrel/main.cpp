// The application's entry and launch sequence: the model is made (settings
// read, library scanned) before the window opens; the update check and the
// crash reporter start after it, and neither when an automation flag is given.

#include "App/AppFolders.h"
#include "App/AppModel.h"
#include "App/LaunchOptions.h"
#include "Agents/AgentInstaller.h"
#include "Harness/EpisodeRun.h"
#include "Harness/LinkRun.h"
#include "Harness/SnapshotRules.h"
#include "Harness/Snapshotter.h"
#include "LinkImport/LinkImporter.h"
#include "MainWindowLoader.h"
#include "Net/Multipart.h"
#include "Overlay/Fonts.h"
#include "Publishing/PublisherFactory.h"
#include "Shell/CrashCapture.h"
#include "Shell/CrashReporter.h"
#include "Shell/DoneNotifications.h"
#include "Shell/PlatformTheme.h"
#include "Shell/SingleInstance.h"
#include "Shell/Updates.h"

#include <QDBusConnection>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

Q_IMPORT_QML_PLUGIN(VantrelPlugin)

using namespace vantrel;

namespace {

// A settings store of its own for a scripted run, so the user's settings stay untouched.
std::shared_ptr<QSettings> runSettings(const QString& folder, const QString& prefix) {
    QDir().mkpath(folder);
    const QString name = prefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".ini");
    return std::make_shared<QSettings>(QDir(folder).filePath(name), QSettings::IniFormat);
}

// How long a quit waits for background work before the process ends regardless.
constexpr int quitGrace = 5000;

} // namespace

int main(int argc, char* argv[]) {
    // The caption fonts join the font set before the interface first reads it.
    Fonts::prepare();
    // The desktop's own file chooser, where one is installed.
    PlatformTheme::apply();
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tallowmere"));
    QGuiApplication::setApplicationName(QStringLiteral("Vantrel"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tallowmere Vantrel"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VANTREL_CORE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tallowmere.Vantrel"));

    const LaunchOptions options = LaunchOptions::parse(QCoreApplication::arguments());
    // A scene the table doesn't know is a mistake in the caller's command:
    // it fails, naming the scenes, instead of picturing another screen.
    if (options.snapshot && !SnapshotRules::sceneFor(SnapshotRules::sceneKey(options.snapshot->scene))) {
        std::fprintf(stderr, "%s\n", qPrintable(SnapshotRules::unknownSceneText(options.snapshot->scene)));
        return 2;
    }

    // A second launch gives its videos to the running one and ends here.
    SingleInstance instance(QDBusConnection::sessionBus());
    if (!options.automationGiven() && !instance.claim() &&
        SingleInstance::handOver(QDBusConnection::sessionBus(), options.files))
        return 0;
    // Body copies of clips a killed run left behind; nothing of this run is
    // being sent yet. Scripted runs may share the folder with a running one.
    if (!options.automationGiven()) net::clearBodiesLeftBefore(QDateTime::currentDateTime());

    // The model: settings, presets and the library scan happen here.
    QTemporaryDir snapshotPlace;
    std::shared_ptr<QSettings> settings;
    AppModel::Places places = AppModel::systemPlaces();
    const Snapshotter::Environment snapshotEnvironment =
        options.snapshot ? Snapshotter::environment() : Snapshotter::Environment();
    QString snapshotEpisodes;
    if (const auto output = options.endToEndOutput()) {
        settings = runSettings(*output, QStringLiteral("e2e-"));
    } else if (options.snapshot) {
        // Screenshots read and change nothing of the user's: their settings,
        // presets and episodes are in a folder of their own.
        settings = runSettings(snapshotPlace.path(), QStringLiteral("snapshot-"));
        places = {QDir(snapshotPlace.path()).filePath(QStringLiteral("Episodes")),
                  QDir(snapshotPlace.path()).filePath(QStringLiteral("support"))};
        snapshotEpisodes = Snapshotter::episodesFolder(snapshotEnvironment, snapshotPlace.path());
    } else {
        settings = std::make_shared<QSettings>();
    }
    AppModel model(settings, places);
    if (const auto output = options.endToEndOutput())
        model.setEpisodesRoot(QDir(*output).filePath(QStringLiteral("Episodes")));
    if (options.snapshot) {
        model.setEpisodesRoot(snapshotEpisodes);
        model.setIsSnapshot(true);
    }
    if (options.snapshotFlag) {
        // Screenshots never touch the user's keyring; with the sample switch
        // every screen sees three connected sample accounts.
        PublisherFactory::setKeyStore(std::make_shared<MemoryKeyStore>());
        if (PublisherFactory::useSamplePublisher(QProcessEnvironment::systemEnvironment()))
            model.setDefaultPublisher(PublisherKind::publora);
    }
    model.setLinkReadyNotice(DoneNotifications::notifyLinkReady);
    model.setStillWorkingNotice(DoneNotifications::notifyStillWorking);
    if (const auto base = releaseBaseOverride(options.automationGiven(), QProcessEnvironment::systemEnvironment()))
        model.links()->setReleaseBase(*base);
    AppModel::setCurrent(&model);
    if (!options.snapshot) model.pickUpInterruptedWork();

    app::prepareLook();

    if (options.snapshot) {
        // One scene into one PNG, then the application ends normally; a
        // missing file is the only sign of a failed capture.
        QQmlEngine snapshotEngine;
        Snapshotter::prepare(model, snapshotEnvironment, [&] {
            Snapshotter::capture(snapshotEngine, model, options.snapshot->scene, options.snapshot->png,
                                 snapshotEnvironment, [](bool written) {
                                     if (!written) std::fprintf(stderr, "The screenshot wasn't written.\n");
                                     QCoreApplication::exit(0);
                                 });
        });
        return QGuiApplication::exec();
    }

    QQmlApplicationEngine engine;
    QQuickWindow* window = app::loadMainWindow(engine, &model);
    if (!window) return 1;

    std::unique_ptr<CrashReporter> crashes;
    if (!options.automationGiven()) {
        model.updates()->setNotice(DoneNotifications::notifyUpdateAvailable);
        model.updates()->start(&model, QCoreApplication::applicationVersion());
        const QString crashFolder = QDir(AppFolders::applicationSupport()).filePath(QStringLiteral("Crashes"));
        CrashCapture::prepare(crashFolder);
        CrashCapture::arm();
        QPointer<AppModel> weakModel(&model);
        crashes = std::make_unique<CrashReporter>([weakModel] { return weakModel && weakModel->crashReports(); },
                                                  crashFolder);
        crashes->deliverPending();
    }

    // The episode run ends the application itself once it has logged "Finished".
    std::unique_ptr<EpisodeRun> episodeRun;
    if (const auto& run = options.endToEnd) {
        const auto places = AgentInstaller::Places::system();
        EpisodeRun::Options runOptions{run->video, run->output, AgentInstaller::executable(AgentKind::claude, places),
                                       [places](std::function<void(AgentSignIn)> done) {
                                           AgentInstaller::signInStatus(AgentKind::claude, places,
                                                                        AppFolders::childEnvironment(), std::move(done));
                                       }};
        episodeRun = std::make_unique<EpisodeRun>(model, std::move(runOptions));
        QObject::connect(episodeRun.get(), &EpisodeRun::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        QTimer::singleShot(0, episodeRun.get(), &EpisodeRun::start);
    }
    // The link run ends the application itself once it has written its report.
    std::unique_ptr<LinkRun> linkRun;
    if (const auto& run = options.endToEndLink) {
        linkRun = std::make_unique<LinkRun>(
            model, LinkRun::Options{run->link, run->output, run->extra, AppFolders::applicationSupport()});
        QObject::connect(linkRun.get(), &LinkRun::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        QTimer::singleShot(0, linkRun.get(), &LinkRun::start);
    }

    QObject::connect(&instance, &SingleInstance::openRequested, window,
                     [&model, window](const QStringList& files) { SingleInstance::openIn(model, window, files); });
    if (!options.files.isEmpty()) SingleInstance::openIn(model, window, options.files);

    const int status = QGuiApplication::exec();
    // Quitting has stopped every send; should any work still hang on, the
    // process ends anyway rather than stay on without a window.
    if (!QThreadPool::globalInstance()->waitForDone(quitGrace)) {
        std::fprintf(stderr, "Work still running at quit was left behind.\n");
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
