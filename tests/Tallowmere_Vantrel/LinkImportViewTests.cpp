// The link import panel, card and sidebar chip in the main window, driven by
// the stand-in downloader, grabbed to PNG.

#include "App/AppModel.h"
#include "EpisodeFixtures.h"
#include "LinkImport/LinkImporter.h"
#include "MainWindowLoader.h"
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

using namespace vantrel;

namespace {

const QString ytdlpName = LinkTools::ytdlpAssetName();

std::vector<QQuickItem*> shown(QQuickWindow* window, const char* name) {
    std::vector<QQuickItem*> found;
    for (QQuickItem* item : window->findChildren<QQuickItem*>(name))
        if (item->isVisible() && item->width() > 0) found.push_back(item);
    return found;
}

QString textOf(QQuickWindow* window, const char* name) {
    const auto items = shown(window, name);
    return items.empty() ? QString() : items.front()->property("text").toString();
}

} // namespace

TEST(LinkImportView, PanelCardAndChipThroughALookUp) {
    net::setLoopbackOnly(true); // the thumbnail address must not leave the machine
    test::ModelPlace place;
    test::writeEpisode(place.root(), "Talk", "Talk");
    const QString tools = test::qpath(place.folder / "support" / "Tools");
    QDir().mkpath(tools);
    QFile::copy(test::qpath(test::sourceFile("fixtures/standin-ytdlp")), tools + "/" + ytdlpName);
    QFile::setPermissions(tools + "/" + ytdlpName, QFile::permissions(tools + "/" + ytdlpName) | QFile::ExeOwner);
    test::writeFile(place.folder / "support" / "Tools" / "deno", "#!/bin/sh\necho 'deno 2.1.4'\n");
    QFile::setPermissions(tools + "/deno", QFile::permissions(tools + "/deno") | QFile::ExeOwner);
    place.settings->setValue("tools.updatedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    place.settings->sync();
    qputenv("STANDIN_TITLE", "<b>Bold</b> talk");
    const auto untitle = qScopeGuard([] { qunsetenv("STANDIN_TITLE"); });

    auto model = place.makeModel();
    model->setSetupComplete(true);
    LinkImporter& links = *model->links();
    test::TemporaryFolder out;
    {
        QQmlApplicationEngine engine;
        QQuickWindow* window = app::loadMainWindow(engine, model.get());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        // Idle: the field and the rights line for installed tools.
        ASSERT_EQ(shown(window, "linkField").size(), 1u);
        EXPECT_EQ(textOf(window, "rightsLine"), "Only import videos you own or have the rights to use.");

        // A failure shows its message; the site's text stays plain.
        links.setLink("ftp://example.com/a");
        links.lookUp();
        QTest::qWait(50);
        EXPECT_EQ(textOf(window, "failureMessage"),
                  "That doesn't look like a link. Copy the address of the video's page and paste it here.");
        ASSERT_TRUE(window->grabWindow().save(test::qpath(out / "link-failed.png")));

        links.setLink("https://example.com/watch/ok");
        links.lookUp();
        ASSERT_TRUE(QTest::qWaitFor([&] { return links.phase() == LinkImporter::Phase::ready; }, 20000));
        QTest::qWait(100);
        ASSERT_EQ(shown(window, "linkImportCard").size(), 1u);
        EXPECT_TRUE(shown(window, "linkField").empty());
        EXPECT_EQ(textOf(window, "videoTitle"), "<b>Bold</b> talk");
        EXPECT_EQ(textOf(window, "videoSubtitle"), "YouTube \u00B7 Chan \u00B7 0:02");
        EXPECT_EQ(shown(window, "downloadButton").size(), 1u);
        const QString png = test::qpath(out / "link-ready.png");
        ASSERT_TRUE(window->grabWindow().save(png));
        EXPECT_EQ(QImage(png).size(), QSize(1280, 800));

        // No chip on the library; elsewhere it asks for a size.
        EXPECT_TRUE(shown(window, "linkImportChip").empty());
        model->select("settings");
        QTest::qWait(100);
        ASSERT_EQ(shown(window, "linkImportChip").size(), 1u);
        EXPECT_EQ(textOf(window, "chipLabel"), "Pick a size to download");
        ASSERT_TRUE(window->grabWindow().save(test::qpath(out / "link-chip.png")));

        // A finished import shows everywhere; a click opens its episode.
        links.setFinished(LinkImporter::Finished{"Talk", test::qpath(place.root() / "Talk")});
        model->select("library");
        QTest::qWait(100);
        ASSERT_EQ(shown(window, "linkImportChip").size(), 1u);
        EXPECT_EQ(textOf(window, "chipLabel"), "Downloaded \u00B7 Set up");
        EXPECT_EQ(textOf(window, "chipTitle"), "Talk");
        QQuickItem* chip = shown(window, "linkImportChip").front();
        QTest::mouseClick(window, Qt::LeftButton, {}, chip->mapToScene({10, 10}).toPoint());
        QTest::qWait(100);
        EXPECT_FALSE(links.finished());
        EXPECT_EQ(model->selectionKind(), "episode");
        links.reset();
    }
    if (qEnvironmentVariableIsSet("VANTREL_KEEP_GRABS"))
        for (const char* name : {"link-failed.png", "link-ready.png", "link-chip.png"})
            QFile::copy(test::qpath(out / name), qEnvironmentVariable("VANTREL_KEEP_GRABS") + "/" + name);
}
