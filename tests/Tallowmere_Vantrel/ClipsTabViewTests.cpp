// The clips tab on a hand-made episode with a real source video and the
// stand-in agent tool: the grid and its cards, the filter, sort and keys,
// deleting, asking for more clips and stopping the run, the processing face,
// the paused banner, the hover preview, and what each face looks like.

#include "EpisodeFixtures.h"
#include "PipelineFixtures.h"
#include "ShownItems.h"
#include "KeptGrab.h"
#include "Support/WindowInput.h"

#include "Agents/AgentInstaller.h"
#include "Analysis/VisualAnalysis.h"
#include "App/AppFolders.h"
#include "Clips/ClipHoverPreview.h"
#include "Clips/ClipsTabModel.h"
#include "Clips/ControllerClipsPort.h"
#include "MainWindowLoader.h"
#include "Model/ClipOrder.h"
#include "Pipeline/EpisodeController.h"
#include "Pipeline/PipelineEffects.h"
#include "Playback/VideoFrame.h"

#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <QPointer>

#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <set>

using namespace vantrel;
using vantrel::test::qpath;
namespace fs = std::filesystem;

namespace {

Clip gridClip(const std::string& id, double start, double end, int hook, std::optional<LayoutMode> layout,
            const std::string& title) {
    Clip clip;
    clip.id = id;
    clip.start = start;
    clip.end = end;
    clip.hookScore = hook;
    clip.layout = layout;
    clip.hook = "Hook of " + id;
    // Only a non-empty title is stored, so an empty argument leaves the clip's title at its
    // default and the grid falls back to the hook text, which the first test expects as "Hook of
    // c02".
    if (!title.empty()) clip.title = title;
    return clip;
}

// Keeps a grab where the integrator can look at it.
// An episode with a three-second source, its transcript and five clips, the
// stand-in installed as both agent tools in a home of its own, and the
// controller running the stand-in.
struct ClipsEpisode {
    // Members initialise in declaration order, so place must come first: model, path, home and
    // calls are all built from it.
    test::ModelPlace place;
    std::unique_ptr<AppModel> model = place.makeModel();
    fs::path path = place.root() / "Talk";
    fs::path home = place.folder / "home";
    fs::path calls = place.folder / "calls.jsonl";
    // Extra variables merged into every agent child's environment by effects().environment; the
    // lambda reads this map at call time, so edits made after construction still reach later runs.
    std::map<QString, QString> toolSettings;
    // Both pointers are null until the constructor body sets them; port is taken from the
    // controller only after its transcript has been read.
    EpisodeController* controller = nullptr;
    ControllerClipsPort* port = nullptr;

    ClipsEpisode() {
        // The transcribe and plan steps are written as done, so the controller opens the episode
        // as already planned.
        test::writeEpisode(place.root(), "Talk", "Talk", {{"transcribe", "done"}, {"plan", "done"}});
        // A real video is copied in so posters, hover previews and frame loads have actual frames
        // to decode.
        fs::copy_file(test::media("video-30.mp4"), path / "source.mp4");
        // A six-word timed transcript; the processing face later reports it as "2 speakers · 6
        // words".
        VantrelJSON::write(test::timedTranscript(6), path / "transcript.json");
        ClipPlan plan;
        plan.preset = "bold";
        // Hook scores 71, 93, 64, 88 and 50 give the by-hook order c02, c04, c01, c03, c05, which
        // is the card order the first test checks; c02 has no layout and no title on purpose.
        plan.clips = {gridClip("c01", 0.0, 2.4, 71, LayoutMode::split, "Why rent <b>keeps</b> rising"),
                      gridClip("c02", 0.5, 1.4, 93, std::nullopt, ""),
                      gridClip("c03", 1.0, 2.9, 64, LayoutMode::screenshare, "The first hire"),
                      gridClip("c04", 0.0, 1.0, 88, LayoutMode::autoLayout, "Numbers that matter"),
                      gridClip("c05", 1.5, 2.5, 50, LayoutMode::split, "A strong opinion")};
        // Two story parts on c02 are what make its card show the single "Story · 2 parts" chip.
        plan.clips[1].story = {StoryPart{0.5, 0.9, std::nullopt}, StoryPart{1.0, 1.4, std::nullopt}};
        // The blank middle idea is there to be dropped: the tab's ideas() later returns only "Rent
        // prices" and "First hires".
        plan.ideas = {"Rent prices", " ", "First hires"};
        VantrelJSON::write(plan, path / "clips.json");

        // A private home whose .local/bin holds both claude and codex as links to the same
        // scripted executable, so whichever agent kind the controller picks resolves to it.
        fs::create_directories(home / ".local/bin");
        for (const char* tool : {"claude", "codex"})
            fs::create_symlink(test::binFolder() / "stand-in-agent", home / ".local/bin" / tool);
        // STANDIN_RECORD names calls.jsonl, which toolCalls() reads back; the other three settings
        // choose the scripted output and its timing, and the tests end runs themselves with Stop.
        toolSettings[QStringLiteral("STANDIN_RECORD")] = qpath(calls);
        toolSettings[QStringLiteral("STANDIN_SCRIPT")] = qpath(test::sourceFile("fixtures/agent/claude-success.jsonl"));
        toolSettings[QStringLiteral("STANDIN_DELAY_MS")] = QStringLiteral("20");
        toolSettings[QStringLiteral("STANDIN_HOLD")] = QStringLiteral("1");

        // The model's pipeline effects are copied and only the agent part is replaced, so every
        // other effect keeps the model's own behaviour; the copy is installed before the
        // controller is asked for.
        auto pipeline = std::make_shared<PipelineEffects>(*model->pipelineEffects());
        pipeline->agent = effects();
        model->setPipelineEffects(std::move(pipeline));
        controller = model->controller(qpath(path));
        // The transcript is read in the background; waiting here means every test starts with the
        // transcript loaded and the port in place.
        EXPECT_TRUE(test::waitFor([&] { return !controller->isReadingTranscript(); }));
        port = ControllerClipsPort::of(controller);
    }

    // Builds the agent effects: tools are found under the private home, workspace installation
    // does nothing, the environment comes from toolSettings, and the clock is fixed.
    AgentRunner::Effects effects() {
        AgentRunner::Effects effects;
        const AgentInstaller::Places places{qpath(home), qpath(place.folder / "tools")};
        effects.findTool = [places](AgentKind agent) { return AgentInstaller::executable(agent, places); };
        effects.installWorkspace = [](const ProjectFolder&) {};
        // The lambda captures this, so the ClipsEpisode must outlive any run that uses these
        // effects and must not be copied or moved while one is live.
        effects.environment = [this] {
            QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
            for (const auto& [key, value] : toolSettings) base.insert(key, value);
            // The merged environment goes through AppFolders::childEnvironment with "/engine" and
            // the private home, so the child sees the test's home rather than the real one.
            return AppFolders::childEnvironment(base, QStringLiteral("/engine"), qpath(home));
        };
        // A fixed instant keeps agent event times independent of the wall clock.
        effects.now = [] { return AgentEvents::Instant(std::chrono::seconds(1767200000)); };
        effects.tailIntervalMs = 50;
        return effects;
    }

    // Reads calls.jsonl one JSON object per line; before the first call the file does not exist,
    // the stream fails and the result is empty, while a malformed line makes parse throw.
    std::vector<nlohmann::json> toolCalls() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(calls);
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

// The tab alone in a window of the episode screen's size.
struct ClipsTabWindow {
    // Declared before view, so in reverse destruction the view is always gone before the engine it
    // was built on.
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;
    ClipsTabModel* tab = nullptr;
    // Clip ids from openRequested, in the order the tab asked to open them.
    std::vector<QString> opened;

    // At the default 1100 × 1000 the grid lays out six columns, which the keys test relies on.
    explicit ClipsTabWindow(ClipsEpisode& episode, QSize size = {1100, 1000}) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        // The root item follows the view's size, so columnCount() and the rows on screen depend on
        // the size passed in.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        // Initial properties are set before setSource so the root is created with controller and
        // appModel already bound.
        view->setInitialProperties({{"controller", QVariant::fromValue<QObject*>(episode.controller)},
                                    {"appModel", QVariant::fromValue<QObject*>(episode.model.get())}});
        view->setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/clips/ClipsTab.qml")));
        // On a load failure the first QML error is printed with the assertion.
        EXPECT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // The tab model is found by object name; tests drive filter, sort, focus and requests
        // through it directly.
        tab = view->rootObject()->findChild<ClipsTabModel*>("clipsTabModel");
        EXPECT_NE(tab, nullptr);
        QObject::connect(tab, &ClipsTabModel::openRequested, [this](const QString& id) { opened.push_back(id); });
        settle();
    }
    // The view goes first, then the test waits for frame loads still under way so none finishes
    // after the test's episode folder is gone.
    ~ClipsTabWindow() {
        view.reset();
        VideoFrame::waitForLoads();
    }
    QQuickItem* root() const { return view->rootObject(); }
    // Handles pending events, then waits 60 ms so bindings, layout and lazily built cards catch up
    // before the next check.
    void settle() {
        QCoreApplication::processEvents();
        QTest::qWait(60);
    }
    // Clicks the item's centre mapped to scene coordinates; ASSERT_NE returns early on a null
    // item, so a missing control fails without a crash.
    void click(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }
    // Texts of the shown clipTitle items, in the grid's current order.
    std::vector<QString> cardTitles() const { return test::shownTexts(root(), "clipTitle"); }
};

} // namespace

// The tab's port with the episode's facts set by hand: posters and render
// states change only when the test says so.
class FakeClipsPort final : public ClipsPort {
public:
    // Every field below is read straight back by the overrides; changing one has no effect on the
    // tab until tell() is called.
    ClipPlan clips;
    std::optional<ProjectInfo> project;
    std::optional<Transcript> words;
    Style look;
    // Posters keyed by clip id; a clip without an entry has no poster.
    std::map<std::string, PosterCache::Poster> posters;
    std::map<QString, double> progress;
    std::map<QString, QString> failures;
    std::set<QString> rendered;
    // Records every deleteClip call; nothing is removed from clips.
    std::vector<QString> deleted;
    // A folder that does not exist unless a test points it somewhere real.
    QString where = QStringLiteral("/nowhere");
    std::shared_ptr<const VisualAnalysis> parsed;
    // Counts analysis() calls, so a test can tell the parsed analysis was used.
    int analysisAsked = 0;

    // Emitting changed is the only way the tab learns of edits to this fake.
    void tell() { emit changed(); }

    QString folder() const override { return where; }
    const ClipPlan& plan() const override { return clips; }
    // The same ordering call as production code applied to the fake's plan, giving best hooks
    // first.
    std::vector<Clip> orderedClips() const override { return ClipOrder::apply(ClipOrder::byHook(clips.clips), clips.clips); }
    const std::optional<ProjectInfo>& info() const override { return project; }
    const std::optional<Transcript>& transcript() const override { return words; }
    const Style& style() const override { return look; }
    qint64 sourceBytes() const override { return 0; }
    bool isTranscribing() const override { return false; }
    bool isPlanning() const override { return false; }
    bool isPaused() const override { return false; }
    // An empty outer optional reports no pause at all.
    std::optional<std::optional<QDateTime>> pausedUntil() const override { return std::nullopt; }
    double transcribeProgress() const override { return 0; }
    QString transcribePhase() const override { return {}; }
    std::optional<QString> problem() const override { return std::nullopt; }
    void setProblem(std::optional<QString>) override {}
    AgentKind agentKind() const override { return AgentKind::codex; }
    std::map<AgentKind, AgentSignIn> agentStates() const override { return {}; }
    // With no runner, the tab has no agent run to show while this port is in use.
    AgentRunner* agent() const override { return nullptr; }
    bool isSnapshot() const override { return false; }
    // Counts the call and returns whatever parsed holds, which may be null.
    std::shared_ptr<const VisualAnalysis> analysis() override {
        ++analysisAsked;
        return parsed;
    }
    std::optional<PosterCache::Poster> poster(const Clip& clip) override {
        const auto found = posters.find(clip.id);
        return found == posters.end() ? std::nullopt : std::optional(found->second);
    }
    // The map is checked with count before at, so an unknown id gives nullopt instead of throwing.
    std::optional<double> renderProgress(const QString& id) const override {
        return progress.count(id) ? std::optional(progress.at(id)) : std::nullopt;
    }
    std::optional<QString> renderFailure(const QString& id) const override {
        return failures.count(id) ? std::optional(failures.at(id)) : std::nullopt;
    }
    bool isRendered(const QString& id) const override { return rendered.count(id) > 0; }
    void deleteClip(const QString& id) override { deleted.push_back(id); }
    void planClips() override {}
    void requestChange(const QString&) override {}
    void requestStoryClip(const QString&) override {}
    void planMoreClips(AgentKind) override {}
    void resumeAfterLimit() override {}
    void stopAgent() override {}
};

// Uses the controller's real plan in a fake port so render states and posters can be set by hand.
TEST(ClipsTabView, TheGridShowsEveryClipWithItsFactsAndFollowsFilterAndSort) {
    ClipsEpisode episode;
    FakeClipsPort port;
    port.clips = episode.controller->plan();
    ClipsTabWindow window(episode);
    window.tab->setPort(&port);
    window.settle();
    QQuickItem* root = window.root();
    // With nothing running and a plan present, the normal face shows and the processing face does
    // not.
    ASSERT_NE(test::firstShownItem(root, "normalFace"), nullptr);
    EXPECT_EQ(test::firstShownItem(root, "processingFace"), nullptr);

    // Order added: best hooks first; titles as plain text, the hook for the untitled one.
    EXPECT_EQ(window.cardTitles(), (std::vector<QString>{"Hook of c02", "Numbers that matter", "Why rent <b>keeps</b> rising",
                                                         "The first hire", "A strong opinion"}));
    // Titles must render as plain text, so "<b>keeps</b>" appears with its tags rather than as
    // bold.
    for (QQuickItem* title : test::shownItems(root, "clipTitle")) EXPECT_EQ(title->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(test::shownTexts(root, "topChip"), std::vector<QString>{"Story \u00B7 2 parts"});
    // c02 has no layout and c04 is autoLayout, and both read "Fill"; in hook order this gives
    // Fill, Fill, Split, Screen, Split.
    EXPECT_EQ(test::shownTexts(root, "layoutChip"), (std::vector<QString>{"Fill", "Fill", "Split", "Screen", "Split"}));
    // Durations are rounded to whole seconds: c02's 0.9 s and c05's 1.0 s show 0:01, c01's 2.4 s
    // and c03's 1.9 s show 0:02.
    EXPECT_EQ(test::shownTexts(root, "durationChip"), (std::vector<QString>{"0:01", "0:01", "0:02", "0:02", "0:01"}));
    EXPECT_EQ(test::shownItems(root, "hookScore").size(), 5u);
    EXPECT_EQ(test::firstShownItem(root, "emptyState"), nullptr);

    // Render states and posters change cards in place.
    QPointer<QQuickItem> firstCard = test::shownItems(root, "clipCard").at(0);
    // c04 has both progress and a failure, yet only one failed chip shows (c03's): progress wins
    // on the card; 0.999 reads "Rendering 99%", so the percent is cut, not rounded up.
    port.progress["c04"] = 0.999;
    port.failures["c04"] = "Out of space";
    port.failures["c03"] = "Out of space";
    port.rendered.insert("c05");
    PosterCache::Poster poster;
    // The poster's duration and layouts override the plan on c02's card: its chips then read
    // "Four" and "0:31" instead of "Fill" and "0:01".
    poster.image = QImage(432, 768, QImage::Format_ARGB32);
    poster.image.fill(QColor("#2DD4BF"));
    poster.duration = 31.4;
    poster.layouts = {LayoutMode::fill, LayoutMode::four};
    port.posters["c02"] = poster;
    port.tell();
    window.settle();
    EXPECT_EQ(firstCard.data(), test::shownItems(root, "clipCard").at(0)) << "the card is kept";
    EXPECT_EQ(test::shownTexts(root, "renderingChip"), std::vector<QString>{"Rendering 99%"});
    EXPECT_EQ(test::shownItems(root, "failedChip").size(), 1u);
    EXPECT_EQ(test::shownItems(root, "renderedLine").size(), 1u);
    EXPECT_EQ(test::shownTexts(root, "layoutChip").front(), "Four");
    EXPECT_EQ(test::shownTexts(root, "durationChip").front(), "0:31");
    EXPECT_NE(test::firstShownItem(root, "posterImage"), nullptr);
    test::keepGrab(window.view.get(), "clips-tab-normal.png");

    // The filter: All and each layout with clips; Split keeps the order and drops the rest.
    const QVariantList options = window.tab->filterOptions();
    std::vector<QString> names;
    for (const QVariant& option : options)
        names.push_back(option.toMap()["name"].toString() + " " + option.toMap()["count"].toString());
    EXPECT_EQ(names, (std::vector<QString>{"All 5", "Fill 1", "Split 2", "Screen 1", "Four 1"}));
    // Segment 2 is Split in that option order; filtering keeps hook order, leaving c01 then c05.
    window.click(test::shownItems(root, "filterSegment").at(2));
    EXPECT_EQ(window.tab->filter(), LayoutMode::split);
    EXPECT_EQ(window.cardTitles(), (std::vector<QString>{"Why rent <b>keeps</b> rising", "A strong opinion"}));

    // A filter whose layout loses its clips stays and says so.
    port.posters.clear();
    window.tab->setFilterKey("four");
    window.settle();
    EXPECT_TRUE(window.cardTitles().empty());
    EXPECT_EQ(test::shownTexts(root, "emptyFilter"), std::vector<QString>{"No Four clips. Pick All to see every clip."});
    window.tab->setFilterKey("");

    // Length puts the shortest first: c02 at 0.9 s comes before the 1.0 s clips.
    window.tab->setSortName("length");
    window.settle();
    EXPECT_EQ(window.cardTitles().front(), "Hook of c02");
    // Timeline orders by start: c01 and c04 both start at 0.0 and keep c01 first, then c02 at 0.5,
    // c03 at 1.0 and c05 at 1.5.
    window.tab->setSortName("timeline");
    window.settle();
    EXPECT_EQ(window.cardTitles(), (std::vector<QString>{"Why rent <b>keeps</b> rising", "Numbers that matter",
                                                         "Hook of c02", "The first hire", "A strong opinion"}));

    // A click focuses and opens.
    window.click(test::shownItems(root, "clipCell").at(1));
    EXPECT_EQ(window.opened, std::vector<QString>{"c04"});
    EXPECT_EQ(window.tab->focusedClip(), "c04");
    // The tab is handed back to the controller's port before the test ends.
    window.tab->setPort(episode.port);
}

// A clips.json that no longer decodes is named on the tab with where it
// breaks; the last good plan stays on screen until the file reads again.
TEST(ClipsTabView, AClipsFileThatNoLongerDecodesIsNamedWithWhereItBreaks) {
    ClipsEpisode episode;
    ClipsTabWindow window(episode);
    EXPECT_EQ(test::firstShownItem(window.root(), "clipsDocumentProblem"), nullptr);
    const std::string good = test::readFile(episode.path / "clips.json");
    nlohmann::json broken = nlohmann::json::parse(good);
    // A string where a number is expected makes decoding fail at $.clips[0].start, the path the
    // banner must name.
    broken["clips"][0]["start"] = "soon";
    test::writeFile(episode.path / "clips.json", broken.dump(2));
    episode.controller->reload();
    window.settle();
    QQuickItem* banner = test::firstShownItem(window.root(), "clipsDocumentProblem");
    ASSERT_NE(banner, nullptr);
    const QString text = banner->property("text").toString();
    EXPECT_TRUE(text.startsWith("clips.json couldn't be read at $.clips[0].start")) << text.toStdString();
    // The last good plan stays in use: all five cards remain while the file is broken.
    EXPECT_EQ(window.cardTitles().size(), 5u);

    // Writing the original text back and reloading clears the banner.
    test::writeFile(episode.path / "clips.json", good);
    episode.controller->reload();
    window.settle();
    EXPECT_EQ(test::firstShownItem(window.root(), "clipsDocumentProblem"), nullptr);
}

namespace {
// Clips c100, c101, … one second apart, 20 s each, hooked "Clip 0", "Clip 1", …
void addNumberedClips(FakeClipsPort& port, int count) {
    // Clips have no hook score or title, so the card titles fall back to "Clip N".
    for (int i = 0; i < count; ++i) {
        Clip clip;
        clip.id = "c" + std::to_string(100 + i);
        clip.start = i;
        clip.end = i + 20;
        clip.hook = "Clip " + std::to_string(i);
        port.clips.clips.push_back(clip);
    }
}
} // namespace

// With 200 clips the grid keeps a cell per clip but builds card contents only near the visible
// rows.
TEST(ClipsTabView, OnlyTheRowsOnScreenBuildTheirCards) {
    ClipsEpisode episode;
    FakeClipsPort port;
    addNumberedClips(port, 200);
    ClipsTabWindow window(episode, {1100, 900});
    window.tab->setPort(&port);
    window.settle();
    const int columns = window.tab->columnCount();
    const auto built = [&] { return test::shownItems(window.root(), "clipCard").size(); };
    EXPECT_EQ(test::shownItems(window.root(), "clipCell").size(), 200u);
    EXPECT_GT(built(), 0u);
    // At 900 px tall, built cards must stay within four rows' worth of columns.
    EXPECT_LE(built(), static_cast<std::size_t>(columns * 4)) << "the rows on screen and one more";

    // Scrolled down, the cards there are built and those far above are let go.
    auto* scroller = window.root()->findChild<QQuickItem*>("clipsScroller");
    auto* flick = qvariant_cast<QQuickItem*>(scroller->property("contentItem"));
    ASSERT_NE(flick, nullptr);
    // Scrolling the flickable inside the scroller by setting contentY directly, then letting the
    // loaders react.
    flick->setProperty("contentY", 8000);
    window.settle();
    EXPECT_LE(built(), static_cast<std::size_t>(columns * 5));
    // After the scroll the first built card is a numbered clip but not the first one, so cards far
    // above were released.
    EXPECT_EQ(window.cardTitles().front().left(5), "Clip ");
    EXPECT_NE(window.cardTitles().front(), "Clip 0");
    window.tab->setPort(episode.port);
}

TEST(ClipsTabView, KeysMoveTheFocusAndCtrlDeleteAsksBeforeTheClipGoes) {
    ClipsEpisode episode;
    ClipsTabWindow window(episode, {1100, 1000});
    const int columns = window.tab->columnCount();
    // Six columns at this width make Down from the first card land past the fifth and last clip.
    ASSERT_EQ(columns, 6);
    // Tab brings the keyboard to the grid, as a user does; a click on a card
    // would open its clip.
    QQuickItem* grid = test::firstShownItem(window.root(), "clipGrid");
    ASSERT_NE(grid, nullptr);
    // Tab reaches the grid without a click, so nothing is opened and no clip is focused yet.
    ASSERT_TRUE(test::hands::tabTo(window.view.get(), grid));
    EXPECT_EQ(window.tab->focusedClip(), "");
    EXPECT_TRUE(window.opened.empty());

    // Right from no focus lands on the first card in grid order, c02.
    QTest::keyClick(window.view.get(), Qt::Key_Right);
    EXPECT_EQ(window.tab->focusedClip(), "c02");
    window.settle();
    // Reads each cell's loaded card and collects the ids whose selected property is set; unbuilt
    // cards are skipped.
    const auto selectedCards = [&] {
        std::vector<QString> ids;
        for (QQuickItem* cell : test::shownItems(window.root(), "clipCell")) {
            auto* loader = cell->findChild<QQuickItem*>("cardLoader");
            QObject* card = loader ? loader->property("item").value<QObject*>() : nullptr;
            if (card && card->property("selected").toBool()) ids.push_back(cell->property("card").toMap().value("clipId").toString());
        }
        return ids;
    };
    EXPECT_EQ(selectedCards(), std::vector<QString>{"c02"}) << "the keyboard's card is marked while the grid has the keys";
    // Space previews the focused card; moving the focus afterwards ends the preview.
    QTest::keyClick(window.view.get(), Qt::Key_Space);
    EXPECT_EQ(window.tab->previewing(), "c02");
    // Down from c02 at index 0 would go to index 6, past the five clips, so the focus stops on
    // c05, the last one.
    QTest::keyClick(window.view.get(), Qt::Key_Down);
    EXPECT_EQ(window.tab->focusedClip(), "c05") << "down past the last row stops at the last clip";
    EXPECT_EQ(window.tab->previewing(), "");
    QTest::keyClick(window.view.get(), Qt::Key_Return);
    EXPECT_EQ(window.opened, std::vector<QString>{"c05"});

    // Delete alone does nothing; Ctrl+Delete asks; "Keep it" keeps it all.
    QTest::keyClick(window.view.get(), Qt::Key_Delete);
    window.settle();
    EXPECT_EQ(window.tab->confirmDelete(), "");
    QTest::keyClick(window.view.get(), Qt::Key_Delete, Qt::ControlModifier);
    window.settle();
    EXPECT_EQ(window.tab->confirmDelete(), "c05");
    QObject* dialog = window.root()->findChild<QObject*>("deleteClipDialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, 2000));
    EXPECT_EQ(dialog->property("message").toString(),
              "\u201CA strong opinion\u201D comes out of the plan. Its rendered file, if any, stays in the renders folder.");
    // Closing the dialog counts as keeping the clip: the plan still has five and the focus stays
    // on c05.
    QMetaObject::invokeMethod(dialog, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.tab->confirmDelete().isEmpty(); }, 2000));
    EXPECT_EQ(episode.controller->plan().clips.size(), 5u);
    EXPECT_EQ(window.tab->focusedClip(), "c05");

    // Confirmed: the clip leaves clips.json and the focus goes.
    window.tab->askToDelete("c05");
    window.settle();
    window.tab->deleteConfirmed();
    window.settle();
    EXPECT_EQ(VantrelJSON::read<ClipPlan>(episode.path / "clips.json").clips.size(), 4u);
    EXPECT_EQ(window.cardTitles().size(), 4u);
    EXPECT_EQ(window.tab->focusedClip(), "");

    // Keys typed in the request field stay there.
    window.tab->setFocusedClip("c01");
    QQuickItem* field = test::firstShownItem(window.root(), "askField");
    ASSERT_NE(field, nullptr);
    window.click(field);
    QTest::keyClick(window.view.get(), Qt::Key_Space);
    QTest::keyClick(window.view.get(), Qt::Key_Right);
    EXPECT_EQ(window.tab->previewing(), "");
    EXPECT_EQ(window.tab->focusedClip(), "c01");
}

// Down past the rows on screen: the grid scrolls the keyboard's card into
// view, built, and back up again.
TEST(ClipsTabView, ArrowKeysScrollTheFocusedCardIntoView) {
    ClipsEpisode episode;
    FakeClipsPort port;
    addNumberedClips(port, 60);
    // At 700 px tall, seven rows down from the first card lies outside the first screen of rows.
    ClipsTabWindow window(episode, {1100, 700});
    window.tab->setPort(&port);
    window.settle();
    auto* scroller = window.root()->findChild<QQuickItem*>("clipsScroller");
    ASSERT_NE(scroller, nullptr);
    // True when the focused cell lies wholly inside the scroller and its loader has built a card.
    const auto focusedCellInView = [&] {
        for (QQuickItem* cell : test::shownItems(window.root(), "clipCell")) {
            if (cell->property("card").toMap().value("clipId").toString() != window.tab->focusedClip()) continue;
            const QRectF box = cell->mapRectToItem(scroller, QRectF(0, 0, cell->width(), cell->height()));
            auto* loader = cell->findChild<QQuickItem*>("cardLoader");
            return box.top() >= 0 && box.bottom() <= scroller->height() && loader && loader->property("item").value<QObject*>();
        }
        return false;
    };
    test::hands::click(window.view.get(), test::shownItems(window.root(), "clipCell").at(0));
    ASSERT_FALSE(window.tab->focusedClip().isEmpty());

    // Each Down must scroll the grid so that the focused card ends up built and fully visible; Up
    // must bring it back.
    for (int i = 0; i < 7; ++i) test::hands::press(window.view.get(), Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor(focusedCellInView, 3000)) << window.tab->focusedClip().toStdString();
    for (int i = 0; i < 7; ++i) test::hands::press(window.view.get(), Qt::Key_Up);
    EXPECT_TRUE(QTest::qWaitFor(focusedCellInView, 3000)) << window.tab->focusedClip().toStdString();
    window.tab->setPort(episode.port);
}

// Tab goes round every control of the tab, pass after pass.
TEST(ClipsTabView, TabReachesEveryControlOnEveryPass) {
    ClipsEpisode episode;
    ClipsTabWindow window(episode, {1100, 1000});
    QQuickWindow* shownWindow = window.view.get();
    // The Tab order checked in sequence; two passes prove focus wraps from the grid back to the
    // first control.
    const std::vector<const char*> stops = {"askMode", "askField", "ideaChip", "layoutFilter", "sortSelect", "clipGrid"};
    for (int pass = 0; pass < 2; ++pass) {
        for (const char* name : stops) {
            QQuickItem* item = test::firstShownItem(window.root(), name);
            ASSERT_NE(item, nullptr) << name;
            EXPECT_TRUE(test::hands::tabTo(shownWindow, item, 40)) << "pass " << pass << ": " << name;
        }
    }
    // The layout filter takes arrow keys once reached.
    const QString before = window.tab->filterKey();
    ASSERT_TRUE(test::hands::tabTo(shownWindow, test::firstShownItem(window.root(), "layoutFilter"), 40));
    test::hands::press(shownWindow, Qt::Key_Right);
    EXPECT_NE(window.tab->filterKey(), before);
}

// The request field is one line: Shift-Return adds no hidden line break.
TEST(ClipsTabView, ShiftReturnInTheRequestFieldAddsNoLineBreak) {
    ClipsEpisode episode;
    ClipsTabWindow window(episode, {1100, 1000});
    QQuickItem* field = test::firstShownItem(window.root(), "askField");
    ASSERT_NE(field, nullptr);
    window.click(field);
    test::hands::type(window.view.get(), "more");
    // Shift-Return between the two typed parts must leave no line break in the request.
    test::hands::press(window.view.get(), Qt::Key_Return, Qt::ShiftModifier);
    test::hands::type(window.view.get(), " jokes");
    EXPECT_EQ(window.tab->ask(), "more jokes");
}

TEST(ClipsTabView, AskingForMoreClipsRunsTheAgentWhoseLinesShowUntilStopped) {
    ClipsEpisode episode;
    ClipsTabWindow window(episode);
    QQuickItem* root = window.root();
    AgentRunner* runner = episode.port->agent();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(window.tab->agent(), runner);
    // The blank idea from clips.json is dropped, and the placeholder invites either kind of
    // request.
    EXPECT_EQ(window.tab->ideas(), (QStringList{"Rent prices", "First hires"}));
    EXPECT_EQ(window.tab->placeholder(), "Find more moments, or pick an idea below");

    // A blank request sends nothing and keeps the field.
    window.tab->setAsk("   ");
    window.tab->sendRequest();
    EXPECT_FALSE(runner->isRunning());
    EXPECT_EQ(window.tab->ask(), "   ");

    // A chip fills the field; Return in the field sends it as a change request.
    window.click(test::shownItems(root, "ideaChip").at(0));
    EXPECT_EQ(window.tab->ask(), "Rent prices");
    window.click(test::firstShownItem(root, "askField"));
    // Return sends the chip's text; the field empties as the run starts.
    QTest::keyClick(window.view.get(), Qt::Key_Return);
    ASSERT_TRUE(runner->isRunning());
    EXPECT_EQ(window.tab->ask(), "");
    // The scripted agent records each invocation; exactly one call means one agent run was
    // started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return episode.toolCalls().size() == 1; }, 10000));
    const auto argv = episode.toolCalls().front()["argv"];
    const std::string arguments = argv.dump();
    // The request is prefixed "Add clips: " and quoted inside the prompt; the quotes appear
    // escaped because argv.dump() writes JSON.
    EXPECT_NE(arguments.find("The creator asked for this change to the clips: \\\"Add clips: Rent prices\\\""),
              std::string::npos)
        << arguments;
    EXPECT_NE(arguments.find("clip-editor"), std::string::npos);

    // The running panel and the details feed follow the run's lines.
    window.settle();
    EXPECT_EQ(test::shownTexts(root, "workingTitle"), std::vector<QString>{"Claude Code is working"});
    // Waits for at least three activity lines before opening the details, so the feed has content
    // to compare.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runner->activity().size() >= 3; }, 10000));
    window.click(test::firstShownItem(root, "detailsButton"));
    EXPECT_TRUE(window.tab->showDetails());
    window.settle();
    ASSERT_NE(test::firstShownItem(root, "agentDetails"), nullptr);
    EXPECT_EQ(test::shownTexts(root, "detailsTitle"), std::vector<QString>{"What Claude Code is doing"});
    std::vector<QString> feed;
    for (const ActivityLine& line : runner->activity()) feed.push_back(line.text);
    // The details list may lag the runner, so it is awaited to match in count before comparing
    // texts; the working line shows the newest line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::shownTexts(root, "activityText").size() == feed.size(); }, 5000));
    EXPECT_EQ(test::shownTexts(root, "activityText"), feed);
    EXPECT_EQ(test::shownTexts(root, "workingLine"), std::vector<QString>{feed.back()});
    // While it runs, Return keeps a new request in the field.
    window.tab->setAsk("first hire");
    window.tab->sendRequest();
    EXPECT_EQ(window.tab->ask(), "first hire");
    test::keepGrab(window.view.get(), "clips-tab-agent.png");

    // Stop ends the run; the panel goes.
    window.click(test::firstShownItem(root, "stopButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner->isRunning(); }, 15000));
    // Stop ends the run with the stopped outcome, removes the running panel and leaves no skill
    // running.
    EXPECT_EQ(runner->lastOutcome()->kind, AgentOutcome::Kind::stopped);
    window.settle();
    EXPECT_EQ(test::firstShownItem(root, "runningAgent"), nullptr);
    EXPECT_FALSE(episode.controller->runningSkill());
}

TEST(ClipsTabView, TheProcessingFaceShowsStepsCardsPlaceholdersAndThePausedBanner) {
    ClipsEpisode episode;
    ClipsTabWindow window(episode);
    QQuickItem* root = window.root();

    // Forcing the planning state makes the processing face show the five known clips plus three
    // skeleton cards.
    episode.controller->setForcedState(QStringLiteral("planning"));
    window.settle();
    ASSERT_NE(test::firstShownItem(root, "processingFace"), nullptr);
    EXPECT_EQ(test::firstShownItem(root, "normalFace"), nullptr);
    EXPECT_EQ(test::shownItems(root, "clipCard").size(), 5u);
    EXPECT_EQ(test::shownItems(root, "skeletonCard").size(), 3u);
    const auto titles = test::shownTexts(root, "stepTitle");
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[0], "Copied to this computer");
    EXPECT_EQ(titles[1], "Transcribed on this computer");
    EXPECT_EQ(titles[2], "Finding clips with Claude Code");
    EXPECT_EQ(test::shownTexts(root, "stepDetail")[1], "2 speakers \u00B7 6 words");
    // The figure counts the five clips found against an estimate.
    EXPECT_EQ(test::shownTexts(root, "stepFigure"), std::vector<QString>{"5 of ~15"});
    EXPECT_NE(test::firstShownItem(root, "processingStop"), nullptr);
    test::keepGrab(window.view.get(), "clips-tab-processing.png");

    // Paused at the plan's limit: the banner, cards only, and the way on.
    episode.controller->setForcedState(std::nullopt);
    // A pause with no times for the clip-finder skill shows the plan-limit banner, drops skeletons
    // and the stop control, and marks the third step paused.
    episode.controller->storePause(std::nullopt, std::nullopt, QStringLiteral("clip-finder"));
    window.settle();
    ASSERT_NE(test::firstShownItem(root, "processingFace"), nullptr);
    QQuickItem* banner = test::firstShownItem(root, "pausedBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->property("title").toString(), "You've reached your Claude plan's limit");
    EXPECT_EQ(banner->property("text").toString(),
              "Finding clips continues by itself when your plan resets. The 5 clips found so far are ready to edit.");
    EXPECT_EQ(test::shownTexts(root, "bannerAction"), std::vector<QString>{"Try now"});
    EXPECT_TRUE(test::shownItems(root, "skeletonCard").empty());
    EXPECT_EQ(test::shownTexts(root, "stepTitle")[2], "Paused: plan limit");
    EXPECT_EQ(test::firstShownItem(root, "processingStop"), nullptr);
    test::keepGrab(window.view.get(), "clips-tab-paused.png");

    // A failure shows in the banner on this face too, until dismissed.
    episode.controller->setProblem(QStringLiteral("Claude Code <i>isn't</i> installed."));
    window.settle();
    QQuickItem* problem = test::firstShownItem(root, "problemBanner");
    ASSERT_NE(problem, nullptr);
    window.click(test::firstShownItem(root, "dismissProblem"));
    EXPECT_FALSE(episode.controller->problem());

    // "Try now" clears the pause and runs the clip finder again.
    window.click(test::firstShownItem(root, "bannerAction"));
    EXPECT_FALSE(episode.controller->isPaused());
    ASSERT_TRUE(episode.port->agent()->isRunning());
    EXPECT_TRUE(episode.controller->isPlanning());
    window.settle();
    EXPECT_EQ(test::shownItems(root, "skeletonCard").size(), 3u);
    episode.port->stopAgent();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !episode.port->agent()->isRunning(); }, 15000));
    EXPECT_FALSE(episode.controller->isPlanning());
}

TEST(ClipsTabView, AnEpisodeWithoutClipsOffersToGetThem) {
    ClipsEpisode episode;
    // An empty plan is written and reloaded before the window exists, so the tab opens on its
    // empty state.
    VantrelJSON::write(ClipPlan{}, episode.path / "clips.json");
    episode.controller->reload();
    ClipsTabWindow window(episode);
    QQuickItem* root = window.root();
    ASSERT_NE(test::firstShownItem(root, "emptyState"), nullptr);
    // With no clips there is nothing to filter or sort, so neither control shows.
    EXPECT_EQ(test::firstShownItem(root, "layoutFilter"), nullptr);
    EXPECT_EQ(test::firstShownItem(root, "sortSelect"), nullptr);
    // Get clips starts the agent, and the processing face takes over with two skeleton cards.
    window.click(test::firstShownItem(root, "getClips"));
    ASSERT_TRUE(episode.port->agent()->isRunning());
    window.settle();
    EXPECT_NE(test::firstShownItem(root, "processingFace"), nullptr) << "finding clips takes the tab over";
    EXPECT_EQ(test::shownItems(root, "skeletonCard").size(), 2u);
    episode.port->stopAgent();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !episode.port->agent()->isRunning(); }, 15000));
}

TEST(ClipsTabView, AHoverPreviewBuildsOnlyAfterTheWaitAndGoesWithTheHover) {
    ClipsEpisode episode;
    // The tab model is used without a window; the previews only need its port.
    ClipsTabModel tab;
    tab.setPort(episode.port);

    // Leaving before the wait builds nothing.
    ClipHoverPreview passing;
    passing.setTab(&tab);
    passing.setClipId("c01");
    passing.setActive(true);
    // Leaving after a third of the wait and then waiting twice the wait proves the pending build
    // was cancelled, not just delayed.
    QTest::qWait(ClipHoverPreview::waitMs / 3);
    passing.setActive(false);
    QTest::qWait(ClipHoverPreview::waitMs * 2);
    EXPECT_FALSE(passing.building());
    EXPECT_EQ(passing.player(), nullptr);

    // Resting on the card: a muted, looping player, shown a little later.
    ClipHoverPreview resting;
    resting.setTab(&tab);
    resting.setClipId("c01");
    resting.setActive(true);
    // Right after becoming active there is no player yet; it appears only once the wait has passed
    // and the build is ready.
    EXPECT_EQ(resting.player(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return resting.ready(); }, 20000));
    ASSERT_NE(resting.player(), nullptr);
    EXPECT_TRUE(resting.player()->muted());
    EXPECT_FALSE(resting.player()->hasSound());
    // Playback must actually advance past 0.1 s, not just exist.
    ASSERT_TRUE(QTest::qWaitFor([&] { return resting.player()->time() > 0.1; }, 10000));

    // Leaving tears it down; a build that lands after leaving is dropped.
    resting.setActive(false);
    EXPECT_EQ(resting.player(), nullptr);
    EXPECT_FALSE(resting.ready());
    // Leaving while a build is under way, then waiting a second, proves a build that finishes late
    // is thrown away.
    resting.setActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return resting.building(); }, 5000));
    resting.setActive(false);
    QTest::qWait(1000);
    EXPECT_EQ(resting.player(), nullptr);
}

// analysis.json is a pipe nobody writes to: a preview that opened it would
// wait forever. The preview takes the port's parsed analysis instead.
TEST(ClipsTabView, AHoverPreviewUsesTheParsedAnalysisNotTheFile) {
    test::TemporaryFolder folder;
    fs::copy_file(test::media("video-30.mp4"), folder / "source.mp4");
    // Opening a FIFO for reading blocks until a writer opens it, so a preview that read
    // analysis.json would never get ready.
    ASSERT_EQ(::mkfifo((folder / "analysis.json").c_str(), 0600), 0);
    // Declared after folder, so it runs before the folder is removed.
    struct Release {
        fs::path pipe;
        // Lets go of a reader still waiting, so no thread is left hanging.
        ~Release() {
            // With a reader blocked in open, this non-blocking write open succeeds and its close
            // gives that reader end of file; with no reader the open fails and fd is negative, so
            // nothing is closed.
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    } release{folder / "analysis.json"};

    FakeClipsPort port;
    // The port's folder is the temporary one, so the preview finds source.mp4 and the pipe there.
    port.where = qpath(folder.path());
    port.clips.clips = {gridClip("c01", 0.0, 2.4, 71, std::nullopt, "")};
    port.words = test::timedTranscript(6);
    ProjectInfo info;
    info.title = "Talk";
    info.source.file = "source.mp4";
    info.source.duration = 3;
    info.source.width = 640;
    info.source.height = 360;
    info.source.fps = 30;
    port.project = info;
    // A non-null, empty parsed analysis; the preview must use it and ask the port at least once.
    port.parsed = std::make_shared<const VisualAnalysis>();
    ClipsTabModel tab;
    tab.setPort(&port);

    ClipHoverPreview preview;
    preview.setTab(&tab);
    preview.setClipId("c01");
    preview.setActive(true);
    // Readiness within the timeout shows the pipe was never opened for reading.
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.ready(); }, 20000));
    EXPECT_GE(port.analysisAsked, 1);
    preview.setActive(false);
}

TEST(ClipsTabView, TheEpisodeScreenShowsTheClipsTab) {
    test::ModelPlace place;
    test::writeEpisode(place.root(), "Pilot", "Pilot", {{"transcribe", "done"}, {"plan", "done"}});
    auto model = place.makeModel();
    // Setup is marked complete before the main window loads.
    model->setSetupComplete(true);
    QQmlApplicationEngine engine;
    QQuickWindow* window = app::loadMainWindow(engine, model.get());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    model->select(QStringLiteral("episode"), qpath(place.root() / "Pilot"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::firstShownItem(window->contentItem(), "clipsTab") != nullptr; }, 5000));
    // No transcript yet: the tab shows the episode being processed.
    EXPECT_NE(test::firstShownItem(window->contentItem(), "processingFace"), nullptr);
}
