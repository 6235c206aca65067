// The preview stage's arithmetic: the picture's rectangle, the safe zone,
// the handles' boxes and keys, and what dragging each overlay does.
#include "EditorScreen/HandleDrag.h"
#include "EditorScreen/StageGeometry.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

void expectRect(const QRectF& got, const QRectF& want) {
    EXPECT_NEAR(got.x(), want.x(), 1e-9);
    EXPECT_NEAR(got.y(), want.y(), 1e-9);
    EXPECT_NEAR(got.width(), want.width(), 1e-9);
    EXPECT_NEAR(got.height(), want.height(), 1e-9);
}

OverlayFrame stageFrame(OverlayKind kind, std::optional<std::string> id = std::nullopt, bool visible = true) {
    OverlayFrame f;
    f.kind = kind;
    f.id = std::move(id);
    f.visible = visible;
    f.rect = {0.1, 0.2, 0.3, 0.1};
    return f;
}

} // namespace

TEST(StageGeometry, TheLargestRectangleOfTheClipsShapeFitsCentred) {
    struct Case {
        QSizeF area;
        Aspect aspect;
        QRectF want;
    };
    const Case cases[] = {
        // A wide clip in a tall area fills the width, centred vertically.
        {{400, 800}, Aspect::landscape, {0, 287.5, 400, 225}},
        // A tall clip in a wide area fills the height, centred horizontally.
        {{800, 400}, Aspect::vertical, {287.5, 0, 225, 400}},
        {{500, 500}, Aspect::square, {0, 0, 500, 500}},
        {{1000, 500}, Aspect::portrait, {300, 0, 400, 500}},
        // Under 10 points counts as 10; the origin centres in the real size.
        {{0, 0}, Aspect::square, {-5, -5, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumText(c.aspect));
        expectRect(Stage::videoRect(c.area, c.aspect), c.want);
    }
}

TEST(StageGeometry, SafeZoneAndHandleBoxes) {
    const QRectF video(10, 20, 200, 400);
    // 6 % to 94 % of the width, 8 % to 82 % of the height.
    expectRect(Stage::safeZone(video), {22, 52, 176, 296});
    expectRect(Stage::handleRect({0.5, 0.25, 0.25, 0.5}, video), {110, 120, 50, 200});
    // A tiny frame grows to 12 × 12 from its top-left corner.
    expectRect(Stage::handleRect({0.5, 0.5, 0.01, 0.01}, video), {110, 220, 12, 12});

    EXPECT_EQ(Stage::handleKey(stageFrame(OverlayKind::captions)), "captions");
    EXPECT_EQ(Stage::handleKey(stageFrame(OverlayKind::text, "t2")), "textt2");
    EXPECT_EQ(Stage::kindLabel(OverlayKind::logo), "Logo");
    EXPECT_EQ(Stage::kindHelp(OverlayKind::text), "Drag to move. Double-click to edit.");
}

TEST(HandleDrag, ATextKeepsToItsBandAndSnapsToTheMiddle) {
    struct Case {
        double x0, y0, dx, dy;
        Stage::TextPlace want;
    };
    const Case cases[] = {
        {0.3, 0.3, 0.1, 0.1, {0.4, 0.4, false}},
        {0.3, 0.3, 0.21, 0, {0.5, 0.3, true}},   // within 0.015 of the middle
        {0.3, 0.3, 0.22, 0, {0.52, 0.3, false}}, // just outside it
        {0.5, 0.5, 0.9, 0.9, {0.95, 0.97, false}},
        {0.5, 0.5, -0.9, -0.9, {0.05, 0.03, false}},
    };
    for (const Case& c : cases) {
        const Stage::TextPlace got = Stage::textPlace(c.x0, c.y0, c.dx, c.dy);
        EXPECT_NEAR(got.x, c.want.x, 1e-9) << c.dx;
        EXPECT_NEAR(got.y, c.want.y, 1e-9) << c.dy;
        EXPECT_EQ(got.centred, c.want.centred) << c.dx;
    }
}

TEST(HandleDrag, HookCaptionsAndLogoLandWhereTheyMay) {
    // The hook starts from 0.11 without a height of its own; 0.02…0.85.
    EXPECT_NEAR(Stage::hookY(std::nullopt, 0.1), 0.21, 1e-9);
    EXPECT_NEAR(Stage::hookY(0.5, 0.2), 0.7, 1e-9);
    EXPECT_DOUBLE_EQ(Stage::hookY(0.5, 1), 0.85);
    EXPECT_DOUBLE_EQ(Stage::hookY(0.1, -1), 0.02);
    // The captions start from the middle of where they are drawn; 0.05…0.95.
    EXPECT_NEAR(Stage::captionY(0.7, -0.2), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(Stage::captionY(0.7, 0.5), 0.95);
    EXPECT_DOUBLE_EQ(Stage::captionY(0.2, -0.5), 0.05);

    const QRectF video(100, 0, 200, 400);
    struct Case {
        QPointF release;
        LogoStyle::Position want;
    };
    const Case corners[] = {
        {{110, 10}, LogoStyle::Position::topLeft},
        {{200, 10}, LogoStyle::Position::topRight},      // on the vertical centre line: right
        {{110, 200}, LogoStyle::Position::bottomLeft},   // on the horizontal centre line: bottom
        {{290, 390}, LogoStyle::Position::bottomRight},
        {{0, 900}, LogoStyle::Position::bottomLeft},     // outside the picture, by the same rule
        {{999, -50}, LogoStyle::Position::topRight},
    };
    for (const Case& c : corners) EXPECT_EQ(Stage::logoCorner(c.release, video), c.want) << c.release.x();
}

TEST(HandleDrag, PickingSelectsAndSwitchesTheTool) {
    const auto captions = Stage::pick(stageFrame(OverlayKind::captions));
    ASSERT_TRUE(captions);
    EXPECT_EQ(captions->selection.kind, EditorSelection::Kind::captions);
    EXPECT_EQ(captions->tool, EditorTool::captions);
    EXPECT_EQ(Stage::pick(stageFrame(OverlayKind::logo))->tool, EditorTool::brand);
    const auto text = Stage::pick(stageFrame(OverlayKind::text, "t1"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->selection, EditorSelection::text("t1"));
    EXPECT_EQ(text->tool, EditorTool::text);
    EXPECT_FALSE(Stage::pick(stageFrame(OverlayKind::text)));

    // Hidden at the playhead: a handle only while selected.
    const OverlayFrame hidden = stageFrame(OverlayKind::text, "t1", false);
    EXPECT_FALSE(Stage::showsHandle(hidden, EditorSelection::none()));
    EXPECT_FALSE(Stage::showsHandle(hidden, EditorSelection::text("t2")));
    EXPECT_TRUE(Stage::showsHandle(hidden, EditorSelection::text("t1")));
    EXPECT_FALSE(Stage::isSelected(stageFrame(OverlayKind::text), EditorSelection::text("")));
    EXPECT_TRUE(Stage::showsHandle(stageFrame(OverlayKind::hook), EditorSelection::none()));
}
