// The editor in a scripted or screenshot run: the stage shows stills of the
// preview in place of the player, opening at the run's moment and, when the
// run asks, on the reframe tool with its box; and the screen framing's small
// picture of the clip frame beside the reframe stage.
#include "EditorWindow.h"

#include "EditorScreen/LinePlayback.h"
#include "Playback/LivePlayer.h"

#include <QSignalSpy>

using namespace vantrel;
using vantrel::test::qpath;

namespace {

// Builds an Automation::Environment from a fixed map. The lambda owns its own copy of the map, and
// a name that is not in the map gives nullopt rather than an empty string.
Automation::Environment stillsEnvironment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

// Options for an automated run with sound off, in which the run sees only the variables given
// here, so each test sets exactly what it reads.
ClipEditorStack::Options automated(std::map<std::string, std::string> variables) {
    ClipEditorStack::Options options;
    options.sound = false;
    options.automatedRun = true;
    options.environment = stillsEnvironment(std::move(variables));
    return options;
}

// True when red and blue each lie within 2 of fixed values; green is not checked. The first test
// uses it to require that the stage's middle pixel is some other colour.
bool isPlaceholder(QColor c) { return std::abs(c.red() - 0x24) < 3 && std::abs(c.blue() - 0x2B) < 3; }

} // namespace

TEST(EditorStills, AnAutomatedRunShowsTheStillAtItsMoment) {
    test::EditorEpisode episode;
    // The run's moment "0:01.5" is expected to open the preview at 1.5 s, within 0.02.
    test::EditorWindow window(episode, test::openStack(episode, automated({{"VANTREL_T", "0:01.5"}})));
    ClipSession& session = *window.stack->session();
    ASSERT_NE(window.stack->player(), nullptr) << window.stack->playerError().toStdString();
    EXPECT_NEAR(session.time(), 1.5, 0.02) << "the preview opens at the run's moment";
    EXPECT_FALSE(session.reframing());

    // The still stands in for the player.
    EXPECT_EQ(window.shown("previewVideo"), nullptr);
    ASSERT_NE(window.shown("stageStill"), nullptr);
    // The still comes later than the window, so the test waits up to 10 s for it before checking
    // that it fits within ClipSession's still bounds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.still().isNull(); }, 10000));
    EXPECT_LE(session.still().width(), ClipSession::stillWidth);
    EXPECT_LE(session.still().height(), ClipSession::stillHeight);
    window.settle(100);
    const QImage stage = window.grabOf(window.shown("picture"));
    // Saves a screenshot into the binary folder; the assertion fails if the file cannot be
    // written.
    ASSERT_TRUE(window.view->grabWindow().save(qpath(test::binFolder() / "editor-automated.png")));
    EXPECT_FALSE(isPlaceholder(stage.pixelColor(stage.width() / 2, stage.height() / 2)));

    // A new moment brings a new still; the last one asked for is the one kept.
    const QImage first = session.still();
    // The spy is made before both seeks, so a stillChanged from either seek counts.
    QSignalSpy stills(&session, &ClipSession::stillChanged);
    // Two seeks back to back. The wait below needs the time at 2.2 and at least one stillChanged,
    // then waitForStills lets pending stills finish, so the kept still is the one for 2.2, not
    // 0.2.
    window.screen->line()->seek(0.2);
    window.screen->line()->seek(2.2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(session.time() - 2.2) < 0.02 && stills.count() > 0; }, 10000));
    window.stack->preview().waitForStills();
    window.settle(100);
    ASSERT_FALSE(session.still().isNull());
    // QImage comparison is by content, so this holds only because the source's frames all differ.
    EXPECT_NE(session.still(), first) << "the source's frames all differ";
}

TEST(EditorStills, TheRunCanOpenOnTheReframeToolWithItsBox) {
    test::EditorEpisode episode;
    test::EditorWindow window(
        episode, test::openStack(episode, automated({{"VANTREL_T", "1"}, {"VANTREL_REFRAME", "0.1,0.2,0.3,0.6"}})));
    ClipSession& session = *window.stack->session();
    EXPECT_TRUE(session.reframing());
    EXPECT_EQ(session.reframeCrop(), (NormRect{0.1, 0.2, 0.3, 0.6}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.shown("reframeStage") != nullptr; }, 2000));
    // The box read from the run lives only in the session; the stored clip has no crops until
    // Done.
    EXPECT_TRUE(episode.stored().clip("c01")->crops.empty()) << "nothing kept before Done";
}

// The same variables are present, but automatedRun keeps its default, so the environment is not
// used: time stays 0, there is no reframing, the player shows, and no still appears even after 300
// ms.
TEST(EditorStills, ANormalRunPlaysAndReadsNoVariables) {
    test::EditorEpisode episode;
    ClipEditorStack::Options options;
    options.sound = false;
    options.environment = stillsEnvironment({{"VANTREL_T", "0:02"}, {"VANTREL_REFRAME", "0.1,0.2,0.3,0.6"}});
    test::EditorWindow window(episode, test::openStack(episode, std::move(options)));
    ClipSession& session = *window.stack->session();
    EXPECT_EQ(session.time(), 0);
    EXPECT_FALSE(session.reframing());
    EXPECT_NE(window.shown("previewVideo"), nullptr);
    EXPECT_EQ(window.shown("stageStill"), nullptr);
    window.settle(300);
    EXPECT_TRUE(session.still().isNull());
}

TEST(EditorStills, FramingAScreenShowsTheClipFrameBesideTheStage) {
    test::EditorEpisode episode;
    // The source shows a screen throughout: the clip lays it out as a screen share.
    VisualAnalysis analysis;
    analysis.width = 320;
    analysis.height = 180;
    analysis.analysed = {{0, 4}};
    for (int i = 0; i <= 8; ++i) analysis.samples.push_back(VisualSample{i * 0.5, {}, false, true});
    VantrelJSON::write(analysis, episode.path / "analysis.json");
    test::EditorWindow window(episode);
    ClipSession& session = *window.stack->session();

    session.startReframing();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.shown("reframeStage") != nullptr; }, 2000));
    EXPECT_TRUE(session.reframeScreen());
    // The clip-frame picture is not built until the reframe still has loaded, so it is checked
    // again only after the wait below.
    EXPECT_EQ(window.shown("inTheClip"), nullptr) << "not before the still is loaded";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.reframeStill().isNull(); }, 5000));
    window.settle();
    QQuickItem* preview = window.shown("clipFramePreview");
    ASSERT_NE(preview, nullptr);
    // Width 132 and height 132 × 16 / 9 ≈ 234.7, within 0.5.
    EXPECT_EQ(preview->width(), 132);
    EXPECT_NEAR(preview->height(), 132 * 16.0 / 9.0, 0.5) << "the clip's 9:16";
    QQuickItem* area = window.shown("reframeArea");
    ASSERT_NE(area, nullptr);
    // The preview's left edge must be at or right of the area's right edge; the 1 allows for
    // rounding.
    EXPECT_GT(preview->mapToScene({0, 0}).x(), area->mapToScene({area->width(), 0}).x() - 1) << "beside the stage";
    EXPECT_NE(window.shown("wholeFrameButton"), nullptr);
    ASSERT_TRUE(window.view->grabWindow().save(qpath(test::binFolder() / "editor-reframe-screen.png")));

    // The picture follows the box: "Whole frame" after the left half shows a different crop.
    session.setReframeCrop({0, 0, 0.5, 1});
    window.settle(100);
    const QImage boxed = window.grabOf(preview);
    window.click(window.shown("wholeFrameButton"));
    EXPECT_EQ(session.reframeCrop(), (NormRect{0, 0, 1, 1}));
    window.settle(100);
    const QImage whole = window.grabOf(preview);
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) differing += boxed.pixel(x, y) != whole.pixel(x, y);
    EXPECT_GT(differing, whole.width() * 4);
}

TEST(EditorStills, TheIntroShowsAsAStillOfItsFile) {
    test::EditorEpisode episode;
    // A fresh episode folder, so there is no existing intro.mp4 for copy_file to fail on.
    std::filesystem::copy_file(test::media("video-30.mp4"), episode.path / "intro.mp4");
    Style style;
    style.introOutro.intro = (episode.path / "intro.mp4").string();
    VantrelJSON::write(style, episode.path / "style.json");
    // Automated, but with no variables, so there is no moment or box to open on.
    test::EditorWindow window(episode, test::openStack(episode, automated({})));
    LinePlayback& line = *window.screen->line();
    ASSERT_NE(line.introPlayer(), nullptr);
    EXPECT_EQ(line.introUrl(), QUrl::fromLocalFile(test::qpath(episode.path / "intro.mp4")));
    EXPECT_TRUE(line.outroUrl().isEmpty());

    // seekTotal counts along the whole line, intro included, so 0.5 falls in the intro.
    line.seekTotal(0.5);
    window.settle();
    EXPECT_EQ(line.phaseName(), "intro");
    QQuickItem* still = window.shown("bumperStill");
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->property("url").toUrl(), line.introUrl());
    // For a seek to 0.5, the bumper still is expected to be asked for at exactly 0.6.
    EXPECT_DOUBLE_EQ(still->property("at").toDouble(), 0.6);
    EXPECT_EQ(window.shown("stageStill"), nullptr);
    EXPECT_EQ(window.shown("previewVideo"), nullptr);
    // The still's image loads later; the test waits up to 10 s for hasImage.
    ASSERT_TRUE(QTest::qWaitFor([&] { return still->property("hasImage").toBool(); }, 10000));
}
