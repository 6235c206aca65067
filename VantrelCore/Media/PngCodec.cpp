// PNG through libpng's full interface, with the transforms that give every
// colour type, bit depth and transparency chunk as 8-bit BGR(A) and no gamma
// change, the way the pictures were always read. libpng reports a fatal error
// by jumping back to the point each coder sets before its first call; only C
// frames are skipped, the exception is raised in the coder's own frame, and
// everything with a destructor is declared before the jump point.

#include "Media/ImageCodecs.h"
#include "Media/ImageFiles.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace vantrel::ImageFiles {

namespace {

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngReader() = default;
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); } // takes null handles
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); } // takes null handles
    PngWriter() = default;
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
};

// Keeps libpng's message (when the handle carries a place for it) and jumps back.
[[noreturn]] void jumpOnError(png_structp png, png_const_charp message) {
    if (auto* kept = static_cast<std::string*>(png_get_error_ptr(png))) {
        try {
            kept->assign(message);
        } catch (const std::bad_alloc&) {
        }
    }
    png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

// Appends to the std::string behind the handle; running out of memory goes
// back through libpng's own error path, never as an exception through C.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    bool appended = false;
    try {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
        appended = true;
    } catch (const std::bad_alloc&) {
    }
    if (!appended) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

struct ByteSource {
    const char* next;
    std::size_t left;
};

void takeBytes(png_structp png, png_bytep into, png_size_t length) {
    auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
    if (length > source->left) png_error(png, "the file ends early");
    std::memcpy(into, source->next, length);
    source->next += length;
    source->left -= length;
}

} // namespace

namespace codecs {

cv::Mat decodePNG(std::string_view bytes, const std::string& name) {
    PngReader reader;
    std::string message = "unreadable";
    ByteSource source{bytes.data(), bytes.size()};
    cv::Mat image;
    std::vector<png_bytep> rows;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, jumpOnError, ignoreWarning);
    if (reader.png) reader.info = png_create_info_struct(reader.png);
    if (!reader.info) damaged(name, "out of memory");
    if (setjmp(png_jmpbuf(reader.png))) damaged(name, message);
    png_set_read_fn(reader.png, &source, takeBytes);
    png_read_info(reader.png, reader.info);
    checkSize(png_get_image_width(reader.png, reader.info), png_get_image_height(reader.png, reader.info), name);
    png_set_expand(reader.png);   // palette to colour, small gray depths to 8 bits, tRNS to alpha
    png_set_scale_16(reader.png); // rounds, as 65535 -> 255 by 257
    png_set_gray_to_rgb(reader.png);
    png_set_bgr(reader.png);
    png_set_interlace_handling(reader.png);
    png_read_update_info(reader.png, reader.info);
    const int channels = png_get_channels(reader.png, reader.info);
    if (channels != 3 && channels != 4) damaged(name, "unexpected channels");
    image.create(static_cast<int>(png_get_image_height(reader.png, reader.info)),
                 static_cast<int>(png_get_image_width(reader.png, reader.info)), CV_8UC(channels));
    rows.resize(static_cast<std::size_t>(image.rows));
    for (int y = 0; y < image.rows; ++y) rows[static_cast<std::size_t>(y)] = image.ptr(y);
    png_read_image(reader.png, rows.data());
    png_read_end(reader.png, nullptr);
    return image;
}

} // namespace codecs

std::string encodePNG(const cv::Mat& image, const std::string& name) {
    if (image.empty() || image.depth() != CV_8U || image.channels() == 2 || image.channels() > 4)
        codecs::writeFailed(name);
    const int colourType = image.channels() == 1   ? PNG_COLOR_TYPE_GRAY
                           : image.channels() == 3 ? PNG_COLOR_TYPE_RGB
                                                   : PNG_COLOR_TYPE_RGB_ALPHA;
    std::string bytes;
    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
    if (writer.png) writer.info = png_create_info_struct(writer.png);
    if (!writer.info) codecs::writeFailed(name);
    if (setjmp(png_jmpbuf(writer.png))) codecs::writeFailed(name);
    png_set_write_fn(writer.png, &bytes, appendBytes, flushNothing);
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(image.cols), static_cast<png_uint_32>(image.rows), 8,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Speed over size, as thumbnails were always written: one cheap filter,
    // zlib's fastest level and run-length matching.
    png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(writer.png, 1);    // Z_BEST_SPEED
    png_set_compression_strategy(writer.png, 3); // Z_RLE
    png_write_info(writer.png, writer.info);
    if (image.channels() > 1) png_set_bgr(writer.png);
    for (int y = 0; y < image.rows; ++y) png_write_row(writer.png, image.ptr(y));
    png_write_end(writer.png, nullptr);
    return bytes;
}

} // namespace vantrel::ImageFiles
