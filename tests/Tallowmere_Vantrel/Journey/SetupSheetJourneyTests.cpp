// An imported episode's set-up sheet in the main window: its range slider
// on a source shorter than the least span, and the choices left on the sheet
// when the user goes to the library and comes back.

#include "JourneyWindow.h"
#include "../EpisodeFixtures.h"

#include "Setup/SetupSheet.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;
namespace fs = std::filesystem;

// The set-up sheet of a 28-s import: shorter than the least span its slider keeps.
TEST(SetupSheetJourney, AShortSourcesSliderStaysOnTheTrackAndTheChoicesOutliveLeavingTheSheet) {
    JourneyWindow::Options options;
    options.prepare = [](FreshHome& home) {
        const fs::path folder = home.episodes() / "Short talk";
        auto record = projectRecord("Short talk", {{"transcribe", "done"}});
        record["source"]["duration"] = 28.0;
        writeJson(folder / "project.json", record);
        writeFile(folder / ".awaiting-setup", "");
    };
    JourneyWindow journey(options);
    ASSERT_NE(journey.window, nullptr);
    QQuickItem* card = journey.waitShownWithText("title", "Short talk");
    ASSERT_NE(card, nullptr);
    journey.click(card);
    ASSERT_NE(journey.waitShown("importSetupView"), nullptr);
    auto* sheet = journey.shown("importSetupView")->property("sheet").value<SetupSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->to() == 28; }, 10000)) << sheet->to();

    // Right on the start thumb: it stays at the start, on the track.
    QQuickItem* start = journey.waitShown("thumbStart");
    ASSERT_NE(start, nullptr);
    journey.click(start);
    journey.press(Qt::Key_Right);
    journey.press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(sheet->from(), 0);
    EXPECT_EQ(sheet->to(), 28);
    QQuickItem* track = journey.shown("track");
    ASSERT_NE(track, nullptr);
    const QPointF centre = start->mapToItem(track, QPointF(start->width() / 2, start->height() / 2));
    EXPECT_GE(centre.x(), -0.5);
    EXPECT_LE(centre.x(), track->width() + 0.5);

    // A new title and layout, then away to the library and back.
    QQuickItem* titleField = journey.shown("titleField");
    ASSERT_NE(titleField, nullptr);
    journey.click(titleField);
    journey.press(Qt::Key_A, Qt::ControlModifier);
    journey.type("Kept title");
    ASSERT_EQ(sheet->title(), "Kept title");
    sheet->setLayoutRaw("fill");
    journey.click(journey.shown("parentLink"));
    ASSERT_NE(journey.waitShown("libraryView"), nullptr);
    card = journey.waitShownWithText("title", "Short talk");
    ASSERT_NE(card, nullptr);
    journey.click(card);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* view = journey.shown("importSetupView");
        auto* again = view ? view->property("sheet").value<SetupSheet*>() : nullptr;
        return again && again != sheet && again->loaded();
    }, 10000));
    auto* again = journey.shown("importSetupView")->property("sheet").value<SetupSheet*>();
    EXPECT_EQ(again->title(), "Kept title");
    EXPECT_EQ(again->layoutRaw(), "fill");
    EXPECT_EQ(journey.shown("titleField")->property("text").toString(), "Kept title");
}
