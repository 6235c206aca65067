/*
 * Drives PreviewPlayer over the frame-index source and checks what it hands to its frame sink:
 * exact frames after seeks, overlays matching the scene box, B-roll over its span, clock-paced
 * playing, stop times, looping and the sound clock. Screen collects each handed-out frame under a
 * mutex and lets a test block until new ones arrive, because frames come while the test thread is
 * waiting. eventually polls a condition for about twenty seconds.
 */
#include "Preview/PreviewPlayer.h"
#include "Preview/PreviewReader.h"

#include "PreviewFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::previewClip;
using test::sceneOf;

// What a player handed out, and a way to wait for it.
class Screen {
public:
    // Each image is cloned so the stored copy stays valid whatever later happens to the Mat passed
    // in. It is kept with its time, and every waiter is woken.
    PreviewPlayer::FrameSink sink() {
        return [this](const cv::Mat& bgra, double time) {
            std::lock_guard lock(mutex_);
            shown_.push_back({bgra.clone(), time});
            changed_.notify_all();
        };
    }
    struct Shown {
        cv::Mat image;
        double time;
    };
    // Waits (generously) for more than `count` frames; the last one.
    Shown after(size_t count) {
        std::unique_lock lock(mutex_);
        // The predicate covers frames that arrived before the wait began and spurious wakeups. On
        // timeout the test fails and an empty Shown is returned, so callers never index an empty
        // vector.
        const bool arrived = changed_.wait_for(lock, 20s, [&] { return shown_.size() > count; });
        EXPECT_TRUE(arrived) << "no frame came";
        return arrived ? shown_.back() : Shown{};
    }
    size_t count() {
        std::lock_guard lock(mutex_);
        return shown_.size();
    }
    std::vector<Shown> shownAfter(size_t count) {
        std::lock_guard lock(mutex_);
        // A count beyond the size is clamped, giving an empty vector instead of an iterator past
        // the end.
        return {shown_.begin() + static_cast<std::ptrdiff_t>(std::min(count, shown_.size())), shown_.end()};
    }
    std::vector<double> times() {
        std::lock_guard lock(mutex_);
        std::vector<double> all;
        for (const Shown& shown : shown_) all.push_back(shown.time);
        return all;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Shown> shown_;
};

// Tries up to 1000 times, 20 ms apart (about 20 s), then checks once more so a condition met at
// the last moment still counts.
template <typename Condition>
bool eventually(Condition condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

// When boxOut is given it receives the scene box, so a test can swap the scene later.
LivePreview::Item indexItem(const Clip& clip, std::shared_ptr<PreviewSceneBox>* boxOut = nullptr) {
    auto box = std::make_shared<PreviewSceneBox>(sceneOf(clip), true);
    if (boxOut) *boxOut = box;
    return LivePreview::composition(test::media("frame-index.mp4"), box, std::nullopt);
}

// The clip keeps 0.5–1.5 and 2.5–3.5. Before any seek the paused player shows source frame 15,
// which is 0.5 s.
TEST(PreviewPlayer, ShowsTheExactFrameAfterEachSeek) {
    Clip clip = previewClip(0.5, 3.5);
    clip.removed = {{1.5, 2.5}};
    Screen screen;
    PreviewPlayer player(indexItem(clip), screen.sink());
    EXPECT_EQ(test::frameIndexOf(screen.after(0).image), 15) << "paused on the first frame";

    // Output time -> source frame: 0.4 s is 0.9 s; 1.2 s is across the cut, 2.7 s.
    const std::pair<double, int> seeks[] = {{0.4, 27}, {1.2, 81}, {0.1, 18}, {1.9, 102}};
    // Output 1.9 is 0.9 s into the second span: source 3.4, frame 102.
    for (auto [time, frame] : seeks) {
        const size_t before = screen.count();
        player.seek(time);
        EXPECT_EQ(test::frameIndexOf(screen.after(before).image), frame) << time;
    }
    // Past the end: the last frame.
    const size_t before = screen.count();
    // A seek past the end settles on the last kept frame (source up to 3.5, frame 104 or later)
    // and leaves the player paused.
    player.seek(99);
    EXPECT_GE(test::frameIndexOf(screen.after(before).image), 104);
    EXPECT_FALSE(player.isPlaying());
}

TEST(PreviewPlayer, ASeekShowsTheFrameWithItsOverlaysAsTheBoxDrawsThem) {
    // The overlays of a seek are drawn while its frame decodes; the picture
    // shown must be the one the box draws from that frame in one go.
    Clip clip = previewClip(0.5, 3.5);
    clip.hook = "A hook over the first seconds";
    Style style;
    style.hook.duration = 2;
    Transcript words;
    words.duration = 4;
    words.speakers = {{"S1", "Ana", 1}};
    const char* texts[] = {"every", "word", "shows", "in", "turn", "here"};
    // Six words, each 0.35 s long, start every 0.45 s from 0.6 s, so each seek time lands at a
    // different point in the spoken words.
    for (int i = 0; i < 6; ++i) words.words.push_back({texts[i], 0.6 + i * 0.45, 0.95 + i * 0.45, "S1", 0.9, false});
    auto box = std::make_shared<PreviewSceneBox>(sceneOf(clip, style, words), true);
    const auto item = LivePreview::composition(test::media("frame-index.mp4"), box, std::nullopt);

    Screen screen;
    PreviewPlayer player(item, screen.sink());
    screen.after(0);
    for (double t : {1.3, 0.2, 2.6, 0.75}) {
        SCOPED_TRACE(t);
        const size_t before = screen.count();
        player.seek(t);
        const auto shown = screen.after(before);
        // A separate reader decodes the frame for t and the box composes it in one call. The
        // player's image must equal that composition exactly.
        PreviewReader reader(item.timeline, t);
        const auto frames = reader.at(t, std::nullopt);
        ASSERT_TRUE(frames);
        // Ensures the comparison means something: at each t the scene has layers to draw over the
        // frame.
        EXPECT_FALSE(box->scene()->layers(t).empty()) << "something is drawn over the frame";
        ComposedFrame direct;
        box->compose(frames->source, t, nullptr, direct);
        ASSERT_EQ(shown.image.size(), direct.bgra().size());
        EXPECT_EQ(cv::norm(shown.image, direct.bgra(), cv::NORM_INF), 0);
    }
}

TEST(PreviewPlayer, DrawsTheShowingFrameAgainAfterASceneSwapWhilePaused) {
    const Clip clip = previewClip(1, 3);
    std::shared_ptr<PreviewSceneBox> box;
    Screen screen;
    PreviewPlayer player(indexItem(clip, &box), screen.sink());
    screen.after(0);
    player.seek(0.5);
    const auto before = screen.after(1);

    Style hooked = test::bareStyle();
    Clip withHook = clip;
    withHook.hook = "A hook that shows";
    hooked.hook.enabled = true;
    hooked.hook.duration = 3;
    // After the swap, refresh redraws the paused frame. A third frame comes with the same time but
    // a different image, because the hook is now drawn.
    box->setScene(sceneOf(withHook, hooked));
    player.refresh();
    const auto after = screen.after(2);
    EXPECT_EQ(after.time, before.time);
    EXPECT_GT(cv::norm(before.image, after.image, cv::NORM_L1), 0) << "the hook is drawn";
}

TEST(PreviewPlayer, ShowsBRollWhereItsSpanIs) {
    test::TemporaryFolder folder;
    std::filesystem::copy_file(test::media("late-audio.mp4"), folder / "gray.mp4");
    Clip clip = previewClip(0, 3);
    clip.broll = {test::brollPiece("b1", 1, 2, "gray.mp4")};
    auto box = std::make_shared<PreviewSceneBox>(sceneOf(clip), true);
    Screen screen;
    PreviewPlayer player(LivePreview::composition(test::media("frame-index.mp4"), box, folder.path()),
                         screen.sink());
    screen.after(0);
    // An image counts as the gray B-roll when its first channel's standard deviation is below 8.
    // Frame-index frames vary more than that.
    const auto uniform = [](const cv::Mat& image) {
        cv::Scalar mean, deviation;
        cv::meanStdDev(image, mean, deviation);
        return deviation[0] < 8;
    };
    // The B-roll spans 1–2 s, so only the seek to 1.5 should show it.
    const std::pair<double, bool> cases[] = {{0.5, false}, {1.5, true}, {2.5, false}};
    for (auto [time, gray] : cases) {
        const size_t before = screen.count();
        player.seek(time);
        EXPECT_EQ(uniform(screen.after(before).image), gray) << time;
    }
}

TEST(PreviewPlayer, PlaysForwardOnTheClockAndPauses) {
    Screen screen;
    PreviewPlayer player(indexItem(previewClip(0, 4)), screen.sink());
    screen.after(0);
    player.play();
    // More than ten frames must arrive for the clock to count as moving. After pause the position
    // must stay put for 100 ms.
    ASSERT_TRUE(eventually([&] { return screen.count() > 10; }));
    player.pause();
    const double paused = player.position();
    EXPECT_GT(paused, 0.2);
    EXPECT_FALSE(player.isPlaying());
    const auto times = screen.times();
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(player.position(), paused);
    // Every shown frame is the source frame of its time.
    const auto last = screen.after(0);
    // The clip starts at source 0 at 30 fps, so the shown frame is its time times 30, rounded.
    EXPECT_EQ(test::frameIndexOf(last.image), static_cast<int>(std::lround(last.time * 30)));
    // frame-index is silent, so the player has no sound.
    EXPECT_FALSE(player.hasSound());
}

TEST(PreviewPlayer, ASeekWhilePlayingShowsItsExactFrameAndPlaysOnFromThere) {
    Screen screen;
    PreviewPlayer player(indexItem(previewClip(0, 4)), screen.sink());
    screen.after(0);
    player.play();
    for (double time : {2.51, 0.71, 1.83, 0.05}) {
        SCOPED_TRACE(time);
        const size_t playing = screen.count();
        ASSERT_TRUE(eventually([&] { return screen.count() > playing + 3; })) << "not playing";
        const size_t before = screen.count();
        player.seek(time);
        // Frames of the old place may still come before the seek's; none after it.
        std::optional<size_t> at;
        ASSERT_TRUE(eventually([&] {
            const auto shown = screen.shownAfter(before);
            for (size_t i = 0; i < shown.size(); ++i)
                if (shown[i].time == time) at = i;
            return at && shown.size() > *at + 3;
        })) << "the seek's frame, then playing on";
        const auto shown = screen.shownAfter(before);
        // The seek's frame is floor(time × 30), the frame on screen at that moment: 2.51 s gives
        // frame 75. Frames played on after it match their rounded time instead.
        EXPECT_EQ(test::frameIndexOf(shown[*at].image), static_cast<int>(std::floor(time * 30)));
        for (size_t i = *at + 1; i < shown.size(); ++i) {
            // After the seek's frame, times only rise, so nothing from before the seek turns up
            // later.
            EXPECT_GT(shown[i].time, shown[i - 1].time);
            EXPECT_EQ(test::frameIndexOf(shown[i].image), static_cast<int>(std::lround(shown[i].time * 30)));
        }
    }
    EXPECT_TRUE(player.isPlaying());
}

TEST(PreviewPlayer, StopsAtTheStopTimeAndClearsIt) {
    Screen screen;
    PreviewPlayer player(indexItem(previewClip(0, 4)), screen.sink());
    // Play must end once the position reaches 0.4, and stopAt() is empty afterwards, so the stop
    // time applies once.
    player.setStopAt(0.4);
    player.play();
    ASSERT_TRUE(eventually([&] { return !player.isPlaying(); }));
    EXPECT_GE(player.position(), 0.4);
    EXPECT_FALSE(player.stopAt());
}

TEST(PreviewPlayer, LoopsBackToTheStartOrEndsOnce) {
    {
        Screen screen;
        // With loop on, a restart shows up as times that stop being sorted. Without loop, play
        // ends exactly at duration() and onEnd runs once.
        PreviewPlayer player(indexItem(previewClip(0, 0.4)), screen.sink(), nullptr, {.loop = true});
        player.play();
        ASSERT_TRUE(eventually([&] {
            const auto times = screen.times();
            return !std::is_sorted(times.begin(), times.end());
        })) << "the loop starts over";
        EXPECT_TRUE(player.isPlaying());
    }
    {
        Screen screen;
        int ended = 0;
        PreviewPlayer player(indexItem(previewClip(0, 0.4)), screen.sink());
        player.setOnEnd([&] { ++ended; });
        player.play();
        ASSERT_TRUE(eventually([&] { return !player.isPlaying(); }));
        EXPECT_EQ(player.position(), player.duration());
        EXPECT_EQ(ended, 1);
    }
}

TEST(PreviewPlayer, AClipShorterThanAFrameDoesNotLoop) {
    Screen screen;
    // 0.02 s is shorter than one 30 fps frame. Even with loop on, play stops and at most two
    // frames are shown, so it does not keep restarting.
    PreviewPlayer player(indexItem(previewClip(1, 1.02)), screen.sink(), nullptr, {.loop = true});
    player.play();
    ASSERT_TRUE(eventually([&] { return !player.isPlaying(); }));
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_LE(screen.count(), 2u);
}

// A sound output that takes sound at the pace it would be heard.
class PacedOutput : public AudioOutput {
public:
    bool open() override { return true; }
    bool write(const float* samples, int64_t frames) override {
        // Sleeps for frames / 48000 seconds, so each write takes as long as the sound would play
        // at 48 kHz. Samples are copied as two per frame.
        std::this_thread::sleep_for(std::chrono::duration<double>(double(frames) / 48000));
        std::lock_guard lock(mutex);
        written.insert(written.end(), samples, samples + frames * 2);
        return true;
    }
    // A fixed 20 ms latency is reported, and flush does nothing.
    double latency() override { return 0.02; }
    void flush() override {}
    std::mutex mutex;
    std::vector<float> written;
};

TEST(PreviewPlayer, PlaysOnTheSoundClockAndMutesWhenAsked) {
    Clip clip = previewClip(0, 4);
    auto box = std::make_shared<PreviewSceneBox>(sceneOf(clip), true);
    auto output = std::make_unique<PacedOutput>();
    PacedOutput* heard = output.get();
    Screen screen;
    // flash-click has sound, so hasSound holds and position follows the sound output. Muted means
    // every written sample is zero while position still passes 0.8.
    PreviewPlayer player(LivePreview::composition(test::media("flash-click.mp4"), box, std::nullopt), screen.sink(),
                         std::move(output), {.muted = true});
    ASSERT_TRUE(player.hasSound());
    player.seek(0.5);
    player.play();
    ASSERT_TRUE(eventually([&] { return player.position() > 0.8; }));
    player.pause();
    // The lock is held to the end, so the samples are read as one whole.
    std::lock_guard lock(heard->mutex);
    EXPECT_FALSE(heard->written.empty());
    for (float sample : heard->written) ASSERT_EQ(sample, 0.0f);
}

} // namespace
} // namespace vantrel
