// One instance per user, over a private message bus: a second launch of the
// real program hands its video to the first and exits; the first imports it.

#include "EpisodeFixtures.h"
#include "PrivateBus.h"
#include "Shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace vantrel;
using vantrel::test::qpath;

namespace {

// The application as a second launch on `bus`, with `arguments`.
struct SecondLaunch {
    QProcess process;
    SecondLaunch(const QString& bus, const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        process.setProcessEnvironment(environment);
        process.start(QDir(QCoreApplication::applicationDirPath()).filePath("tallowmere-vantrel"), arguments);
    }
    // Waits while the event loop runs: the first instance answers meanwhile.
    bool finished() {
        return QTest::qWaitFor([this] { return process.state() == QProcess::NotRunning; }, 60000);
    }
};

// The running instance: it holds the name on a private bus and imports
// what it is handed into its model.
struct FirstLaunch {
    test::PrivateBus bus;
    test::ModelPlace place;
    std::unique_ptr<AppModel> model = place.makeModel();
    std::unique_ptr<SingleInstance> instance;

    bool start() {
        if (bus.address.isEmpty()) return false;
        instance = std::make_unique<SingleInstance>(bus.connect("first"));
        if (!instance->claim()) return false;
        QObject::connect(instance.get(), &SingleInstance::openRequested, model.get(),
                         [this](const QStringList& files) { SingleInstance::openIn(*model, nullptr, files); });
        return true;
    }
};

} // namespace

TEST(SingleInstance, ASecondLaunchHandsItsVideoToTheFirstAndExits) {
    FirstLaunch running;
    ASSERT_TRUE(running.start()) << "dbus-daemon is needed";
    test::PrivateBus& bus = running.bus;
    test::ModelPlace& place = running.place;
    auto& model = running.model;

    // The name is taken: another instance on this bus cannot claim it.
    SingleInstance other(bus.connect("other"));
    EXPECT_FALSE(other.claim());

    const QString video = qpath(test::media("video-30.mp4"));
    SecondLaunch second(bus.address, {video});
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process.exitCode(), 0) << second.process.readAllStandardError().toStdString();

    ASSERT_TRUE(QTest::qWaitFor([&] { return model->episodes().size() == 1; }, 30000))
        << model->episodeProblemText().toStdString();
    EXPECT_EQ(model->selectionKind(), "episode");
    EXPECT_TRUE(std::filesystem::exists(place.root() / "Video 30" / "source.mp4"));
}

TEST(SingleInstance, AMissingVideoHandedOverBecomesTheEpisodeProblem) {
    FirstLaunch running;
    ASSERT_TRUE(running.start()) << "dbus-daemon is needed";
    auto& model = running.model;

    SecondLaunch second(running.bus.address, {qpath(running.place.folder / "gone.mp4")});
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.process.exitCode(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->episodeProblemText().isEmpty(); }, 30000));
    EXPECT_EQ(model->episodeProblemText(), "gone.mp4 is missing.");
    EXPECT_TRUE(model->episodes().empty());
}
