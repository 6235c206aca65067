#include "EpisodeFixtures.h"
#include "MainWindowLoader.h"
#include "TestSupport.h"

#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <set>

TEST(MainWindow, OpensDarkAtItsDefaultSizeAndDrawsSomething) {
    QQmlApplicationEngine engine;
    QQuickWindow* window = vantrel::app::loadMainWindow(engine);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "main");
    EXPECT_EQ(window->width(), 1280);
    EXPECT_EQ(window->height(), 800);
    EXPECT_GE(window->minimumWidth(), 1100);
    EXPECT_GE(window->minimumHeight(), 700);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QImage image = window->grabWindow();
    ASSERT_FALSE(image.isNull());

    vantrel::test::TemporaryFolder folder;
    const QString png = QString::fromStdString((folder / "main.png").string());
    ASSERT_TRUE(image.save(png));
    const QImage saved(png);
    ASSERT_EQ(saved.size(), image.size());

    // Not blank: several distinct colours, and a dark background.
    std::set<QRgb> colours;
    for (int y = 0; y < saved.height(); y += 7)
        for (int x = 0; x < saved.width(); x += 7) colours.insert(saved.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);
    const QColor corner = saved.pixelColor(saved.width() - 2, saved.height() - 2);
    EXPECT_LT(corner.lightness(), 60);
}

TEST(MainWindow, MenuCommandsDriveTheModel) {
    vantrel::test::ModelPlace place;
    auto model = place.makeModel();
    QQmlApplicationEngine engine;
    QQuickWindow* window = vantrel::app::loadMainWindow(engine, model.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), "Tallowmere Vantrel");

    QObject* sidebar = window->findChild<QObject*>("toggleSidebar");
    ASSERT_NE(sidebar, nullptr);
    EXPECT_EQ(sidebar->property("text").toString(), "Hide sidebar");
    QMetaObject::invokeMethod(sidebar, "trigger");
    EXPECT_FALSE(model->showSidebar());
    EXPECT_EQ(sidebar->property("text").toString(), "Show sidebar");

    QMetaObject::invokeMethod(window->findChild<QObject*>("importVideo"), "trigger");
    EXPECT_TRUE(model->showImporter());
    QMetaObject::invokeMethod(window->findChild<QObject*>("about"), "trigger");
    EXPECT_TRUE(model->showAbout());
    model->setSelection(vantrel::SidebarItem::episode("/x"));
    QMetaObject::invokeMethod(window->findChild<QObject*>("importLink"), "trigger");
    EXPECT_EQ(*model->selection(), vantrel::SidebarItem::library());
}
