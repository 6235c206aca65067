// The link import's pure rules: the downloader's error lines, its output
// lines, progress lines, size and download labels and the sidebar chip.

#include "LinkImport/DownloadProgress.h"
#include "LinkImport/DownloaderFailure.h"
#include "LinkImport/LinkLabels.h"
#include "LinkImport/OutputCollector.h"
#include "Library/EpisodeSummary.h"

#include <limits>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {
// One message shared by the private, age-check and members-only cases below.
const QString signedIn = QStringLiteral(
    "This video needs you to be signed in, so it can't be fetched from a link. Download it from the site, then drop "
    "the file here.");
const QString otherwise =
    QStringLiteral("yt-dlp couldn't get this video. Try again, or download it from the site and drop the file here.");
} // namespace

TEST(LinkImportRules, FailureFromErrorOutput) {
    struct Case {
        QString output;
        QString message;
        std::optional<QString> detail;
    };
    // The cases expect the detail to come from the last unindented "ERROR:" line with its prefix
    // removed, and the message to be chosen from that text. With no ERROR line, the whole output
    // becomes the detail. Empty, blank or whitespace-only error text gives no detail and the
    // fallback message.
    const std::vector<Case> cases{
        {"WARNING: x\nERROR: [site] abc: Private video. Sign in if you've been granted access\nsome trailing line",
         signedIn, "[site] abc: Private video. Sign in if you've been granted access"},
        {"ERROR: first 404\nERROR: later: timed out\n",
         "Couldn't reach the site. Check your connection and the link, then try again.", "later: timed out"},
        {"something odd", otherwise, "something odd"},
        {"", otherwise, std::nullopt},
        {"\n\n", otherwise, std::nullopt},
        {"ERROR: Unsupported URL: https://example.com/",
         "Vantrel can't import from this site. Download the video there, then drop the file here.",
         "Unsupported URL: https://example.com/"},
        {"ERROR: Sign in to confirm you're not a bot",
         "YouTube asked to confirm this isn't a bot. Try again in a few minutes, or download the video from YouTube "
         "Studio and drop the file here.",
         "Sign in to confirm you're not a bot"},
        {"ERROR: Sign in to confirm your age", signedIn, "Sign in to confirm your age"},
        {"ERROR: confirm your age", signedIn, "confirm your age"},
        {"ERROR: HTTP Error 404: Not Found", "This video isn't available. Check that the link opens in your browser.",
         "HTTP Error 404: Not Found"},
        {"ERROR: unable to download video data: timed out",
         "Couldn't reach the site. Check your connection and the link, then try again.",
         "unable to download video data: timed out"},
        {"ERROR: [Errno 28] No space left on device",
         "Your computer ran out of space while downloading. Free up some space and try again.",
         "[Errno 28] No space left on device"},
        {"ERROR: members only\n ERROR: x", signedIn, "members only"}, // an indented line is no ERROR: line
        {"ERROR:   \n", otherwise, std::nullopt},
    };
    // Each failure prints its input, so the failing case can be identified.
    for (const Case& c : cases) {
        const LinkFailure failure = failureFromErrorOutput(c.output);
        EXPECT_EQ(failure.message(), c.message) << c.output.toStdString();
        EXPECT_EQ(failure.detail(), c.detail) << c.output.toStdString();
    }
}

// In line mode, append returns only newline-terminated lines and holds the rest; blank and
// whitespace-only lines are dropped. flush hands over the held tail once, and the second flush
// returns nothing.
TEST(LinkImportRules, OutputCollectorHandsOnCompleteLines) {
    OutputCollector lines(true);
    EXPECT_EQ(lines.append("PROG 1 2"), QStringList());
    EXPECT_EQ(lines.append(" 3 4 5 6\nPROG 7"), QStringList{"PROG 1 2 3 4 5 6"});
    EXPECT_EQ(lines.append("\n\n  \n"), QStringList{"PROG 7"});
    EXPECT_EQ(lines.append("\n\n  \n"), QStringList());
    EXPECT_EQ(lines.append("tail"), QStringList());
    EXPECT_EQ(lines.flush(), QStringList{"tail"});
    EXPECT_EQ(lines.flush(), QStringList());

    // Two 700000-byte appends with no newline leave the buffer empty, so an over-long partial line
    // is discarded rather than kept. The next short piece is then buffered normally.
    const QByteArray big(700000, 'x');
    OutputCollector streaming(true);
    streaming.append(big);
    streaming.append(big);
    EXPECT_TRUE(streaming.buffer().isEmpty());
    streaming.append("abc");
    EXPECT_EQ(streaming.buffer(), QByteArray("abc"));

    // With false, nothing is split off, so the buffer keeps every byte, including the newline:
    // 700000 + 1 + 700000. flush also returns no lines.
    OutputCollector whole(false);
    EXPECT_EQ(whole.append(big + "\n"), QStringList());
    whole.append(big);
    EXPECT_EQ(whole.buffer().size(), 2 * big.size() + 1);
    EXPECT_EQ(whole.flush(), QStringList());
}

// Each line reads "PROG id done total estimate speed". For 137, the total is NA, so the estimate
// 5000.5 is truncated to 5000 and stored. Figures are summed over all streams: 1000 + 200 = 1200
// done and 5000 + 3000 = 8000 total, with the speed taken from the latest line.
TEST(LinkImportRules, ProgressLinesAddUpStreams) {
    DownloadTally tally;
    tally.sizes = {{"137", 0}, {"140", 0}};
    EXPECT_EQ(tally.apply("PROG 137 1000 NA 5000.5 NA"), (DownloadFigures{1000, 5000, std::nullopt}));
    EXPECT_EQ(tally.apply("PROG 140 200 3000 NA 1024"), (DownloadFigures{1200, 8000, 1024.0}));
    EXPECT_EQ(tally.sizes, (std::map<QString, int64_t>{{"137", 5000}, {"140", 3000}}));

    DownloadTally overflowing;
    overflowing.sizes = {{"137", 100}};
    // A stream reporting 500 done against a stored size of 100 shows a total of 500, yet the
    // stored size stays at 100.
    EXPECT_EQ(overflowing.apply("PROG 137 500 NA NA NA"), (DownloadFigures{500, 500, std::nullopt}));
    EXPECT_EQ(overflowing.sizes.at("137"), 100);

    // These are rejected for having four fields, a different prefix, lower case or a leading
    // space.
    for (const char* ignored : {"PROG 1 2 3 4", "[download] 5%", "prog 1 2 3 4 5", " PROG 1 2 3 4 5"})
        EXPECT_EQ(tally.apply(ignored), std::nullopt) << ignored;

    struct Number {
        QString piece;
        std::optional<double> value;
    };
    // Plain decimals, exponents and a leading minus parse. NA, trailing junk, a comma decimal,
    // empty text, a leading plus and None give no value.
    for (const Number& n : std::vector<Number>{{"12", 12},     {"1.5e3", 1500}, {"-3", -3},
                                               {"NA", {}},     {"12abc", {}},   {"1,5", {}},
                                               {"", {}},       {"+1", {}},      {"None", {}}})
        EXPECT_EQ(progressNumber(n.piece), n.value) << n.piece.toStdString();
    DownloadTally odd;
    // With id x not in sizes, the figures come out as zero bytes of zero, the infinite speed
    // passes through, and no size entry is added.
    EXPECT_EQ(odd.apply("PROG x nan -5 0 inf"), (DownloadFigures{0, 0, std::numeric_limits<double>::infinity()}));
    EXPECT_TRUE(odd.sizes.empty());
}

TEST(LinkImportRules, SizeLabels) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Below 1e9 bytes, labels are whole MB with a floor of 1 MB, so 0 and -5 both give 1 MB. From
    // 100 MB they go in steps of ten: 104999999 gives 100 MB and 105000000 gives 110 MB. From 1e9
    // they use one decimal of GB: 1.26e9 gives 1.3 GB.
    const std::vector<std::pair<int64_t, QString>> cases{
        {0, "1 MB"},           {400000, "1 MB"},          {1500000, "2 MB"},          {99500000, "100 MB"},
        {99999999, "100 MB"},  {100000000, "100 MB"},     {104999999, "100 MB"},      {105000000, "110 MB"},
        {999999999, "1000 MB"}, {1000000000, "1.0 GB"},   {1260000000, "1.3 GB"},     {-5, "1 MB"}};
    for (const auto& [bytes, label] : cases) EXPECT_EQ(sizeLabel(bytes, english), label) << bytes;
    // The locale's decimal separator is used.
    EXPECT_EQ(sizeLabel(1260000000, QLocale(QLocale::German, QLocale::Germany)), "1,3 GB");
    // The size is appended after a middle dot and "about"; with no size, only the quality label
    // remains.
    EXPECT_EQ(choiceLabel("1080p", 1260000000), "1080p \u00B7 about " + sizeLabel(1260000000));
    EXPECT_EQ(choiceLabel("720p", std::nullopt), "720p");
}

TEST(LinkImportRules, DownloadDetail) {
    struct Case {
        int64_t done, total;
        std::optional<double> speed;
        QString expected;
    };
    const QString dot = QStringLiteral(" \u00B7 ");
    // For 12345678 of 340000000 at 2.5 MB/s, about 131 s remain, shown as "about 3 min". 30 s
    // shows as "less than a minute" and 60 s as "about 1 min". A total below done is raised to
    // done, a zero total drops the time part, and a missing, zero or infinite speed drops both
    // speed and time.
    const std::vector<Case> cases{
        {12345678, 340000000, 2500000,
         byteCountText(12345678) + " of 340 MB" + dot + byteCountText(2500000) + "/s" + dot + "about 3 min left"},
        {0, 30000000, 1000000, byteCountText(0) + " of 30 MB" + dot + byteCountText(1000000) + "/s" + dot +
                                   "less than a minute left"},
        {0, 60000000, 1000000,
         byteCountText(0) + " of 60 MB" + dot + byteCountText(1000000) + "/s" + dot + "about 1 min left"},
        {5000000, 2000000, 10,
         byteCountText(5000000) + " of 5 MB" + dot + byteCountText(10) + "/s" + dot + "less than a minute left"},
        {5000000, 0, 10, byteCountText(5000000) + " of 5 MB" + dot + byteCountText(10) + "/s"},
        {1000, 5000000, std::nullopt, byteCountText(1000) + " of 5 MB"},
        {1000, 5000000, 0, byteCountText(1000) + " of 5 MB"},
        {1000, 5000000, std::numeric_limits<double>::infinity(), byteCountText(1000) + " of 5 MB"},
    };
    for (const Case& c : cases) EXPECT_EQ(downloadDetail(c.done, c.total, c.speed), c.expected) << c.done;
}

TEST(LinkImportRules, ChipStatus) {
    struct Case {
        const char* label;
        QString phase;
        std::optional<double> progress;
        bool finished;
        std::optional<QString> selection;
        std::optional<ChipStatus> expected;
    };
    // While downloading, no chip appears on the library or with no selection. Once finished, the
    // chip shows everywhere. Failed and idle unfinished phases show none. Only ready and finished
    // carry an icon.
    const std::vector<Case> cases{
        {"download on the library", "downloading", 0.5, false, "library", std::nullopt},
        {"download elsewhere", "downloading", 0.5, false, "presets", ChipStatus{"", "Downloading", 0.5}},
        {"no selection", "downloading", 0.5, false, std::nullopt, std::nullopt},
        {"ready", "ready", std::nullopt, false, "episode", ChipStatus{"arrow", "Pick a size to download", {}}},
        {"tools", "gettingTools", 0.0, false, "settings", ChipStatus{"", "Getting the downloader ready", 0.0}},
        {"looking up", "lookingUp", std::nullopt, false, "integrations", ChipStatus{"", "Looking up a link", {}}},
        {"merging", "merging", std::nullopt, false, "episode", ChipStatus{"", "Finishing the download", {}}},
        {"failed", "failed", std::nullopt, false, "episode", std::nullopt},
        {"idle", "idle", std::nullopt, false, "episode", std::nullopt},
        {"finished on the library", "idle", std::nullopt, true, "library",
         ChipStatus{"check", "Downloaded \u00B7 Set up", {}}},
        {"finished with no selection", "idle", std::nullopt, true, std::nullopt,
         ChipStatus{"check", "Downloaded \u00B7 Set up", {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(chipStatus(c.phase, c.progress, c.finished, c.selection), c.expected) << c.label;
    // The fraction is truncated to whole percent, 0.427 to 42%, and isn't capped, so 1.25 gives
    // 125%.
    EXPECT_EQ(chipPercent(0.427), "42%");
    EXPECT_EQ(chipPercent(0), "0%");
    EXPECT_EQ(chipPercent(1.25), "125%");
}
