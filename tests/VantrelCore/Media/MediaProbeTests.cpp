/*
 * Checks MediaProbe::probe on fixture media, and checks the sentences VantrelError gives users.
 * Probe results are compared field by field. Unreadable or unsafe inputs must throw MediaError,
 * and a file without video must throw a VantrelError of kind noVideoTrack. Each VantrelError
 * factory must give one fixed sentence through both errorDescription and what.
 */
#include "Media/MediaError.h"
#include "Media/MediaProbe.h"
#include "Media/VantrelError.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantrel {
namespace {

TEST(MediaProbe, ReportsSizeRateLengthAndSound) {
    struct Case {
        const char* file;
        int width, height;
        double fps, duration;
        bool hasAudio;
    };
    const Case cases[] = {
        {"video-30.mp4", 640, 360, 30.0, 3.0, true},
        {"video-2997.mp4", 640, 360, static_cast<double>(static_cast<float>(30000.0 / 1001.0)), 3.0, true},
        {"video-25.mp4", 640, 360, 25.0, 3.0, true},
        {"no-audio.mp4", 640, 360, 30.0, 2.0, false},
        // Stored landscape with a quarter-turn display matrix: reported upright.
        {"rotated.mp4", 360, 640, 30.0, 2.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const MediaInfo info = MediaProbe::probe(test::media(c.file));
        // Both file and originalName must equal the bare name given to test::media.
        EXPECT_EQ(info.file, c.file);
        EXPECT_EQ(info.originalName, c.file);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_DOUBLE_EQ(info.fps, c.fps);
        // A duration only needs to lie within 0.1 s of the clip's nominal length.
        EXPECT_NEAR(info.duration, c.duration, 0.1);
        EXPECT_EQ(info.hasAudio, c.hasAudio);
    }
}

TEST(MediaProbe, AudioOnlyFileHasNoVideoTrack) {
    try {
        MediaProbe::probe(test::media("audio-only.m4a"));
        FAIL() << "expected noVideoTrack";
    } catch (const VantrelError& error) {
        EXPECT_EQ(error.kind(), VantrelError::Kind::noVideoTrack);
        EXPECT_STREQ(error.what(), "audio-only.m4a has no video track.");
    }
}

TEST(MediaProbe, UnreadableFilesFailWithFFmpegsOwnError) {
    test::TemporaryFolder folder;
    // Each of these must throw MediaError instead of returning a MediaInfo: a truncated file, a
    // non-media file with a video extension, a path that does not exist, a folder and a character
    // device.
    const std::filesystem::path cases[] = {
        test::media("truncated.mp4"),
        test::media("not-media.mp4"),
        folder / "missing.mp4",
        folder.path(),        // a folder, not a file
        "/dev/zero",          // a device must never be read as media
    };
    for (const auto& path : cases) {
        SCOPED_TRACE(path.string());
        EXPECT_THROW(MediaProbe::probe(path), MediaError);
    }
}

TEST(MediaProbe, NamesAreNeverReadAsProtocolsOrPlaylists) {
    test::TemporaryFolder folder;
    // A playlist, or a concat list wearing a video's name, would make FFmpeg
    // open the files they name; both are readable by FFmpeg's own tools.
    std::filesystem::copy_file(test::media("video-30.mp4"), folder / "inner.mp4");
    // The playlist and the concat list both name inner.mp4, a real video beside them, so they only
    // fail if the probe refuses to read those formats.
    test::writeFile(folder / "list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\ninner.mp4\n#EXT-X-ENDLIST\n");
    test::writeFile(folder / "concat.mp4", "ffconcat version 1.0\nfile 'inner.mp4'\n");
    EXPECT_THROW(MediaProbe::probe(folder / "list.m3u8"), MediaError);
    EXPECT_THROW(MediaProbe::probe(folder / "concat.mp4"), MediaError);

    // A file whose name looks like an address is still just a local file.
    const std::filesystem::path oddName = folder / "http:example.mp4";
    std::filesystem::copy_file(test::media("video-30.mp4"), oddName);
    // Getting the copy's width of 640 shows the odd name was opened as a local file.
    EXPECT_EQ(MediaProbe::probe(oddName).width, 640);
}

TEST(VantrelError, MessagesAreTheUsersSentences) {
    const std::filesystem::path file = "/some/folder/clip one.mov";
    // Errors built from a path name only its last part, clip one.mov, and not the folder.
    const std::pair<VantrelError, const char*> cases[] = {
        {VantrelError::noVideoTrack(file), "clip one.mov has no video track."},
        {VantrelError::noAudioTrack(file), "clip one.mov has no audio track."},
        {VantrelError::readerFailed("unknown"), "Couldn't read the video: unknown"},
        {VantrelError::writerFailed("can't write a.jpg"), "Couldn't write the clip: can't write a.jpg"},
        {VantrelError::unsupported("There is no clip c9 in clips.json."), "There is no clip c9 in clips.json."},
        {VantrelError::missingFile(file), "clip one.mov is missing."},
        {VantrelError::cancelled(), "Cancelled."},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(error.errorDescription(), text);
        // what() must return the same text as errorDescription.
        EXPECT_STREQ(error.what(), text);
    }
}

} // namespace
} // namespace vantrel
