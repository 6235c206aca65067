/*
 * Tests the engine's argument parser against one sample spec. It checks options with values,
 * switches, positionals and the `--` end marker. It checks the exact opening sentence of each
 * refusal and the rules for times and clip ids. It also checks each engine command's help and its
 * one-line reply to an unknown option, run in-process through runEngine.
 */
#include "CommandLine.h"
#include "EpisodeFixture.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::engine;
using vantrel::testing::isOneErrorLine;
using vantrel::testing::runEngine;

namespace {

const CommandSpec& sample() {
    // Options are start with value <s>, folder with value folder, and the switch all, whose value
    // name is empty. The spec accepts 0 to 2 positionals, so the case "a b c" fails on its third
    // argument.
    static const CommandSpec spec{"sample",
                                  "[<folder>] --start <s>",
                                  "A command for the parser's tests.",
                                  {{"start", "s", "from"}, {"folder", "folder", "where"}, {"all", "", "a switch"}},
                                  0,
                                  2};
    return spec;
}

} // namespace

TEST(CommandLine, ReadsOptionsSwitchesAndPositionals) {
    // "--start=65" splits at '='. After "--", "--odd" is kept as a positional even though it looks
    // like an option.
    const auto line = CommandLine::parse(sample(), {"ep", "--start=65", "--all", "--", "--odd"});
    EXPECT_EQ(line.positionals(), (std::vector<std::string>{"ep", "--odd"}));
    EXPECT_EQ(line.requiredTime("start"), 65);
    EXPECT_TRUE(line.has("all"));
    EXPECT_FALSE(line.has("folder"));
    EXPECT_EQ(line.folder(0), "ep");

    // A value given as the next argument is consumed with it. "-3" reads as a number, so it goes
    // to the positionals.
    const auto spaced = CommandLine::parse(sample(), {"--start", "92.4", "-3"});
    EXPECT_DOUBLE_EQ(spaced.requiredTime("start"), 92.4);
    // A negative number is an argument (refused later as a time), not an option.
    EXPECT_EQ(spaced.positionals(), (std::vector<std::string>{"-3"}));

    // The folder: --folder first, then the positional, else the current one.
    EXPECT_EQ(CommandLine::parse(sample(), {}).folder(0), ".");
    // --folder is consulted before any positional, so "b" wins over "a".
    EXPECT_EQ(CommandLine::parse(sample(), {"a", "--folder", "b"}).folder(0), "b");
    // --help stops parsing at once. Times are only parsed when asked for, so the stored "x" never
    // causes a refusal here.
    EXPECT_TRUE(CommandLine::parse(sample(), {"--start", "x", "--help"}).helpRequested());
}

TEST(CommandLine, RefusesMistakesWithOneSentence) {
    struct Case {
        std::vector<std::string> arguments;
        std::string messageStart;
    } cases[] = {
        {{"--stat", "3"}, "Unknown option \"--stat\"."},
        {{"-x"}, "Unknown option \"-x\"."},
        {{"--start"}, "--start needs a value (<s>)."},
        {{"--start", "1", "--start", "2"}, "--start is given twice."},
        {{"--all=yes"}, "--all takes no value."},
        {{"a", "b", "c"}, "Unexpected argument \"c\"."},
    };
    // Each case must throw. If parse returns, the failure names the expected message. Only the
    // start is compared because unknown-option messages go on with a hint to run the command's
    // help.
    for (const auto& c : cases) {
        try {
            CommandLine::parse(sample(), c.arguments);
            ADD_FAILURE() << c.messageStart;
        } catch (const UsageError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.messageStart)) << e.what();
        }
    }
    // Both of these pass parse and throw only when the value is read: a missing required time, and
    // an empty --folder=.
    EXPECT_THROW(CommandLine::parse(sample(), {}).requiredTime("start"), UsageError);
    EXPECT_THROW(CommandLine::parse(sample(), {"--folder="}).folder(0), UsageError);
}

TEST(CommandLine, TimesAreFiniteSecondsFromZero) {
    EXPECT_EQ(parseTime("75.5", "t"), 75.5);
    EXPECT_EQ(parseTime("3725", "t"), 3725);
    EXPECT_EQ(parseTime("0", "t"), 0);
    // "0x10" stops at 'x' and "1:15" stops at ':', so trailing text is left. "1e999" overflows.
    // "nan" and "inf" parse but are not finite.
    for (const char* bad : {"", "1:15", "1:15.5", "abc", "12s", " 5", "+5", "nan", "inf", "1e999", "0x10"})
        EXPECT_THROW(parseTime(bad, "--start"), UsageError) << bad;
    try {
        parseTime("-2", "--start");
        ADD_FAILURE();
    } catch (const UsageError& e) {
        EXPECT_STREQ(e.what(), "--start: \"-2\" is before the start of the video.");
    }
}

TEST(CommandLine, ClipIdsThatCouldBecomePathsAreRefused) {
    EXPECT_EQ(parseClipID("c01"), "c01");
    EXPECT_EQ(parseClipID("A_b-9"), "A_b-9");
    // The last entry is 65 characters, one more than the 64 the refusal message allows.
    for (const std::string& bad : std::vector<std::string>{"", "../c01", "c01/x", "-c01", "_c", "c 01", ".", std::string(65, 'c')})
        EXPECT_THROW(parseClipID(bad), UsageError) << bad;
}

// Each document command must print its usage to standard output with exit 0 for --help. An unknown
// option must give one error line naming that command's --help.
TEST(EngineCommands, EveryCommandDescribesItselfAndRefusesUnknownOptions) {
    for (const char* name : {"locate", "transcript", "frames", "validate", "style"}) {
        auto help = runEngine({name, "--help"});
        EXPECT_EQ(help.code, 0) << name;
        EXPECT_TRUE(help.out.starts_with(std::string("Usage: vantrel ") + name)) << help.out;
        EXPECT_EQ(help.err, "");

        auto wrong = runEngine({name, "--nonsense"});
        EXPECT_TRUE(isOneErrorLine(wrong)) << name << ": " << wrong.err;
        EXPECT_NE(wrong.err.find("vantrel " + std::string(name) + " --help"), std::string::npos) << wrong.err;
    }
    // The top-level usage lists each command indented by two spaces and followed by a space.
    const auto usage = runEngine({"--help"});
    for (const char* name : {"locate", "transcript", "frames", "validate", "style"})
        EXPECT_NE(usage.out.find(std::string("  ") + name + " "), std::string::npos) << name;
}
