// The library inside the main window: the sidebar beside the episode cards,
// grabbed to PNG and checked pixel by pixel.

#include "EpisodeFixtures.h"
#include "ShownItems.h"
#include "MainWindowLoader.h"

#include "Library/CoverImage.h"
#include "Library/CoverStills.h"

#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vantrel;
using vantrel::test::qpath;

namespace {

// Searches from the window's content item, so every item in the scene is a candidate and the
// results come in the helper's order.
std::vector<QQuickItem*> shownItems(QQuickWindow* window, const QString& name) {
    return test::shownItems(window->contentItem(), name);
}

// Maps the item-local point to scene coordinates and scales it by the grab's device pixel ratio,
// so a HiDPI image is sampled at the physical pixel. For example, with ratio 2, scene point (10.5,
// 3) reads pixel (21, 6), because floor picks the pixel that contains the point.
QColor colourAt(const QImage& image, QQuickItem* item, QPointF local) {
    const QPointF at = item->mapToScene(local) * image.devicePixelRatio();
    return image.pixelColor(int(std::floor(at.x())), int(std::floor(at.y())));
}

} // namespace

TEST(LibraryWindow, GrabShowsTheSidebarAndTheCardsInOrder) {
    test::ModelPlace place;
    test::TemporaryFolder stills;
    // The cover stills go to a throwaway folder, and it is cleared again at the end so later tests
    // don't inherit it.
    setCoverStillFolder(qpath(stills / "covers"));
    test::writeEpisode(place.root(), "Old", "Old <i>talk</i>", {{"transcribe", "done"}, {"plan", "paused"}},
                       "2026-03-01T10:00:00Z");
    test::writeEpisode(place.root(), "New", "New talk", {{"transcribe", "running"}}, "2026-03-04T10:00:00Z");
    const auto withCover = test::writeEpisode(place.root(), "Mid", "Mid talk", {{"transcribe", "done"}},
                                              "2026-03-02T10:00:00Z");
    // Only Mid gets a thumbnail: a solid 160x90 fill of (0, 200, 0), which later reads back as
    // #00c800 at its cover's centre.
    std::filesystem::create_directories(withCover / "thumbnail");
    QImage green(160, 90, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    ASSERT_TRUE(green.save(qpath(withCover / "thumbnail" / "thumbnail.png")));

    auto model = place.makeModel();
    model->setSetupComplete(true);
    {
        // The engine lives in an inner scope, so the window and its covers are gone before the
        // pending loads are awaited and the stills folder is reset.
        QQmlApplicationEngine engine;
        QQuickWindow* window = app::loadMainWindow(engine, model.get());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        const auto covers = shownItems(window, "cover");
        ASSERT_EQ(covers.size(), 3u);
        // Waits up to 5000 ms until no cover still reports kind "loading", then waits 50 ms more
        // so the loaded covers can be drawn before the grab.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::all_of(covers.begin(), covers.end(),
                                   [](QQuickItem* c) { return c->property("kind").toString() != "loading"; });
            },
            5000));
        QTest::qWait(50);

        // Newest first, with their status words; a title is shown as written.
        // (Only what lies right of the sidebar.)
        auto texts = [&](const char* name) {
            std::vector<QString> result;
            for (QQuickItem* item : shownItems(window, name))
                if (item->mapToScene({0, 0}).x() > 232) result.push_back(item->property("text").toString());
            return result;
        };
        const auto titles = texts("title");
        const auto chips = texts("statusChip");
        // Sorting by timestamp gives New (03-04), then Mid (03-02), then Old (03-01), and Old's
        // markup stays as literal characters.
        EXPECT_EQ(titles, (std::vector<QString>{"New talk", "Mid talk", "Old <i>talk</i>"}));
        // New's running transcribe gives Transcribing, Mid's done transcribe gives Idle, and Old's
        // paused plan outweighs its done transcribe, giving Paused.
        EXPECT_EQ(chips, (std::vector<QString>{"Transcribing", "Idle", "Paused"}));

        test::TemporaryFolder folder;
        const QString png = qpath(folder / "library.png");
        // The grab is saved and read back as PNG, so the colour checks run on the encoded file
        // rather than the in-memory image.
        ASSERT_TRUE(window->grabWindow().save(png));
        const QImage image(png);
        ASSERT_EQ(image.size(), QSize(1280, 800));

        auto colour = [&](QQuickItem* item, QPointF local) { return colourAt(image, item, local).name(); };
        EXPECT_EQ(image.pixelColor(4, 400).name(), "#0e0e11"); // sidebar
        const auto cells = shownItems(window, "episodeCell");
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_GT(cells[0]->mapToScene({0, 0}).x(), 232);   // the cards sit beside the sidebar
        EXPECT_EQ(cells[0]->y(), cells[2]->y());              // three to a row
        // The indices rely on the helper returning cards in display order: covers[0] is New with
        // no thumbnail, and covers[1] is Mid with the green one.
        EXPECT_EQ(colour(covers[0], {covers[0]->width() / 2, covers[0]->height() / 2}), "#24242b"); // plain
        EXPECT_EQ(colour(covers[1], {covers[1]->width() / 2, covers[1]->height() / 2}), "#00c800"); // thumbnail
        // A point 6 px inside the bottom-right corner falls on the card body, while x = 0 lies on
        // its edge.
        EXPECT_EQ(colour(cells[2], {cells[2]->width() - 6, cells[2]->height() - 6}), "#141418");  // card surface
        EXPECT_EQ(colour(cells[2], {0, cells[2]->height() - 20}), "#23232a");                     // its border
        // A point 8 px past the first card's right edge lands in the gap between cards, where the
        // page background shows.
        EXPECT_EQ(colour(cells[0], {cells[0]->width() + 8, 40}), "#09090b");                      // the page
    }
    // Waits for any cover loads still running, so none outlives the test or its temporary folders.
    CoverImage::waitForLoads();
    setCoverStillFolder({});
}
