// The link import panel, card and sidebar chip in the main window, driven by
// the stand-in downloader, grabbed to PNG.

#include "App/AppModel.h"
#include "EpisodeFixtures.h"
#include "LinkImport/LinkImporter.h"
#include "MainWindowLoader.h"
#include "LinkMedia/LinkMedia.h"
#include "LoopbackHttpServer.h"
#include "PngBytes.h"
#include "Net/AddressRules.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vantrel;

namespace {

// The asset file name the importer looks for in its Tools folder; the fixture downloader script is
// copied under this name so it counts as the installed downloader.
const QString viewYtdlpName = LinkTools::ytdlpAssetName();

// Keeps only items with this objectName that are visible and wider than zero, so an item that
// still exists but is hidden or collapsed does not count. The tests compare the result's size with
// 1 or check that it is empty.
std::vector<QQuickItem*> importItems(QQuickWindow* window, const char* name) {
    std::vector<QQuickItem*> found;
    for (QQuickItem* item : window->findChildren<QQuickItem*>(name))
        if (item->isVisible() && item->width() > 0) found.push_back(item);
    return found;
}

// Reads the "text" property of the first shown match. It returns an empty QString when nothing
// with that name is shown, so a missing label compares equal to "".
QString importText(QQuickWindow* window, const char* name) {
    const auto items = importItems(window, name);
    return items.empty() ? QString() : items.front()->property("text").toString();
}

// The stand-in downloader and a script standing in for Deno in the model's Tools folder.
void installStandInTools(test::ModelPlace& place) {
    // The model's place keeps its tools in support/Tools; the importer looks there for both
    // programs.
    const QString tools = test::qpath(place.folder / "support" / "Tools");
    QDir().mkpath(tools);
    QFile::copy(test::qpath(test::sourceFile("fixtures/standin-ytdlp")), tools + "/" + viewYtdlpName);
    // Adds the owner's execute bit to the copied script so the importer can start it as a program.
    QFile::setPermissions(tools + "/" + viewYtdlpName, QFile::permissions(tools + "/" + viewYtdlpName) | QFile::ExeOwner);
    // The Deno script only prints a version line; that is all a version check needs from it.
    test::writeFile(place.folder / "support" / "Tools" / "deno", "#!/bin/sh\necho 'deno 2.1.4'\n");
    QFile::setPermissions(tools + "/deno", QFile::permissions(tools + "/deno") | QFile::ExeOwner);
    // Stamps the last tools update as the present moment, so a daily self-update is not due. sync
    // writes it to the settings file before anything else reads that file.
    place.settings->setValue("tools.updatedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    place.settings->sync();
}


// A site picture: blue with a yellow bar, 320 x 180.
QImage sitePicture() {
    // The fill and band colours are checked by pixel in the busy-phase test. The yellow band
    // covers rows 120 to 149 of 180 (about 67% to 83% of the height), so a point 30% down lands in
    // the blue.
    QImage picture(320, 180, QImage::Format_RGB32);
    picture.fill(QColor(0x3A, 0x7B, 0xD5));
    for (int y = 120; y < 150; ++y)
        for (int x = 0; x < 320; ++x) picture.setPixelColor(x, y, QColor(0xF5, 0xB5, 0x44));
    return picture;
}


} // namespace

TEST(LinkImportView, PanelCardAndChipThroughALookUp) {
    net::setLoopbackOnly(true); // the thumbnail address must not leave the machine
    test::ModelPlace place;
    // Writes an episode folder named Talk, so the finished import set later can point at a real
    // episode.
    test::writeEpisode(place.root(), "Talk", "Talk");
    installStandInTools(place);
    // A title with markup. It must come back verbatim in the title label, which shows it is
    // rendered as plain text.
    qputenv("STANDIN_TITLE", "<b>Bold</b> talk");
    // Unsets the title on every way out of the test, including an ASSERT that returns early.
    const auto untitle = qScopeGuard([] { qunsetenv("STANDIN_TITLE"); });

    auto model = place.makeModel();
    model->setSetupComplete(true);
    LinkImporter& links = *model->links();
    // The output folder outlives the engine block, so the grabs can still be copied out after the
    // window is gone.
    test::TemporaryFolder out;
    {
        // The engine lives in an inner block, so the window and its QML are destroyed before the
        // grabs are copied at the end.
        QQmlApplicationEngine engine;
        QQuickWindow* window = app::loadMainWindow(engine, model.get());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        // Idle: the field and the rights line for installed tools.
        ASSERT_EQ(importItems(window, "linkField").size(), 1u);
        EXPECT_EQ(importText(window, "rightsLine"), "Only import videos you own or have the rights to use.");

        // A failure shows its message; the site's text stays plain.
        links.setLink("ftp://example.com/a");
        links.lookUp();
        // A short wait lets the view bind to the failed phase before its message is read and the
        // window is grabbed.
        QTest::qWait(50);
        EXPECT_EQ(importText(window, "failureMessage"),
                  "That doesn't look like a link. Copy the address of the video's page and paste it here.");
        ASSERT_TRUE(window->grabWindow().save(test::qpath(out / "link-failed.png")));

        links.setLink("https://example.com/watch/ok");
        links.lookUp();
        // The lookup runs the downloader as a separate process, hence the long limit.
        ASSERT_TRUE(QTest::qWaitFor([&] { return links.phase() == LinkImporter::Phase::ready; }, 20000));
        // An extra pause lets the bindings redraw the card before its texts are read.
        QTest::qWait(100);
        ASSERT_EQ(importItems(window, "linkImportCard").size(), 1u);
        // Once a video is ready, the card takes the place of the link field.
        EXPECT_TRUE(importItems(window, "linkField").empty());
        EXPECT_EQ(importText(window, "videoTitle"), "<b>Bold</b> talk");
        EXPECT_EQ(importText(window, "videoSubtitle"), "YouTube \u00B7 Chan \u00B7 0:02");
        EXPECT_EQ(importItems(window, "downloadButton").size(), 1u);
        const QString png = test::qpath(out / "link-ready.png");
        ASSERT_TRUE(window->grabWindow().save(png));
        // The saved grab must be 1280 x 800 pixels.
        EXPECT_EQ(QImage(png).size(), QSize(1280, 800));

        // No chip on the library; elsewhere it asks for a size.
        EXPECT_TRUE(importItems(window, "linkImportChip").empty());
        // On another screen, the chip stands in for the panel and prompts the user to pick a size.
        model->select("settings");
        QTest::qWait(100);
        ASSERT_EQ(importItems(window, "linkImportChip").size(), 1u);
        EXPECT_EQ(importText(window, "chipLabel"), "Pick a size to download");
        ASSERT_TRUE(window->grabWindow().save(test::qpath(out / "link-chip.png")));

        // A finished import shows everywhere; a click opens its episode.
        links.setFinished(LinkImporter::Finished{"Talk", test::qpath(place.root() / "Talk")});
        // A finished import shows its chip on the library too, unlike the ready state.
        model->select("library");
        QTest::qWait(100);
        ASSERT_EQ(importItems(window, "linkImportChip").size(), 1u);
        EXPECT_EQ(importText(window, "chipLabel"), "Downloaded \u00B7 Set up");
        EXPECT_EQ(importText(window, "chipTitle"), "Talk");
        QQuickItem* chip = importItems(window, "linkImportChip").front();
        // Clicks 10 pixels into the chip, mapped to window coordinates.
        QTest::mouseClick(window, Qt::LeftButton, {}, chip->mapToScene({10, 10}).toPoint());
        QTest::qWait(100);
        // The click consumes the finished import and selects its episode.
        EXPECT_FALSE(links.finished());
        EXPECT_EQ(model->selectionKind(), "episode");
        // Resets the importer while the engine is still alive.
        links.reset();
    }
    // When VANTREL_KEEP_GRABS names a folder, the grabs are copied there; otherwise they go with
    // the temporary folder.
    if (qEnvironmentVariableIsSet("VANTREL_KEEP_GRABS"))
        for (const char* name : {"link-failed.png", "link-ready.png", "link-chip.png"})
            QFile::copy(test::qpath(out / name), qEnvironmentVariable("VANTREL_KEEP_GRABS") + "/" + name);
}

// The card while the tools come, while the link is looked up, while the
// streams download and while they are merged; the site's picture comes
// through the thumbnail provider. And the menu's "Import from a link…"
// puts the typing focus into the link field.
TEST(LinkImportView, TheCardInEachBusyPhaseAndTheFocusRequest) {
    net::setLoopbackOnly(true);
    test::ModelPlace place;
    // One loopback server answers both the thumbnail requests and the held-back tools release.
    test::LoopbackHttpServer server;
    const std::string thumbnail = test::pngBytes(sitePicture());
    // Six replies are queued because each request uses one queued reply, and the view may ask for
    // the thumbnail more than once.
    for (int i = 0; i < 6; ++i) server.queue("GET", "/thumb.png", test::LoopbackHttpServer::Reply::with(200, thumbnail));
    // The server's thumbnail address goes into the environment, which the downloader process
    // inherits.
    qputenv("STANDIN_THUMB", QByteArray::fromStdString(server.url("/thumb.png")));
    qputenv("STANDIN_VIDEO", test::qpath(test::media("no-audio.mp4")).toUtf8());
    qputenv("STANDIN_AUDIO", test::qpath(test::media("audio-only.m4a")).toUtf8());
    // STANDIN_MODE is unset here as well, so a mode set later does not outlive an early return.
    const auto unset = qScopeGuard([] {
        for (const char* name : {"STANDIN_THUMB", "STANDIN_VIDEO", "STANDIN_AUDIO", "STANDIN_MODE"}) qunsetenv(name);
    });

    auto model = place.makeModel();
    model->setSetupComplete(true);
    LinkImporter& links = *model->links();
    // The merge waits until it is let go, so the merging card can be grabbed.
    std::atomic<bool> release{false};
    // Lets the blocked merge go on any way out of the test, so its thread can end.
    const auto letGo = qScopeGuard([&] { release = true; });
    LinkImporterConfig config = linkImporterConfig(test::qpath(place.folder / "support"), place.settings->fileName());
    // Wraps the library merge so it blocks until released, which holds the importer in the merging
    // phase long enough to grab it.
    config.merge = [&](const std::filesystem::path& video, const std::optional<std::filesystem::path>& sound,
                       std::optional<double> expected, const std::filesystem::path& target) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return LinkMedia::merge(video, sound, expected, target);
    };
    links.configure(config);
    // Points tool downloads at the loopback server.
    links.setReleaseBase(QUrl(QString::fromStdString(server.url())));

    test::TemporaryFolder out;
    // Each grab waits 100 ms for a repaint. An ASSERT inside the lambda returns only from the
    // lambda.
    const auto grab = [&](QQuickWindow* window, const char* name) {
        QTest::qWait(100);
        ASSERT_TRUE(window->grabWindow().save(test::qpath(out / name)));
    };
    {
        QQmlApplicationEngine engine;
        QQuickWindow* window = app::loadMainWindow(engine, model.get());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        // The menu command from another screen: the library shows, the field has the focus.
        model->select("settings");
        QTest::qWait(50);
        // Asks for the link field from the settings screen. Each request changes focusRequest, and
        // the view reports it has acted by making focusHandled equal to it.
        model->importFromLink();
        ASSERT_TRUE(QTest::qWaitFor([&] { return links.focusHandled() == links.focusRequest(); }, 5000));
        ASSERT_EQ(importItems(window, "linkField").size(), 1u);
        QQuickItem* focused = window->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        // The active focus sits on an input inside the field item, not on the field item itself.
        EXPECT_TRUE(importItems(window, "linkField").front()->isAncestorOf(focused)) << "the field's input takes the typing";

        // Getting the tools: the release server holds its answer back.
        server.queue("GET", "/yt-dlp/yt-dlp/releases/latest/download/" + viewYtdlpName.toStdString(),
                     {200, "x", {}, std::chrono::milliseconds(1500)});
        links.setLink("https://example.com/watch/ok");
        links.lookUp();
        // lookUp enters gettingTools before returning, so no wait is needed.
        ASSERT_EQ(links.phase(), LinkImporter::Phase::gettingTools);
        grab(window, "link-tools.png");
        // Only the end of the line is checked, not the bytes received so far.
        EXPECT_TRUE(importText(window, "toolsText").endsWith(" of 77 MB. Only the first time."));
        // Cancels the tools fetch, then installs the fixture tools so later lookups skip the
        // fetch.
        links.reset();
        installStandInTools(place);

        // Looking up.
        links.setLink("https://example.com/watch/slow");
        links.lookUp();
        ASSERT_TRUE(QTest::qWaitFor([&] { return links.phase() == LinkImporter::Phase::lookingUp; }, 5000));
        grab(window, "link-lookup.png");
        EXPECT_EQ(importItems(window, "linkImportCard").size(), 1u);
        links.reset();

        // Downloading, with the site's picture.
        qputenv("STANDIN_MODE", "slow-download");
        links.setLink("https://example.com/watch/ok");
        links.lookUp();
        ASSERT_TRUE(QTest::qWaitFor([&] { return links.phase() == LinkImporter::Phase::ready; }, 20000));
        links.download();
        // done() above zero shows that bytes have been counted, so the card is in its downloading
        // state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return links.done() > 0; }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const auto pictures = importItems(window, "linkThumbPicture");
            return !pictures.empty() && pictures.front()->property("status").toInt() == 1; // Image.Ready
        }, 20000)) << "the thumbnail came through the provider";
        grab(window, "link-downloading.png");
        EXPECT_FALSE(importText(window, "downloadDetail").isEmpty());
        const QImage downloading(test::qpath(out / "link-downloading.png"));
        const QQuickItem* picture = importItems(window, "linkThumbPicture").front();
        // Samples the middle column 30% down the picture, in the blue area above the yellow band.
        const QPointF middle = picture->mapToScene(QPointF(picture->width() / 2, picture->height() * 0.3));
        // Converts window coordinates to grab pixels; for example, a 2560-wide grab of a 1280-wide
        // window gives 2.
        const qreal scale = downloading.width() / window->width();
        // The exact fill colour proves the site's picture, not a placeholder, is shown.
        EXPECT_EQ(downloading.pixelColor((middle * scale).toPoint()), QColor(0x3A, 0x7B, 0xD5));
        links.reset();
        qunsetenv("STANDIN_MODE");

        // Merging.
        links.setLink("https://example.com/watch/ok");
        links.lookUp();
        ASSERT_TRUE(QTest::qWaitFor([&] { return links.phase() == LinkImporter::Phase::ready; }, 20000));
        links.download();
        // The blocked merge keeps the importer in the merging phase until it is released.
        ASSERT_TRUE(QTest::qWaitFor([&] { return links.phase() == LinkImporter::Phase::merging; }, 20000));
        grab(window, "link-merging.png");
        EXPECT_EQ(importItems(window, "linkImportCard").size(), 1u);
        // Resets before releasing, so the released merge ends after its import was cancelled.
        links.reset();
        release = true;
    }
    if (qEnvironmentVariableIsSet("VANTREL_KEEP_GRABS"))
        for (const char* name : {"link-tools.png", "link-lookup.png", "link-downloading.png", "link-merging.png"})
            QFile::copy(test::qpath(out / name), qEnvironmentVariable("VANTREL_KEEP_GRABS") + "/" + name);
}
