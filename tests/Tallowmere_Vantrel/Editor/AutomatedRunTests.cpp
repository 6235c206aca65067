// What a scripted or screenshot run tells the editor through its environment
// (the opening tool, moment and reframe box), and the preview stills such a
// run shows in place of the player; none of it in a normal run.
#include "SessionFakes.h"

#include "Editor/ClipSessionAutomation.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>

using namespace vantrel;
using test::SessionRig;

namespace {

Automation::Environment environmentOf(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

} // namespace

TEST(AutomatedRun, ReadsItsVariablesOnlyInAnAutomatedRun) {
    const auto environment =
        environmentOf({{"VANTREL_TOOL", "layout"}, {"VANTREL_T", "0:05"}, {"VANTREL_REFRAME", "0.1,0.2,0.3,0.6"}});
    EXPECT_EQ(Automation::openingTool(true, environment), EditorTool::layout);
    EXPECT_EQ(Automation::openingTime(true, environment), 5);
    const auto reframe = Automation::openingReframe(true, environment);
    EXPECT_TRUE(reframe.open);
    EXPECT_EQ(reframe.box, (NormRect{0.1, 0.2, 0.3, 0.6}));

    EXPECT_EQ(Automation::openingTool(false, environment), std::nullopt);
    EXPECT_EQ(Automation::openingTime(false, environment), 0);
    EXPECT_FALSE(Automation::openingReframe(false, environment).open);

    const auto empty = environmentOf({});
    EXPECT_EQ(Automation::openingTool(true, empty), std::nullopt);
    EXPECT_EQ(Automation::openingTime(true, empty), 0);
    EXPECT_FALSE(Automation::openingReframe(true, empty).open);
}

TEST(AutomatedRun, OpeningValuesFromTheirText) {
    const struct {
        const char* text;
        double seconds;
    } times[] = {{"0:05", 5}, {"1:02:03", 3723}, {"12.5", 12.5}, {"soon", 0}, {"", 0}, {"1e999", 0}};
    for (const auto& row : times)
        EXPECT_EQ(Automation::openingTime(true, environmentOf({{"VANTREL_T", row.text}})), row.seconds) << row.text;

    const struct {
        const char* text;
        std::optional<NormRect> box;
    } boxes[] = {
        {"0.1,0.2,0.3,0.6", NormRect{0.1, 0.2, 0.3, 0.6}},
        {",0.1,,0.2,0.3,0.6,", NormRect{0.1, 0.2, 0.3, 0.6}}, // empty pieces dropped
        {"0.1,x,0.2,0.3,0.6", NormRect{0.1, 0.2, 0.3, 0.6}},  // a word dropped, four numbers left
        {"0.1,x,0.3", std::nullopt},                          // two numbers
        {"0.1,0.2,0.3,0.6,0.7", std::nullopt},                // five
        {"0.1, 0.2,0.3,0.6", std::nullopt},                   // a blank makes no number
        {"0.1,nan,0.2,0.3", std::nullopt},                    // only finite numbers count
        {"", std::nullopt},
    };
    for (const auto& row : boxes) EXPECT_EQ(Automation::boxFromText(row.text), row.box) << row.text;
    // Set but not four numbers: the tool opens with its own box.
    const auto reframe = Automation::openingReframe(true, environmentOf({{"VANTREL_REFRAME", "0.1,x,0.3"}}));
    EXPECT_TRUE(reframe.open);
    EXPECT_EQ(reframe.box, std::nullopt);
}

TEST(AutomatedRun, TheFirstPreviewOpensAtTheGivenMomentWithTheReframeTool) {
    SessionRig rig;
    rig.player.cutList = CutList{{{10, 20}}, {}};
    rig.environment = environmentOf({{"VANTREL_T", "0:05"}, {"VANTREL_REFRAME", "0.1,0.2,0.3,0.6"}});
    ClipSession& session = rig.open("c01", true);
    ASSERT_EQ(rig.player.seeks, std::vector<double>{5});
    EXPECT_EQ(session.time(), 5);
    EXPECT_TRUE(session.reframing());
    EXPECT_EQ(session.reframeCrop(), (NormRect{0.1, 0.2, 0.3, 0.6}));
    ASSERT_EQ(rig.stills.loads.size(), 1u);
    EXPECT_EQ(rig.stills.loads[0].second, 15) << "the source still at the opening moment";

    // Only the first preview opens there: later builds keep their own playhead.
    session.rebuild();
    EXPECT_EQ(rig.player.seeks.size(), 1u);

    // A box that isn't four numbers leaves the one the tool opened with.
    rig.environment = environmentOf({});
    ClipSession& plain = rig.open("c01", true);
    plain.startReframing();
    const NormRect opened = plain.reframeCrop();
    rig.environment = environmentOf({{"VANTREL_REFRAME", "0.1,x,0.3"}});
    ClipSession& partial = rig.open("c01", true);
    EXPECT_TRUE(partial.reframing());
    EXPECT_EQ(partial.reframeCrop(), opened);

    // A moment past the clip's end stops at its end.
    rig.environment = environmentOf({{"VANTREL_T", "1:00"}});
    EXPECT_EQ(rig.open("c01", true).time(), 10);
}

TEST(AutomatedRun, NormalRunsIgnoreTheVariablesAndMakeNoStills) {
    SessionRig rig;
    rig.player.cutList = CutList{{{10, 20}}, {}};
    rig.environment =
        environmentOf({{"VANTREL_TOOL", "brand"}, {"VANTREL_T", "0:05"}, {"VANTREL_REFRAME", "0.1,0.2,0.3,0.6"}});
    ClipSession& session = rig.open("c01", false);
    EXPECT_TRUE(rig.player.seeks.empty());
    EXPECT_EQ(session.time(), 0);
    EXPECT_FALSE(session.reframing());
    EXPECT_EQ(session.tool(), EditorTool::captions);
    rig.player.time = 2;
    rig.ticks.tick();
    session.refreshStill();
    EXPECT_TRUE(rig.player.stillRequests.empty());
    EXPECT_TRUE(session.still().isNull());
}

TEST(AutomatedRun, StillsFollowThePlayheadAndOnlyTheNewestLands) {
    SessionRig rig;
    rig.player.cutList = CutList{{{10, 20}}, {}};
    rig.player.ready = false;
    ClipSession& session = rig.open("c01", true);
    EXPECT_TRUE(rig.player.stillRequests.empty()) << "no still without a preview";

    rig.player.ready = true;
    session.rebuild();
    ASSERT_EQ(rig.player.stillRequests.size(), 1u);
    EXPECT_EQ(rig.player.stillRequests[0].maxWidth, 1080);
    EXPECT_EQ(rig.player.stillRequests[0].maxHeight, 1920);

    // The playhead moves twice before the first still is made: the older ones are dropped.
    QSignalSpy stills(&session, &ClipSession::stillChanged);
    rig.player.time = 2;
    rig.ticks.tick();
    rig.player.time = 3;
    rig.ticks.tick();
    ASSERT_EQ(rig.player.stillRequests.size(), 3u);
    EXPECT_EQ(rig.player.stillRequests[2].t, 3);
    QImage older(4, 4, QImage::Format_RGB32), newest(6, 6, QImage::Format_RGB32);
    older.fill(Qt::red);
    newest.fill(Qt::blue);
    rig.player.answer(0, older);
    rig.player.answer(1, older);
    EXPECT_TRUE(session.still().isNull());
    rig.player.answer(2, newest);
    EXPECT_EQ(session.still().size(), QSize(6, 6));
    EXPECT_EQ(stills.count(), 1);

    // A still that fails clears the picture.
    rig.player.time = 4;
    rig.ticks.tick();
    rig.player.answer(3, QImage());
    EXPECT_TRUE(session.still().isNull());
}
