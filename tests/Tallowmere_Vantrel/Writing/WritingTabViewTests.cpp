// The writing tab on a hand-made episode with a real source video and the
// stand-in writer: the posts page and the thumbnail page grabbed to PNG, edits
// written to copy.json, a rewrite by the writer reaching the page and undone,
// the writer card's refusals, the copy buttons' mark, and the thumbnail maker
// saving a picture drawn from a frame of the video.

#include "../EpisodeFixtures.h"
#include "../PipelineFixtures.h"
#include "../ShownItems.h"

#include "Agents/AgentInstaller.h"
#include "App/AppFolders.h"
#include "Model/VantrelJSON.h"
#include "Pipeline/EpisodeController.h"
#include "Pipeline/PipelineEffects.h"
#include "Writing/ThumbnailEditorModel.h"
#include "Writing/WritingTabModel.h"

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <QLocale>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>

using namespace vantrel;
using vantrel::test::qpath;
namespace fs = std::filesystem;

namespace {

// Drives the writing tab through QML in a real window over an episode folder built on disk, with
// agent runs sent to a test tool that records its command lines and writes a prepared copy.json.
// WritingEpisode lays out the folder and wires the agent effects; WritingTabWindow loads
// WritingTab.qml for its controller and finds, clicks, types into and grabs named items. The tests
// check both what the page shows and what copy.json, thumbnail.json and the PNGs on disk hold.
// HeldThumbnailRender swaps in a drawing that blocks on a gate, so a save can be made while a
// render still runs.
Clip writingClip(const std::string& id, double start, double end, std::optional<int> score, const std::string& title) {
    Clip clip;
    clip.id = id;
    clip.start = start;
    clip.end = end;
    clip.hookScore = score;
    clip.hook = "Hook of " + id;
    if (!title.empty()) clip.title = title;
    return clip;
}

PlatformPost writingPost(Platform platform, std::optional<std::string> title, std::string caption,
                    std::vector<std::string> hashtags) {
    PlatformPost post;
    post.platform = platform;
    post.title = std::move(title);
    post.caption = std::move(caption);
    post.hashtags = std::move(hashtags);
    return post;
}

// The tests write this copy and compare drafts and files back to it. c02 holds no posts, so only
// one clip counts; the YouTube caption carries "[LINK]" and a hashtag stored with its "#"; the X
// post has four hashtags; the chapters are only 5 s apart.
CopyFile writtenCopy() {
    CopyFile copy;
    copy.episode.titles = {"Rent is up again", "Why your landlord smiles"};
    copy.episode.description = "We talk about rent.";
    copy.episode.showNotes = "Notes";
    copy.episode.chapters = {{0, "Intro"}, {5, "Rent"}, {60, "Hiring"}};
    copy.episode.newsletterSubject = "This week";
    copy.episode.newsletter = "Three words here";
    copy.episode.thread = {"First post", "Second post"};
    copy.episode.thumbnailTitles = {"Rent is up"};
    copy.clips = {ClipCopy{"c01",
                           {writingPost(Platform::youtube, "Rent keeps rising", "Why rent rises. [LINK]", {"rent", "#money"}),
                            writingPost(Platform::x, std::nullopt, "Short one", {"a", "b", "c", "d"})}},
                  ClipCopy{"c02", {}}};
    return copy;
}

// An episode with a three-second source, three clips and written copy; agent
// runs go to the stand-in tool, which writes `rewrite` as copy.json.
struct WritingEpisode {
    // Members are initialised in declaration order, so place must come first: the model and every
    // path below are built from it.
    test::ModelPlace place;
    std::unique_ptr<AppModel> model = place.makeModel();
    fs::path path = place.root() / "Talk";
    fs::path home = place.folder / "home";
    fs::path calls = place.folder / "calls.jsonl";
    fs::path rewrite = place.folder / "rewrite.json";
    // Set at the end of the constructor, once every file it reads is on disk.
    EpisodeController* controller = nullptr;

    // withCopy false leaves no copy.json, which opens the writer card; withClips false writes a
    // plan with no clips.
    explicit WritingEpisode(bool withCopy = true, bool withClips = true) {
        test::writeEpisode(place.root(), "Talk", "Talk", {{"transcribe", "done"}, {"plan", "done"}});
        fs::copy_file(test::media("video-30.mp4"), path / "source.mp4");
        VantrelJSON::write(test::timedTranscript(6), path / "transcript.json");
        test::writeFile(path / "analysis.json", "{}");
        ClipPlan plan;
        plan.preset = "bold";
        if (withClips)
            plan.clips = {writingClip("c01", 0.0, 2.4, 88, "Why rent keeps rising"), writingClip("c02", 0.5, 1.4, std::nullopt, ""),
                          writingClip("c03", 1.0, 2.9, 64, "The first hire")};
        VantrelJSON::write(plan, path / "clips.json");
        if (withCopy) VantrelJSON::write(writtenCopy(), path / "copy.json");

        // Both tool names link to the same test program inside the test home, so whichever agent
        // the app picks runs it.
        fs::create_directories(home / ".local/bin");
        for (const char* tool : {"claude", "codex"})
            fs::create_symlink(test::binFolder() / "stand-in-agent", home / ".local/bin" / tool);
        // Only the agent effects are replaced; the model's other pipeline effects are copied over
        // unchanged.
        auto pipeline = std::make_shared<PipelineEffects>(*model->pipelineEffects());
        pipeline->agent = effects();
        model->setPipelineEffects(std::move(pipeline));
        controller = model->controller(qpath(path));
        // Waits until the transcript is read so each test starts from a settled controller.
        EXPECT_TRUE(test::waitFor([&] { return !controller->isReadingTranscript(); }));
    }

    AgentRunner::Effects effects() {
        AgentRunner::Effects effects;
        const AgentInstaller::Places places{qpath(home), qpath(place.folder / "tools")};
        effects.findTool = [places](AgentKind agent) { return AgentInstaller::executable(agent, places); };
        // Does nothing, so no workspace files are written into the episode for a run.
        effects.installWorkspace = [](const ProjectFolder&) {};
        // Captures this, so the episode must outlive any run that asks for the environment. The
        // call log, the event script and the copy to write reach the tool as environment
        // variables.
        effects.environment = [this] {
            QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
            base.insert(QStringLiteral("STANDIN_RECORD"), qpath(calls));
            base.insert(QStringLiteral("STANDIN_SCRIPT"), qpath(test::sourceFile("fixtures/agent/claude-success.jsonl")));
            base.insert(QStringLiteral("STANDIN_COPY"), qpath(rewrite));
            return AppFolders::childEnvironment(base, QStringLiteral("/engine"), qpath(home));
        };
        // A fixed clock keeps event times the same on every run.
        effects.now = [] { return AgentEvents::Instant(std::chrono::seconds(1767200000)); };
        effects.tailIntervalMs = 50;
        return effects;
    }

    // "Clip n · title" of the n-th clip in the episode's order.
    QString heading(int number) const {
        // number is 1-based; at throws for a number outside the ordered clips.
        const Clip clip = controller->orderedClips().at(std::size_t(number - 1));
        return QStringLiteral("Clip %1 \u00B7 ").arg(number) + QString::fromStdString(clip.displayTitle());
    }

    // Reads copy.json from disk on each call, so a check sees what was written, not the tab's
    // draft.
    CopyFile stored() const { return VantrelJSON::read<CopyFile>(path / "copy.json"); }

    // Each line of the call log is a JSON object whose argv holds the command line; the argument
    // after each "-p" is a prompt. Stopping at i + 1 keeps a trailing "-p" from reading past the
    // end.
    std::vector<std::string> prompts() const {
        std::vector<std::string> out;
        std::ifstream in(calls);
        std::string line;
        while (std::getline(in, line)) {
            const auto argv = nlohmann::json::parse(line)["argv"];
            for (std::size_t i = 0; i + 1 < argv.size(); ++i)
                if (argv[i] == "-p") out.push_back(argv[i + 1]);
        }
        return out;
    }
};

// English number grouping while a test runs.
struct EnglishNumbers {
    // Holds the default locale as it was when the struct was built, before the constructor body
    // replaces it.
    QLocale before;
    EnglishNumbers() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~EnglishNumbers() { QLocale::setDefault(before); }
};

// The tab alone in a window of the episode screen's size.
struct WritingTabWindow {
    // First member, so English grouping is set before the engine and view exist and restored only
    // after they are destroyed, members going in reverse order.
    EnglishNumbers numbers;
    QQmlEngine engine;
    std::unique_ptr<QQuickView> view;
    WritingTabModel* tab = nullptr;

    explicit WritingTabWindow(WritingEpisode& episode, QSize size = {1180, 1100}) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setColor(QColor(QStringLiteral("#09090B"))); // the episode screen's ground
        view->resize(size);
        // Set before setSource so the root object has its controller from the start.
        view->setInitialProperties({{"controller", QVariant::fromValue<QObject*>(episode.controller)}});
        view->setSource(QUrl(QStringLiteral("qrc:/Vantrel/qml/writing/WritingTab.qml")));
        // On a load failure the first QML error is printed.
        EXPECT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // The root item exposes its WritingTabModel through its "tab" property.
        tab = qobject_cast<WritingTabModel*>(view->rootObject()->property("tab").value<QObject*>());
        EXPECT_NE(tab, nullptr);
        settle();
    }
    QQuickItem* root() const { return view->rootObject(); }
    void settle() {
        QCoreApplication::processEvents();
        QTest::qWait(80);
    }
    // The first item test::shownItems finds under that name, or nullptr when there is none.
    QQuickItem* shown(const QString& name) const {
        const auto items = test::shownItems(root(), name);
        return items.empty() ? nullptr : items.front();
    }
    QString textOf(const QString& name) const {
        QQuickItem* item = shown(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    void click(const QString& name) {
        settle(); // an item that just appeared is placed by the layouts' next pass
        clickAsPlaced(name);
    }
    // Clicks where the item is now, letting nothing else run first.
    void clickAsPlaced(const QString& name) {
        QQuickItem* item = shown(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        // mouseClick takes window coordinates, so the item's centre is mapped to the scene first.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }
    void type(const char* text) {
        // One key click per character, so only plain single-byte text can be typed.
        for (const char* c = text; *c; ++c) QTest::keyClick(view.get(), *c);
    }
    void keep(const std::string& name) {
        // The grab is saved beside the test binaries to be looked at.
        const QImage image = view->grabWindow();
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(qpath(test::binFolder() / name)));
    }
};

} // namespace

TEST(WritingTabView, ThePostsPageShowsTheClipsPostsAndEditsAreWrittenAtOnce) {
    WritingEpisode episode;
    WritingTabWindow window(episode);
    WritingTabModel& tab = *window.tab;
    ASSERT_TRUE(tab.loaded());
    while (tab.clipId() != "c01") tab.nextClip();
    window.settle();
    // The draft read from disk equals what was written, with nothing changed on load.
    EXPECT_EQ(tab.draft(), writtenCopy());

    // The navigation counts: clips with posts (not posts), titles, chapters, thread, thumbnail titles.
    std::vector<QString> counts = test::shownTexts(window.root(), "navCount");
    // In navigation order: clips holding posts (c01 only), two titles, three chapters, two thread
    // posts, one thumbnail title.
    EXPECT_EQ(counts, (std::vector<QString>{"1", "2", "3", "2", "1"}));
    EXPECT_EQ(window.textOf("clipHeading"), episode.heading(episode.controller->number("c01")));
    EXPECT_EQ(window.textOf("captionLabel"), "Description");
    EXPECT_NE(window.shown("titleSection"), nullptr);
    EXPECT_NE(window.shown("linkNote"), nullptr);
    // The caption counts with its hashtags: 22 + 2 + "#rent #money" (12).
    EXPECT_EQ(window.textOf("captionCount"), "36 / 5,000");
    // Two hashtags against the YouTube post's allowance of 15.
    EXPECT_EQ(window.textOf("hashtagCount"), "2 of 15");
    // A chip puts "#" before the stored text, so the stored "#money" shows as "##money".
    EXPECT_EQ(test::shownTexts(window.root(), "hashtagChip"), (std::vector<QString>{"#rent", "##money"}));
    window.keep("writing-posts.png");
    // The rewrite field is held to 440 in a wide card; the caption box keeps its least height.
    ASSERT_NE(window.shown("rewriteBar"), nullptr);
    EXPECT_GT(window.shown("postCard")->width(), 800);
    EXPECT_LE(window.shown("rewriteBar")->width(), 440);
    EXPECT_GE(window.shown("postCaption")->height(), 96);

    // Each edit writes the whole document at once.
    tab.setPostCaption(QStringLiteral("Why rent rises."));
    EXPECT_EQ(episode.stored().post("c01", Platform::youtube)->caption, "Why rent rises.");
    // The typed "  #Housing " is trimmed and lower-cased to "housing" before it is appended.
    tab.commitHashtag(QStringLiteral("  #Housing "));
    EXPECT_EQ(episode.stored().post("c01", Platform::youtube)->hashtags,
              (std::vector<std::string>{"rent", "#money", "housing"}));
    window.settle();
    // The new caption no longer carries "[LINK]", and the note goes once the page has settled.
    EXPECT_EQ(window.shown("linkNote"), nullptr);

    // "Add" opens the field; Return commits one tag and closes it, Escape adds nothing.
    window.click("addHashtag");
    QQuickItem* field = window.shown("newHashtag");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(window.shown("addHashtag"), nullptr);
    // The click gives the new field focus so the typed keys reach it.
    window.click("newHashtag");
    window.type("  ##Rent Prices ");
    QTest::keyClick(window.view.get(), Qt::Key_Return);
    window.settle();
    EXPECT_EQ(episode.stored().post("c01", Platform::youtube)->hashtags,
              (std::vector<std::string>{"rent", "#money", "housing", "rent prices"}));
    EXPECT_EQ(window.shown("newHashtag"), nullptr);
    window.click("addHashtag");
    window.click("newHashtag");
    window.type("dropped");
    QTest::keyClick(window.view.get(), Qt::Key_Escape);
    window.settle();
    EXPECT_EQ(window.shown("newHashtag"), nullptr);
    EXPECT_EQ(episode.stored().post("c01", Platform::youtube)->hashtags.size(), 4u);
    // Editing the YouTube post leaves the same clip's X post as written.
    EXPECT_EQ(episode.stored().post("c01", Platform::x), writtenCopy().post("c01", Platform::x));

    // A platform without a post asks the writer for one; the choice stays across clips.
    tab.setPlatformKey(QStringLiteral("instagram"));
    window.settle();
    EXPECT_EQ(window.textOf("emptyPostText"),
              "No Instagram Reels post for this clip yet. Ask Claude Code to write one below.");
    while (tab.clipIndex() != 0) tab.nextClip();
    // From the first clip, previous wraps to the third.
    tab.previousClip();
    window.settle();
    EXPECT_EQ(window.textOf("clipHeading"), episode.heading(3));
    // The chosen platform is kept when the clip changes.
    EXPECT_EQ(tab.platformKey(), "instagram");
    window.click("nextClip");
    window.click("nextClip");
    // Two clicks from the third clip wrap to the first and then reach the second.
    EXPECT_EQ(window.textOf("clipHeading"), episode.heading(2));
    tab.setItem(QStringLiteral("posts"));
    // A clip without a title shows its hook, and without a hook score only its length.
    while (tab.clipId() != "c02") tab.nextClip();
    window.settle();
    // c02 has no title, so the heading ends with its hook.
    EXPECT_TRUE(window.textOf("clipHeading").endsWith(QString("\u00B7 Hook of c02")));
    // c02 runs from 0.5 to 1.4, and its 0.9 s shows as 0:01.
    EXPECT_EQ(window.textOf("clipDetails"), "0:01");

    // The chapters page shows the check's finding with a capital letter.
    window.click("nav_chapters");
    // The chapters 0, 5 and 60 are only 5 s apart at the start.
    EXPECT_EQ(window.textOf("chaptersIssue"), "Chapters must be at least 10 s apart and in order");
    EXPECT_EQ(test::shownTexts(window.root(), "chapterStart"), (std::vector<QString>{"0:00", "0:05", "1:00"}));
    window.keep("writing-chapters.png");
    window.click("nav_newsletter");
    // The newsletter body "Three words here" counts 3 words.
    EXPECT_EQ(window.textOf("docNote"), "3 words");
    window.click("nav_titles");
    EXPECT_EQ(test::shownTexts(window.root(), "titleField"),
              (std::vector<QString>{"Rent is up again", "Why your landlord smiles"}));
    EXPECT_EQ(window.shown("copyAll"), nullptr); // titles copy one by one
    window.keep("writing-titles.png");
    window.click("nav_thread");
    EXPECT_EQ(test::shownItems(window.root(), "threadPost").size(), 2u);
}

TEST(WritingTabView, TheThumbnailPageFindsFramesAndShowsThePreview) {
    WritingEpisode episode;
    WritingTabWindow window(episode);
    window.click("nav_thumbnail");
    ASSERT_NE(window.shown("thumbnailEditor"), nullptr);
    auto* maker = qobject_cast<ThumbnailEditorModel*>(window.shown("thumbnailEditor")->property("editor").value<QObject*>());
    ASSERT_NE(maker, nullptr);
    // No thumbnail.json: the first suggestion is the title.
    EXPECT_EQ(maker->title(), "Rent is up");
    // A frame search can take up to a minute; the preview image is awaited separately once
    // candidates exist.
    ASSERT_TRUE(test::waitFor([&] { return !maker->finding() && !maker->candidateList().empty(); }, 60000));
    ASSERT_TRUE(test::waitFor([&] { return maker->hasImage(); }, 30000));
    window.settle();
    const auto cells = test::shownItems(window.root(), "candidateCell");
    // One cell per candidate.
    ASSERT_EQ(cells.size(), maker->candidateList().size());
    // Each cell shows its frame's picture from the thumbnail folder.
    for (QQuickItem* cell : cells) {
        auto* picture = cell->findChild<QQuickItem*>(QStringLiteral("candidatePicture"));
        ASSERT_NE(picture, nullptr);
        // Status 1 is Image.Ready in QML, so every candidate's picture loaded.
        EXPECT_EQ(picture->property("status").toInt(), 1) << picture->property("source").toString().toStdString();
    }
    EXPECT_EQ(test::shownTexts(window.root(), "suggestionChip").front(), "Rent is up");
    window.keep("writing-thumbnail.png");
}

TEST(WritingTabView, ARewriteByTheWriterReachesThePageAndCanBeUndone) {
    WritingEpisode episode;
    CopyFile rewritten = writtenCopy();
    rewritten.episode.description = "Rent, told in one line.";
    // The tool writes this file as copy.json when the run ends, with only the description changed.
    VantrelJSON::write(rewritten, episode.rewrite);

    WritingTabWindow window(episode);
    WritingTabModel& tab = *window.tab;
    window.click("nav_description");
    // The 19 characters of "We talk about rent." against the description's 5,000.
    EXPECT_EQ(window.textOf("docNote"), "19 / 5,000");
    EXPECT_EQ(window.textOf("editorArea"), "We talk about rent.");
    tab.setAsk(QStringLiteral("   \n"));
    tab.sendRewrite(); // blanks send nothing and stay
    EXPECT_EQ(tab.ask(), "   \n");
    EXPECT_FALSE(episode.controller->agent()->isRunning());

    tab.setAsk(QStringLiteral(" one line "));
    tab.sendRewrite();
    // A send that starts a run clears the ask field.
    EXPECT_EQ(tab.ask(), "");
    ASSERT_TRUE(episode.controller->agent()->isRunning());
    EXPECT_FALSE(tab.canUndo()); // not while a run goes
    // The rewritten copy.json reaches the open page without any action by the test.
    ASSERT_TRUE(test::waitFor([&] { return window.textOf("editorArea") == "Rent, told in one line."; }, 20000));
    ASSERT_TRUE(test::waitFor([&] { return !episode.controller->agent()->isRunning(); }, 20000));
    EXPECT_EQ(episode.stored(), rewritten);
    // One run, whose prompt quotes the trimmed ask after the episode description target.
    ASSERT_EQ(episode.prompts().size(), 1u);
    EXPECT_EQ(QString::fromStdString(episode.prompts()[0]),
              WritingRules::writerPrompt() +
                  " The creator asked: \"Rewrite the episode description: one line\". Change only what that asks for.");

    // Undo puts back the draft of the moment of sending and writes it.
    window.settle();
    ASSERT_NE(window.shown("undoRewrite"), nullptr);
    window.click("undoRewrite");
    EXPECT_EQ(episode.stored(), writtenCopy());
    EXPECT_EQ(window.textOf("editorArea"), "We talk about rent.");
    EXPECT_EQ(window.shown("undoRewrite"), nullptr);
}

TEST(WritingTabView, ARewriteThatLeavesTheCopyUnreadableIsShownAndUndoWritesTheCopyBack) {
    WritingEpisode episode;
    nlohmann::json broken = nlohmann::json::parse(VantrelJSON::encode(writtenCopy()));
    // A number where the titles list holds text, so reading the copy fails at that JSON path.
    broken["episode"]["titles"][0] = 7;
    test::writeFile(episode.rewrite, broken.dump(2));
    WritingTabWindow window(episode);
    window.click("nav_description");
    window.tab->setAsk(QStringLiteral("one line"));
    window.tab->sendRewrite();
    ASSERT_TRUE(test::waitFor([&] { return !episode.controller->agent()->isRunning(); }, 20000));
    ASSERT_TRUE(test::waitFor([&] { return window.shown("copyProblem") != nullptr; }, 5000));
    const QString problem = window.textOf("copyProblem");
    // The problem text names the file and the JSON path of the bad value.
    EXPECT_TRUE(problem.startsWith("copy.json couldn't be read at $.episode.titles[0]")) << problem.toStdString();

    ASSERT_NE(window.shown("undoRewrite"), nullptr);
    window.click("undoRewrite");
    // Undo writes the draft of the moment of sending over the unreadable file.
    EXPECT_EQ(episode.stored(), writtenCopy());
    ASSERT_TRUE(test::waitFor([&] { return window.shown("copyProblem") == nullptr; }, 5000));
    EXPECT_EQ(window.shown("undoRewrite"), nullptr);
    EXPECT_EQ(window.textOf("editorArea"), "We talk about rent.");
}

TEST(WritingTabView, UndoRewriteStaysUntilItIsWrittenWhenTheCopyChangedMeanwhile) {
    WritingEpisode episode;
    CopyFile rewritten = writtenCopy();
    rewritten.episode.description = "Rent, told in one line.";
    VantrelJSON::write(rewritten, episode.rewrite);
    WritingTabWindow window(episode);
    window.click("nav_description");
    window.tab->setAsk(QStringLiteral("one line"));
    window.tab->sendRewrite();
    ASSERT_TRUE(test::waitFor([&] { return !episode.controller->agent()->isRunning(); }, 20000));
    ASSERT_TRUE(test::waitFor([&] { return window.textOf("editorArea") == "Rent, told in one line."; }, 20000));
    window.settle();

    // Another version lands before the episode's watcher reads it: it is shown, not written over.
    CopyFile later = rewritten;
    later.episode.showNotes = "Notes written later";
    VantrelJSON::write(later, episode.path / "copy.json");
    ASSERT_NE(window.shown("undoRewrite"), nullptr);
    // clickAsPlaced runs no events before the click, so the watcher has not yet read the later
    // file when undo tries to write.
    window.clickAsPlaced("undoRewrite");
    // Undo leaves the later file standing, shows it, reports why, and keeps its button for another
    // try.
    EXPECT_EQ(episode.stored(), later);
    EXPECT_EQ(window.tab->saveProblem(), "Claude Code changed the copy meanwhile; its version is shown.");
    ASSERT_NE(window.shown("undoRewrite"), nullptr);

    // This click settles first, so the later version is known; undo then writes the draft of the
    // moment of sending.
    window.click("undoRewrite");
    EXPECT_EQ(episode.stored(), writtenCopy());
    EXPECT_EQ(window.textOf("editorArea"), "We talk about rent.");
    EXPECT_EQ(window.shown("undoRewrite"), nullptr);
}

TEST(WritingTabView, EditsDoNotOverwriteACopyTheAgentWroteMeanwhile) {
    WritingEpisode episode;
    // A tab model with no window: setController and shown are enough for its edits to reach
    // copy.json.
    WritingTabModel tab;
    tab.setController(episode.controller);
    tab.shown();
    // The writer's file lands before the episode's watcher reads it.
    CopyFile agents = writtenCopy();
    agents.episode.showNotes = "The agent's notes";
    VantrelJSON::write(agents, episode.path / "copy.json");
    // The typed notes are dropped: the file keeps the agent's version, which the tab now shows.
    tab.setShowNotes(QStringLiteral("Notes typed"));
    EXPECT_EQ(episode.stored(), agents);
    EXPECT_EQ(tab.showNotes(), "The agent's notes");
    EXPECT_EQ(tab.saveProblem(), "Claude Code changed the copy meanwhile; its version is shown.");
    // Once the tab shows the agent's version, an edit is written and the problem clears.
    tab.setShowNotes(QStringLiteral("The agent's notes, typed"));
    EXPECT_EQ(episode.stored().episode.showNotes, "The agent's notes, typed");
    EXPECT_EQ(tab.saveProblem(), "");

    // A write that fails is told and the text stays.
    fs::remove(episode.path / "copy.json");
    // A folder named copy.json makes the write fail while the path still exists.
    fs::create_directory(episode.path / "copy.json");
    tab.setShowNotes(QStringLiteral("Lost?"));
    EXPECT_TRUE(tab.saveProblem().startsWith("Couldn't save copy.json: ")) << tab.saveProblem().toStdString();
    EXPECT_EQ(tab.showNotes(), "Lost?");
}

TEST(WritingTabView, TheWriterCardRefusesWithoutClipsAndStartsTheWriter) {
    {
        WritingEpisode episode(false, false);
        WritingTabWindow window(episode);
        EXPECT_NE(window.shown("writerCard"), nullptr);
        EXPECT_EQ(window.shown("writingPages"), nullptr);
        EXPECT_EQ(window.textOf("writerHeading"), "Nothing written yet");
        window.click("writePosts");
        EXPECT_EQ(window.textOf("writeMessage"), "Find clips first; the posts are written for them.");
        EXPECT_FALSE(episode.controller->agent()->isRunning());
        window.keep("writing-writer-card.png");
    }
    // Clips but no copy.json yet; the prepared rewrite becomes the written copy when the run ends.
    WritingEpisode episode(false, true);
    VantrelJSON::write(writtenCopy(), episode.rewrite);
    WritingTabWindow window(episode);
    window.tab->startWriter();
    ASSERT_TRUE(episode.controller->agent()->isRunning());
    EXPECT_TRUE(window.tab->writerWriting());
    // A second start while the run goes gives the busy line, naming the agent running here.
    window.tab->startWriter(); // busy now
    EXPECT_EQ(window.tab->writeMessage(), "Claude Code is busy. Try again when it's done.");
    // The pages replace the writer card once copy.json is written.
    ASSERT_TRUE(test::waitFor([&] { return window.shown("writingPages") != nullptr; }, 20000));
    EXPECT_EQ(window.tab->draft(), writtenCopy());
    ASSERT_EQ(episode.prompts().size(), 1u);
    // A first write sends the writer prompt alone, with no rewrite ask.
    EXPECT_EQ(QString::fromStdString(episode.prompts()[0]), WritingRules::writerPrompt());
}

TEST(WritingTabView, CopyButtonsMarkTheirKeyForAMomentAndLeaveOthersStanding) {
    WritingEpisode episode;
    WritingTabModel tab;
    std::vector<QString> board;
    std::vector<std::function<void()>> pending;
    // The clipboard and the timer are both replaced: every delayed reset lands in pending, so the
    // test fires resets by hand in any order.
    tab.setClipboard([&](const QString& text) { board.push_back(text); });
    tab.setAfter([&](int ms, QObject*, std::function<void()> fire) {
        EXPECT_EQ(ms, 1500);
        pending.push_back(std::move(fire));
    });
    tab.setController(episode.controller);
    tab.shown();
    while (tab.clipId() != "c01") tab.nextClip();

    // copyAll marks the key "all" and queues the first reset.
    tab.copyAll(); // the posts page: title, a blank line, the full text
    EXPECT_EQ(board.back(), "Rent keeps rising\n\nWhy rent rises. [LINK]\n\n#rent #money");
    // Title indexes start at 0, so 1 copies the second title and marks "title1", queuing the
    // second reset.
    tab.copyTitle(1);
    EXPECT_EQ(board.back(), "Why your landlord smiles");
    EXPECT_EQ(tab.copied(), "title1");
    pending[0](); // the first reset leaves the newer key standing
    EXPECT_EQ(tab.copied(), "title1");
    pending[1]();
    EXPECT_EQ(tab.copied(), "");

    tab.setItem(QStringLiteral("chapters"));
    tab.copyAll();
    // Chapter lines use the same minutes form as chaptersText, and this copy marks "all" again
    // with the third reset.
    EXPECT_EQ(board.back(), "0:00 Intro\n0:05 Rent\n1:00 Hiring");
    tab.setItem(QStringLiteral("thread"));
    EXPECT_EQ(tab.copied(), "all"); // another page's "Copy all" shows it too
    // Marks "all" once more and queues a fourth reset, so the third reset fires while the same key
    // stands.
    tab.copyAll();
    EXPECT_EQ(board.back(), "First post\n\nSecond post");
    pending[2]();
    EXPECT_EQ(tab.copied(), ""); // the same key twice clears with the first reset
}

TEST(ThumbnailMaker, SavesAPictureDrawnFromAFrameAndTellsAFailedSave) {
    WritingEpisode episode;
    ThumbnailEditorModel maker;
    maker.setController(episode.controller);
    maker.setSuggestions({"Rent is up"});
    maker.setTitle(QStringLiteral("Rent"));
    // The title is not blank but no frame image exists yet, so the frame refusal is given.
    maker.save();
    EXPECT_EQ(maker.message(), "Pick a frame first.");

    maker.load();
    ASSERT_TRUE(test::waitFor([&] { return !maker.finding(); }, 60000));
    ASSERT_FALSE(maker.candidateList().empty());
    // The search's list is kept beside the images.
    EXPECT_EQ(VantrelJSON::read<std::vector<ThumbnailCandidate>>(episode.path / "thumbnail/candidates.json"),
              maker.candidateList());
    // The search picks a candidate, moving the time away from 0.
    EXPECT_GT(maker.time(), 0);
    ASSERT_TRUE(test::waitFor([&] { return maker.hasImage() && !maker.isRendering(); }, 30000));
    EXPECT_EQ(maker.message(), "Pick a frame first."); // stays until a save passes

    maker.setTitle(QStringLiteral(" \t "));
    maker.save();
    EXPECT_EQ(maker.message(), "Add a title first, 2 to 5 words.");
    maker.useSuggestion(QStringLiteral("Rent is up"));
    // Highlights are trimmed and lower-cased, so "  RENT " is stored as "rent".
    maker.addHighlight(QStringLiteral("  RENT "));
    maker.renderNow();
    ASSERT_TRUE(test::waitFor([&] { return !maker.isRendering(); }, 30000));
    maker.save();
    EXPECT_EQ(maker.message(), "");
    EXPECT_TRUE(maker.saved());
    EXPECT_TRUE(maker.hasSavedFile());
    const QImage png(qpath(episode.path / "thumbnail/thumbnail.png"));
    ASSERT_FALSE(png.isNull());
    // The saved picture is 1280 × 720, larger than the preview box.
    EXPECT_EQ(png.size(), QSize(1280, 720));
    // A drawn frame, not a plain fill.
    std::set<QRgb> colours;
    // A 40 px grid takes 32 × 18 = 576 samples; more than 20 colours among them rules out a plain
    // fill.
    for (int y = 0; y < png.height(); y += 40)
        for (int x = 0; x < png.width(); x += 40) colours.insert(png.pixel(x, y));
    EXPECT_GT(colours.size(), 20u);
    const auto spec = VantrelJSON::read<ThumbnailSpec>(episode.path / "thumbnail/thumbnail.json");
    EXPECT_EQ(spec, maker.spec());
    EXPECT_EQ(spec.highlight, (std::vector<std::string>{"rent"}));

    // A new editor opens what was saved; a write that fails is told, not "Saved".
    ThumbnailEditorModel again;
    auto effects = ThumbnailEditorModel::Effects::system();
    // Only writeSpec fails; every other effect is the system's.
    effects.writeSpec = [](const ThumbnailSpec&, const fs::path&) { throw std::runtime_error("disk full"); };
    again.setEffects(effects);
    again.setController(episode.controller);
    again.load();
    // The spec comes from thumbnail.json, and no search runs since candidates.json exists.
    EXPECT_EQ(again.spec(), spec);
    EXPECT_FALSE(again.finding()); // candidates.json was there
    ASSERT_TRUE(test::waitFor([&] { return again.hasImage() && !again.isRendering(); }, 30000));
    again.save();
    EXPECT_FALSE(again.saved());
    // The exception's text is shown after the fixed prefix.
    EXPECT_EQ(again.message(), "Couldn't save the thumbnail: disk full");
}

// A stand-in for the core's drawing: a plain picture whose colour stands for
// the title it was drawn with, held back while the test keeps the gate shut.
struct HeldThumbnailRender {
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = true;
        std::vector<std::string> started;
    };
    // Shared with every render lambda, so a render still running on another thread keeps the gate
    // alive after this object is gone.
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();

    // Opens the gate so a render still waiting can return before the test ends.
    ~HeldThumbnailRender() { setOpen(true); }
    static QRgb colourOf(const std::string& title) {
        // The low 24 bits of the title's hash with full alpha, so a saved pixel can be matched to
        // the title it was drawn with. Titles are compared within one run only.
        return 0xFF000000u | QRgb(std::hash<std::string>{}(title) & 0xFFFFFFu);
    }
    void setOpen(bool open) {
        std::lock_guard lock(gate->mutex);
        gate->open = open;
        gate->opened.notify_all();
    }
    bool started(const std::string& title) const {
        std::lock_guard lock(gate->mutex);
        return std::find(gate->started.begin(), gate->started.end(), title) != gate->started.end();
    }
    ThumbnailEditorModel::Effects effects() const {
        auto effects = ThumbnailEditorModel::Effects::system();
        effects.render = [gate = gate](const fs::path&, const ThumbnailSpec& spec, const Style&,
                                       std::shared_ptr<const VisualAnalysis>) {
            std::unique_lock lock(gate->mutex);
            // Recorded before waiting, so started reports a render that is still blocked.
            gate->started.push_back(spec.title);
            // wait releases the mutex while blocked, letting setOpen take it and open the gate.
            gate->opened.wait(lock, [&] { return gate->open; });
            Image picture(64, 36);
            std::fill(picture.pixels.begin(), picture.pixels.end(), colourOf(spec.title));
            return picture;
        };
        return effects;
    }
};

TEST(ThumbnailMaker, SaveWritesThePictureOfTheTitleItSavesAndSavedFollowsTheFile) {
    WritingEpisode episode;
    ThumbnailCandidate frame;
    frame.time = 1.0;
    frame.score = 0.9;
    frame.file = "frame-1.jpg";
    fs::create_directories(episode.path / "thumbnail");
    // One stored candidate, so opening the page loads it and starts no search.
    VantrelJSON::write(std::vector<ThumbnailCandidate>{frame}, episode.path / "thumbnail/candidates.json");
    WritingTabWindow window(episode);
    window.click("nav_thumbnail");
    auto* maker = qobject_cast<ThumbnailEditorModel*>(window.shown("thumbnailEditor")->property("editor").value<QObject*>());
    ASSERT_NE(maker, nullptr);
    HeldThumbnailRender held;
    // Set after the page opened; the gate starts open, so the first render passes at once.
    maker->setEffects(held.effects());
    ASSERT_TRUE(test::waitFor([&] { return maker->hasImage() && !maker->isRendering(); }, 30000));

    QQuickItem* titleField = window.shown("thumbnailTitle");
    QQuickItem* saveButton = window.shown("saveThumbnail");
    ASSERT_NE(titleField, nullptr);
    ASSERT_NE(saveButton, nullptr);
    // Ctrl+A selects the field's text so the typed title replaces it.
    const auto retitle = [&](const char* title) {
        window.click("thumbnailTitle");
        QTest::keyClick(window.view.get(), Qt::Key_A, Qt::ControlModifier);
        window.type(title);
        window.settle();
    };
    const auto storedTitle = [&] {
        return VantrelJSON::read<ThumbnailSpec>(episode.path / "thumbnail/thumbnail.json").title;
    };
    const auto storedColour = [&] {
        // Any pixel of the held picture holds the same colour, so one sample tells which title was
        // drawn.
        return QImage(qpath(episode.path / "thumbnail/thumbnail.png")).pixel(10, 10);
    };

    retitle("Old title");
    // Waits for the render of this title both to start and to finish before saving.
    ASSERT_TRUE(test::waitFor([&] { return held.started("Old title") && !maker->isRendering(); }, 30000));
    window.click("saveThumbnail");
    ASSERT_TRUE(maker->saved());
    EXPECT_EQ(storedTitle(), "Old title");
    EXPECT_EQ(storedColour(), HeldThumbnailRender::colourOf("Old title"));

    // Saved while the new title's picture is still being drawn: nothing stale
    // is written, and the save lands with the picture it belongs to.
    held.setOpen(false);
    // With the gate shut, the new title's render starts and blocks.
    retitle("New title");
    window.click("saveThumbnail");
    // The save waits for its picture: nothing is written yet, and the stored picture still matches
    // the stored title.
    EXPECT_FALSE(maker->saved());
    EXPECT_NE(storedTitle(), "New title");
    EXPECT_EQ(storedColour(), HeldThumbnailRender::colourOf(storedTitle()));
    held.setOpen(true);
    // Opening the gate lets the render finish and the pending save land on its own.
    ASSERT_TRUE(test::waitFor([&] { return maker->saved(); }, 30000));
    EXPECT_EQ(storedTitle(), "New title");
    EXPECT_EQ(storedColour(), HeldThumbnailRender::colourOf("New title"));
    EXPECT_EQ(window.shown("saveThumbnail")->property("text").toString(), "Saved");

    // A picture drawn after the save differs from the file: "Saved" goes off.
    held.setOpen(false);
    retitle("Newer title");
    ASSERT_TRUE(test::waitFor([&] { return held.started("Newer title"); }, 30000));
    held.setOpen(true);
    ASSERT_TRUE(test::waitFor([&] { return !maker->isRendering(); }, 30000));
    window.settle();
    // The new picture differs from the saved file, so saved is false again and the button leaves
    // "Saved".
    EXPECT_FALSE(maker->saved());
    EXPECT_EQ(window.shown("saveThumbnail")->property("text").toString(), "Save thumbnail");
    EXPECT_EQ(storedTitle(), "New title");
}

TEST(WritingTabView, OnlyScreenshotModeOpensOnTheThumbnailPageWhenAsked) {
    WritingEpisode episode;
    // The variable is put back at the end, and unset when it had no value before.
    const QByteArray before = qgetenv("VANTREL_WRITING");
    // Each case is snapshot mode, the variable's value, and the page the tab opens on: only
    // snapshot mode with exactly "thumbnail" opens that page, so "Thumbnail" and a normal run open
    // posts.
    const std::tuple<bool, const char*, const char*> cases[] = {
        {true, "thumbnail", "thumbnail"}, {true, "posts", "posts"}, {true, "Thumbnail", "posts"},
        {false, "thumbnail", "posts"}};
    for (const auto& [snapshot, value, item] : cases) {
        episode.model->setIsSnapshot(snapshot);
        qputenv("VANTREL_WRITING", value);
        // A new tab per case, since the page is chosen when the tab is shown.
        WritingTabModel tab;
        tab.setController(episode.controller);
        tab.shown();
        EXPECT_EQ(tab.item(), item) << snapshot << value;
    }
    episode.model->setIsSnapshot(false);
    if (before.isNull()) qunsetenv("VANTREL_WRITING");
    else qputenv("VANTREL_WRITING", before);
}
