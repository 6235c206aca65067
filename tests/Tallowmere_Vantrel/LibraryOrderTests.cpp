// The library screen's search, orders and subtitle line.

#include "Library/LibraryOrder.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Each row's url is built from its title, so tests that need rows with equal titles overwrite the
// url. The update time is 10:00 UTC on the given day of March, which sets the newest and oldest
// orders.
EpisodeSummary row(const QString& title, int day = 1, std::int64_t bytes = 0) {
    EpisodeSummary summary;
    summary.url = QStringLiteral("/episodes/") + title;
    summary.title = title;
    summary.updatedAt = QDateTime(QDate(2026, 3, day), QTime(10, 0), QTimeZone::utc());
    summary.bytesOnDisk = bytes;
    return summary;
}

// The urls tell rows with equal titles apart.
std::vector<QString> urls(const std::vector<EpisodeSummary>& rows) {
    std::vector<QString> result;
    for (const auto& r : rows) result.push_back(r.url);
    return result;
}

std::vector<QString> titles(const std::vector<EpisodeSummary>& rows) {
    std::vector<QString> result;
    for (const auto& r : rows) result.push_back(r.title);
    return result;
}

} // namespace

// Trimming removes spaces and tabs; a trailing line break stays in the query and then matches
// nothing. Matching is a case-insensitive substring test, so CAST also finds Podcast.
TEST(LibrarySearch, QueryIsTrimmedOfBlanksAndMatchesAnyCase) {
    const std::vector<EpisodeSummary> library{row("Podcast 12"), row("Interview with Ada"), row("Stream recap"),
                                              row("Cast away")};
    struct Case {
        const char* name;
        QString search;
        std::vector<QString> expected;
    };
    const std::vector<Case> cases{
        {"empty keeps everything", "", {"Podcast 12", "Interview with Ada", "Stream recap", "Cast away"}},
        {"only spaces and tabs keep everything", " \t  ", {"Podcast 12", "Interview with Ada", "Stream recap", "Cast away"}},
        {"upper case with spaces around, inside a word", "  CAST ", {"Podcast 12", "Cast away"}},
        {"a line break is part of the query", "cast\n", {}},
        {"no match", "zebra", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titles(filterEpisodes(library, c.search)), c.expected);
    }
}

// b and c share day 2, so both time orders must keep them as b then c. The title order compares
// numbers by value and ignores case: Apple comes first, then the two equal episode 2 titles in
// library order, then Episode 10.
TEST(LibrarySort, OrdersAreStableAndTitlesCompareLikeAFileBrowser) {
    // Library order: a, b, c, d; b and c share a time.
    std::vector<EpisodeSummary> library{row("Episode 10", 4), row("episode 2", 2), row("Episode 2", 2),
                                        row("Apple", 3)};
    library[0].url = "a";
    library[1].url = "b";
    library[2].url = "c";
    library[3].url = "d";
    struct Case {
        LibrarySort sort;
        std::vector<QString> expected;
    };
    const std::vector<Case> cases{
        {LibrarySort::newest, {"a", "d", "b", "c"}},
        {LibrarySort::oldest, {"b", "c", "d", "a"}},
        // 2 before 10; case does not decide; equal titles keep the library order.
        {LibrarySort::title, {"d", "b", "c", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(caseName(c.sort).toStdString());
        // Each case sorts a fresh copy so every order starts from the library order.
        auto rows = library;
        sortEpisodes(rows, c.sort);
        EXPECT_EQ(urls(rows), c.expected);
    }
}

TEST(LibrarySort, MenuOffersThreeOrdersNewestFirst) {
    std::vector<QString> labels;
    for (const LibrarySort sort : allLibrarySorts()) {
        labels.push_back(label(sort));
        EXPECT_EQ(librarySortFromName(caseName(sort)), sort);
    }
    EXPECT_EQ(labels, (std::vector<QString>{"Newest first", "Oldest first", "Title"}));
    EXPECT_EQ(allLibrarySorts().front(), LibrarySort::newest);
    // Only the case name round-trips; the displayed label Title is rejected.
    EXPECT_FALSE(librarySortFromName("Title"));
}

TEST(LibrarySort, VisibleEpisodesFilterThenSort) {
    const std::vector<EpisodeSummary> library{row("Talk 3", 1), row("Other", 2), row("talk 1", 3)};
    // Filtering on the trimmed, case-folded TALK drops Other, then the title order puts talk 1
    // before Talk 3.
    EXPECT_EQ(titles(visibleEpisodes(library, " TALK", LibrarySort::title)),
              (std::vector<QString>{"talk 1", "Talk 3"}));
    // Oldest first follows days 1, 2 and 3, which is also the library order here.
    EXPECT_EQ(titles(visibleEpisodes(library, "", LibrarySort::oldest)),
              (std::vector<QString>{"Talk 3", "Other", "talk 1"}));
}

TEST(LibraryTexts, CountCoversEveryEpisodeAndTheNoMatchEchoesTheSearch) {
    EXPECT_EQ(libraryCountText({}), QString::fromUtf8("0 episodes · Zero KB on this computer"));
    EXPECT_EQ(libraryCountText({row("One", 1, 2'100'000'000)}), QString::fromUtf8("1 episode · 2.1 GB on this computer"));
    // Sizes are summed over all episodes before formatting: 1,000,000 + 500,000 + 0 bytes gives
    // 1.5 MB.
    EXPECT_EQ(libraryCountText({row("A", 1, 1'000'000), row("B", 1, 500'000), row("C", 1, 0)}),
              QString::fromUtf8("3 episodes · 1.5 MB on this computer"));
    // The search is echoed as typed, with its spaces, not trimmed as the filter does.
    EXPECT_EQ(noMatchText("  Zebra "), QString::fromUtf8("No episode titles match “  Zebra ”."));
}
