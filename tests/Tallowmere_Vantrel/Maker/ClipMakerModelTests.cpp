// The clip maker's view-models against a real episode folder, the player
// scripted: where the clip starts, the source player's life with the maker,
// set start and end, seeks, keys, saving (with its two messages) and what
// the transcript column and the timeline do to the clip.

#include "MakerEpisode.h"

#include "Maker/ClipMakerModel.h"
#include "Maker/MakerTimelineModel.h"
#include "Maker/MakerTranscriptModel.h"
#include "Playback/SourcePlayer.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QVariantMap>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

struct PlayerLog {
    int plays = 0, pauses = 0;
    std::vector<double> seeks;
    bool running = false;
    std::vector<QString> files;
};

struct MakerTransport : PlaybackTransport {
    explicit MakerTransport(PlayerLog& log) : log(log) {}
    void play() override {
        ++log.plays;
        log.running = true;
    }
    void pause() override {
        ++log.pauses;
        log.running = false;
    }
    void seek(double seconds) override { log.seeks.push_back(seconds); }
    double position() const override { return log.seeks.empty() ? 0 : log.seeks.back(); }
    bool isRunning() const override { return log.running; }
    PlayerLog& log;
};

// A maker on the episode whose source player is scripted into `log`.
std::unique_ptr<ClipMakerModel> makerOn(test::MakerEpisode& episode, PlayerLog& log) {
    auto maker = std::make_unique<ClipMakerModel>();
    maker->setPlayerFactory([&log](const QString& file, QObject* parent) {
        log.files.push_back(file);
        return new SourcePlayer(std::make_unique<MakerTransport>(log), parent);
    });
    maker->setAppModel(episode.model.get());
    maker->setController(&episode.controller());
    return maker;
}

} // namespace

TEST(ClipMakerModel, StartsOnTheAskedSpanAndOwnsAPlayerWhileOnScreen) {
    test::MakerEpisode episode;
    PlayerLog log;
    auto maker = makerOn(episode, log);

    maker->begin(false);
    EXPECT_EQ(maker->span(), (TimeSpan{0, 30}));
    maker->begin(true, -2, 500);
    EXPECT_EQ(maker->span(), (TimeSpan{0, 30}));
    maker->begin(true, 2.1, 4);
    EXPECT_EQ(maker->span(), (TimeSpan{2.1, 4}));
    EXPECT_EQ(maker->playhead(), 2.1); // no player yet: the clip's start
    EXPECT_EQ(maker->lengthLabel(), "0:01.9");
    EXPECT_EQ(maker->rangeLabel(), "0:02.1 to 0:04.0");

    maker->appear();
    ASSERT_NE(maker->source(), nullptr);
    EXPECT_EQ(log.files, std::vector<QString>{episode.folder() + "/source.mp4"});
    EXPECT_EQ(log.seeks, std::vector<double>{2.1}); // set to the start, not playing
    EXPECT_EQ(log.plays, 0);
    EXPECT_FALSE(episode.model->showSidebar());

    maker->leave();
    EXPECT_EQ(maker->source(), nullptr);
    EXPECT_FALSE(log.running);
    EXPECT_TRUE(episode.model->showSidebar());

    // A new player each time it comes on screen; none in an automated run.
    maker->appear();
    EXPECT_EQ(log.files.size(), 2u);
    maker->leave();
    episode.model->setIsSnapshot(true);
    maker->appear();
    EXPECT_EQ(maker->source(), nullptr);
    EXPECT_EQ(log.files.size(), 2u);
    maker->leave();
}

TEST(ClipMakerModel, SetsEdgesAtThePlayheadAndMovesItWithSeeksAndKeys) {
    test::MakerEpisode episode;
    PlayerLog log;
    auto maker = makerOn(episode, log);
    maker->begin(true, 10, 20);
    maker->appear();

    maker->seek(12.2);
    EXPECT_EQ(maker->playhead(), 12.2);
    maker->setStartAtPlayhead(); // 12.0 and 12.5 around it
    EXPECT_EQ(maker->span(), (TimeSpan{12, 20}));
    maker->seek(17.3);
    maker->setEndAtPlayhead(); // ends 16.9, 17.4, 17.9: 17.4
    EXPECT_EQ(maker->span(), (TimeSpan{12, 17.4}));
    EXPECT_TRUE(maker->insideClip());
    maker->seek(17.4);
    EXPECT_FALSE(maker->insideClip()); // the end itself is outside

    // Play the clip from its start; it stops at its end.
    maker->playClip();
    EXPECT_TRUE(maker->playing());
    EXPECT_EQ(log.seeks.back(), 12);
    maker->source()->tick(17.41);
    EXPECT_FALSE(maker->playing());

    // Space plays and pauses; Ctrl-arrows step and pause; Escape is not the maker's.
    EXPECT_TRUE(maker->keyPressed(Qt::Key_Space, Qt::NoModifier, nullptr));
    EXPECT_TRUE(maker->playing());
    maker->seek(29.99);
    EXPECT_TRUE(maker->keyPressed(Qt::Key_Right, Qt::ControlModifier, nullptr));
    EXPECT_EQ(maker->playhead(), 30); // held at the source's end
    EXPECT_TRUE(maker->keyPressed(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, nullptr));
    EXPECT_EQ(maker->playhead(), 29);
    EXPECT_FALSE(maker->keyPressed(Qt::Key_Left, Qt::NoModifier, nullptr));
    EXPECT_FALSE(maker->keyPressed(Qt::Key_Escape, Qt::NoModifier, nullptr));

    // A focused text field keeps its keys; other items don't.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nTextInput {}", QUrl());
    std::unique_ptr<QObject> field(component.create());
    ASSERT_NE(field, nullptr);
    const int plays = log.plays;
    EXPECT_FALSE(maker->keyPressed(Qt::Key_Space, Qt::NoModifier, field.get()));
    EXPECT_FALSE(maker->keyPressed(Qt::Key_Right, Qt::ControlModifier, field.get()));
    EXPECT_EQ(log.plays, plays);
    QQuickItem plain;
    EXPECT_TRUE(maker->keyPressed(Qt::Key_Space, Qt::NoModifier, &plain));
    maker->leave();
}

TEST(ClipMakerModel, SavesOnWordEdgesOrSaysWhyNot) {
    test::MakerEpisode episode;
    PlayerLog log;
    auto maker = makerOn(episode, log);
    QSignalSpy made(maker.get(), &ClipMakerModel::made);

    maker->setSpan(1.2, 4.19); // 2.99 s
    maker->save();
    EXPECT_EQ(maker->message(), "Make the clip at least 3 seconds long.");
    EXPECT_EQ(episode.stored().clips.size(), 1u);
    EXPECT_EQ(made.count(), 0);

    // Moves in the transcript or on the timeline leave the message; set start clears it.
    maker->setSpan(1.2, 4.3);
    EXPECT_TRUE(maker->hasMessage());
    maker->setStart(1.2);
    EXPECT_FALSE(maker->hasMessage());

    maker->save();
    ASSERT_EQ(made.count(), 1);
    const QString id = made.front().front().toString();
    const ClipPlan plan = episode.stored();
    ASSERT_EQ(plan.clips.size(), 2u);
    const Clip& clip = plan.clips.back();
    EXPECT_EQ(QString::fromStdString(clip.id), id);
    EXPECT_EQ(clip.start, 1.0);
    EXPECT_DOUBLE_EQ(clip.end, 4.4);
    EXPECT_FALSE(maker->hasMessage());
}

TEST(ClipMakerModel, WithoutATranscriptTheSaveFails) {
    test::MakerEpisode episode(false);
    PlayerLog log;
    auto maker = makerOn(episode, log);
    maker->setStart(1.23); // unsnapped
    EXPECT_EQ(maker->spanStart(), 1.23);
    maker->setSpan(1.23, 9);
    maker->save();
    EXPECT_EQ(maker->message(), "The clip couldn't be saved. Try again.");
    EXPECT_EQ(episode.stored().clips.size(), 1u);
}

TEST(ClipMakerModel, TranscriptClicksAndTheWordMenuSetTheClip) {
    test::MakerEpisode episode;
    PlayerLog log;
    auto maker = makerOn(episode, log);
    maker->begin(true, 10, 20);
    maker->appear();
    MakerTranscriptModel transcript;
    transcript.setMaker(maker.get());

    // Words every 0.5 s, Ana's first ten then Ben's ten, and so on: six turns.
    const QVariantList turns = transcript.turns();
    ASSERT_EQ(turns.size(), 6);
    EXPECT_EQ(turns[1].toMap()["name"].toString(), "Ben");
    EXPECT_EQ(turns[1].toMap()["colour"].toString(), "#7CB2FF");
    EXPECT_EQ(turns[1].toMap()["words"].toList().size(), 10);
    EXPECT_EQ(transcript.openingTurn(), 2); // the turn holding 10 s

    transcript.click(3.0, 3.4, false);
    EXPECT_EQ(transcript.anchor(), 3.0);
    EXPECT_EQ(transcript.hint(), "Shift-click where the clip ends");
    EXPECT_EQ(maker->playhead(), 3.0);
    EXPECT_FALSE(maker->playing());
    EXPECT_EQ(transcript.activeTurn(), 0);
    transcript.click(7.0, 7.4, true);
    EXPECT_EQ(maker->span(), (TimeSpan{3.0, 7.4}));
    EXPECT_FALSE(transcript.hasAnchor());
    EXPECT_EQ(transcript.hint(), "Click to jump, shift-click to set the clip");

    transcript.startHere(6.5); // within 1 s of the end: nothing
    EXPECT_EQ(maker->span(), (TimeSpan{3.0, 7.4}));
    transcript.endHere(12.4);
    EXPECT_EQ(maker->span(), (TimeSpan{3.0, 12.4}));
    maker->leave();
}

TEST(ClipMakerModel, TimelineDragsMoveTheClipAndSnapOnRelease) {
    test::MakerEpisode episode;
    PlayerLog log;
    auto maker = makerOn(episode, log);
    maker->begin(true, 10, 20);
    maker->appear();
    MakerTimelineModel timeline;
    timeline.setMaker(maker.get());
    timeline.setAround(false);
    timeline.setAvailableWidth(388); // a 300-pt track over 30 s: 10 pt a second

    EXPECT_EQ(timeline.trackWidth(), 300);
    EXPECT_EQ(timeline.lanes().size(), 2);
    const QVariantList blocks = timeline.blocks();
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0].toMap()["x"].toDouble(), 50);
    EXPECT_EQ(blocks[0].toMap()["number"].toInt(), 1);
    EXPECT_EQ(blocks[0].toMap()["tooltip"].toString(), "First clip");

    // The box keeps its length; the player stays.
    const std::size_t seeks = log.seeks.size();
    timeline.moveBy(12.3);
    timeline.moveBy(22.3);
    EXPECT_TRUE(timeline.moving());
    EXPECT_NEAR(maker->spanStart(), 12.23, 1e-9);
    EXPECT_NEAR(maker->spanEnd(), 22.23, 1e-9);
    EXPECT_EQ(log.seeks.size(), seeks);
    timeline.endMove();
    EXPECT_FALSE(timeline.moving());
    EXPECT_EQ(maker->span(), (TimeSpan{12.0, 22.4})); // starts 12.0/12.5, ends 21.9/22.4/22.9

    // An edge follows the pointer up to a second from the other; the player follows the pointer.
    timeline.dragStartEdge(260);
    EXPECT_EQ(maker->span(), (TimeSpan{21.4, 22.4}));
    EXPECT_NEAR(maker->playhead(), 26, 1e-9);
    timeline.dragStartEdge(153);
    timeline.endEdgeDrag();
    EXPECT_EQ(maker->span(), (TimeSpan{15.5, 22.4}));

    // Around the clip the window follows the span.
    timeline.setAround(true);
    EXPECT_EQ(timeline.lo(), 5.5);
    EXPECT_EQ(timeline.hi(), 30);
    maker->leave();
}
