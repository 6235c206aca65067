// The journey window itself: the application's main window over a fresh home,
// which finds that home's episodes and agent and nothing of the user's.

#include "JourneyWindow.h"
#include "../EpisodeFixtures.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

TEST(JourneyWindow, OpensTheLibraryOfItsOwnHomeWithTheKeyboardInTheWindow) {
    JourneyWindow::Options options;
    options.prepare = [](FreshHome& home) {
        writeEpisode(home.episodes(), "Pilot", "Pilot episode", {{"transcribe", "done"}});
    };
    JourneyWindow journey(options);
    ASSERT_NE(journey.window, nullptr);
    EXPECT_EQ(journey.window->objectName(), "main");
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
                    .startsWith(qpath(journey.home.temp / "home")));
    EXPECT_NE(journey.waitShown("libraryView"), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return journey.model->episodeRows().size() == 1; }, 5000));
    EXPECT_TRUE(journey.window->isActive());
    // The stand-in agent is the one on this home's PATH.
    EXPECT_TRUE(qgetenv("PATH").startsWith(QByteArray::fromStdString(journey.home.bin.string())));
}
