/*
 * Checks the front program's top-level replies, both in-process through runEngine and as a child
 * process from the built bin folder. It covers --version, an unknown command and an empty argument
 * list. It also covers how media commands reach their own vantrel-<command> programs while
 * document commands such as locate stay in the front program.
 */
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
    // The only newline is the final one, so the error is exactly one line.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
}

TEST(EngineCommandLine, NoArgumentsPrintsUsageAndFails) {
    // With no arguments the usage goes to standard error, not standard output, and the exit code
    // is nonzero.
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

// Each media command runs in a program of its own beside `vantrel`, which
// answers only for its command.
TEST(EngineProgram, HandsEachMediaCommandToItsOwnProgram) {
    // Each media command's help, asked of the front program, must come back as that command's own
    // usage.
    for (const std::string command : {"transcribe", "analyse", "render", "frames"}) {
        const auto help = test::runProgram(test::binFolder() / "vantrel", {command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command << ": " << help.err;
        EXPECT_TRUE(help.out.starts_with("Usage: vantrel " + command + " ")) << help.out;

        // Each media program is asked for a command it does not own: the render program is asked
        // for frames, and every other program for render.
        const std::string other = command == "render" ? "frames" : "render";
        // The media program is run directly by its vantrel-<command> name, bypassing the front
        // program.
        const auto wrong = test::runProgram(test::binFolder() / ("vantrel-" + command), {other, "--help"});
        EXPECT_NE(wrong.exitCode, 0) << command;
        EXPECT_TRUE(wrong.err.starts_with("Error: Unknown command \"" + other + "\"")) << wrong.err;
    }
    // The document commands stay in the front program.
    const auto locate = test::runProgram(test::binFolder() / "vantrel", {"locate", "--help"});
    EXPECT_EQ(locate.exitCode, 0) << locate.err;
    EXPECT_TRUE(locate.out.starts_with("Usage: vantrel locate ")) << locate.out;
}
