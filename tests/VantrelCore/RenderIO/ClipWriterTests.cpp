/*
 * These tests check ClipWriter: its bitrate and key-frame arithmetic, the order of written frames,
 * the parameters of the written streams, how sound is shifted when a part ends early, what is left
 * on disk after a failure, and which clip ids are accepted. A writer is built from a render
 * folder, a clip id, settings, interleaved stereo samples, and the intro, clip and outro
 * durations. An optional progress callback and stop token can also be passed. Frames are then
 * appended one by one, and finish produces the clip and may replace side files such as captions.
 */
#include "Media/ClipWriter.h"
#include "Media/MediaError.h"
#include "Media/SequentialFrames.h"
#include "Media/VantrelError.h"
#include "Render/AudioTrack.h"

#include "../Media/FrameIndex.h"
#include "RenderProbe.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

// Small 30 fps frames with the fastest preset keep these renders quick.
ClipWriterSettings smallSettings(int width = 320, int height = 180) {
    ClipWriterSettings settings;
    settings.width = width;
    settings.height = height;
    settings.frameDuration = {1, 30};
    settings.videoBitrate = 40'000'000; // keeps the coded bands crisp at this tiny size
    settings.preset = "ultrafast";
    return settings;
}

// An opaque uniform BGRA image; cv::Mat takes rows (height) before columns (width).
cv::Mat grey(int width, int height, int level) { return cv::Mat(height, width, CV_8UC4, cv::Scalar(level, level, level, 255)); }

TEST(ClipWriter, BitRatesAndKeyFrameIntervals) {
    // Each expected rate is the base rate scaled by area over 1920x1080: for 1080x1350 that is
    // 5,800,000 × 0.703125 = 4,078,125, and for 1080x1080 it is × 0.5625 = 3,262,500. Both 16:9
    // orientations keep the full rate.
    const std::tuple<int, int, int64_t> sizes[] = {
        {1080, 1920, 5'800'000}, {1920, 1080, 5'800'000}, {1080, 1350, 4'078'125}, {1080, 1080, 3'262'500}};
    for (const auto& [w, h, rate] : sizes) EXPECT_EQ(ClipWriter::averageBitrate(5'800'000, w, h), rate);
    // Each interval is the whole number of frames in 2 s: 2 / (1001/30000) = 59.94 gives 59, and
    // 1001/60000 gives 119.
    const std::pair<FrameDuration, int> intervals[] = {
        {{1001, 30000}, 59}, {{1, 30}, 60}, {{1, 25}, 50}, {{1001, 60000}, 119}, {{1, 60}, 120}};
    for (const auto& [fd, frames] : intervals) EXPECT_EQ(ClipWriter::keyFrameInterval(fd), frames);
}

TEST(ClipWriter, EveryOutputFrameComesFromItsSourceFrame) {
    test::TemporaryFolder folder;
    const auto renders = folder / "renders";
    // Frames 10..39, then 70..99: a cut in the middle, as a clip with a removed span.
    ClipWriter writer(renders, "c1", smallSettings(), {}, 0, 2.0, 0);
    for (const auto& [from, to] : {std::pair{10, 40}, std::pair{70, 100}}) {
        // frame-index.mp4 carries its frame number in each picture, which frameIndexOf reads back.
        // Each span is opened with 0.2 s of slack on both sides.
        SequentialFrames source(test::media("frame-index.mp4"), from / 30.0 - 0.2, to / 30.0 + 0.2);
        for (int i = from; i < to; ++i) writer.appendFrame(source.frame(i / 30.0, 1 / 60.0)->image(DecodedFrame::Format::bgra));
    }
    const WrittenVideo written = writer.finish();
    EXPECT_EQ(written.framesWritten, 60);
    // 60 frames at 1/30 s give exactly 2.0 s, independent of the cut.
    EXPECT_DOUBLE_EQ(written.duration, 2.0);
    EXPECT_GT(written.bytes, 0);
    EXPECT_EQ(written.file, renders / "c1.mp4");
    // After finish, the output is in place and no partial file is left over.
    EXPECT_FALSE(std::filesystem::exists(renders / ".c1.partial.mp4"));

    SequentialFrames output(written.file, 0, 10);
    for (int k = 0; k < 60; ++k) {
        const int expected = k < 30 ? 10 + k : 70 + (k - 30);
        const DecodedFrame* frame = output.frame(k / 30.0, 1 / 60.0);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(test::frameIndexOf(frame->image(DecodedFrame::Format::gray)), expected) << "output frame " << k;
    }
}

TEST(ClipWriter, StreamsCarryTheAgreedParameters) {
    test::TemporaryFolder folder;
    ClipWriterSettings settings = smallSettings(192, 108);
    settings.videoBitrate = 5'800'000;
    settings.frameDuration = {1, 25};
    AudioTrack sound = AudioTrack::read(test::media("video-30.mp4"), {0, 3});
    // fit trims or pads the track to 96,000 frames (2 s), against 4.6 s of picture.
    sound.fit(48000 * 2); // shorter than the picture: padded with silence
    std::vector<double> progress;
    std::vector<std::string> phases;
    ClipWriter writer(folder / "renders", "shape", settings, sound.samples, 0, 4.6, 0, [&](double f, const std::string& p) {
        progress.push_back(f);
        phases.push_back(p);
    });
    // 4.6 s at 1/25 s gives 115 frames.
    EXPECT_EQ(writer.totalFrames(), 115);
    for (int i = 0; i < 115; ++i) writer.appendFrame(grey(192, 108, (i * 7) % 255));
    const WrittenVideo written = writer.finish();

    const auto video = test::streamFacts(written.file, "v:0");
    EXPECT_EQ(video.at("codec_name"), "h264");
    EXPECT_EQ(video.at("profile"), "High");
    EXPECT_EQ(video.at("width"), "192");
    EXPECT_EQ(video.at("height"), "108");
    EXPECT_EQ(video.at("pix_fmt"), "yuv420p");
    EXPECT_EQ(video.at("r_frame_rate"), "25/1");
    EXPECT_EQ(video.at("color_primaries"), "bt709");
    EXPECT_EQ(video.at("color_transfer"), "bt709");
    EXPECT_EQ(video.at("color_space"), "bt709");
    EXPECT_EQ(video.at("nb_frames"), "115");
    const auto audio = test::streamFacts(written.file, "a:0");
    EXPECT_EQ(audio.at("codec_name"), "aac");
    EXPECT_EQ(audio.at("profile"), "LC");
    EXPECT_EQ(audio.at("sample_rate"), "48000");
    EXPECT_EQ(audio.at("channels"), "2");
    // The sound ends with the last frame (within one AAC frame).
    EXPECT_NEAR(std::stod(audio.at("duration")), 4.6, 1024.0 / 48000);

    // Key frames start at 0 and are at most 2 s apart. 4.56 s is the last frame's time (114 / 25),
    // so the tail after the last key frame also stays within 2 s.
    const std::vector<double> keys = test::keyFrameTimes(written.file);
    ASSERT_FALSE(keys.empty());
    EXPECT_DOUBLE_EQ(keys.front(), 0.0);
    for (size_t i = 1; i < keys.size(); ++i) EXPECT_LE(keys[i] - keys[i - 1], 2.0 + 1e-9);
    EXPECT_LE(4.56 - keys.back(), 2.0 + 1e-9);

    // The index comes before the media data.
    const std::string bytes = test::readFile(written.file);
    // The moov index must come before mdat in the file bytes.
    ASSERT_NE(bytes.find("moov"), std::string::npos);
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));

    // Every 15th frame, then the end.
    ASSERT_EQ(progress.size(), 115u / 15 + 1);
    EXPECT_DOUBLE_EQ(progress[0], 0.25 + 0.73 * 15 / 115);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    EXPECT_EQ(phases.back(), "Rendered");
    EXPECT_EQ(phases.front(), "Rendering");
}

TEST(ClipWriter, APartThatEndsEarlyGivesUpTheRestOfItsSound) {
    // An intro planned for 30 frames (silent) shows only 15 pictures; the clip
    // after it (a tone) must start sounding with its first picture, at 0.5 s.
    test::TemporaryFolder folder;
    // One second of silence followed by one second of a 0.5-level 440 Hz tone. Using i / 2 as the
    // frame index gives both channels the same value.
    AudioTrack sound = AudioTrack::silence(48000);
    AudioTrack tone = AudioTrack::silence(48000);
    for (size_t i = 0; i < tone.samples.size(); ++i)
        tone.samples[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * double(i / 2) / 48000));
    sound.append(tone);
    ClipWriter writer(folder / "renders", "short-intro", smallSettings(), sound.samples, 1.0, 1.0, 0);
    for (int i = 0; i < 15; ++i) writer.appendFrame(grey(320, 180, 20));
    // The intro was planned for 30 frames but got 15. The tone is expected to start with the next
    // picture at 15 / 30 = 0.5 s, which is sample 24,000, give or take two AAC frames (2,048
    // samples).
    writer.endPart(30);
    for (int i = 0; i < 30; ++i) writer.appendFrame(grey(320, 180, 200));
    const WrittenVideo written = writer.finish();
    EXPECT_EQ(written.framesWritten, 45);

    const AudioTrack heard = AudioTrack::read(written.file, {0, 1.5});
    int64_t onset = -1;
    for (int64_t i = 0; i < heard.frameCount() && onset < 0; ++i)
        if (std::abs(heard.samples[static_cast<size_t>(i) * 2]) > 0.2f) onset = i;
    EXPECT_NEAR(static_cast<double>(onset), 24000.0, 2048.0);
}

TEST(ClipWriter, FailedRendersLeaveTheOldClipInPlace) {
    test::TemporaryFolder folder;
    const auto renders = folder / "renders";
    std::filesystem::create_directories(renders);
    test::writeFile(renders / "c2.mp4", "old render");
    test::writeFile(renders / "c2.srt", "old captions");

    {
        // No frame at all: a failure, not an empty clip.
        ClipWriter writer(renders, "c2", smallSettings(), {}, 0, 1, 0);
        // Finishing with no frames must throw writerFailed, and the side file passed to finish
        // must not be written.
        try {
            writer.finish({{renders / "c2.srt", "new captions"}});
            FAIL() << "expected writerFailed";
        } catch (const VantrelError& error) {
            EXPECT_EQ(error.kind(), VantrelError::Kind::writerFailed);
        }
    }
    {
        // Cancelled part-way.
        std::stop_source stop;
        // After the stop is requested, the next appendFrame throws OperationCancelled.
        ClipWriter writer(renders, "c2", smallSettings(), {}, 0, 1, 0, {}, stop.get_token());
        writer.appendFrame(grey(320, 180, 40));
        stop.request_stop();
        EXPECT_THROW(writer.appendFrame(grey(320, 180, 40)), OperationCancelled);
    }
    // Neither failed render touched the existing clip or its caption file.
    EXPECT_EQ(test::readFile(renders / "c2.mp4"), "old render");
    EXPECT_EQ(test::readFile(renders / "c2.srt"), "old captions");

    // The next render starts over and replaces the clip and its side files.
    ClipWriter writer(renders, "c2", smallSettings(), {}, 0, 0.5, 0);
    for (int i = 0; i < 15; ++i) writer.appendFrame(grey(320, 180, 100));
    // A frame of the wrong size throws, but the writer still finishes with its 15 earlier frames.
    EXPECT_THROW(writer.appendFrame(grey(160, 90, 100)), VantrelError); // wrong size
    writer.finish({{renders / "c2.srt", "new captions"}});
    EXPECT_NE(test::readFile(renders / "c2.mp4"), "old render");
    EXPECT_EQ(test::readFile(renders / "c2.srt"), "new captions");
    // Only the clip and its captions remain: no partial or temporary files.
    for (const auto& entry : std::filesystem::directory_iterator(renders))
        EXPECT_TRUE(entry.path().filename() == "c2.mp4" || entry.path().filename() == "c2.srt") << entry.path();
}

TEST(ClipWriter, ClipIdsMustBePlainFileNames) {
    test::TemporaryFolder folder;
    // Each id with a path separator, parent reference, leading dot, or empty value is refused when
    // the writer is constructed.
    for (const char* id : {"../escape", "a/b", ".hidden", ""}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(ClipWriter(folder / "renders", id, smallSettings(), {}, 0, 1, 0), VantrelError);
    }
    // A refused id must leave nothing outside the render folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "escape.mp4"));
}

} // namespace
} // namespace vantrel
