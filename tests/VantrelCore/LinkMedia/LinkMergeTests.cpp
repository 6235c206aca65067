// Joining downloaded picture and sound streams without re-encoding.
#include "LinkMedia/LinkMedia.h"

#include "Media/MediaInput.h"
#include "Media/MediaProbe.h"
#include "Media/VantrelError.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

using namespace vantrel;
using vantrel::test::media;
namespace fs = std::filesystem;

namespace {

// What a test reads back from a written file: the length of the first picture and sound streams,
// the picture's rotation in quarter turns, and the sound codec's name.
struct Streams {
    double pictureSeconds = 0;
    double soundSeconds = 0; // 0 when there is no sound
    int rotation = 0;
    std::string soundCodec;
};

// Uses the stream's own duration scaled by its time base when it is known and positive, such as
// 90000 ticks at 1/30000 giving 3 s. Otherwise it falls back to the container duration in
// AV_TIME_BASE units.
double seconds(const AVFormatContext& context, const AVStream& stream) {
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) return double(stream.duration) * av_q2d(stream.time_base);
    return double(context.duration) / AV_TIME_BASE;
}

// A missing picture stream is recorded as a failure but the read carries on; with no sound stream,
// soundSeconds stays 0 and soundCodec stays empty.
Streams streams(const fs::path& file) {
    const auto input = openMediaInput(file);
    Streams result;
    const int picture = firstVideoStream(*input);
    EXPECT_GE(picture, 0);
    if (picture >= 0) {
        result.pictureSeconds = seconds(*input, *input->streams[picture]);
        result.rotation = quarterTurns(*input->streams[picture]);
    }
    if (const int sound = firstAudioStream(*input); sound >= 0) {
        result.soundSeconds = seconds(*input, *input->streams[sound]);
        result.soundCodec = avcodec_get_name(input->streams[sound]->codecpar->codec_id);
    }
    return result;
}

// Two seconds of 16-bit PCM: a sound the MPEG-4 container does not take.
void writeWave(const fs::path& file) {
    // 8000 Hz for 2 s gives 16000 mono samples, and at 2 bytes each that is 32000 data bytes.
    const uint32_t rate = 8000, samples = rate * 2, dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts everything after its own field: the 36 remaining header bytes plus the
    // data.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // fmt chunk: 16-byte body, format 1 (PCM), one channel, the rate, a byte rate of rate*2, block
    // align 2 and 16 bits per sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // The samples are all zero, so the sound is silence of a known length.
    out << std::string(dataBytes, '\0');
}

} // namespace

// merge takes the picture file, an optional separate sound, an optional announced length and the
// target. The cases expect that separate sound replaces the picture's own sound and a shorter
// sound shortens the result. An announced length cuts only when it is at least a second long and
// more than a second away from the real length.
TEST(LinkMerge, LengthsAndSoundSources) {
    struct Case {
        const char* label;
        std::string video;
        std::optional<std::string> audio;
        std::optional<double> expected;
        double pictureSeconds;
        double soundSeconds;
    };
    const std::vector<Case> cases{
        {"picture-only with separate sound", "no-audio.mp4", "audio-only.m4a", std::nullopt, 2.0, 2.0},
        {"own sound used without a separate one", "video-30.mp4", std::nullopt, std::nullopt, 3.0, 3.0},
        {"picture only stays picture only", "no-audio.mp4", std::nullopt, std::nullopt, 2.0, 0},
        {"separate sound replaces own, shorter sound shortens", "video-30.mp4", "audio-only.m4a", std::nullopt, 2.0, 2.0},
        {"cut to the announced length", "video-30.mp4", std::nullopt, 1.5, 1.5, 1.5},
        {"within a second of the announced length", "video-30.mp4", std::nullopt, 2.5, 3.0, 3.0},
        {"announced length under a second is ignored", "video-30.mp4", std::nullopt, 0.9, 3.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh folder per case keeps one case's output from meeting the next.
        test::TemporaryFolder folder;
        std::optional<fs::path> audio;
        if (c.audio) audio = media(*c.audio);
        const fs::path written = LinkMedia::merge(media(c.video), audio, c.expected, folder / "Talk.mp4");
        EXPECT_EQ(written, folder / "Talk.mp4");
        const Streams result = streams(written);
        // Lengths are compared within 0.1 s to allow for frame and packet edges.
        EXPECT_NEAR(result.pictureSeconds, c.pictureSeconds, 0.1);
        EXPECT_NEAR(result.soundSeconds, c.soundSeconds, 0.1);
    }
}

TEST(LinkMerge, KeepsRotationAndReplacesAnOldFile) {
    test::TemporaryFolder folder;
    test::writeFile(folder / "Phone.mp4", "old");
    // A target ending in .part is written as .mp4 and replaces the "old" file already there.
    const fs::path written = LinkMedia::merge(media("rotated.mp4"), std::nullopt, std::nullopt, folder / "Phone.part");
    EXPECT_EQ(written, folder / "Phone.mp4");
    // Guards the test itself: a fixture without rotation would make the next check pass trivially.
    EXPECT_NE(streams(media("rotated.mp4")).rotation, 0);
    EXPECT_EQ(streams(written).rotation, streams(media("rotated.mp4")).rotation);
    // The picture's own sound is kept when no separate sound is given.
    EXPECT_TRUE(MediaProbe::probe(written).hasAudio);
}

TEST(LinkMerge, FallsBackToQuickTimeWhenMpeg4RefusesTheSound) {
    test::TemporaryFolder folder;
    writeWave(folder / "sound.wav");
    // The expected file is a .mov beside the asked .mp4, with no .mp4 left behind, and the PCM
    // sound is copied as it is.
    const fs::path written = LinkMedia::merge(media("no-audio.mp4"), folder / "sound.wav", std::nullopt, folder / "Talk.mp4");
    EXPECT_EQ(written, folder / "Talk.mov");
    EXPECT_FALSE(fs::exists(folder / "Talk.mp4"));
    EXPECT_EQ(streams(written).soundCodec, "pcm_s16le");
}

// A file with no picture fails with a message naming it, and a file that is not media fails with
// some exception; after both failures the folder must still be empty.
TEST(LinkMerge, Refusals) {
    test::TemporaryFolder folder;
    try {
        LinkMedia::merge(media("audio-only.m4a"), std::nullopt, std::nullopt, folder / "x.mp4");
        FAIL() << "no picture track was accepted";
    } catch (const VantrelError& error) {
        EXPECT_EQ(error.kind(), VantrelError::Kind::noVideoTrack);
        EXPECT_EQ(std::string(error.what()), "audio-only.m4a has no video track.");
    }
    EXPECT_ANY_THROW(LinkMedia::merge(media("not-media.mp4"), std::nullopt, std::nullopt, folder / "y.mp4"));
    EXPECT_TRUE(fs::is_empty(folder.path()));
}
