// The export sheet's rows, counts, size estimate and messages.

#include "Episode/ExportSheetTexts.h"

#include <gtest/gtest.h>

#include <set>

using namespace vantrel;
using namespace vantrel::ExportTexts;

namespace {

Clip exportClip(const std::string& id, double length) {
    Clip made;
    made.id = id;
    made.start = 10;
    made.end = 10 + length;
    return made;
}

} // namespace

TEST(ExportSheetTexts, RowsNameCountsAndWhatRendersFirst) {
    // Arguments as these cases use them: clip count, clips still to render, byte estimate, and
    // whether a copy was held; with the last false, the Copy row reads "Not written yet".
    const auto one = rows(1, 0, 2'500'000, false);
    ASSERT_EQ(one.size(), 5u);
    EXPECT_EQ(one[0], (Row{"clips", "1 clip", "MP4, 1080 × 1920", "About 2.5 MB"}));
    EXPECT_EQ(one[1], (Row{"captions", "Captions", "One .srt file per clip", "1 file"}));
    EXPECT_EQ(one[2].count, "Not written yet");
    EXPECT_EQ(one[3], (Row{"fcpxml", "Final Cut Pro and DaVinci Resolve",
                           "FCPXML with every cut, so you can keep editing", "1 file"}));
    EXPECT_EQ(one[4], (Row{"premiere", "Premiere Pro", "Premiere XML with every cut", "1 file"}));

    const auto three = rows(3, 2, 0, true);
    EXPECT_EQ(three[0].title, "3 clips");
    EXPECT_EQ(three[0].detail, "MP4, 1080 × 1920. 2 render first, on this computer.");
    EXPECT_EQ(three[1].count, "3 files");
    // Three clips with a copy held count 9 files in the Copy row, three per clip.
    EXPECT_EQ(three[2].count, "9 files");
    EXPECT_EQ(three[2].problem, "");

    // copy.json unreadable, whether or not a good copy was read before: the export will leave the Copy folder out.
    for (bool held : {true, false}) {
        // A read error given as the fifth argument replaces the count with "Can't be read" and
        // prefixes the problem, whatever the held flag says.
        const auto broken = rows(3, 0, 0, held, "copy.json couldn't be read at $.episode.titles: expected an array");
        EXPECT_EQ(broken[2].count, "Can't be read");
        EXPECT_EQ(broken[2].problem, "The Copy folder will be left out: copy.json couldn't be read at "
                                     "$.episode.titles: expected an array");
    }
}

// A clip counts as rendered only through the callback; the manifest's bytes are used just for
// clips the callback accepts.
TEST(ExportSheetTexts, OnlyCurrentRendersCountAsRenderedAndUseTheirBytes) {
    const std::vector<Clip> clips{exportClip("c01", 10), exportClip("c02", 20), exportClip("c03", 2)};
    RenderManifest manifest;
    manifest.clips["c01"].bytes = 1'234'567;
    manifest.clips["c02"].bytes = 999; // stale: made from an older version of the clip
    const std::set<std::string> current{"c01", "c03"}; // c03 has no manifest entry
    auto rendered = [&](const std::string& id) { return current.count(id) > 0; };

    // Of the three clips only c02 fails the callback, so one is unrendered.
    EXPECT_EQ(unrenderedCount(clips, rendered), 1);
    // c01 its bytes; c02 and c03 estimated from their lengths.
    EXPECT_EQ(estimatedBytes(clips, rendered, manifest), 1'234'567 + 20 * 745'000 + 2 * 745'000);
    // The poster's length after cuts wins over the clip's own.
    auto poster = [](const Clip& c) { return c.id == "c02" ? std::optional<double>(12.5) : std::nullopt; };
    // The poster's 12.5 s times 745'000 bytes per second gives 9'312'500, replacing c02's
    // 20-second estimate.
    EXPECT_EQ(estimatedBytes(clips, rendered, manifest, poster), 1'234'567 + 9'312'500 + 2 * 745'000);
    // 0.0000001 s times 745'000 is about 0.07 bytes, which becomes 0.
    EXPECT_EQ(estimatedBytes({exportClip("c09", 0.0000001)}, rendered, manifest), 0); // truncated toward zero
}

TEST(ExportSheetTexts, MessagesAndTheFolderAsShown) {
    struct Case {
        int done, total;
        QString line;
    } cases[] = {{0, 3, "Rendering clip 1 of 3…"}, {2, 3, "Rendering clip 3 of 3…"}, {3, 3, "Rendering clip 3 of 3…"}};
    for (const Case& c : cases) EXPECT_EQ(renderLine(c.done, c.total), c.line);

    EXPECT_EQ(exportedText(0), "Exported 0 files.");
    EXPECT_EQ(exportedText(1), "Exported 1 file.");
    EXPECT_EQ(exportedText(12), "Exported 12 files.");
    EXPECT_TRUE(isGood(exportedText(0)));
    EXPECT_FALSE(isGood(stoppedText("Permission denied")));
    // renderFailedText is a fixed string, not a call.
    EXPECT_FALSE(isGood(renderFailedText));
    EXPECT_EQ(stoppedText("Permission denied"), "The export stopped: Permission denied");

    EXPECT_EQ(folderLabel("/home/ann/Desktop", "/home/ann"), "~/Desktop");
    EXPECT_EQ(folderLabel("/home/ann", "/home/ann"), "~");
    // The home prefix is shortened only at a whole path component, so /home/annex keeps its full
    // path.
    EXPECT_EQ(folderLabel("/home/annex/Desktop", "/home/ann"), "/home/annex/Desktop"); // another user's home
    EXPECT_EQ(folderLabel("/media/usb/out", "/home/ann"), "/media/usb/out");
}
