#include "EpisodeFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::testing::runEngine;

TEST(EngineCommandLine, VersionPrintsTheCoreVersion) {
    auto outcome = runEngine({"--version"});
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.out, "0.2.2\n");
    EXPECT_EQ(outcome.err, "");
}

TEST(EngineCommandLine, UnknownCommandIsOneErrorLine) {
    auto outcome = runEngine({"nonsense"});
    EXPECT_NE(outcome.code, 0);
    EXPECT_EQ(outcome.out, "");
    ASSERT_TRUE(outcome.err.starts_with("Error: "));
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
}

TEST(EngineCommandLine, NoArgumentsPrintsUsageAndFails) {
    auto outcome = runEngine({});
    EXPECT_NE(outcome.code, 0);
    EXPECT_NE(outcome.err.find("Usage: vantrel"), std::string::npos);
}

TEST(EngineProgram, RunsAsAChildProcess) {
    auto version = test::runProgram(test::binFolder() / "vantrel", {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "0.2.2\n");

    auto nonsense = test::runProgram(test::binFolder() / "vantrel", {"nonsense"});
    EXPECT_NE(nonsense.exitCode, 0);
    EXPECT_TRUE(nonsense.err.starts_with("Error: ")) << nonsense.err;
}
