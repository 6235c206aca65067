// Which shared libraries the engine's programs load: every agent tool call pays
// for them at start-up, so the front program stays free of the media stack and
// neither program loads OpenCV's image codecs (GDAL, TIFF, OpenEXR and more).

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// The libraries `program` would load, as ldd lists them.
std::string loadedLibraries(const std::string& program) {
    const test::ProgramResult listed = test::runProgram("/usr/bin/ldd", {(test::binFolder() / program).string()});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    return listed.out;
}

TEST(EngineProgramLibraries, FrontProgramLoadsNoMediaLibrary) {
    const std::string libraries = loadedLibraries("vantrel");
    for (const char* media : {"libavformat", "libavcodec", "libswscale", "libopencv", "libcairo", "libpango",
                              "libpocketsphinx", "libdlib", "libgdal", "libcrypto"})
        EXPECT_EQ(libraries.find(media), std::string::npos) << media << " in\n" << libraries;
}

// Each media command's program loads the vision and speech libraries only
// when its command uses them, and none loads OpenCV's image codecs. (Pango and
// Cairo come with Debian's FFmpeg, through librsvg, into every one of them.)
TEST(EngineProgramLibraries, MediaProgramsLoadOnlyTheirOwnHeavyLibraries) {
    const struct Case {
        const char* program;
        std::vector<const char*> absent;
    } cases[] = {
        {"vantrel-transcribe", {"libopencv_imgproc", "libopencv_objdetect", "libdlib"}},
        {"vantrel-analyse", {"libpocketsphinx"}},
        {"vantrel-frames", {"libpocketsphinx", "libopencv_objdetect", "libdlib"}},
        {"vantrel-render", {"libpocketsphinx"}},
    };
    for (const Case& c : cases) {
        const std::string libraries = loadedLibraries(c.program);
        ASSERT_NE(libraries.find("libavcodec"), std::string::npos) << c.program << libraries; // the real listing
        std::vector<const char*> absent = c.absent;
        absent.insert(absent.end(), {"libopencv_imgcodecs", "libgdal", "libOpenEXR", "libtiff"});
        for (const char* library : absent)
            EXPECT_EQ(libraries.find(library), std::string::npos)
                << library << " in " << c.program << "\n"
                << libraries;
    }
}

} // namespace
} // namespace vantrel
