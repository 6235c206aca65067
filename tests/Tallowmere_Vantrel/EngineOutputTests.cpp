// The engine's standard-error protocol and argument numbers, as tables.

#include "Pipeline/EngineOutput.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

TEST(EngineOutput, LinesAreProgressErrorsOrNothing) {
    struct Case {
        const char* line;
        EngineLine expected;
    };
    // The table fixes these rules. "progress" may be any of the first three words. The number must
    // read in full, with a dot, and is not clamped. Spaces around the number are dropped, while
    // spaces inside the phase stay. A progress reading is tried before "Error:", which must match
    // in case. "Error:x" yields an empty message.
    const Case cases[] = {
        {"progress 0.5 Loading model", EngineProgress{0.5, "Loading model"}},
        {"progress 0.75", EngineProgress{0.75, ""}},
        {"progress 1", EngineProgress{1, ""}},
        {"progress 1.2 done", EngineProgress{1.2, "done"}}, // not clamped
        {"step progress 0.3 x y z", EngineProgress{0.3, "x y z"}},
        {"  progress   0.25   Finding   speakers", EngineProgress{0.25, "Finding   speakers"}},
        {"Error: progress 0.5 done", EngineProgress{0.5, "done"}}, // a progress line first
        {"a b c progress 0.3", std::monostate{}},                  // "progress" not among the first three
        {"progress soon", std::monostate{}},
        {"progress", std::monostate{}},
        {"progress 0,5 comma", std::monostate{}},
        {"progress  0.5x", std::monostate{}},
        {"Error: No audio track", EngineError{"No audio track"}},
        {"Error:", EngineError{""}},
        {"Error:x", EngineError{""}},
        {"error: lower case", std::monostate{}},
        {"Transcribing chunk 3", std::monostate{}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseEngineLine(QString::fromUtf8(c.line)), c.expected) << c.line;
}

TEST(EngineOutput, LinesEndAtLineFeedsAcrossChunks) {
    EngineLineBuffer buffer;
    // The buffer keeps an unfinished line between appends and returns only lines closed by a line
    // feed.
    EXPECT_TRUE(buffer.append("progress 0.").isEmpty());
    EXPECT_EQ(buffer.append("5 Half\nError: Spr"), QStringList{"progress 0.5 Half"});
    // A character cut between two reads arrives whole.
    const QByteArray accented = QStringLiteral("é").toUtf8();
    // The first byte of a two-byte UTF-8 character is held back until the second arrives. The
    // blank line between two feeds comes back as an empty string.
    EXPECT_TRUE(buffer.append(accented.left(1)).isEmpty());
    EXPECT_EQ(buffer.append(accented.mid(1) + "che\n\nlast"), (QStringList{QStringLiteral("Error: Spréche"), ""}));
    // rest hands over the unterminated tail once, then returns nullopt.
    EXPECT_EQ(buffer.rest(), QStringLiteral("last"));
    EXPECT_EQ(buffer.rest(), std::nullopt);
}

TEST(EngineOutput, FailureTextIsTheLastErrorOrTheCode) {
    EXPECT_EQ(engineFailureText(QStringLiteral("second"), 2), "second");
    EXPECT_EQ(engineFailureText(QString(), 2), ""); // an empty error message is still the message
    // Only a message that is absent falls back to the text naming the exit code.
    EXPECT_EQ(engineFailureText(std::nullopt, 3), "The engine stopped (code 3).");
}

TEST(EngineOutput, NumbersReadBackExactly) {
    struct Case {
        double value;
        const char* text;
    };
    // engineNumber gives the shortest text that reads back to the same double. Whole numbers gain
    // ".0", a value as small as 0.00005 switches to exponent form, and 1/3 keeps all sixteen
    // digits.
    const Case cases[] = {{0, "0.0"},          {75, "75.0"},     {12.34, "12.34"}, {0.1, "0.1"},
                          {0.0001, "0.0001"},  {0.00005, "5e-05"}, {3725.5, "3725.5"},
                          {1.0 / 3, "0.3333333333333333"}, {-2, "-2.0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(engineNumber(c.value), QString::fromLatin1(c.text)) << c.value;
        // The round trip is checked with exact equality, not a tolerance.
        EXPECT_EQ(engineNumber(c.value).toDouble(), c.value);
    }
}

} // namespace
} // namespace vantrel
