/*
 * Pins down by example how an episode title is drawn from a file name and how a title is made
 * distinct from a list of taken ones.
 */
#include "Library/EpisodeTitles.h"

#include <gtest/gtest.h>

using namespace vantrel;

// Underscores and hyphens become single spaces, outer separators are trimmed, dots stay, and the
// first letter is upper-cased even when it is not ASCII. Names the function rejects, the empty one
// among them, give New episode.
TEST(EpisodeTitles, FromFileNames) {
    const std::vector<std::pair<QString, QString>> cases{
        {"IMG_1234", "New episode"},
        {"DSC-0042", "New episode"},
        {"GOPR0042", "New episode"},
        {"Talk 2024", "New episode"},
        {"Podcast 12", "Podcast 12"},
        {"interview_with_jane-doe", "Interview with jane doe"},
        {"my.video", "My.video"},
        {"a1", "New episode"},
        {"EP 001", "New episode"},
        {"a_b", "New episode"},
        {"x_y_z", "X y z"},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301", "New episode"},
        {"cafe babe", "New episode"},
        {"cafe bab", "Cafe bab"},
        {"ｃａｆｅ ｂａｂｅ", "New episode"}, // full-width hexadecimal digits
        {"__ép  isode__", "Ép isode"},
        {"", "New episode"},
    };
    for (const auto& [name, title] : cases) EXPECT_EQ(EpisodeTitles::fromFileName(name), title) << name.toStdString();
}

// The comparison is exact, so talk does not clash with Talk, and the lowest free number from 2 is
// used.
TEST(EpisodeTitles, UniqueTitlesCountUpExactly) {
    EXPECT_EQ(EpisodeTitles::unique("Talk", {"Talk", "Talk 2"}), "Talk 3");
    EXPECT_EQ(EpisodeTitles::unique("Talk", {"talk"}), "Talk");
    EXPECT_EQ(EpisodeTitles::unique("Talk", {"Talk", "Talk 3"}), "Talk 2");
}
