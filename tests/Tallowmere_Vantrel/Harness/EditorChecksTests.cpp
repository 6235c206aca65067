// The editor checks' edits over a real episode and its editor: the lines they
// log, the pictures they take, and what they leave in clips.json; a follow
// past its limit and an editor that is gone end with their own lines.
#include "../Editor/EditorEpisode.h"
#include "../EditorScreen/EditorWindow.h"
#include "Harness/EditorChecks.h"
#include "Playback/LivePlayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct EditsRun {
    test::EditorEpisode episode;
    std::unique_ptr<ClipEditorStack> stack = episode.open();
    QString logFile = test::qpath(episode.place.folder / "out" / "run.log");
    QStringList shots;

    // Runs the edits on c01 while it plays (or where it stands, without
    // `play`); false when they did not end in time.
    bool run(int times = 1, EditorChecks::Options options = {.timeScale = 0.2}, bool play = true) {
        EndToEndLog log(logFile);
        log.start();
        for (int i = 0; i < times; ++i) {
            if (play && stack && stack->player()) stack->player()->play();
            EditorChecks checks([this] { return stack.get(); }, log, [this](const QString& name) { shots << name; },
                                options);
            bool done = false;
            checks.run(QStringLiteral("c01"), [&done] { done = true; });
            // Generous: the tracker runs sanitized, maybe beside other builds.
            if (!QTest::qWaitFor([&] { return done; }, 200000)) return false;
        }
        return true;
    }

    QStringList texts() const {
        QFile log(logFile);
        if (!log.open(QIODevice::ReadOnly)) return {};
        QStringList lines;
        for (const QString& line : QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts))
            lines << line.section(' ', 1);
        return lines;
    }
};

TEST(EditorChecks, StoreTheEditsAndFollowTheHandSetFraming) {
    EditsRun edits;
    ASSERT_NE(edits.stack->player(), nullptr) << edits.stack->playerError().toStdString();
    ASSERT_FALSE(std::filesystem::exists(edits.episode.path / "style.json"));
    ASSERT_TRUE(edits.run());

    const Clip stored = *edits.episode.stored().clip("c01");
    ASSERT_TRUE(stored.style);
    EXPECT_EQ(stored.style->captionY, ClipSession::fixedCaptionY) << "moved in the clip's own patch";
    EXPECT_FALSE(std::filesystem::exists(edits.episode.path / "style.json")) << "the episode's style is left alone";
    ASSERT_EQ(stored.texts.size(), 1u);
    ASSERT_EQ(stored.crops.size(), 1u);
    EXPECT_GE(stored.crops[0].path.size(), 2u) << "followed";

    QStringList texts = edits.texts();
    ASSERT_EQ(texts.size(), 5) << texts.join('\n').toStdString();
    // Without a window there is no play button or transcript to click.
    EXPECT_EQ(texts.takeFirst(), "Play button: not shown");
    EXPECT_EQ(texts.takeFirst(), "Cut no word: none shown inside the clip");
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("After edits: StylePatch(captionTemplate: nil,"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("captionY: 0.22, hookY: nil"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral(", 1 text, 0 cut, still playing "))) << texts[0].toStdString();
    // The captions show where they are stored (below the hook while it
    // shows), at the dragged height while dragging, and back where they are
    // stored once let go without saving.
    const QRegularExpression drag(QStringLiteral(
        "^Live drag: captions at (0\\.\\d\\d), 0\\.60 while dragging, (0\\.\\d\\d) after letting go without saving$"));
    const QRegularExpressionMatch dragged = drag.match(texts[1]);
    ASSERT_TRUE(dragged.hasMatch()) << texts[1].toStdString();
    EXPECT_EQ(dragged.captured(1), dragged.captured(2));
    EXPECT_NE(dragged.captured(1), "0.60");
    EXPECT_EQ(texts[2], QStringLiteral("Reframe: 1 hand-set framing, %1 points followed. %2")
                            .arg(stored.crops[0].path.size())
                            .arg(edits.stack->session()->reframeNoteText()));
    EXPECT_EQ(edits.shots, (QStringList{"reframe", "reframed", "editor-c01"}));
    EXPECT_FALSE(edits.stack->player() && edits.stack->player()->playing()) << "paused for the drag";
}

// The shortest clip is played to its end before its edits: the framing
// goes back to the clip's start, so the follow has the clip to run through.
TEST(EditorChecks, AClipPlayedToItsEndIsFollowedFromItsStart) {
    EditsRun edits;
    LivePlayer* player = edits.stack->player();
    ASSERT_NE(player, nullptr) << edits.stack->playerError().toStdString();
    player->seek(player->duration());
    ASSERT_TRUE(QTest::qWaitFor([&] { return edits.stack->session()->time() >= player->duration() - 0.05; }, 5000));
    ASSERT_TRUE(edits.run(1, {.timeScale = 0.2}, false));

    const Clip stored = *edits.episode.stored().clip("c01");
    ASSERT_EQ(stored.crops.size(), 1u) << edits.texts().join('\n').toStdString();
    const std::vector<CropOverride::Point>& path = stored.crops[0].path;
    ASSERT_GE(path.size(), 3u) << edits.texts().join('\n').toStdString();
    EXPECT_NEAR(path.front().t, stored.start, 0.1);
    for (std::size_t i = 1; i < path.size(); ++i)
        EXPECT_LT(path[i].t - path[i - 1].t, 1.0) << "followed all along, not held from the start to the end";
}

TEST(EditorChecks, FollowPastItsLimitIsStoppedAndASecondPassAddsAnotherText) {
    EditsRun edits;
    ASSERT_TRUE(edits.run(2, {.timeScale = 0.2, .followLimitSeconds = 0}));

    const Clip stored = *edits.episode.stored().clip("c01");
    EXPECT_EQ(stored.texts.size(), 2u);
    EXPECT_TRUE(stored.crops.empty()) << "a follow given up stores nothing";
    EXPECT_FALSE(edits.stack->session()->following());
    EXPECT_FALSE(edits.stack->session()->reframing());

    const QStringList texts = edits.texts();
    ASSERT_EQ(texts.size(), 12) << texts.join('\n').toStdString();
    EXPECT_TRUE(texts[2].contains(QStringLiteral(", 1 text, 0 cut, still playing "))) << texts[2].toStdString();
    EXPECT_TRUE(texts[8].contains(QStringLiteral(", 2 text, 0 cut, still playing "))) << texts[8].toStdString();
    for (int at : {4, 10}) {
        EXPECT_EQ(texts[at], "Following still going after 0 s, stopped");
        EXPECT_TRUE(texts[at + 1].startsWith(QStringLiteral("Reframe: 0 hand-set framing, 0 points followed."))) << texts[at + 1].toStdString();
    }
    EXPECT_EQ(edits.shots, (QStringList{"reframe", "reframed", "editor-c01", "reframe", "reframed", "editor-c01"}));
}

// In a window, as in the scripted run: the clip, played to its end, is
// started again from the play button, and the edits, a word cut by a click
// in the transcript among them, leave it playing and reach clips.json.
TEST(EditorChecks, InTheEditorWindowTheEditsAndACutWordLeaveTheClipPlaying) {
    // A clip long enough to play on through the edits on a busy machine.
    test::EditorEpisode episode(60, test::longIndexVideo, 15);
    test::EditorWindow window(episode);
    LivePlayer* player = window.stack->player();
    ASSERT_NE(player, nullptr) << window.stack->playerError().toStdString();
    player->seek(player->duration());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.stack->session()->time() >= player->duration() - 0.05; }, 5000));
    const double before = window.stack->session()->cuts()->duration();

    const QString logFile = test::qpath(episode.place.folder / "out" / "run.log");
    EndToEndLog log(logFile);
    log.start();
    EditorChecks checks([&window] { return window.stack.get(); }, log, [](const QString&) {},
                        {.timeScale = 0.2, .followLimitSeconds = 0});
    bool done = false;
    checks.run(QStringLiteral("c01"), [&done] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 200000));

    QFile file(logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList texts;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) texts << line.section(' ', 1);
    ASSERT_GE(texts.size(), 3) << texts.join('\n').toStdString();
    EXPECT_TRUE(texts[0].startsWith("Play button: playing true at ")) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith("Cut the word \"")) << texts[1].toStdString();
    EXPECT_TRUE(texts[2].endsWith(", 1 text, 1 cut, still playing true")) << texts[2].toStdString();

    const Clip stored = *episode.stored().clip("c01");
    ASSERT_EQ(stored.removed.size(), 1u);
    EXPECT_LT(window.stack->session()->cuts()->duration(), before - 0.05) << "the clip is shorter by the word";
}

TEST(EditorChecks, AnEditorThatIsGoneEndsWithItsLine) {
    EditsRun edits;
    const ClipPlan before = edits.episode.stored();
    edits.stack.reset();
    ASSERT_TRUE(edits.run());
    EXPECT_EQ(edits.texts(), QStringList{"Editor closed during the edits of c01"});
    EXPECT_TRUE(edits.shots.isEmpty());
    EXPECT_EQ(edits.episode.stored(), before);
}

} // namespace
} // namespace vantrel
