/*
 * Tests the exporters that turn kept spans of one source file into fcpxmlDocument and
 * premiereDocument XML text. The checks cover rational frame times at several frame rates, spans
 * rounded to whole frames and laid end to end, one shared file definition, empty timelines and the
 * escaping of text. Helpers build a fixed source description and two sample clips. Whole documents
 * are compared with golden files, which are rewritten when VANTREL_UPDATE_GOLDEN is set, and each
 * document is passed to xmllint to confirm it parses.
 */
#include "Export/TimelineExport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::Exporter;

namespace {
// Builds a 1920x1080, 120-second source with audio in which only the rate varies, so every
// expected frame number in these tests depends on fps alone.
SourceInfo sourceAt(double fps) {
    SourceInfo info;
    info.file = "source.mp4";
    info.duration = 120;
    info.width = 1920;
    info.height = 1080;
    info.fps = fps;
    info.hasAudio = true;
    return info;
}

// Two clips: one kept in two spans (10–12.5 s and 20–21 s), one in a single span.
std::vector<TimelineClip> twoClips() {
    // The first title holds an ampersand, quotes and angle brackets, so the golden documents also
    // exercise escaping in clip names.
    return {{"Q&A: \"best\" <moments>", {{10.0, 12.5}, {20.0, 21.0}}}, {"Second", {{30.0, 32.0}}}};
}

// Reads the golden file from the test source tree. When the environment variable is set, it first
// writes the current text there, so the comparison passes and that text becomes the new reference.
void expectGolden(const std::string& text, const std::string& name) {
    const auto golden = test::sourceFile("VantrelCore/Export/golden/" + name);
    if (std::getenv("VANTREL_UPDATE_GOLDEN")) test::writeFile(golden, text);
    EXPECT_EQ(text, test::readFile(golden)) << name;
}

// Writes the document into a temporary folder and runs xmllint --noout on it. That command exits
// with 0 only when the XML parses, and its stderr is printed on failure. This check needs xmllint
// at /usr/bin.
void expectWellFormed(const std::string& text) {
    test::TemporaryFolder folder;
    test::writeFile(folder / "doc.xml", text);
    const auto check = test::runProgram("/usr/bin/xmllint", {"--noout", (folder / "doc.xml").string()});
    EXPECT_EQ(check.exitCode, 0) << check.err;
}
} // namespace

// The 29.97, 30000/1001, 23.976 and 59.94 rates all become 1001/N. Times are whole frames on that
// base: 10 s at 29.97 is 299.7 frames, which rounds to 300, and 300 × 1001 gives 300300/30000s.
// Likewise 1 s at 23.976 is 24 frames, or 24024/24000s. A rate of 0 falls back to 1/30s.
TEST(TimelineExport, FrameRatesAndTimes) {
    struct Case {
        double fps;
        const char* frameDuration;
        double seconds;
        const char* time;
    } cases[] = {
        {25, "1/25s", 10, "250/25s"},
        {29.97, "1001/30000s", 10, "300300/30000s"},
        {30000.0 / 1001, "1001/30000s", 0, "0/30000s"},
        {23.976, "1001/24000s", 1, "24024/24000s"},
        {59.94, "1001/60000s", 1, "60060/60000s"},
        {0, "1/30s", 2, "60/30s"},
        {25, "1/25s", 0, "0/25s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fcpxmlFrameDuration(c.fps), c.frameDuration) << c.fps;
        EXPECT_EQ(fcpxmlTime(c.seconds, c.fps), c.time) << c.fps;
    }
}

// At 25 fps, the span 10–12.5 s starts at source frame 250 and lasts 62.5 frames, which becomes
// 63. The 20–21 s span then starts at offset 63 and adds 25 frames, for a sequence of 88. The
// Premiere form gives the same numbers as timeline start/end and source in/out, with 250 + 63 =
// 313.
TEST(TimelineExport, SpansAreCountedInWholeFrames) {
    const std::string fcpxml = fcpxmlDocument("Show", "/videos/source.mp4", sourceAt(25), {twoClips()[0]});
    EXPECT_NE(fcpxml.find(R"(offset="0/25s" start="250/25s" duration="63/25s")"), std::string::npos) << fcpxml;
    EXPECT_NE(fcpxml.find(R"(offset="63/25s" start="500/25s" duration="25/25s")"), std::string::npos);
    EXPECT_NE(fcpxml.find(R"(<sequence format="r2" duration="88/25s")"), std::string::npos);

    const std::string premiere = premiereDocument("Show", "/videos/source.mp4", sourceAt(25), {twoClips()[0]});
    EXPECT_NE(premiere.find("<start>0</start><end>63</end><in>250</in><out>313</out>"), std::string::npos);
    EXPECT_NE(premiere.find("<start>63</start><end>88</end><in>500</in><out>525</out>"), std::string::npos);
    EXPECT_NE(premiere.find("<duration>88</duration><rate>"), std::string::npos);
}

TEST(TimelineExport, NoGapOrOverlapWhenEachPieceRoundsUp) {
    // Three spans of 0.5 s at 29.97 fps are 14.985 frames each: 15 + 15 + 15,
    // so offsets 15 and 30 and a sequence of 45 frames, not round(44.955) = 45 by chance.
    const TimelineClip clip{"Even", {{1.0, 1.5}, {2.0, 2.5}, {3.0, 3.5}}};
    const std::string fcpxml = fcpxmlDocument("Show", "/v/s.mp4", sourceAt(29.97), {clip});
    // The second span starts after 15 frames, which is 15 × 1001 = 15015 on the 30000 base. The
    // third starts at 30 frames, which is 30030.
    EXPECT_NE(fcpxml.find(R"(offset="15015/30000s")"), std::string::npos) << fcpxml;
    EXPECT_NE(fcpxml.find(R"(offset="30030/30000s")"), std::string::npos);
    // The sequence duration, just before tcStart, is 45 frames × 1001.
    EXPECT_NE(fcpxml.find(R"(duration="45045/30000s" tcStart)"), std::string::npos);
}

// A title with an ampersand and quotes and a path containing a space are rendered at a whole rate
// and at a 1001-based rate. This way both escaping and the fractional timebase end up in the
// golden files.
TEST(TimelineExport, GoldenDocumentsParse) {
    struct Case {
        double fps;
        const char* suffix;
    } cases[] = {{25, "25"}, {29.97, "2997"}};
    for (const auto& c : cases) {
        const std::string fcpxml = fcpxmlDocument("Show & \"Tell\"", "/videos/my show/source.mp4", sourceAt(c.fps), twoClips());
        const std::string premiere = premiereDocument("Show & \"Tell\"", "/videos/my show/source.mp4", sourceAt(c.fps), twoClips());
        expectGolden(fcpxml, std::string("two-clips-") + c.suffix + ".fcpxml");
        expectGolden(premiere, std::string("two-clips-") + c.suffix + ".xml");
        expectWellFormed(fcpxml);
        expectWellFormed(premiere);
    }
}

// Counting pathurl elements shows the source file is described once. The clip item ids then run
// v1–v3 and a1–a3 across the three spans of both clips, with no v4.
TEST(TimelineExport, FileDefinedOnceAndItemNumbersContinue) {
    const std::string premiere = premiereDocument("Show", "/v/s.mp4", sourceAt(25), twoClips());
    size_t definitions = 0;
    for (size_t at = premiere.find("<pathurl>"); at != std::string::npos; at = premiere.find("<pathurl>", at + 1))
        ++definitions;
    EXPECT_EQ(definitions, 1u);
    for (const char* id : {"\"v1\"", "\"v2\"", "\"v3\"", "\"a1\"", "\"a2\"", "\"a3\""})
        EXPECT_NE(premiere.find(std::string("clipitem id=") + id), std::string::npos) << id;
    EXPECT_EQ(premiere.find("\"v4\""), std::string::npos);
}

// With no clips, the event element and the Premiere children element are still written, empty but
// well formed.
TEST(TimelineExport, EmptyTimelines) {
    const std::string fcpxml = fcpxmlDocument("Show", "/v/s.mp4", sourceAt(25), {});
    EXPECT_NE(fcpxml.find("<event name=\"Show\">\n    </event>"), std::string::npos) << fcpxml;
    const std::string premiere = premiereDocument("Show", "/v/s.mp4", sourceAt(25), {});
    EXPECT_NE(premiere.find("<children>\n</children>"), std::string::npos) << premiere;
    expectWellFormed(fcpxml);
    expectWellFormed(premiere);
}

// Markup characters become entities, and an existing &amp; is escaped again. The apostrophe is
// left alone. Control characters other than tab are removed, a two-byte sequence passes through
// unchanged, and a lone \xff byte is dropped.
TEST(TimelineExport, EscapingDropsCharactersXmlForbids) {
    struct Case {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"a & b", "a &amp; b"},
        {"&amp;", "&amp;amp;"},
        {"<\"it's\">", "&lt;&quot;it's&quot;&gt;"},
        {"bell\x07 and\x1b escape", "bell and escape"},
        {"tab\tkept", "tab\tkept"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"bad \xff byte", "bad  byte"},
    };
    for (const auto& c : cases) EXPECT_EQ(xmlEscaped(c.text), c.escaped) << c.text;
    // Control bytes in both the title and a clip name must not stop the whole document from
    // parsing.
    const std::string fcpxml = fcpxmlDocument("Title\x01", "/v/s.mp4", sourceAt(25), {{"Clip\x02", {{0, 1}}}});
    expectWellFormed(fcpxml);
}
