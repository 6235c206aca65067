// The application's life on the desktop, in its main window: closing the
// window while work runs hides it and the work carries on (a second launch
// shows it again); closing it idle quits; Quit asks while work runs.

#include "../EpisodeFixtures.h"
#include "JourneyWindow.h"
#include "ProcessProbe.h"
#include "../PrivateBus.h"
#include "../ShownItems.h"
#include "Shell/SingleInstance.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

using namespace vantrel;
using namespace vantrel::test;
namespace fs = std::filesystem;

namespace {

// An episode without a transcript; opening it starts its transcription, which
// the stand-in engine holds, writing its process id first.
fs::path writeHeldTranscription(const fs::path& root) {
    // Transcribe is pending, so opening the episode starts a transcription that runs the script
    // written beside it.
    const fs::path folder = writeEpisode(root, "Held", "Held talk", {{"transcribe", "pending"}});
    // The script writes its own pid into the folder given as its second argument, then execs
    // sleep, which keeps that pid, so the recorded pid is the process that stays running.
    writeFile(folder / ".engine-transcribe.sh", "echo $$ > \"$2/.engine-pid\"\nexec sleep 120\n");
    return folder;
}

// The application launched again by the user, on `bus`.
struct SecondLaunch {
    // Starts the built executable from the test binary's directory on the private bus, offscreen,
    // with ASan leak detection off.
    QProcess process;
    explicit SecondLaunch(const QString& bus) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        process.setProcessEnvironment(environment);
        process.start(QDir(QCoreApplication::applicationDirPath()).filePath("tallowmere-vantrel"), QStringList());
    }
    // Waits up to 60 s for the second launch to exit.
    bool finished() {
        return QTest::qWaitFor([this] { return process.state() == QProcess::NotRunning; }, 60000);
    }
};

// The library's card of that title, to be clicked.
QQuickItem* cardOf(const JourneyWindow& journey, const QString& title) {
    // Searches each episodeCell's item tree recursively for a child named "title" with that text;
    // std::function lets the lambda call itself. Returns the first matching cell, or nullptr,
    // which callers keep polling.
    for (QQuickItem* cell : journey.shownAll("episodeCell")) {
        std::function<bool(QQuickItem*)> holds = [&](QQuickItem* item) {
            if (item->objectName() == "title" && item->property("text").toString() == title) return true;
            for (QQuickItem* child : item->childItems())
                if (holds(child)) return true;
            return false;
        };
        if (holds(cell)) return cell;
    }
    return nullptr;
}

} // namespace

TEST(AppLife, ClosingTheWindowDuringTranscriptionHidesItTheWorkGoesOnAndASecondLaunchShowsIt) {
    fs::path folder;
    int notices = 0;
    JourneyWindow journey({.prepare = [&](FreshHome& home) { folder = writeHeldTranscription(home.episodes()); },
                           .wire = [&](AppModel& model) { model.setStillWorkingNotice([&] { ++notices; }); }});
    ASSERT_NE(journey.window, nullptr);
    // Counts the engine's quit signal; a count of zero means the application asked to end nothing.
    QSignalSpy quits(journey.engine.get(), &QQmlEngine::quit);

    // Launching again is answered the way the application answers it.
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon is needed";
    // Claiming the name on the private bus makes this process the running instance, so the second
    // launch's request arrives as openRequested.
    SingleInstance instance(bus.connect("running"));
    ASSERT_TRUE(instance.claim());
    QQuickWindow* window = journey.window;
    QObject::connect(&instance, &SingleInstance::openRequested, window,
                     [&](const QStringList& files) { SingleInstance::openIn(*journey.model, window, files); });

    QQuickItem* card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (card = cardOf(journey, "Held talk")) != nullptr; }, 10000));
    // Clicking the card opens the episode and starts its transcription; the pid file shows the
    // script is running.
    journey.click(card);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(folder / ".engine-pid"); }, 20000));
    const pid_t engine = readPid(folder / ".engine-pid");
    ASSERT_GT(engine, 0);
    // Saved to check the window comes back at the same size.
    const QRect where = window->geometry();

    // The last window closing doesn't end the application by itself.
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    window->close();
    hands::settle(300);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(quits.count(), 0);
    EXPECT_TRUE(processAlive(engine));
    EXPECT_TRUE(journey.model->workRunning());
    EXPECT_EQ(notices, 1);
    // Hidden with work running, it stays: the idle check finds work each time.
    QTest::qWait(2500);
    EXPECT_EQ(quits.count(), 0);
    EXPECT_TRUE(processAlive(engine));

    // A launch without files should hand over to the running instance, exit 0, and bring the
    // hidden window back.
    SecondLaunch second(bus.address);
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.process.exitCode(), 0) << second.process.readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 10000));
    EXPECT_EQ(window->size(), where.size());
    EXPECT_TRUE(journey.model->episodes().size() == 1) << "a launch without files imports nothing";
    EXPECT_NE(journey.waitShown("episodeHeader"), nullptr);

    // Closed again: the notice was said once in this run.
    window->close();
    hands::settle(200);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(processAlive(engine));
    EXPECT_EQ(quits.count(), 0);
}

TEST(AppLife, ClosingTheWindowWithNothingRunningQuits) {
    int notices = 0;
    JourneyWindow journey({.prepare = [](FreshHome& home) { writeEpisode(home.episodes(), "Pilot", "Pilot"); },
                           .wire = [&](AppModel& model) { model.setStillWorkingNotice([&] { ++notices; }); }});
    ASSERT_NE(journey.window, nullptr);
    QSignalSpy quits(journey.engine.get(), &QQmlEngine::quit);
    EXPECT_FALSE(journey.model->workRunning());
    journey.window->close();
    // With no work running, closing the window asks to quit within 5 s and gives no notice.
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits.count() == 1; }, 5000));
    EXPECT_EQ(notices, 0);
}

TEST(AppLife, HiddenTheApplicationEndsOnceItsWorkHas) {
    fs::path folder;
    JourneyWindow journey(
        {.prepare = [&](FreshHome& home) { folder = writeHeldTranscription(home.episodes()); }, .wire = {}});
    ASSERT_NE(journey.window, nullptr);
    QSignalSpy quits(journey.engine.get(), &QQmlEngine::quit);
    QQuickItem* card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (card = cardOf(journey, "Held talk")) != nullptr; }, 10000));
    journey.click(card);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(folder / ".engine-pid"); }, 20000));
    journey.window->close();
    hands::settle(200);
    ASSERT_FALSE(journey.window->isVisible());
    EXPECT_EQ(quits.count(), 0);

    // The transcription ends (here, the engine is stopped): nothing runs any more.
    ::kill(readPid(folder / ".engine-pid"), SIGTERM);
    // Once the engine is stopped no work remains, and the hidden application asks to quit on its
    // own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits.count() == 1; }, 10000));
}

TEST(AppLife, QuitAsksWhileWorkRunsAndQuitsWhenTold) {
    fs::path folder;
    JourneyWindow journey(
        {.prepare = [&](FreshHome& home) { folder = writeHeldTranscription(home.episodes()); }, .wire = {}});
    ASSERT_NE(journey.window, nullptr);
    QSignalSpy quits(journey.engine.get(), &QQmlEngine::quit);

    // Idle, Quit just quits.
    journey.press(Qt::Key_Q, Qt::ControlModifier);
    // The spy only records the quit signal; the window and test carry on, which is why later
    // counts are 1 and then 2.
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits.count() == 1; }, 5000));

    QQuickItem* card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (card = cardOf(journey, "Held talk")) != nullptr; }, 10000));
    journey.click(card);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(folder / ".engine-pid"); }, 20000));
    const pid_t engine = readPid(folder / ".engine-pid");

    // With the transcription running, Ctrl+Q opens the quitDuringWork question instead of
    // quitting.
    journey.press(Qt::Key_Q, Qt::ControlModifier);
    QObject* question = journey.object("quitDuringWork");
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return question->property("opened").toBool(); }, 5000));
    EXPECT_EQ(question->property("title").toString(), "Work is still running");
    QQuickItem* stay = firstShownItem(journey.window->contentItem(), "keepWorking");
    ASSERT_NE(stay, nullptr);
    // Choosing keepWorking closes the question without another quit, and the engine keeps running.
    journey.click(stay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !question->property("visible").toBool(); }, 5000));
    EXPECT_EQ(quits.count(), 1);
    EXPECT_TRUE(journey.window->isVisible());
    EXPECT_TRUE(processAlive(engine));

    journey.press(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return question->property("opened").toBool(); }, 5000));
    QQuickItem* leave = firstShownItem(journey.window->contentItem(), "quitWhileWorking");
    ASSERT_NE(leave, nullptr);
    // Choosing quitWhileWorking gives the second quit even though work is still running.
    journey.click(leave);
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits.count() == 2; }, 5000));
}
