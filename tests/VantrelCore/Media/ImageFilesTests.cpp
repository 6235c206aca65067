/*
 * Checks ImageFiles' PNG and JPEG encoding and decoding against OpenCV's codecs and against files
 * built directly with libpng and libjpeg. Helpers make per-channel ramp pictures, compare pictures
 * exactly and catch the VantrelError a call throws. Other helpers patch a PNG or JPEG header so it
 * claims a chosen size. Decoding yields BGR, or BGRA when the file has alpha, so expectations for
 * gray inputs, and for 4-channel JPEG inputs, pass through asBgr first. Failures are checked by
 * message prefix and by error kind: unsupported for unreadable input, writerFailed for pictures
 * the encoders refuse.
 */
#include "Media/ImageFiles.h"
#include "Media/VantrelError.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
// OpenCV's own codecs serve as the independent reader and writer to check against.
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <jpeglib.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// Smooth ramps that differ per channel, so a swapped channel order, a shifted
// row or a lost alpha shows, while JPEG still keeps them close.
cv::Mat channelRamps(cv::Size size, int channels) {
    // Each channel c takes values[c], so a 1-channel picture keeps only the horizontal ramp and a
    // 3-channel one drops the fourth. At 640 x 360 the first pixel is (40, 30, 220, 255), and at x
    // = 639 channel 0 is 40 + 179 = 219, because the division is integer.
    cv::Mat image(size, CV_8UC(channels));
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const std::array<int, 4> values{40 + 180 * x / size.width, 30 + 200 * y / size.height,
                                            220 - 150 * (x + y) / (size.width + size.height),
                                            255 - 200 * x / size.width};
            // Writing through ptr(y) at x * channels + c fills the packed row byte by byte,
            // whatever the channel count.
            for (int c = 0; c < channels; ++c) image.ptr(y)[x * channels + c] = static_cast<uchar>(values[c]);
        }
    return image;
}

cv::Mat asBgr(const cv::Mat& image) {
    cv::Mat bgr = image;
    // Gray gains two copies of its one channel and BGRA loses its alpha; a 3-channel picture
    // passes through unchanged.
    if (image.channels() == 1) cv::cvtColor(image, bgr, cv::COLOR_GRAY2BGR);
    if (image.channels() == 4) cv::cvtColor(image, bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

bool samePixels(const cv::Mat& a, const cv::Mat& b) {
    // The && stops at a size or type mismatch, so norm only sees matching pictures; an infinity
    // norm of 0 means that no single element differs.
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

std::string bytesOf(const std::vector<uchar>& buffer) { return std::string(buffer.begin(), buffer.end()); }

cv::Mat openCVDecode(const std::string& bytes) {
    // IMREAD_UNCHANGED keeps the file's channel count and depth, whereas ImageFiles::decode turns
    // gray into BGR.
    return cv::imdecode(std::vector<uchar>(bytes.begin(), bytes.end()), cv::IMREAD_UNCHANGED);
}

// The message of the VantrelError `run` throws, or "" when it throws none.
template <class Run>
std::string imageError(Run run, VantrelError::Kind expected) {
    // A VantrelError of another kind still returns its message after the failed EXPECT, and a call
    // that throws nothing returns "", so a caller comparing against a sentence fails either way.
    // Exceptions of other types are not caught here.
    try {
        run();
    } catch (const VantrelError& error) {
        EXPECT_EQ(error.kind(), expected) << error.what();
        return error.what();
    }
    return "";
}

// 1 x 1 and 3 x 2 are smaller than one 8 x 8 JPEG block, 17 x 9 is not a multiple of the block,
// and 640 x 360 spans many blocks in both directions.
const std::vector<cv::Size> roundTripSizes{{1, 1}, {3, 2}, {17, 9}, {640, 360}};

TEST(ImageFilesTest, PngKeepsEveryPixelAndChannel) {
    for (const cv::Size size : roundTripSizes)
        for (const int channels : {1, 3, 4}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + ", " +
                         std::to_string(channels) + " channels");
            const cv::Mat original = channelRamps(size, channels);
            const std::string bytes = ImageFiles::encodePNG(original, "still.png");
            // Gray comes back as BGR; alpha is kept.
            EXPECT_TRUE(samePixels(ImageFiles::decode(bytes, "still.png"), channels == 4 ? original : asBgr(original)));
            // OpenCV reads the same bytes back at the original channel count, which shows the file
            // itself stores gray, BGR or BGRA as given.
            EXPECT_TRUE(samePixels(openCVDecode(bytes), original));
        }
}

TEST(ImageFilesTest, JpegStaysCloseAndReadsAsOpenCVReadsIt) {
    for (const cv::Size size : roundTripSizes)
        for (const int channels : {1, 3, 4}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + ", " +
                         std::to_string(channels) + " channels");
            const cv::Mat original = channelRamps(size, channels);
            const std::string bytes = ImageFiles::encodeJPEG(original, 90, "still.jpg");
            const cv::Mat decoded = ImageFiles::decode(bytes, "still.jpg");
            // Whatever channels the input has, the JPEG decodes as 3-channel 8-bit, so alpha from
            // a 4-channel input is not kept.
            ASSERT_EQ(decoded.type(), CV_8UC3);
            ASSERT_EQ(decoded.size(), size);
            // Pictures smaller than a block change colour too fast for chroma subsampling.
            if (size.area() >= 64) {
                cv::Mat difference;
                cv::absdiff(decoded, asBgr(original), difference);
                // The three channel means must sum to less than 9, an average error under 3 levels
                // per channel. 17 x 9 (area 153) passes the check above; 3 x 2 (area 6) is only
                // checked by type, size and the OpenCV comparison.
                EXPECT_LT(cv::mean(difference)[0] + cv::mean(difference)[1] + cv::mean(difference)[2], 3 * 3.0);
            }
            // ImageFiles' decoder must give exactly OpenCV's pixels for the same bytes, not just
            // pixels close to them.
            EXPECT_TRUE(samePixels(decoded, asBgr(openCVDecode(bytes))));
        }
}

// Stills, posters and thumbnails keep the files they were always written as.
TEST(ImageFilesTest, JpegIsTheFileOpenCVWroteAtTheSameQuality) {
    const cv::Mat picture = channelRamps({320, 180}, 3);
    for (const int quality : {82, 85, 90}) {
        std::vector<uchar> theirs;
        // OpenCV's own JPEG at qualities 82, 85 and 90 is the reference: encodeJPEG must return
        // the same bytes, not merely a similar picture.
        ASSERT_TRUE(cv::imencode(".jpg", picture, theirs, {cv::IMWRITE_JPEG_QUALITY, quality}));
        EXPECT_EQ(ImageFiles::encodeJPEG(picture, quality, "poster.jpg"), bytesOf(theirs)) << quality;
    }
}

TEST(ImageFilesTest, ReadsWhatOpenCVWrote) {
    struct Case {
        std::string name;
        cv::Mat picture;
        std::string extension;
        cv::Mat expected;
    };
    cv::Mat deep;
    // Scaling by 257 maps 0..255 exactly onto 0..65535. For example 40 becomes 10280, whose high
    // byte is 40 again, so decoding to 8 bits must give back the 3-channel ramps unchanged.
    channelRamps({33, 21}, 3).convertTo(deep, CV_16UC3, 257);
    const std::vector<Case> cases{
        {"gray png", channelRamps({33, 21}, 1), ".png", asBgr(channelRamps({33, 21}, 1))},
        {"bgr png", channelRamps({33, 21}, 3), ".png", channelRamps({33, 21}, 3)},
        {"bgra png", channelRamps({33, 21}, 4), ".png", channelRamps({33, 21}, 4)},
        {"16-bit png", deep, ".png", channelRamps({33, 21}, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uchar> bytes;
        ASSERT_TRUE(cv::imencode(c.extension, c.picture, bytes));
        EXPECT_TRUE(samePixels(ImageFiles::decode(bytesOf(bytes), "logo" + c.extension), c.expected));
    }
    for (const int channels : {1, 3}) {
        std::vector<uchar> bytes;
        ASSERT_TRUE(cv::imencode(".jpg", channelRamps({33, 21}, channels), bytes));
        // For OpenCV's JPEGs the reference is OpenCV's own decode of the same bytes, with gray
        // turned to BGR.
        EXPECT_TRUE(samePixels(ImageFiles::decode(bytesOf(bytes), "logo.jpg"),
                               asBgr(cv::imdecode(bytes, cv::IMREAD_UNCHANGED))))
            << channels;
    }
}

// Logos squeezed by optimisers are often palette PNGs with a transparency chunk.
TEST(ImageFilesTest, PaletteWithTransparencyReadsAsBgra) {
    // libpng's simplified API writes an indexed PNG from the index array and a two-entry BGRA
    // colour map; the second entry's alpha of 0 makes that index transparent.
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    header.width = 4;
    header.height = 2;
    header.format = PNG_FORMAT_BGRA_COLORMAP;
    header.colormap_entries = 2;
    const std::array<uchar, 8> colours{10, 20, 30, 255, 200, 100, 50, 0}; // opaque, then fully transparent
    const std::array<uchar, 8> indices{0, 1, 0, 1, 1, 0, 1, 0};
    png_alloc_size_t size = 0;
    // Called first with a null buffer, png_image_write_to_memory only reports the size it needs.
    // The second call writes into a buffer of that size and sets size to the bytes actually
    // written, which the resize then keeps.
    ASSERT_TRUE(png_image_write_to_memory(&header, nullptr, &size, 0, indices.data(), 0, colours.data()));
    std::string bytes(size, '\0');
    ASSERT_TRUE(png_image_write_to_memory(&header, bytes.data(), &size, 0, indices.data(), 0, colours.data()));
    bytes.resize(size);

    const cv::Mat decoded = ImageFiles::decode(bytes, "logo.png");
    ASSERT_EQ(decoded.type(), CV_8UC4);
    // Index 0 at (0,0) and (1,1) maps to the opaque entry (10, 20, 30, 255). Index 1 at (0,1) maps
    // to the transparent entry, and only its alpha is checked.
    EXPECT_EQ(decoded.at<cv::Vec4b>(0, 0), cv::Vec4b(10, 20, 30, 255));
    EXPECT_EQ(decoded.at<cv::Vec4b>(0, 1)[3], 0);
    EXPECT_EQ(decoded.at<cv::Vec4b>(1, 1), cv::Vec4b(10, 20, 30, 255));
}

// Print workflows save CMYK JPEGs with inverted ink values (the Adobe marker).
TEST(ImageFilesTest, CmykJpegReadsAsItsColours) {
    const int width = 16, height = 8;
    std::vector<uchar> ink(width * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uchar* p = &ink[(y * width + x) * 4];
            // With inverted ink values, 0 means full ink and 255 means none. The left half is C =
            // 0 with no other ink, and the right half is K = 0 alone.
            const bool cyan = x < width / 2; // full cyan ink on the left, full black ink on the right
            p[0] = cyan ? 0 : 255;
            p[1] = 255;
            p[2] = 255;
            p[3] = cyan ? 255 : 0;
        }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With jpeg_mem_dest, libjpeg allocates the output buffer itself and sets buffer and size as
    // it writes. The bytes are copied out before the struct is destroyed and the buffer freed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 4;
    // in_color_space must be set before jpeg_set_defaults, because that call chooses the file's
    // colour space from it.
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // next_scanline counts the rows already written, so each pass hands over the next row of 4
        // bytes per pixel.
        JSAMPROW row = &ink[info.next_scanline * width * 4];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    const std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);

    const cv::Mat decoded = ImageFiles::decode(bytes, "print.jpg");
    ASSERT_EQ(decoded.type(), CV_8UC3);
    // Column 2 lies in the cyan half (x < 8) and must read close to BGR (255, 255, 0). Column 13
    // lies in the black half and must read close to (0, 0, 0). Each channel may be off by under 8
    // levels.
    EXPECT_LT(cv::norm(decoded.at<cv::Vec3b>(4, 2), cv::Vec3b(255, 255, 0), cv::NORM_INF), 8);
    EXPECT_LT(cv::norm(decoded.at<cv::Vec3b>(4, 13), cv::Vec3b(0, 0, 0), cv::NORM_INF), 8);
}

std::uint32_t chunkCrc(const std::string& bytes) {
    // Computes the CRC-32 that PNG stores after each chunk, one bit at a time. 0u - (crc & 1u) is
    // all ones when the low bit is set and 0 otherwise, so the constant is XORed in only then.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int length) {
    // Byte i takes its bits from the top down, so writing 20000 with length 4 gives 00 00 4E 20.
    for (int i = 0; i < length; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * (length - 1 - i))) & 0xFF);
}

// A valid PNG whose header claims `width` x `height`, with its checksum mended.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::string bytes = ImageFiles::encodePNG(channelRamps({4, 4}, 3), "huge.png");
    // Signature (8), then the IHDR chunk: length (4), type (4), width, height, ..., CRC at 29.
    putBigEndian(bytes, 16, width, 4);
    putBigEndian(bytes, 20, height, 4);
    putBigEndian(bytes, 29, chunkCrc(bytes.substr(12, 17)), 4);
    return bytes;
}

// A valid JPEG whose frame header claims `width` x `height`.
std::string jpegClaiming(std::uint16_t width, std::uint16_t height) {
    std::string bytes = ImageFiles::encodeJPEG(channelRamps({4, 4}, 3), 90, "huge.jpg");
    // Finds the first FF C0 marker, the baseline frame header. After it come the length at +2 and
    // the precision at +4, then the height at +5 and the width at +7, each two bytes big-endian.
    const std::size_t frame = bytes.find("\xFF\xC0");
    putBigEndian(bytes, frame + 5, height, 2);
    putBigEndian(bytes, frame + 7, width, 2);
    return bytes;
}

TEST(ImageFilesTest, DamagedForeignOrHugeFilesFailNamingTheFile) {
    const std::string png = ImageFiles::encodePNG(channelRamps({200, 120}, 4), "logo.png");
    // Every case is decoded under the name logo.png, so each message names logo.png whatever the
    // bytes hold, JPEG included.
    const std::string jpeg = ImageFiles::encodeJPEG(channelRamps({200, 120}, 3), 90, "logo.png");
    std::string brokenData = png;
    // Flipping bits 40 bytes past the IDAT type lands inside that chunk, so the file keeps its
    // structure but its checksum no longer matches.
    brokenData[png.find("IDAT") + 40] ^= 0x5A; // the data chunk's checksum no longer holds
    const struct {
        std::string name;
        std::string bytes;
        std::string says;
    } cases[] = {
        {"empty", "", "logo.png is not a PNG or JPEG image."},
        {"text", "<svg xmlns='http://www.w3.org/2000/svg'/>", "logo.png is not a PNG or JPEG image."},
        {"png signature only", png.substr(0, 8), "logo.png is damaged ("},
        {"png cut in the middle", png.substr(0, png.size() / 2), "logo.png is damaged ("},
        {"png with broken data", brokenData, "logo.png is damaged ("},
        {"jpeg start only", jpeg.substr(0, 3), "logo.png is damaged ("},
        {"jpeg cut in the middle", jpeg.substr(0, jpeg.size() / 2), "logo.png is damaged (the file ends early)."},
        {"jpeg header then noise", jpeg.substr(0, 20) + std::string(300, '\x5A'), "logo.png is damaged ("},
        {"png claiming 20000 x 20000", pngClaiming(20000, 20000), "logo.png is too large (20000 x 20000 pixels)."},
        {"jpeg claiming 60000 x 60000", jpegClaiming(60000, 60000), "logo.png is too large (60000 x 60000 pixels)."},
        {"png claiming 0 pixels wide", pngClaiming(0, 4), "logo.png is damaged ("},
    };
    // Most expected sentences are prefixes, since a damaged message goes on with a cause in
    // parentheses that varies. Every case, the too-large ones included, must throw the unsupported
    // kind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message =
            imageError([&] { ImageFiles::decode(c.bytes, "logo.png"); }, VantrelError::Kind::unsupported);
        EXPECT_EQ(message.substr(0, c.says.size()), c.says) << message;
    }
}

TEST(ImageFilesTest, EncodersRefuseWhatIsNoEightBitPicture) {
    const struct {
        std::string name;
        cv::Mat image;
    } cases[] = {
        {"empty", cv::Mat()},
        {"float", cv::Mat(4, 4, CV_32FC3, cv::Scalar::all(0.5))},
        {"16-bit", cv::Mat(4, 4, CV_16UC3, cv::Scalar::all(1000))},
        {"two channels", cv::Mat(4, 4, CV_8UC2, cv::Scalar::all(9))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty, float, 16-bit and 2-channel pictures must all fail in both encoders with
        // writerFailed and one fixed sentence naming the given file.
        EXPECT_EQ(imageError([&] { ImageFiles::encodeJPEG(c.image, 90, "a.jpg"); }, VantrelError::Kind::writerFailed),
                  "Couldn't write the clip: can't write a.jpg");
        EXPECT_EQ(imageError([&] { ImageFiles::encodePNG(c.image, "a.png"); }, VantrelError::Kind::writerFailed),
                  "Couldn't write the clip: can't write a.png");
    }
}

TEST(ImageFilesTest, ReadsAFileAndNamesOneItCannotOpen) {
    test::TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "logo.jpg";
    {
        std::ofstream out(file, std::ios::binary);
        // PNG bytes saved under a .jpg name must still decode as PNG, keeping all 4 channels.
        out << ImageFiles::encodePNG(channelRamps({5, 3}, 4), "logo.jpg"); // content decides, not the name
    }
    EXPECT_TRUE(samePixels(ImageFiles::read(file), channelRamps({5, 3}, 4)));
    // A file that does not exist is reported by its name alone, without the folder, with the
    // unsupported kind.
    EXPECT_EQ(imageError([&] { ImageFiles::read(folder.path() / "gone.png"); }, VantrelError::Kind::unsupported),
              "gone.png can't be read.");
}

} // namespace
} // namespace vantrel
