// The main window as the user sees it: the first-run screen or the sidebar
// beside the selected screen, and the window-wide dialogs, all following the
// app model. Grabbed to PNG for the pixel checks.

#include "LinkImport/LinkImporter.h"
#include "EpisodeFixtures.h"
#include "Shell/RootViewActions.h"
#include "MainWindowLoader.h"
#include "TestSupport.h"
#include "WindowInput.h"

#include <QFileInfo>
#include <QImage>
#include <QJSValue>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace vantrel;
using vantrel::test::qpath;

namespace {

// The first shown item of that name, popups included.
QQuickItem* findItem(QQuickWindow* window, const QString& name) {
    // The walk is depth-first in child order, so the first match is the earliest one in that
    // pre-order. An item whose name matches but is hidden is skipped, yet its children are still
    // searched. std::function is needed so the lambda can call itself.
    std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* item) -> QQuickItem* {
        if (item->objectName() == name && item->isVisible()) return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = walk(child)) return found;
        return nullptr;
    };
    // Gives nullptr when no visible item has the name, and several tests rely on that to assert
    // that a screen or row is absent.
    return walk(window->contentItem());
}

// A non-visual object of that name, such as a dialog.
QObject* findObject(QQuickWindow* window, const QString& name) { return window->findChild<QObject*>(name); }

void click(QQuickWindow* window, QQuickItem* item) {
    // ASSERT_NE in a void helper only returns from the helper on failure, so the calling test goes
    // on after the failure is recorded.
    ASSERT_NE(item, nullptr);
    // The item's centre is mapped from its own coordinates to scene coordinates, which are the
    // window coordinates QTest clicks at: a 200×32 item at scene (10,100) is clicked at (110,116).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Each of red, green and blue may differ by at most 3 of 255 while alpha is ignored, so a pixel
// two steps off the expected colour passes and one four steps off fails.
bool colourNear(const QColor& actual, const char* hex) {
    const QColor expected(hex);
    return std::abs(actual.red() - expected.red()) <= 3 && std::abs(actual.green() - expected.green()) <= 3 &&
           std::abs(actual.blue() - expected.blue()) <= 3;
}

// A macro rather than a function, so a failure is reported at the test's own line with the
// coordinates and the colour actually found. The point and image expressions are evaluated more
// than once.
#define EXPECT_PIXEL(image, point, hex)                                                                       \
    EXPECT_TRUE(colourNear((image).pixelColor(point), hex))                                                   \
        << "at " << (point).x() << "," << (point).y() << ": " << (image).pixelColor(point).name().toStdString() \
        << " instead of " << hex

// A model over two hand-made episodes, set-up complete, and the window on it.
struct MainWindowRig {
    test::ModelPlace place;
    std::unique_ptr<AppModel> model;
    QQmlApplicationEngine engine;
    // Stays nullptr if loading fails or the window is never exposed, which is why every test
    // asserts it before going on.
    QQuickWindow* window = nullptr;

    explicit MainWindowRig(bool setupComplete = true) {
        // Pilot's timestamp is a day later than Second's, and the tests expect Pilot in the
        // recent_0 row and Second in recent_1.
        test::writeEpisode(place.root(), "Pilot", "Pilot", {{"transcribe", "done"}}, "2026-03-02T10:00:00Z");
        // Second's title carries markup so that tests can check it is shown literally.
        test::writeEpisode(place.root(), "Second", "Second <b>take</b>",
                           {{"transcribe", "done"}, {"plan", "running"}}, "2026-03-01T10:00:00Z");
        model = place.makeModel();
        // Set before loading, so the window opens straight on either the first-run screen or the
        // working layout.
        model->setSetupComplete(setupComplete);
        window = app::loadMainWindow(engine, model.get());
        if (window && !QTest::qWaitForWindowExposed(window)) window = nullptr;
    }
    // Gives the episode folder as a QString, the form the tests pass to selections and use as keys
    // in the model's controllers.
    QString folder(const std::string& name) const { return qpath(place.root() / name); }
    QQuickItem* item(const QString& name) const { return findItem(window, name); }
    // Maps an item-local point to a rounded scene point, used to read pixels of the grabbed image
    // at a given spot of an item.
    QPoint at(QQuickItem* item, qreal x, qreal y) const { return item->mapToScene(QPointF(x, y)).toPoint(); }
};

} // namespace

TEST(MainWindow, OpensDarkAtItsDefaultSizeAndDrawsSomething) {
    QQmlApplicationEngine engine;
    // Loaded with no model, unlike the rig.
    QQuickWindow* window = app::loadMainWindow(engine);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "main");
    EXPECT_EQ(window->width(), 1280);
    EXPECT_EQ(window->height(), 800);
    // Only lower bounds are checked for the minimum size.
    EXPECT_GE(window->minimumWidth(), 1100);
    EXPECT_GE(window->minimumHeight(), 700);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QImage image = window->grabWindow();
    ASSERT_FALSE(image.isNull());

    test::TemporaryFolder folder;
    // Saving and reloading the grab checks that the PNG round trip keeps the image size.
    const QString png = QString::fromStdString((folder / "main.png").string());
    ASSERT_TRUE(image.save(png));
    const QImage saved(png);
    ASSERT_EQ(saved.size(), image.size());

    // Not blank: several distinct colours, and a dark background.
    std::set<QRgb> colours;
    // Samples every seventh pixel both ways: for 1280×800 that is 183 columns by 115 rows, 21045
    // samples.
    for (int y = 0; y < saved.height(); y += 7)
        for (int x = 0; x < saved.width(); x += 7) colours.insert(saved.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);
    // Two pixels in from the bottom-right corner, so the window's very edge is not read.
    const QColor corner = saved.pixelColor(saved.width() - 2, saved.height() - 2);
    // QColor lightness runs from 0 to 255, so below 60 means a dark background.
    EXPECT_LT(corner.lightness(), 60);
}

// No episodes are written and set-up completion is not set; the commands are triggered by
// invokeMethod, so the window is never waited on to be exposed.
TEST(MainWindow, MenuCommandsDriveTheModel) {
    test::ModelPlace place;
    auto model = place.makeModel();
    QQmlApplicationEngine engine;
    QQuickWindow* window = app::loadMainWindow(engine, model.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), "Tallowmere Vantrel");

    QObject* sidebar = window->findChild<QObject*>("toggleSidebar");
    ASSERT_NE(sidebar, nullptr);
    // The action's label follows the model's sidebar state, so it flips once the sidebar is
    // hidden.
    EXPECT_EQ(sidebar->property("text").toString(), "Hide sidebar");
    QMetaObject::invokeMethod(sidebar, "trigger");
    EXPECT_FALSE(model->showSidebar());
    EXPECT_EQ(sidebar->property("text").toString(), "Show sidebar");

    QMetaObject::invokeMethod(window->findChild<QObject*>("importVideo"), "trigger");
    EXPECT_TRUE(model->showImporter());
    QMetaObject::invokeMethod(window->findChild<QObject*>("about"), "trigger");
    EXPECT_TRUE(model->showAbout());
    // The link command asks the library's link field for focus.
    QObject* importLink = window->findChild<QObject*>("importLink");
    ASSERT_NE(importLink, nullptr);
    // focusRequest is compared before and after rather than against a fixed value, so it only
    // needs to grow with each request.
    const int focusRequests = model->links()->focusRequest();
    QMetaObject::invokeMethod(importLink, "trigger");
    EXPECT_GT(model->links()->focusRequest(), focusRequests);
}

TEST(MainWindow, GrabShowsTheSidebarBesideTheLibrary) {
    MainWindowRig shown;
    ASSERT_NE(shown.window, nullptr);
    QQuickItem* episodes = shown.item("nav_library");
    QQuickItem* presets = shown.item("nav_presets");
    QQuickItem* chip = shown.item("agentChip");
    ASSERT_TRUE(episodes && presets && chip);
    EXPECT_EQ(episodes->height(), 32);
    // Two episodes give exactly the recent_0 and recent_1 rows.
    EXPECT_EQ(shown.item("recent_1") != nullptr, true);
    EXPECT_EQ(shown.item("recent_2"), nullptr);
    EXPECT_NE(shown.item("libraryView"), nullptr);

    test::TemporaryFolder folder;
    const QString png = qpath(folder / "window.png");
    ASSERT_TRUE(shown.window->grabWindow().save(png));
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(1280, 800));

    // The sampled columns straddle the sidebar, its divider and the screen beside it, whose left
    // edge the sidebar test expects at x 233.
    EXPECT_PIXEL(image, QPoint(4, 300), "#0E0E11");      // sidebar
    EXPECT_PIXEL(image, QPoint(232, 300), "#23232A");    // its divider
    EXPECT_PIXEL(image, QPoint(234, 300), "#09090B");    // the screen beside it
    EXPECT_PIXEL(image, QPoint(1276, 796), "#09090B");
    // A point near the top of a row at x 150 reads the row's ground, away from its icon and label.
    EXPECT_PIXEL(image, shown.at(episodes, 150, 3), "#1B1B21"); // the selected row
    EXPECT_PIXEL(image, shown.at(presets, 150, 3), "#0E0E11");  // the others plain
    // Near the chip's right edge at mid-height reads its fill; the top edge at its centre reads
    // its border.
    EXPECT_PIXEL(image, shown.at(chip, chip->width() - 4, chip->height() / 2), "#141418");
    EXPECT_PIXEL(image, shown.at(chip, chip->width() / 2, 0), "#23232A"); // its border

    // The selected row's icon is drawn in the accent text colour somewhere in its frame.
    bool accentIcon = false;
    // Scans x 10 to 27 and y 9 to 22 of the row and stops at the first match, since a single icon
    // pixel in that colour is enough.
    for (int y = 9; y < 23 && !accentIcon; ++y)
        for (int x = 10; x < 28 && !accentIcon; ++x) accentIcon = colourNear(image.pixelColor(shown.at(episodes, x, y)), "#FF8F6B");
    EXPECT_TRUE(accentIcon);
}

TEST(MainWindow, FirstRunFillsTheWindowUntilSetUpIsComplete) {
    MainWindowRig shown(false);
    ASSERT_NE(shown.window, nullptr);
    QQuickItem* firstRun = shown.item("firstRun");
    ASSERT_NE(firstRun, nullptr);
    // The first-run screen spans the full 1280-pixel window width.
    EXPECT_EQ(firstRun->width(), 1280);
    EXPECT_EQ(shown.item("sidebar"), nullptr);
    EXPECT_EQ(shown.item("libraryView"), nullptr);

    // The About command still shows its sheet over the first run.
    shown.model->setShowAbout(true);
    EXPECT_TRUE(findObject(shown.window, "aboutSheet")->property("visible").toBool());
    QTest::keyClick(shown.window, Qt::Key_Escape);
    // qWaitFor keeps processing events for up to two seconds until the model's About flag is
    // cleared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.model->showAbout(); }, 2000));

    // A video chosen meanwhile becomes the selected episode behind the first run.
    const QUrl video = QUrl::fromLocalFile(QString::fromStdString(test::media("video-30.mp4").string()));
    // importChosen is called directly on the root view with the file URL wrapped in a QVariant, in
    // place of a file dialog's answer.
    QMetaObject::invokeMethod(shown.item("rootView"), "importChosen", Q_ARG(QVariant, QVariant(video)));
    // The import works on a real video file, so it is given up to twenty seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.model->selectionKind() == "episode"; }, 20000));
    EXPECT_NE(shown.item("firstRun"), nullptr);
    EXPECT_EQ(shown.item("episodeScreen"), nullptr);

    // Finishing the first run (here skipping the key on its last page) stores
    // set-up as done and shows the working layout on the episode.
    QObject* firstRunModel = findObject(shown.window, "firstRunModel");
    ASSERT_NE(firstRunModel, nullptr);
    // Setting step 3 jumps to the first run's last page, where the skip button appears once the
    // page is shown.
    firstRunModel->setProperty("step", 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("skipButton") != nullptr; }, 2000));
    click(shown.window, shown.item("skipButton"));
    EXPECT_TRUE(shown.model->setupComplete());
    // Set-up completion is also written to the stored defaults, not only to the live model.
    EXPECT_TRUE(shown.model->defaults().value("setupComplete").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.item("sidebar") != nullptr; }, 2000));
    EXPECT_EQ(shown.item("firstRun"), nullptr);
    EXPECT_NE(shown.item("episodeScreen"), nullptr);
}

TEST(MainWindow, TheSelectionPicksTheScreen) {
    MainWindowRig shown;
    ASSERT_NE(shown.window, nullptr);
    // With no selection the library is the screen shown.
    shown.model->setSelection(std::nullopt);
    EXPECT_NE(shown.item("libraryView"), nullptr);

    const std::vector<std::pair<SidebarItem::Kind, const char*>> screens{
        {SidebarItem::Kind::presets, "presetsScreen"},
        {SidebarItem::Kind::integrations, "integrationsScreen"},
        {SidebarItem::Kind::settings, "settingsScreen"},
    };
    for (const auto& [kind, name] : screens) {
        // An empty second field is enough for the non-episode kinds.
        shown.model->setSelection(SidebarItem{kind, {}});
        EXPECT_NE(shown.item(name), nullptr) << name;
        EXPECT_EQ(shown.item("libraryView"), nullptr) << name;
    }

    // Each episode gets a screen of its own, with its controller made on first show.
    click(shown.window, shown.item("recent_0"));
    EXPECT_EQ(*shown.model->selection(), SidebarItem::episode(shown.folder("Pilot")));
    QPointer<QQuickItem> pilot = shown.item("episodeScreen");
    ASSERT_NE(pilot, nullptr);
    EXPECT_TRUE(shown.model->controllers().contains(shown.folder("Pilot")));
    EXPECT_EQ(findItem(shown.window, "episodeTitle")->property("text").toString(), "Pilot");

    click(shown.window, shown.item("recent_1"));
    // qWait(0) lets the click's effects run; then deferred deletions are delivered at once, so the
    // QPointer can prove the Pilot screen was destroyed and not merely hidden.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pilot.isNull());
    QQuickItem* title = shown.item("episodeTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), "Second <b>take</b>");
    // Plain-text format makes the markup in Second's title appear literally.
    EXPECT_EQ(title->property("textFormat").toInt(), Qt::PlainText);

    // The agent chip opens the settings screen inside the window.
    click(shown.window, shown.item("agentChip"));
    EXPECT_EQ(shown.model->selectionKind(), "settings");
    EXPECT_NE(shown.item("settingsScreen"), nullptr);
}

TEST(MainWindow, HidingTheSidebarGivesTheScreenTheWholeWidth) {
    MainWindowRig shown;
    ASSERT_NE(shown.window, nullptr);
    QQuickItem* detail = shown.item("detail");
    ASSERT_NE(detail, nullptr);
    // The detail area starts at x 233, just right of the sidebar and its divider.
    EXPECT_EQ(detail->x(), 233);

    shown.model->setShowSidebar(false);
    // The layout may not change in the same instant, so the move to x 0 is polled for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return detail->x() == 0; }, 2000));
    EXPECT_EQ(detail->width(), 1280);
    // With the sidebar hidden, no visible sidebarSlot item is found.
    EXPECT_EQ(shown.item("sidebarSlot"), nullptr); // gone with its divider

    shown.model->setShowSidebar(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return detail->x() == 233; }, 2000));
    EXPECT_NE(shown.item("sidebar"), nullptr);
}

TEST(MainWindow, DeleteConfirmationAndProblemAlertFollowTheModel) {
    MainWindowRig shown;
    ASSERT_NE(shown.window, nullptr);
    shown.model->setConfirmDelete(shown.folder("Pilot"));
    QObject* confirmation = findObject(shown.window, "deleteConfirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(confirmation->property("visible").toBool());
    // The title quotes the episode's name in typographic quotes.
    EXPECT_EQ(confirmation->property("title").toString(), "Delete “Pilot”?");

    click(shown.window, shown.item("keepIt"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !confirmation->property("visible").toBool(); }, 2000));
    EXPECT_EQ(shown.model->confirmDelete(), std::nullopt);
    // Keeping the episode leaves its folder and project.json on disk.
    EXPECT_TRUE(std::filesystem::exists(shown.place.root() / "Pilot" / "project.json"));

    // Escape answers like "Keep it".
    shown.model->setConfirmDelete(shown.folder("Pilot"));
    EXPECT_TRUE(confirmation->property("visible").toBool());
    QTest::keyClick(shown.window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.model->confirmDelete(); }, 2000));

    shown.model->setEpisodeProblem(QStringLiteral("<i>Couldn't</i> start"));
    QObject* alert = findObject(shown.window, "problemAlert");
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->property("visible").toBool());
    QQuickItem* alertTitle = nullptr;
    // Only the direct children of the alert's content item are searched for the title; the last
    // one named dialogTitle is used.
    for (QQuickItem* text : alert->property("contentItem").value<QQuickItem*>()->childItems())
        if (text->objectName() == "dialogTitle") alertTitle = text;
    ASSERT_NE(alertTitle, nullptr);
    EXPECT_EQ(alertTitle->property("text").toString(), "<i>Couldn't</i> start");
    // Plain-text format keeps the problem text's markup from being rendered.
    EXPECT_EQ(alertTitle->property("textFormat").toInt(), Qt::PlainText);
    click(shown.window, shown.item("ok"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.model->episodeProblem(); }, 2000));
}

TEST(MainWindow, DeleteConfirmationMovesTheEpisodeToTheTrash) {
    MainWindowRig shown;
    ASSERT_NE(shown.window, nullptr);
    test::TrashPlace trash(shown.place.folder / "data");
    // The episode is selected first so the test can check that the selection falls back to the
    // library once the episode is gone.
    shown.model->setSelection(SidebarItem::episode(shown.folder("Pilot")));
    shown.model->setConfirmDelete(shown.folder("Pilot"));
    click(shown.window, shown.item("moveToTrash"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !findObject(shown.window, "deleteConfirmation")->property("visible").toBool(); }, 2000));
    EXPECT_EQ(shown.model->confirmDelete(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(shown.place.root() / "Pilot"));
    EXPECT_EQ(shown.model->episodes().size(), 1u);
    EXPECT_EQ(shown.model->selectionKind(), "library");
    // With one episode left, no recent_1 row remains.
    EXPECT_EQ(shown.item("recent_1"), nullptr);
}

TEST(MainWindow, FileChooserImportsTheChosenVideoAndACancelImportsNothing) {
    MainWindowRig shown;
    ASSERT_NE(shown.window, nullptr);
    QObject* chooser = findObject(shown.window, "videoChooser");
    ASSERT_NE(chooser, nullptr);

    shown.model->setShowImporter(true);
    EXPECT_TRUE(chooser->property("visible").toBool());
    // reject acts as a cancel: the importer flag is cleared and the episode count stays at two.
    QMetaObject::invokeMethod(chooser, "reject");
    EXPECT_FALSE(shown.model->showImporter());
    EXPECT_EQ(shown.model->episodes().size(), 2u);

    // The platform's dialog hands back the chosen file; the window does the rest.
    shown.model->setShowImporter(true);
    const QUrl video = QUrl::fromLocalFile(QString::fromStdString(test::media("video-30.mp4").string()));
    QMetaObject::invokeMethod(shown.item("rootView"), "importChosen", Q_ARG(QVariant, QVariant(video)));
    // The importer flag and the chooser close at once, before the import itself finishes and the
    // count reaches three.
    EXPECT_FALSE(shown.model->showImporter());
    EXPECT_FALSE(chooser->property("visible").toBool());
    // On timeout the model's problem text is printed to show why the import failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.model->episodes().size() == 3; }, 20000))
        << shown.model->episodeProblemText().toStdString();
    EXPECT_EQ(shown.model->selectionKind(), "episode");
    EXPECT_NE(shown.item("episodeScreen"), nullptr);
}

TEST(MainWindow, TheFallbackChooserIsDarkOpensInVideosAndTakesATypedPath) {
    MainWindowRig shown;
    ASSERT_NE(shown.window, nullptr);
    QObject* chooser = findObject(shown.window, "videoChooser");
    ASSERT_NE(chooser, nullptr);
    // The chooser starts in the folder given by RootViewActions::videosFolder.
    EXPECT_EQ(chooser->property("currentFolder").toUrl(), RootViewActions::videosFolder());

    // A folder with videos, so that a row is chosen when it opens.
    const auto media = test::media("video-30.mp4");
    // Set before the importer is shown, so the dialog opens on the folder holding the test video.
    chooser->setProperty("currentFolder", QUrl::fromLocalFile(qpath(media.parent_path())));
    shown.model->setShowImporter(true);
    // The dialog makes and drops its rows and bars while it settles: each wait
    // finds them anew, and no pointer is kept across a wait.
    QPointer<QQuickItem> title, pathBar, firstRow;
    // Returns true only once the title is visible with a width, the path bar and first row exist,
    // and the first row is highlighted; qWaitFor calls it repeatedly.
    const auto find = [&] {
        title = shown.item("dialogTitleBarLabel");
        pathBar = nullptr;
        firstRow = nullptr;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            // The path bar is matched by class name, not object name; for both items the last
            // match in walk order wins.
            if (QString::fromLatin1(item->metaObject()->className()).contains("FolderBreadcrumbBar")) pathBar = item;
            if (item->objectName() == "fileDialogDelegate0") firstRow = item;
            for (QQuickItem* child : item->childItems()) walk(child);
        };
        walk(shown.window->contentItem());
        return title && title->isVisible() && title->width() > 0 && pathBar && firstRow &&
               firstRow->property("highlighted").toBool();
    };
    ASSERT_TRUE(QTest::qWaitFor(find, 5000));
    // A further 100 ms of event processing passes before the grab.
    QTest::qWait(100);
    const QImage image = shown.window->grabWindow();
    // The grab is saved beside the test binary.
    ASSERT_TRUE(image.save(qpath(test::binFolder() / "file-chooser-fallback.png")));
    // Found again with no event between: the items the picture holds.
    ASSERT_TRUE(find());
    // The header's title is light text on a dark header, not white on white; so is
    // the path bar's ground; the chosen row's name is light on its dark tint.
    const QPoint beside = title->mapToScene({-10, title->height() / 2}).toPoint();
    // Ten pixels left of the title at mid-height falls on the header's ground.
    EXPECT_LT(image.pixelColor(beside).lightness(), 80);
    // Six pixels in from the path bar's right edge at mid-height reads its ground.
    const QPoint pathGround = pathBar->mapToScene({pathBar->width() - 6, pathBar->height() / 2}).toPoint();
    EXPECT_LT(image.pixelColor(pathGround).lightness(), 80);
    const QPoint rowGround = firstRow->mapToScene({firstRow->width() - 4, firstRow->height() / 2}).toPoint();
    EXPECT_LT(image.pixelColor(rowGround).lightness(), 80);

    // Ctrl+L turns the path bar into a field; a path typed there is taken like a click on it.
    test::hands::press(shown.window, Qt::Key_L, Qt::ControlModifier);
    // Checked again because the key press may have let the dialog drop the item.
    ASSERT_TRUE(pathBar);
    QPointer<QQuickItem> pathField = pathBar->property("textField").value<QQuickItem*>();
    ASSERT_TRUE(pathField);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pathField && pathField->isVisible() && pathField->hasActiveFocus(); }, 5000));
    // Ctrl+A selects the field's current text, so the typed path replaces it rather than being
    // appended.
    test::hands::press(shown.window, Qt::Key_A, Qt::ControlModifier);
    test::hands::type(shown.window, qpath(media));
    ASSERT_TRUE(pathField);
    EXPECT_EQ(pathField->property("text").toString(), qpath(media));
    // Return takes the typed file path, and the test then waits up to twenty seconds for the third
    // episode.
    test::hands::press(shown.window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.model->episodes().size() == 3; }, 20000))
        << shown.model->episodeProblemText().toStdString();
    EXPECT_FALSE(shown.model->showImporter());
}

TEST(MainWindow, TheLibraryRunsTheRootViewsImportForADroppedVideo) {
    MainWindowRig shown;
    ASSERT_NE(shown.window, nullptr);
    QQuickItem* library = shown.item("libraryView");
    ASSERT_NE(library, nullptr);
    // The library's importFile property must hold a callable script function, which is called here
    // as a drop on the library would call it.
    const QJSValue action = library->property("importFile").value<QJSValue>();
    ASSERT_TRUE(action.isCallable());
    const QUrl video = QUrl::fromLocalFile(QString::fromStdString(test::media("video-30.mp4").string()));
    // toScriptValue converts the QUrl into a script value for the call.
    action.call({shown.engine.toScriptValue(video)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.model->episodes().size() == 3; }, 20000))
        << shown.model->episodeProblemText().toStdString();
    // A successful import leaves the new episode selected.
    EXPECT_EQ(shown.model->selectionKind(), "episode");
}
