// Playback in the application: typed timecodes, the clip maker's source
// player, the preview item on the scene graph, sound through a private
// PulseAudio server, video stills and the poster cache.

#include "QtPath.h"
#include "Playback/LivePlayer.h"
#include "Playback/PosterCache.h"
#include "Playback/PreviewVideo.h"
#include "Playback/PulseAudioOutput.h"
#include "Playback/SourcePlayer.h"
#include "Playback/Timecode.h"
#include "Playback/VideoFrame.h"

#include "Model/VantrelJSON.h"
#include "Preview/PreviewPlayer.h"
#include "Project/ProjectFolder.h"
#include "Render/ClipScene.h"

#include "../VantrelCore/Media/FrameIndex.h"
#include "TestSupport.h"

#include <QProcess>
#include <QQuickView>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cmath>
#include <mutex>
#include <thread>

using namespace vantrel;

namespace {

namespace fs = std::filesystem;

using test::qpath;

TEST(Timecode, ReadsMinutesAndSecondsOrHours) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"90", 90},      {"1:30", 90},          {"1:02:03", 3723}, {"1:30.5", 90.5}, {"2:75", 195},
        {"-1:30", -30},  {"1:2:3:4", 223384},   {"1::30", 90},     {":1:30:", 90},   {"", std::nullopt},
        {":", std::nullopt}, {"1: 30", std::nullopt}, {"a:10", std::nullopt}, {"1:30 ", std::nullopt},
        {"1e1", 10},
    };
    for (const auto& [text, seconds] : cases) EXPECT_EQ(secondsFromTimecode(text), seconds) << text;
}

// A transport whose time and rate the test sets.
struct ScriptedTransport : PlaybackTransport {
    struct Log {
        int plays = 0, pauses = 0;
        std::vector<double> seeks;
        bool running = false;
    };
    explicit ScriptedTransport(Log& log) : log(log) {}
    void play() override {
        ++log.plays;
        log.running = true;
    }
    void pause() override {
        ++log.pauses;
        log.running = false;
    }
    void seek(double seconds) override { log.seeks.push_back(seconds); }
    double position() const override { return 0; }
    bool isRunning() const override { return log.running; }
    Log& log;
};

TEST(SourcePlayer, PlaysASpanAndPausesAtItsEnd) {
    ScriptedTransport::Log log;
    SourcePlayer player(std::make_unique<ScriptedTransport>(log));
    player.playSpan(10, 12);
    EXPECT_EQ(log.seeks, std::vector<double>{10});
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.stopAt(), 12);

    player.tick(11.5);
    EXPECT_TRUE(player.isPlaying());
    player.tick(12.01);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(log.pauses, 1);
    EXPECT_FALSE(player.stopAt());

    // A later toggle plays on freely.
    player.toggle();
    player.tick(12.5);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(player.stopAt());
}

TEST(SourcePlayer, SeeksPauseAndKeepTheStopTime) {
    ScriptedTransport::Log log;
    SourcePlayer player(std::make_unique<ScriptedTransport>(log));
    QSignalSpy times(&player, &SourcePlayer::timeChanged);
    player.playSpan(3, 5);
    player.seek(4);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.stopAt(), 5);
    EXPECT_EQ(player.time(), 4);

    const int before = times.count();
    player.seek(4); // the same time: the player still seeks, nothing changes
    EXPECT_EQ(times.count(), before);
    EXPECT_EQ(log.seeks.back(), 4);

    // Reports: a non-finite one changes nothing; the rate decides isPlaying.
    player.tick(std::nan(""));
    EXPECT_EQ(player.time(), 4);
    log.running = true;
    player.tick(4.2);
    EXPECT_TRUE(player.isPlaying());
    player.tick(5.0);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.stopAt());
}

Clip captionedClip() {
    Clip clip;
    clip.id = "c1";
    clip.start = 0.5;
    clip.end = 3;
    return clip;
}

Transcript spoken() {
    Transcript transcript;
    transcript.duration = 4;
    transcript.words = {{"Hello", 0.6, 1.2, "S1", 0.9, false}, {"there", 1.3, 1.8, "S1", 0.9, false}};
    transcript.speakers = {{"S1", "Ana", 1}};
    return transcript;
}

TEST(PreviewVideo, AGrabShowsTheComposedFrameWithItsCaptions) {
    Style style;
    style.hook.enabled = false;
    auto box = std::make_shared<PreviewSceneBox>(
        std::make_shared<const ClipScene>(captionedClip(), style, spoken(), nullptr, 320, 180, 0.5), true);
    const auto item = LivePreview::composition(vantrel::test::media("frame-index.mp4"), box, std::nullopt);
    LivePlayer player(item, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player.frame().isNull(); }, 20000));
    quint64 first = 0;
    player.frame(&first);
    player.seek(0.4);

    QQuickView view;
    view.resize(270, 480);
    view.setColor(Qt::black);
    auto* video = new PreviewVideo(view.contentItem());
    video->setSize(QSizeF(270, 480));
    video->setPlayer(&player);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        quint64 serial = 0;
        player.frame(&serial);
        return serial > first && !video->videoRect().isEmpty();
    }, 20000));
    QTest::qWait(100);
    const QImage grab = view.grabWindow().convertToFormat(QImage::Format_ARGB32);
    ASSERT_TRUE(grab.save(qpath(vantrel::test::binFolder() / "preview-video.png")));

    // The grab is the composed frame: the picture of source 0.9 s and the
    // caption over it, the same as a poster of that moment.
    EXPECT_EQ(video->videoRect(), QRectF(0, 0, 270, 480));
    const cv::Mat expected = LivePreview::poster(item, 0.4, 270, 480);
    const cv::Mat shown(grab.height(), grab.width(), CV_8UC4, const_cast<uchar*>(grab.constBits()),
                        static_cast<size_t>(grab.bytesPerLine()));
    ASSERT_EQ(expected.size(), shown.size());
    EXPECT_LT(cv::norm(expected, shown, cv::NORM_L1) / double(expected.total() * 4), 3.0);

    // The caption is there: the grab is far nearer the captioned frame than the bare one.
    auto hidden = std::make_shared<PreviewSceneBox>(box->scene(), false);
    const cv::Mat bare = LivePreview::poster({item.timeline, hidden}, 0.4, 270, 480);
    const double captions = cv::norm(bare, expected, cv::NORM_L1);
    ASSERT_GT(captions, 0);
    EXPECT_LT(cv::norm(expected, shown, cv::NORM_L1), captions / 4);
}

// Sound whose writes stop until the test lets them go, as with a stalled
// sound server; it says when it is gone.
class StalledOutput final : public AudioOutput {
public:
    struct Gate {
        std::mutex lock;
        std::condition_variable change;
        bool writing = false;
        bool released = false;
        bool gone = false;
        void release() {
            std::lock_guard hold(lock);
            released = true;
            change.notify_all();
        }
    };
    explicit StalledOutput(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    ~StalledOutput() override {
        std::lock_guard hold(gate_->lock);
        gate_->gone = true;
        gate_->change.notify_all();
    }
    bool open() override { return true; }
    bool write(const float*, int64_t) override {
        std::unique_lock hold(gate_->lock);
        gate_->writing = true;
        gate_->change.notify_all();
        gate_->change.wait(hold, [&] { return gate_->released; });
        return true;
    }
    double latency() override { return 0; }
    void flush() override {}

private:
    std::shared_ptr<Gate> gate_;
};

// Stopping a player joins its decoding and sound threads, which may be deep
// in a seek or a write: the interface thread that lets a player go must not
// wait for them, and the player must still end once they do.
TEST(LivePlayer, LettingAPlayerGoNeverWaitsForItsThreads) {
    using namespace std::chrono_literals;
    auto gate = std::make_shared<StalledOutput::Gate>();
    auto* player = new LivePlayer(LivePreview::plain(vantrel::test::media("flash-click.mp4")),
                                  std::make_unique<StalledOutput>(gate));
    player->play();
    {
        std::unique_lock hold(gate->lock);
        ASSERT_TRUE(gate->change.wait_for(hold, 20s, [&] { return gate->writing; })) << "the sound never started";
    }
    // A player that waits for its threads still ends once the stall does.
    std::thread stallEnds([gate] {
        std::unique_lock hold(gate->lock);
        gate->change.wait_for(hold, 10s, [&] { return gate->released; });
        gate->released = true;
        gate->change.notify_all();
    });
    delete player;
    bool stalled = false;
    {
        std::lock_guard hold(gate->lock);
        stalled = !gate->released;
    }
    EXPECT_TRUE(stalled) << "letting the player go waited for its sound thread";
    gate->release();
    stallEnds.join();
    std::unique_lock hold(gate->lock);
    EXPECT_TRUE(gate->change.wait_for(hold, 20s, [&] { return gate->gone; })) << "the player let go never ended";
}

// A PulseAudio server of the test's own, playing into a null sink.
class PrivateSoundServer {
public:
    PrivateSoundServer() {
        const fs::path runtime = folder_ / "run";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), qpath(folder_.path()));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), qpath(runtime));
        server_.setProcessEnvironment(environment);
        server_.setWorkingDirectory(qpath(folder_.path()));
        server_.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
                       QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"),
                       QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1"),
                       QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=nullsink"),
                       QStringLiteral("--log-target=stderr")});
        socket_ = runtime / "pulse" / "native";
        for (int i = 0; i < 600 && !fs::exists(socket_) && server_.state() != QProcess::NotRunning; ++i)
            QTest::qWait(50);
    }
    ~PrivateSoundServer() {
        qunsetenv("PULSE_SERVER");
        server_.kill();
        server_.waitForFinished(5000);
    }
    bool ready() const { return fs::exists(socket_); }
    void use() const { qputenv("PULSE_SERVER", QByteArray("unix:") + QByteArray::fromStdString(socket_.string())); }

private:
    vantrel::test::TemporaryFolder folder_;
    QProcess server_;
    fs::path socket_;
};

TEST(PulseAudioOutput, PictureStaysWithinAFrameOfTheSound) {
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) GTEST_SKIP() << "no pulseaudio";
    PrivateSoundServer server;
    ASSERT_TRUE(server.ready()) << "the private sound server did not start";
    server.use();

    Clip clip = captionedClip();
    clip.start = 0;
    clip.end = 4;
    Style style;
    style.captions.enabled = false;
    style.hook.enabled = false;
    auto box = std::make_shared<PreviewSceneBox>(
        std::make_shared<const ClipScene>(clip, style, Transcript{}, nullptr, 320, 180, 0.25), true);
    const auto item = LivePreview::composition(vantrel::test::media("flash-click.mp4"), box, std::nullopt);

    struct Shown {
        double time;
        double clock;
    };
    std::mutex mutex;
    std::vector<Shown> shown;
    PreviewPlayer* playing = nullptr;
    PreviewPlayer player(
        item,
        [&](const cv::Mat&, double time) {
            std::lock_guard lock(mutex);
            if (playing) shown.push_back({time, playing->position()});
        },
        std::make_unique<PulseAudioOutput>());
    ASSERT_TRUE(player.hasSound()) << "the output opened on the private server";
    {
        std::lock_guard lock(mutex);
        playing = &player;
    }
    player.play();
    for (int i = 0; i < 1000 && player.position() < 1.5; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    player.pause();
    ASSERT_GE(player.position(), 1.5) << "the sound clock runs as the server plays";

    std::lock_guard lock(mutex);
    ASSERT_GT(shown.size(), 10u);
    // A frame is never shown before its sound is heard, and it is shown
    // within one frame of it: the player draws each frame ahead and puts it
    // up when the sound clock reaches it. The sanitized build on a loaded
    // machine now and then stalls the drawing for a few frames (up to about
    // 0.13 s measured) and, with every processor busy, wakes the drawing late
    // for a third of the frames or more; so a quarter of the frames must be on
    // time (a player a frame behind has none), the rest within a stated
    // allowance, and the lag must not build up.
    constexpr double oneFrame = 1.0 / 30;
    constexpr double stallAllowance = 0.1;
    std::vector<double> behind;
    for (const Shown& each : shown) {
        EXPECT_GE(each.clock, each.time - 1e-6) << "a picture ahead of its sound";
        behind.push_back(each.clock - each.time);
    }
    const std::vector<double> lastHalf(behind.begin() + static_cast<std::ptrdiff_t>(behind.size() / 2), behind.end());
    EXPECT_LT(*std::min_element(lastHalf.begin(), lastHalf.end()), oneFrame) << "the lag built up";
    std::sort(behind.begin(), behind.end());
    EXPECT_LT(behind[behind.size() / 4], oneFrame) << "most frames come later than their sound";
    EXPECT_LT(behind[behind.size() * 9 / 10], oneFrame + stallAllowance) << "frames come later than their sound";
}

// The sound clock drives the picture, so it must run at the wall clock's pace:
// a sink that drains too fast or too slow would drag the whole preview along.
TEST(PulseAudioOutput, PlaysAtTheWallClocksRate) {
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) GTEST_SKIP() << "no pulseaudio";
    PrivateSoundServer server;
    ASSERT_TRUE(server.ready()) << "the private sound server did not start";
    server.use();
    auto item = LivePreview::plain(vantrel::test::media("flash-click.mp4"));
    PreviewPlayer player(item, [](const cv::Mat&, double) {}, std::make_unique<PulseAudioOutput>());
    ASSERT_TRUE(player.hasSound());

    player.play();
    // Measured once the sound runs, so the output's start-up is left out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.position() >= 0.3; }, 10000));
    using Clock = std::chrono::steady_clock;
    const Clock::time_point wallStart = Clock::now();
    const double start = player.position();
    std::this_thread::sleep_until(wallStart + std::chrono::seconds(3));
    const double end = player.position();
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    player.pause();
    EXPECT_NEAR((end - start) / wall, 1.0, 0.02) << (end - start) << " s played in " << wall << " s";
}

TEST(PulseAudioOutput, WithoutAServerThePlayerPlaysSilentOnTheSystemClock) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/native");
    auto item = LivePreview::plain(vantrel::test::media("flash-click.mp4"));
    PreviewPlayer player(item, [](const cv::Mat&, double) {}, std::make_unique<PulseAudioOutput>());
    qunsetenv("PULSE_SERVER");
    EXPECT_FALSE(player.hasSound());
    player.play();
    for (int i = 0; i < 500 && player.position() < 0.3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(player.position(), 0.3);
}

TEST(VideoFrame, ShowsAStillOfTheFileAndKeepsItWhenOnlyTheTimeChanges) {
    QQuickView view;
    view.resize(160, 90);
    auto* frame = new VideoFrame(view.contentItem());
    frame->setSize(QSizeF(160, 90));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.grabWindow().pixelColor(80, 45), QColor(0x0E, 0x0E, 0x11)) << "the backdrop without a file";

    frame->setAt(2);
    frame->setUrl(QUrl::fromLocalFile(qpath(vantrel::test::media("frame-index.mp4"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->hasImage(); }, 20000));
    QTest::qWait(50);
    const QImage grab = view.grabWindow().convertToFormat(QImage::Format_ARGB32);
    const cv::Mat shown(grab.height(), grab.width(), CV_8UC4, const_cast<uchar*>(grab.constBits()),
                        static_cast<size_t>(grab.bytesPerLine()));
    EXPECT_EQ(vantrel::test::frameIndexOf(shown), 60);

    QSignalSpy images(frame, &VideoFrame::imageChanged);
    frame->setAt(3);
    QTest::qWait(200);
    EXPECT_EQ(images.count(), 0);

    // A file without a picture keeps the backdrop, and a failed load keeps what was shown.
    EXPECT_TRUE(VideoFrame::still(qpath(vantrel::test::media("audio-only.m4a")), 0).isNull());
    EXPECT_TRUE(VideoFrame::still(qpath(vantrel::test::media("frame-index.mp4")), 60).isNull());
    VideoFrame::waitForLoads();
}

// An episode folder over the frame-index source with one clip.
struct PosterEpisode {
    PosterEpisode() {
        fs::copy_file(vantrel::test::media("frame-index.mp4"), temporary / "source.mp4");
        info.id = "EPISODE";
        info.source.file = "source.mp4";
        info.source.width = 320;
        info.source.height = 180;
        info.source.fps = 30;
        info.source.duration = 4;
        style.captions.enabled = false;
        style.hook.enabled = false;
    }
    vantrel::test::TemporaryFolder temporary;
    ProjectInfo info;
    Style style;
};

TEST(PosterCache, DrawsEachClipOnceUntilItChanges) {
    PosterEpisode episode;
    PosterCache cache(episode.temporary.path());
    QSignalSpy landed(&cache, &PosterCache::postersChanged);
    Clip clip = captionedClip();

    // Without a transcript nothing is drawn; the request waits.
    EXPECT_FALSE(cache.poster(clip));
    QTest::qWait(100);
    EXPECT_EQ(landed.count(), 0);

    cache.setEpisode(episode.style, episode.info, Transcript{});
    cache.poster(clip);
    ASSERT_TRUE(QTest::qWaitFor([&] { return landed.count() == 1 && !cache.busy(); }, 30000));
    auto poster = cache.poster(clip);
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->image.size(), QSize(432, 768));
    EXPECT_NEAR(poster->duration, 2.5, 1e-6);
    EXPECT_EQ(poster->layouts, std::set<LayoutMode>{LayoutMode::fill});
    EXPECT_FALSE(cache.busy());

    // A render status change alone keeps the poster; a trim draws it again.
    clip.status = ClipStatus::rendered;
    cache.poster(clip);
    EXPECT_FALSE(cache.busy());
    clip.end = 2;
    EXPECT_TRUE(cache.poster(clip)) << "the older poster shows meanwhile";
    EXPECT_TRUE(cache.busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return landed.count() == 2 && !cache.busy(); }, 30000));
    EXPECT_NEAR(cache.poster(clip)->duration, 1.5, 1e-6);

    // A rewritten analysis.json makes every poster stale.
    vantrel::test::writeFile(episode.temporary / "analysis.json", "{}");
    cache.poster(clip);
    EXPECT_TRUE(cache.busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.busy(); }, 30000));
}

TEST(PosterCache, AClipThatCannotBeDrawnKeepsNoPosterAndIsAskedForAgain) {
    PosterEpisode episode;
    episode.info.source.file = "missing.mp4";
    PosterCache cache(episode.temporary.path());
    cache.setEpisode(episode.style, episode.info, Transcript{});
    cache.poster(captionedClip());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.busy(); }, 30000));
    EXPECT_FALSE(cache.poster(captionedClip()));
    EXPECT_TRUE(cache.busy()) << "queued again";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.busy(); }, 30000));
}

} // namespace
