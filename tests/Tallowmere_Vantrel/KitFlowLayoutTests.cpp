// Flow placement: measuring and placing break lines at the same children.

#include "FlowLayout.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace vantrel;

namespace {
// Builds the child sizes from (width, height) pairs.
std::vector<QSizeF> sizes(std::initializer_list<std::pair<double, double>> list) {
    std::vector<QSizeF> out;
    for (auto [w, h] : list) out.emplace_back(w, h);
    return out;
}
} // namespace

// The cases call measure with a spacing of 8 between children on a line and 6 between lines.
// Without a proposal all children share one line, e.g. 40 + 8 + 30 + 8 + 50 = 136 wide; with a
// finite proposal the reported width is the proposal and the height sums each line's tallest child
// plus 6 per break.
TEST(KitFlowLayout, MeasuresTheSizeForAProposedWidth) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::vector<QSizeF> children;
        std::optional<double> proposed;
        QSizeF size;
    };
    // In "three of 40 in 100", two children take 40 + 8 + 40 = 88, and a third would need 136, so
    // it starts a second line; 46 + 8 + 46 = 100 exactly still fits.
    const Case cases[] = {
        {"nothing, no proposal", {}, std::nullopt, {0, 0}},
        {"nothing, a proposal", {}, 300.0, {300, 0}},
        {"no proposal: one line without a trailing gap", sizes({{40, 20}, {30, 10}, {50, 24}}), std::nullopt,
         {40 + 8 + 30 + 8 + 50, 24}},
        {"infinite proposal: one line, reported back", sizes({{40, 20}, {30, 10}}), inf, {inf, 20}},
        {"three of 40 in 100", sizes({{40, 20}, {40, 20}, {40, 20}}), 100.0, {100, 20 + 6 + 20}},
        {"exact fit stays on the line", sizes({{46, 20}, {46, 20}}), 100.0, {100, 20}},
        {"too wide alone keeps its line", sizes({{150, 30}, {20, 10}}), 100.0, {100, 30 + 6 + 10}},
        {"tallest child sets the line", sizes({{20, 10}, {20, 40}, {90, 12}}), 100.0, {100, 40 + 6 + 12}},
    };
    for (const Case& c : cases) {
        const QSizeF size = FlowPlacement::measure(c.children, c.proposed, 8, 6);
        EXPECT_EQ(size.width(), c.size.width()) << c.what;
        EXPECT_EQ(size.height(), c.size.height()) << c.what;
    }
}

TEST(KitFlowLayout, PlacesLinesTopAndLeftAligned) {
    const auto children = sizes({{40, 20}, {40, 30}, {40, 20}, {150, 10}, {10, 10}});
    // Traced inside (5, 7, 100, 200): the second child goes to 5 + 40 + 8 = 53; the third would
    // end at 141, past 105, so it starts a line at 7 + 30 + 6 = 43; the 150-wide child cannot
    // share, so it sits alone at 43 + 20 + 6 = 69; the last follows at 69 + 10 + 6 = 85.
    const auto points = FlowPlacement::place(children, QRectF(5, 7, 100, 200), 8, 6);
    const std::vector<QPointF> expected = {{5, 7}, {53, 7}, {5, 43}, {5, 69}, {5, 85}};
    EXPECT_EQ(points, expected);
    // The placed content fills exactly the measured height.
    const QSizeF measured = FlowPlacement::measure(children, 100.0, 8, 6);
    // The last line's top 85, less the origin 7, plus its height 10, gives 88, which is 30 + 6 +
    // 20 + 6 + 10 + 6 + 10 from measure.
    EXPECT_EQ(points.back().y() - 7 + 10, measured.height());
}

// Three children 40 wide and 20, 25 and 30 tall with spacing 8 and line spacing 4: the third wraps
// below the first line's tallest (25); the hidden 500 by 500 rectangle is left out of both
// placement and size.
TEST(KitFlowLayout, TheQuickItemWrapsItsChildrenAndGrowsTall) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vantrel\n"
                      "FlowLayout { width: 100; spacing: 8; lineSpacing: 4\n"
                      "  Repeater { model: 3; Rectangle { implicitWidth: 40; implicitHeight: 20 + index * 5 } }\n"
                      "  Rectangle { visible: false; implicitWidth: 500; implicitHeight: 500 }\n"
                      "}",
                      QUrl(QStringLiteral("memory:/flow.qml")));
    while (component.isLoading()) QCoreApplication::processEvents();
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* flow = qobject_cast<QQuickItem*>(object.get());
    ASSERT_NE(flow, nullptr);
    // Placement happens in the window's polish pass.
    QQuickWindow window;
    window.resize(200, 200);
    flow->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The short wait lets the polish pass run after the window is exposed.
    QTest::qWait(20);

    std::vector<QQuickItem*> placed;
    // The Repeater is itself a child item, so it is skipped along with invisible children.
    for (QQuickItem* child : flow->childItems())
        if (child->isVisible() && !child->inherits("QQuickRepeater")) placed.push_back(child);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0]->position(), QPointF(0, 0));
    EXPECT_EQ(placed[1]->position(), QPointF(48, 0));
    EXPECT_EQ(placed[2]->position(), QPointF(0, 25 + 4));
    // A placed child is given its implicit size of 40 by 30.
    EXPECT_EQ(placed[2]->size(), QSizeF(40, 30));
    EXPECT_EQ(flow->implicitHeight(), 25 + 4 + 30);
    // The implicit width is the single unwrapped line, 40 * 3 plus two gaps of 8 = 136, while the
    // implicit height follows the wrapped lines at the set width of 100.
    EXPECT_EQ(flow->implicitWidth(), 40 * 3 + 8 * 2);
}
