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

} // namespace

TEST(SingleInstance, ASecondLaunchHandsItsVideoToTheFirstAndExits) {
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon is needed";
    test::ModelPlace place;
    auto model = place.makeModel();
    SingleInstance first(bus.connect("first"));
    ASSERT_TRUE(first.claim());
    QObject::connect(&first, &SingleInstance::openRequested, model.get(),
                     [&](const QStringList& files) { SingleInstance::openIn(*model, nullptr, files); });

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
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon is needed";
    test::ModelPlace place;
    auto model = place.makeModel();
    SingleInstance first(bus.connect("first"));
    ASSERT_TRUE(first.claim());
    QObject::connect(&first, &SingleInstance::openRequested, model.get(),
                     [&](const QStringList& files) { SingleInstance::openIn(*model, nullptr, files); });

    SecondLaunch second(bus.address, {qpath(place.folder / "gone.mp4")});
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.process.exitCode(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->episodeProblemText().isEmpty(); }, 30000));
    EXPECT_EQ(model->episodeProblemText(), "gone.mp4 is missing.");
    EXPECT_TRUE(model->episodes().empty());
}
