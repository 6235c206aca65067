// Quitting while a clip is on its way, seen from outside the process: the
// application ends within seconds even though the service holds the request
// that makes the post open, and the post is left "Upload state unknown". And
// the body copies of clips a killed run left in the uploads folder are gone
// after the next start.

#include "../EpisodeFixtures.h"
#include "../PipelineFixtures.h"
#include "RenderableEpisode.h"
#include "../PrivateBus.h"
#include "LoopbackHttpServer.h"
#include "WindowInput.h"

#include "MainWindowLoader.h"
#include "Net/AddressRules.h"
#include "Pipeline/EpisodeController.h"
#include "Project/ProjectFolder.h"
#include "Publishing/KeyStore.h"
#include "Publishing/PublisherFactory.h"
#include "Render/RenderInputs.h"
#include "Sending/ScheduleSender.h"
#include "SendingFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>

using namespace vantrel;
using vantrel::test::qpath;
using vantrel::test::State;
namespace fs = std::filesystem;

namespace {

constexpr char folderVariable[] = "VANTREL_QUIT_CHILD_FOLDER";
constexpr char serviceVariable[] = "VANTREL_QUIT_CHILD_SERVICE";

fs::path episodeIn(const fs::path& folder) { return folder / "Videos" / "Talk"; }
fs::path quitSignal(const fs::path& folder) { return folder / "quit-now"; }

// One Postiz draft of clip c01, a day ahead.
void writeSendingEpisode(const fs::path& path) {
    ScheduledPost draft = test::post("p1", "c01", "42|tiktok", Platform::tiktok);
    draft.provider = "postiz";
    draft.at = std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now()) + std::chrono::hours(24);
    test::writeRenderableEpisode(path, {draft});
}

QString shownText(const QProcess& process) {
    return QString::fromUtf8(const_cast<QProcess&>(process).readAllStandardOutput() +
                             const_cast<QProcess&>(process).readAllStandardError());
}

} // namespace

// Runs only as the child of the test below, in a process of its own: the
// application's main window over an episode whose clip goes to the stand-in
// Postiz; once the parent says the post's request is held open, the user
// quits (Ctrl+Q) and answers Quit. The process must then end by itself.
TEST(QuitDuringSend, DISABLED_ChildSendsThenQuits) {
    const fs::path folder = qgetenv(folderVariable).toStdString();
    ASSERT_FALSE(folder.empty());
    net::setLoopbackOnly(true);
    auto keys = std::make_shared<MemoryKeyStore>();
    keys->save("pz-key", "postiz");
    PublisherFactory::setKeyStore(keys);

    auto settings = std::make_shared<QSettings>(qpath(folder / "settings.ini"), QSettings::IniFormat);
    settings->setValue("postizBase", QString::fromUtf8(qgetenv(serviceVariable)));
    AppModel model(settings, {qpath(folder / "Videos"), qpath(folder / "support")});
    // No agent tool is looked for: the send needs none.
    auto effects = std::make_shared<PipelineEffects>(PipelineEffects::system());
    effects->agent.findTool = [](AgentKind) { return std::optional<QString>(); };
    effects->agent.installWorkspace = [](const ProjectFolder&) {};
    model.setPipelineEffects(std::move(effects));
    model.setSetupComplete(true);
    model.setDefaultPublisher(PublisherKind::postiz);
    EpisodeController* controller = model.controller(qpath(episodeIn(folder)));
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return !controller->isReadingTranscript(); }));

    QQmlApplicationEngine engine;
    QQuickWindow* window = app::loadMainWindow(engine, &model);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    bool asked = false;
    QTimer::singleShot(0, window, [&] {
        ScheduleSender::of(controller)->scheduleTapped(
            std::vector<PublisherAccount>{{"42|tiktok", Platform::tiktok, "@alice", true, std::nullopt}});
        if (!QTest::qWaitFor([&] { return fs::exists(quitSignal(folder)); }, 60000)) return;
        window->requestActivate();
        (void)QTest::qWaitForWindowActive(window);
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        QObject* question = window->findChild<QObject*>("quitDuringSend");
        if (!question || !QTest::qWaitFor([&] { return question->property("opened").toBool(); }, 5000)) return;
        asked = true;
        QQuickItem* quit = nullptr;
        (void)QTest::qWaitFor([&] {
            for (auto* item : window->contentItem()->findChildren<QQuickItem*>("quitWhileSending"))
                if (item->isVisible()) quit = item;
            return quit != nullptr;
        });
        if (quit) test::hands::click(window, quit);
    });
    // Ends when the application quits; the test's end, and the process's, follow.
    QGuiApplication::exec();
    EXPECT_TRUE(asked);
}

TEST(QuitDuringSend, TheApplicationEndsWhileTheServiceHoldsThePostAndThePostStaysUnknown) {
    test::TemporaryFolder folder;
    writeSendingEpisode(episodeIn(folder.path()));
    test::LoopbackHttpServer server;
    server.queueJson("POST", "/public/v1/upload", 200, R"({"id":"up-1","path":"https://cdn.example/up-1.mp4"})");
    auto held = test::LoopbackHttpServer::Reply::with(200, R"([{"integration":"42","postId":"p-1"}])");
    held.gate = std::make_shared<std::atomic<bool>>(false);
    server.queue("POST", "/public/v1/posts", held);
    struct Open {
        std::shared_ptr<std::atomic<bool>> gate;
        ~Open() { *gate = true; }
    } open{held.gate};

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(folderVariable, qpath(folder.path()));
    environment.insert(serviceVariable, QString::fromStdString(server.url("/public/v1")));
    environment.insert("VANTREL_TEST_FORKS", "0");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=QuitDuringSend.DISABLED_ChildSendsThenQuits"});
    ASSERT_TRUE(child.waitForStarted(10000));
    struct Reap {
        QProcess& process;
        ~Reap() {
            if (process.state() == QProcess::NotRunning) return;
            process.kill();
            process.waitForFinished(5000);
        }
    } reap{child};

    auto creates = [&] {
        int count = 0;
        for (const auto& route : server.routes()) count += route == "POST /public/v1/posts";
        return count;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return creates() == 1 || child.state() == QProcess::NotRunning; }, 90000))
        << shownText(child).toStdString();
    ASSERT_EQ(creates(), 1) << shownText(child).toStdString();

    // The service holds the post's request open; the user quits.
    test::writeFile(quitSignal(folder.path()), "");
    const auto quitAt = std::chrono::steady_clock::now();
    const bool ended = child.waitForFinished(15000);
    const QString output = shownText(child);
    ASSERT_TRUE(ended) << "still running after the quit\n" << output.toStdString();
    EXPECT_LT(std::chrono::steady_clock::now() - quitAt, std::chrono::seconds(10));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[       OK ] QuitDuringSend.DISABLED_ChildSendsThenQuits")) << output.toStdString();

    const auto schedule = VantrelJSON::read<ScheduleFile>(episodeIn(folder.path()) / "schedule.json");
    ASSERT_EQ(schedule.posts.size(), 1u);
    EXPECT_EQ(schedule.posts[0].state, State::uploading);
    EXPECT_EQ(schedule.posts[0].error, "Upload state unknown: check Postiz before sending again.");
    EXPECT_EQ(creates(), 1);
}

// A kill mid-upload leaves the body file (a whole copy of the clip) behind;
// the next start of the application clears it, and nothing else there.
TEST(UploadsFolder, TheNextStartClearsTheBodiesAKilledRunLeft) {
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon is needed";
    test::TemporaryFolder home;
    const fs::path uploads = home / "cache" / "Tallowmere" / "Vantrel" / "uploads";
    fs::create_directories(uploads);
    test::writeFile(uploads / "upload-6F1C2D3E-0000-4000-8000-000000000001.multipart", std::string(794 * 1024, 'v'));
    test::writeFile(uploads / "upload-6F1C2D3E-0000-4000-8000-000000000002.multipart", std::string(556 * 1024, 'v'));
    test::writeFile(uploads / "notes.txt", "not a body");
    for (const char* folder : {"config", "data", "state", "Videos"}) fs::create_directories(home / folder);

    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", qpath(home.path()));
    environment.insert("XDG_CACHE_HOME", qpath(home / "cache"));
    environment.insert("XDG_CONFIG_HOME", qpath(home / "config"));
    environment.insert("XDG_DATA_HOME", qpath(home / "data"));
    environment.insert("XDG_STATE_HOME", qpath(home / "state"));
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address);
    // Nothing reaches past this machine: the update feed is asked where nothing listens.
    environment.insert("VANTREL_API_URL", "http://127.0.0.1:9");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    app.setProcessEnvironment(environment);
    app.start(QDir(QCoreApplication::applicationDirPath()).filePath("tallowmere-vantrel"), {});
    ASSERT_TRUE(app.waitForStarted(10000));
    auto bodies = [&] { return QDir(qpath(uploads)).entryList({"upload-*.multipart"}, QDir::Files).size(); };
    const bool cleared = QTest::qWaitFor([&] { return bodies() == 0 || app.state() == QProcess::NotRunning; }, 60000);
    app.kill();
    app.waitForFinished(10000);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(bodies(), 0) << shownText(app).toStdString();
    EXPECT_TRUE(fs::exists(uploads / "notes.txt"));
}
