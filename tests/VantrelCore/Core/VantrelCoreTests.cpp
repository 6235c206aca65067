/*
 * Checks that the core library reports its release text and finds its resource bundle. Public
 * lookups go through resource(), which reads from the bundle found beside the running test
 * program. detail::findResourceBundle is called directly against folder layouts built in a
 * temporary folder. Those layouts fix the search order: a bundle beside the program comes before
 * one in a Resources folder above it, and a program reached through a symlink is resolved to its
 * target before either place is searched.
 */
#include "VantrelCore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace vantrel;

TEST(VantrelCore, VersionIsTheReleaseText) { EXPECT_EQ(VantrelCore::version(), "0.2.2"); }

TEST(VantrelCore, ResourcesComeFromTheBundleBesideTheTestProgram) {
    const auto skills = VantrelCore::resource("Skills");
    ASSERT_TRUE(skills.has_value());
    EXPECT_TRUE(fs::is_directory(*skills));
    // A name that is not in the bundle gives an empty optional rather than a path that does not
    // exist.
    EXPECT_FALSE(VantrelCore::resource("NoSuchResource.txt").has_value());
}

TEST(VantrelCore, BundleSearchOrder) {
    test::TemporaryFolder root;
    const fs::path bin = root / "bin";
    fs::create_directories(bin);
    test::writeFile(bin / "program", "");
    // The program lives in root/bin, so the folder "above" it is root/Resources, one level up from
    // the program's own folder.
    const fs::path above = root / "Resources" / "Vantrel_VantrelCore.bundle";

    // Nothing installed: no bundle.
    EXPECT_FALSE(VantrelCore::detail::findResourceBundle(bin / "program").has_value());

    // Only the Resources folder above the program.
    fs::create_directories(above);
    EXPECT_EQ(VantrelCore::detail::findResourceBundle(bin / "program"), above);

    // Beside the program wins over the folder above.
    fs::create_directories(bin / "Vantrel_VantrelCore.bundle");
    EXPECT_EQ(VantrelCore::detail::findResourceBundle(bin / "program"), bin / "Vantrel_VantrelCore.bundle");
}

TEST(VantrelCore, ProgramStartedThroughALinkFindsTheBundleBesideItsTarget) {
    test::TemporaryFolder root;
    fs::create_directories(root / "real" / "Vantrel_VantrelCore.bundle");
    test::writeFile(root / "real" / "program", "");
    fs::create_directories(root / "links");
    fs::create_symlink(root / "real" / "program", root / "links" / "program");
    // The expected path is canonicalised because the search starts from the link's resolved
    // target, whose text can differ from root/real.
    EXPECT_EQ(VantrelCore::detail::findResourceBundle(root / "links" / "program"),
              fs::canonical(root / "real") / "Vantrel_VantrelCore.bundle");
}
