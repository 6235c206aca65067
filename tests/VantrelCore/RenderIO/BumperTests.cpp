/*
 * These tests cover how bumper clips are accepted from disk, how one is cropped to fill an output
 * of another shape, and whether picture and sound stay in step once bumpers are rendered around a
 * clip. renderFlashes does the end-to-end check. It builds one soundtrack from the intro sound,
 * the clip sound and the outro sound, each sized in whole output frames. It writes the intro
 * frames, the clip frames and the outro frames through a single ClipWriter. It then decodes the
 * written file to find when each white flash and each loud click happens. expectTogether checks
 * that the flashes and clicks still line up.
 */
#include "Media/ClipWriter.h"
#include "Media/SequentialFrames.h"
#include "Media/VantrelError.h"
#include "Render/Bumper.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>

namespace vantrel {
namespace {

// The cases expect load to return empty for a missing path, an empty path, a relative path, a
// deleted file and a file outside the allowed folders, to accept any absolute existing file when
// no folder list is given, and to throw for a file that has no picture.
TEST(Bumper, LoadsOnlyExistingAbsoluteFilesInsideTheAllowedFolders) {
    test::TemporaryFolder folder;
    const auto brand = folder / "Brand";
    std::filesystem::create_directories(brand);
    std::filesystem::copy_file(test::media("bumper-landscape.mp4"), brand / "intro.mp4");
    std::filesystem::copy_file(test::media("bumper-landscape.mp4"), folder / "elsewhere.mp4");

    const auto intro = Bumper::load((brand / "intro.mp4").string(), {brand});
    ASSERT_TRUE(intro);
    EXPECT_NEAR(intro->duration, 2.0, 0.05);
    EXPECT_EQ(intro->width, 384);
    EXPECT_EQ(intro->height, 216);

    // The last entry names a file that exists, but it reaches it through "..". The test expects it
    // refused like the direct path outside the folder.
    const std::optional<std::string> nothing[] = {
        std::nullopt,
        std::string(),
        (brand / "deleted.mp4").string(),
        "intro.mp4",                                     // relative: depends on the working folder
        (folder / "elsewhere.mp4").string(),             // outside the allowed folders
        (brand / ".." / "elsewhere.mp4").string(),
    };
    for (const auto& path : nothing) EXPECT_FALSE(Bumper::load(path, {brand})) << path.value_or("(none)");
    EXPECT_TRUE(Bumper::load((folder / "elsewhere.mp4").string()));

    std::filesystem::copy_file(test::media("audio-only.m4a"), brand / "sound.m4a");
    EXPECT_THROW(Bumper::load((brand / "sound.m4a").string(), {brand}), VantrelError);
}

TEST(Bumper, CentredCropHasTheOutputsShape) {
    const Bumper landscape{"/x.mp4", 2, 1920, 1080};
    const Bumper portrait{"/y.mp4", 2, 1080, 1920};
    // Filling 1080x1920 from 1920x1080 keeps the full height and 1080/1920 of that in width: 607.5
    // of 1920 px is 0.31640625, centred at x = (1 - 0.31640625) / 2 = 0.341796875.
    EXPECT_EQ(landscape.centredCrop(1080, 1920), (NormRect{0.341796875, 0, 0.31640625, 1}));
    EXPECT_EQ(portrait.centredCrop(1920, 1080), (NormRect{0, 0.341796875, 1, 0.31640625}));
    EXPECT_EQ(landscape.centredCrop(1920, 1080), (NormRect{0, 0, 1, 1}));

    const LayoutSegment segment = landscape.segment(1080, 1920);
    EXPECT_EQ(segment.layout, LayoutMode::fill);
    EXPECT_EQ(segment.span, (TimeSpan{0, 2}));
    ASSERT_EQ(segment.panes.size(), 1u);
    EXPECT_EQ(segment.panes[0].dest, (NormRect{0, 0, 1, 1}));
    EXPECT_FALSE(segment.panes[0].fit);
    EXPECT_EQ(segment.panes[0].keys, (std::vector<CropKey>{{0, NormRect{0.341796875, 0, 0.31640625, 1}, false}}));
    EXPECT_FALSE(segment.speaker);

    // Frame counts round down: 2 s at 1/30 gives 60, 1.0 s at 1001/30000 s (29.97 frames) gives
    // 29, and 0.02 s at 1/30 (0.6 frames) gives 0.
    EXPECT_EQ(landscape.frameCount({1, 30}), 60);
    EXPECT_EQ((Bumper{"/z.mp4", 1.0, 10, 10}.frameCount({1001, 30000})), 29);
    EXPECT_EQ((Bumper{"/z.mp4", 0.02, 10, 10}.frameCount({1, 30})), 0);
}

// Renders flash-click.mp4 (a white frame and a click at every whole second)
// between optional bumpers, the way a render assembles a clip, and returns the
// output times of the flashes and of the clicks.
struct Marks {
    std::vector<double> flashes, clicks;
};

Marks renderFlashes(const std::filesystem::path& renders, bool withBumpers, FrameDuration fd) {
    const int width = 160, height = 90;
    std::optional<Bumper> intro, outro;
    if (withBumpers) {
        intro = Bumper::load(test::media("bumper-landscape.mp4").string());
        outro = Bumper::load(test::media("bumper-portrait.mp4").string());
    }
    const double clipDuration = 3.0;
    const int64_t clipFrames = fd.framesIn(clipDuration);
    // A missing bumper adds an empty sound with 0 frames, so the joined track then holds only the
    // clip's sound.
    const AudioTrack introSound = intro ? intro->sound() : AudioTrack{};
    const AudioTrack outroSound = outro ? outro->sound() : AudioTrack{};
    const AudioTrack body = AudioTrack::read(test::media("flash-click.mp4"), {0, clipDuration});
    const AudioTrack sound = AudioTrack::joined(
        {{&introSound, intro ? intro->frameCount(fd) : 0}, {&body, clipFrames}, {&outroSound, outro ? outro->frameCount(fd) : 0}},
        fd);

    ClipWriterSettings settings;
    settings.width = width;
    settings.height = height;
    settings.frameDuration = fd;
    settings.preset = "ultrafast";
    ClipWriter writer(renders, "sync", settings, sound.samples, intro ? intro->duration : 0, clipDuration,
                      outro ? outro->duration : 0);
    const auto scaled = [&](const DecodedFrame& frame) { return frame.image(DecodedFrame::Format::bgra, width, height); };
    if (intro) intro->writeFrames(writer, fd, scaled);
    // The source is opened 0.2 s past the clip so the last frame can still be found. Each frame is
    // taken at its own start time, within half a frame.
    SequentialFrames source(test::media("flash-click.mp4"), 0, clipDuration + 0.2);
    for (int64_t i = 0; i < clipFrames; ++i)
        writer.appendFrame(scaled(*source.frame(static_cast<double>(i) * fd.seconds(), fd.seconds() / 2)));
    if (outro) outro->writeFrames(writer, fd, scaled);
    const WrittenVideo written = writer.finish();

    Marks marks;
    SequentialFrames output(written.file, 0, 100);
    // Steps through output frame times until past the written duration. It also stops once the
    // decoder has finished and keeps handing back a frame older than one frame period.
    for (int64_t k = 0;; ++k) {
        const double t = static_cast<double>(k) * fd.seconds();
        if (t > written.duration) break;
        const DecodedFrame* frame = output.frame(t, fd.seconds() / 2);
        if (!frame || (k > 0 && output.finished() && frame->time() < t - fd.seconds())) break;
        // A 32x18 grey thumbnail brighter than 200 on average counts as a flash. Bright frames
        // within 0.5 s of the previous flash are the same flash.
        const double level = cv::mean(frame->image(DecodedFrame::Format::gray, 32, 18))[0];
        if (level > 200 && (marks.flashes.empty() || frame->time() - marks.flashes.back() > 0.5))
            marks.flashes.push_back(frame->time());
    }
    const AudioTrack heard = AudioTrack::read(written.file, {0, written.duration});
    // Clicks are left-channel samples louder than 0.5, timed as sample index / 48000, merged the
    // same 0.5 s way.
    for (int64_t i = 0; i < heard.frameCount(); ++i) {
        const double t = static_cast<double>(i) / 48000;
        if (std::abs(heard.samples[static_cast<size_t>(i) * 2]) > 0.5 && (marks.clicks.empty() || t - marks.clicks.back() > 0.5))
            marks.clicks.push_back(t);
    }
    return marks;
}

void expectTogether(FrameDuration fd, bool withBumpers) {
    test::TemporaryFolder folder;
    const Marks marks = renderFlashes(folder / "renders", withBumpers, fd);
    ASSERT_EQ(marks.flashes.size(), 3u);
    ASSERT_EQ(marks.clicks.size(), 3u);
    // At 1001/30000 s the 2 s intro fills 59 frames, so the first flash is expected at 59 ×
    // 0.0333667 ≈ 1.9686 s rather than at 2 s.
    const double introEnd = withBumpers ? static_cast<double>(fd.framesIn(2.0)) * fd.seconds() : 0.0;
    EXPECT_NEAR(marks.flashes[0], introEnd, 1e-6);
    // Each flash must be within one frame period of its click.
    for (size_t i = 0; i < 3; ++i) EXPECT_LE(std::abs(marks.flashes[i] - marks.clicks[i]), fd.seconds()) << i;
}

TEST(Bumper, PictureAndSoundStayTogetherWithoutBumpers) { expectTogether({1, 30}, false); }

// The hard case: at the NTSC rate a 2 s intro fills 59 frames (1.969 s), so
// its sound must end early for the clip's sound to start with its picture.
TEST(Bumper, PictureAndSoundStayTogetherAcrossBumpers) { expectTogether({1001, 30000}, true); }

} // namespace
} // namespace vantrel
