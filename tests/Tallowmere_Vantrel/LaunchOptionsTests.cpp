/*
 * Checks LaunchOptions::parse on whole argument lists whose first element is the program name. The
 * cases cover which flags switch on automation, which also make the app an accessory, that the
 * first occurrence of a flag wins, which end-to-end output is reported, and which leftover
 * arguments become files to open. Each case compares the optional end-to-end, link and snapshot
 * records by value.
 */
#include "App/LaunchOptions.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vantrel;

TEST(LaunchOptions, FlagsParseByTheirFirstOccurrence) {
    struct Case {
        QStringList arguments;
        bool automation;
        bool accessory;
        std::optional<LaunchOptions::EndToEnd> endToEnd;
        std::optional<LaunchOptions::EndToEndLink> link;
        std::optional<LaunchOptions::Snapshot> snapshot;
    };
    using E = LaunchOptions::EndToEnd;
    using L = LaunchOptions::EndToEndLink;
    using S = LaunchOptions::Snapshot;
    // An --e2e with only one value is dropped entirely and does not count as automation. A
    // --snapshot without its two values still counts as automation but records nothing. --e2e-link
    // takes an optional third value, --check-updates is automation without being an accessory, and
    // both end-to-end forms may appear together.
    const std::vector<Case> cases{
        {{"app"}, false, false, {}, {}, {}},
        {{"app", "--e2e", "v.mp4"}, false, false, {}, {}, {}},
        {{"app", "--e2e", "v.mp4", "out"}, true, true, E{"v.mp4", "out"}, {}, {}},
        {{"app", "--e2e", "a", "b", "--e2e", "c", "d"}, true, true, E{"a", "b"}, {}, {}},
        {{"app", "--e2e-link", "https://x.y", "out"}, true, true, {}, L{"https://x.y", "out", std::nullopt}, {}},
        {{"app", "--e2e-link", "u", "o", "extra"}, true, true, {}, L{"u", "o", QString("extra")}, {}},
        {{"app", "--snapshot"}, true, false, {}, {}, {}},
        {{"app", "--snapshot", "library", "out.png"}, true, false, {}, {}, S{"library", "out.png"}},
        {{"app", "--check-updates"}, true, false, {}, {}, {}},
        {{"app", "--e2e", "v", "o", "--e2e-link", "u", "p"}, true, true, E{"v", "o"}, L{"u", "p", std::nullopt}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto options = LaunchOptions::parse(c.arguments);
        EXPECT_EQ(options.automationGiven(), c.automation);
        EXPECT_EQ(options.accessory(), c.accessory);
        EXPECT_EQ(options.endToEnd, c.endToEnd);
        EXPECT_EQ(options.endToEndLink, c.link);
        EXPECT_EQ(options.snapshot, c.snapshot);
    }
}

TEST(LaunchOptions, TheEndToEndOutputPrefersTheVideoRun) {
    // The video run's output wins even when --e2e-link comes first.
    EXPECT_EQ(LaunchOptions::parse({"app", "--e2e-link", "u", "p", "--e2e", "v", "o"}).endToEndOutput(), QString("o"));
    EXPECT_EQ(LaunchOptions::parse({"app", "--e2e-link", "u", "p"}).endToEndOutput(), QString("p"));
    EXPECT_EQ(LaunchOptions::parse({"app"}).endToEndOutput(), std::nullopt);
}

TEST(LaunchOptions, VideosToOpenArePathsOrFileAddressesOutsideAutomation) {
    const QString here = QDir::currentPath();
    // A file address has its percent escapes decoded, and a relative path is resolved against the
    // working directory with its .. removed. Web addresses and unknown flags are skipped, and an
    // automation flag discards every file.
    const std::vector<std::pair<QStringList, QStringList>> cases{
        {{"app"}, {}},
        {{"app", "/videos/talk.mp4"}, {"/videos/talk.mp4"}},
        {{"app", "file:///videos/Q%26A%20live.mov"}, {"/videos/Q&A live.mov"}},
        {{"app", "clips/../talk.mp4"}, {here + "/talk.mp4"}},
        {{"app", "https://video.example.com/watch", "--unknown", "/a.mp4"}, {"/a.mp4"}},
        {{"app", "--snapshot", "library", "out.png"}, {}},
        {{"app", "--check-updates", "/a.mp4"}, {}},
    };
    for (const auto& [arguments, files] : cases)
        EXPECT_EQ(LaunchOptions::parse(arguments).files, files) << arguments.join(' ').toStdString();
}
