// The kit gallery grabbed headless: every component drawn with the tokens'
// colours, checked at sample points, and a dropped file reaching its owner.

#include "KitSetup.h"
#include "TestSupport.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QCoreApplication>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Gallery {
    std::unique_ptr<QQuickView> view;
    QImage image;

    // Items made by repeaters are found through the item tree, not QObject children.
    static QQuickItem* find(QQuickItem* from, const QString& name) {
        if (from->objectName() == name) return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(child, name)) return found;
        return nullptr;
    }
    QQuickItem* item(const char* name) const {
        QQuickItem* found = find(view->rootObject(), QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The grabbed colour at a point given in an item's own coordinates.
    QColor at(const char* name, double x, double y) const {
        QQuickItem* it = item(name);
        if (!it) return {};
        const QPointF p = it->mapToScene(QPointF(x, y));
        return image.pixelColor(int(p.x()), int(p.y()));
    }
};

// A scene from the module's resources or from QML text.
Gallery openScene(const char* qml = nullptr) {
    Gallery g;
    g.view = std::make_unique<QQuickView>();
    vantrel::prepareKit(*g.view->engine());
    g.view->setResizeMode(QQuickView::SizeViewToRootObject);
    if (qml) {
        QQmlComponent scene(g.view->engine());
        scene.setData(qml, QUrl(QStringLiteral("memory:/scene.qml")));
        while (scene.isLoading()) QCoreApplication::processEvents();
        auto* root = qobject_cast<QQuickItem*>(scene.create());
        EXPECT_NE(root, nullptr) << scene.errorString().toStdString();
        if (!root) return g;
        g.view->setContent(QUrl(), nullptr, root);
    } else {
        g.view->setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/KitGallery.qml")));
    }
    for (const auto& error : g.view->errors()) ADD_FAILURE() << error.toString().toStdString();
    if (!g.view->rootObject()) return g;
    // Final colours at once, and still spinners for a stable picture.
    QQmlComponent settle(g.view->engine());
    settle.setData("import QtQml\nimport Vantrel\nQtObject { Component.onCompleted: { "
                   "Theme.animations = false; Theme.reduceMotion = true } }",
                   QUrl(QStringLiteral("memory:/settle.qml")));
    while (settle.isLoading()) QCoreApplication::processEvents();
    std::unique_ptr<QObject> settled(settle.create());
    EXPECT_TRUE(settled) << settle.errorString().toStdString();
    g.view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(g.view.get()));
    QTest::qWait(50);
    g.image = g.view->grabWindow();
    return g;
}

::testing::AssertionResult nearColour(const QColor& actual, const char* expected, int tolerance = 3) {
    const QColor want(QString::fromLatin1(expected));
    if (std::abs(actual.red() - want.red()) <= tolerance && std::abs(actual.green() - want.green()) <= tolerance &&
        std::abs(actual.blue() - want.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.name().toStdString() << ", want " << expected;
}

} // namespace

TEST(KitGallery, GrabsToPngWithEveryComponentInTheTokensColours) {
    Gallery g = openScene();
    ASSERT_NE(g.view->rootObject(), nullptr);
    ASSERT_FALSE(g.image.isNull());

    // Kept beside the test programs for review.
    const QString png = QString::fromStdString((vantrel::test::binFolder() / "kit-gallery.png").string());
    ASSERT_TRUE(g.image.save(png));

    struct Sample {
        const char* item;
        double x, y;
        const char* colour;
    };
    const Sample samples[] = {
        {"kitGallery", 2, 2, "#09090B"},        // window background
        {"primaryButton", 4, 16, "#FF6A3D"},    // primary fill
        {"secondaryButton", 4, 16, "#1B1B21"},  // secondary fill
        {"secondaryButton", 0.5, 16, "#34343D"}, // its 1-pt border
        {"chipReady", 4, 11, "#0D2624"},        // ready chip
        {"chipError", 4, 11, "#2E1219"},        // error chip
        {"hookScore", 5, 11, "#2B150D"},        // hook score on a panel
        {"progress", 1.5, 2, "#FF6A3D"},        // progress fill
        {"progress", 150, 2, "#2F2F37"},        // progress track
        {"textField", 4, 16, "#1B1B21"},        // field box
        {"textField", 0.5, 16, "#62626E"},      // field border at rest
        {"invalidField", 0.5, 14, "#FF6B81"},   // invalid border
        {"switchOn", 8, 10, "#FF6A3D"},         // switch track, on
        {"switchOn", 24, 10, "#1C0902"},        // its knob
        {"checkbox", 2, 13, "#FF6A3D"},         // checked box
        {"chipOn", 5, 14, "#2B150D"},           // selected chip
        {"card", 6, 6, "#141418"},              // card
        {"bannerError", 6, 30, "#2E1219"},      // error banner
        {"bannerLimit", 6, 30, "#2A2010"},      // limit banner
        {"stepDone", 5, 12, "#0D2624"},         // done step disc
        {"stepFail", 5, 12, "#2E1219"},         // failed step disc
        {"badge", 4, 14, "#2B150D"},            // ember badge
        {"segmented", 1.5, 15, "#1B1B21"},      // segmented well
        {"segment_0", 3, 13, "#2F2F37"},        // selected segment
        {"underline", 4, 1, "#FF6A3D"},         // selected tab's underline
        {"slider", 12, 10, "#FF6A3D"},          // slider fill
        {"promptBar", 4, 20, "#1B1B21"},        // prompt bar box
        {"dropZone", 6, 40, "#0E0E11"},         // drop zone at rest
        {"dropZoneOver", 6, 60, "#2B150D"},     // drop zone targeted
        {"colorWell", 14, 14, "#FF6A3D"},       // the well's colour
        {"windowBar", 2, 51.5, "#23232A"},      // window bar rule
        {"colorPicker", 4, 150, "#24242B"},     // picker background
    };
    for (const Sample& s : samples) EXPECT_TRUE(nearColour(g.at(s.item, s.x, s.y), s.colour)) << s.item;

    // The mark: the frame band in accent at its left side and along its
    // bottom; the emblem's stem in accent; beside the stem, where it crosses
    // the frame's bottom edge, the erased gap shows the background.
    QQuickItem* logo = g.item("logoLarge");
    ASSERT_NE(logo, nullptr);
    const double unit = logo->width() / 32;
    EXPECT_TRUE(nearColour(g.at("logoLarge", 2 * unit, 16 * unit), "#FF6A3D", 30));
    EXPECT_TRUE(nearColour(g.at("logoLarge", 27 * unit, 24 * unit), "#FF6A3D", 30));
    EXPECT_TRUE(nearColour(g.at("logoLarge", 19.5 * unit, 28 * unit), "#FF6A3D", 30));
    EXPECT_TRUE(nearColour(g.at("logoLarge", 21.9 * unit, 24 * unit), "#09090B", 10));
    EXPECT_TRUE(nearColour(g.at("logoLarge", 17.1 * unit, 24 * unit), "#09090B", 10));
}

TEST(KitGallery, ADroppedFileLightsTheDropZoneAndReachesItsOwner) {
    // The owner of the drop target passes its drag state to the zone, as the
    // library screen does; a small scene keeps the test fast.
    Gallery g = openScene("import QtQuick\nimport Vantrel\n"
                          "Rectangle { width: 700; height: 200; color: Theme.bgWindow\n"
                          "  property var droppedUrls: []\n"
                          "  DropArea { id: target; anchors.fill: parent; keys: ['text/uri-list']\n"
                          "    onDropped: drop => { droppedUrls = drop.urls; drop.acceptProposedAction() }\n"
                          "    DropZone { objectName: 'dropZone'; anchors.fill: parent; title: 'Drop a video';\n"
                          "      hint: 'It stays here.'; over: target.containsDrag } } }");
    ASSERT_NE(g.view->rootObject(), nullptr);
    QQuickItem* zone = g.item("dropZone");
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(zone->property("over").toBool());

    QMimeData data;
    const QUrl video = QUrl::fromLocalFile(QStringLiteral("/tmp/interview.mp4"));
    data.setUrls({video});
    const QPoint inside = zone->mapToScene(QPointF(zone->width() / 2, zone->height() / 2)).toPoint();

    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.view.get(), &enter);
    QDragMoveEvent move(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.view.get(), &move);
    EXPECT_TRUE(zone->property("over").toBool());
    EXPECT_EQ(zone->property("fill").value<QColor>(), QColor(QStringLiteral("#2B150D")));
    EXPECT_EQ(zone->property("borderColor").value<QColor>(), QColor(QStringLiteral("#FF6A3D")));

    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.view.get(), &drop);
    EXPECT_FALSE(zone->property("over").toBool());
    EXPECT_EQ(zone->property("fill").value<QColor>(), QColor(QStringLiteral("#0E0E11")));
    const auto urls = g.view->rootObject()->property("droppedUrls").toList();
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(urls.first().toUrl(), video);
}
