// JPEG through libjpeg-turbo. libjpeg reports a fatal error by calling back
// and never returning, so each coder sets a jump point before its first call
// and turns a jump into an exception in its own frame; only C frames are
// skipped. The handles live in objects declared before the jump point, so
// their destructors free them whichever way the function leaves.

#include "Media/ImageCodecs.h"
#include "Media/ImageFiles.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace vantrel::ImageFiles {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager; // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool cutShort = false;
};

JpegErrors& errorsOf(j_common_ptr info) { return *reinterpret_cast<JpegErrors*>(info->err); }

[[noreturn]] void jumpOnError(j_common_ptr info) {
    JpegErrors& errors = errorsOf(info);
    info->err->format_message(info, errors.message);
    std::longjmp(errors.jump, 1);
}

// Warnings are kept off stderr; a file cut short decodes as grey below the
// cut, which is a damaged file to us, not a picture.
void noteWarning(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) errorsOf(info).cutShort = true;
}

void installErrors(JpegErrors& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnError;
    errors.manager.emit_message = noteWarning;
}

struct JpegReader {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    JpegReader() {
        installErrors(errors);
        info.err = &errors.manager;
    }
    ~JpegReader() { jpeg_destroy_decompress(&info); } // safe before create: nothing allocated yet
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
};

struct JpegWriter {
    jpeg_compress_struct info{};
    JpegErrors errors;
    unsigned char* buffer = nullptr; // grown by libjpeg with malloc
    unsigned long size = 0;
    JpegWriter() {
        installErrors(errors);
        info.err = &errors.manager;
    }
    ~JpegWriter() {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
    JpegWriter(const JpegWriter&) = delete;
    JpegWriter& operator=(const JpegWriter&) = delete;
};

// Print workflows store CMYK inverted (the Adobe convention); R = C * K / 255.
void invertedCmykToBgr(const unsigned char* cmyk, unsigned char* bgr, int width) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const int k = cmyk[3];
        bgr[0] = static_cast<unsigned char>((cmyk[2] * k + 127) / 255);
        bgr[1] = static_cast<unsigned char>((cmyk[1] * k + 127) / 255);
        bgr[2] = static_cast<unsigned char>((cmyk[0] * k + 127) / 255);
    }
}

} // namespace

namespace codecs {

cv::Mat decodeJPEG(std::string_view bytes, const std::string& name) {
    JpegReader reader;
    cv::Mat image;
    cv::Mat cmykRow;
    if (setjmp(reader.errors.jump)) damaged(name, reader.errors.message);
    jpeg_create_decompress(&reader.info);
    jpeg_mem_src(&reader.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&reader.info, TRUE);
    checkSize(reader.info.image_width, reader.info.image_height, name);
    const bool cmyk = reader.info.jpeg_color_space == JCS_CMYK || reader.info.jpeg_color_space == JCS_YCCK;
    reader.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&reader.info);
    image.create(static_cast<int>(reader.info.output_height), static_cast<int>(reader.info.output_width), CV_8UC3);
    if (cmyk) cmykRow.create(1, image.cols, CV_8UC4);
    while (reader.info.output_scanline < reader.info.output_height) {
        const int y = static_cast<int>(reader.info.output_scanline);
        JSAMPROW row = cmyk ? cmykRow.ptr() : image.ptr(y);
        jpeg_read_scanlines(&reader.info, &row, 1);
        if (cmyk) invertedCmykToBgr(cmykRow.ptr(), image.ptr(y), image.cols);
    }
    jpeg_finish_decompress(&reader.info);
    if (reader.errors.cutShort) damaged(name, "the file ends early");
    return image;
}

} // namespace codecs

std::string encodeJPEG(const cv::Mat& image, int quality, const std::string& name) {
    if (image.empty() || image.depth() != CV_8U || image.channels() == 2 || image.channels() > 4)
        codecs::writeFailed(name);
    cv::Mat pixels = image;
    if (image.channels() == 4) cv::cvtColor(image, pixels, cv::COLOR_BGRA2BGR);
    const bool gray = pixels.channels() == 1;
    JpegWriter writer;
    if (setjmp(writer.errors.jump)) codecs::writeFailed(name);
    jpeg_create_compress(&writer.info);
    jpeg_mem_dest(&writer.info, &writer.buffer, &writer.size);
    writer.info.image_width = static_cast<JDIMENSION>(pixels.cols);
    writer.info.image_height = static_cast<JDIMENSION>(pixels.rows);
    writer.info.input_components = gray ? 1 : 3;
    writer.info.in_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&writer.info);
    jpeg_set_quality(&writer.info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&writer.info, TRUE);
    while (writer.info.next_scanline < writer.info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(pixels.ptr(static_cast<int>(writer.info.next_scanline)));
        jpeg_write_scanlines(&writer.info, &row, 1);
    }
    jpeg_finish_compress(&writer.info);
    return std::string(reinterpret_cast<const char*>(writer.buffer), writer.size);
}

} // namespace vantrel::ImageFiles
