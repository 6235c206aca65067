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
                              "libpocketsphinx", "libdlib", "libgdal"})
        EXPECT_EQ(libraries.find(media), std::string::npos) << media << " in\n" << libraries;
}

TEST(EngineProgramLibraries, MediaProgramLoadsNoImageCodecStack) {
    const std::string libraries = loadedLibraries("vantrel-media");
    ASSERT_NE(libraries.find("libavcodec"), std::string::npos) << libraries; // the listing is the real one
    for (const char* codecStack : {"libopencv_imgcodecs", "libgdal", "libOpenEXR", "libtiff"})
        EXPECT_EQ(libraries.find(codecStack), std::string::npos) << codecStack << " in\n" << libraries;
}

} // namespace
} // namespace vantrel
