// The Brand panel under an intro set in style.json by other hands (the agent,
// an edit of the file): one the editor passes over, because it lies outside
// the episode and Brand folders or is gone, says so under the slots; one it
// plays shows no such note.
#include "EditorWindow.h"

#include "../Support/WindowInput.h"
#include "EditorScreen/LinePlayback.h"
#include "Model/VantrelJSON.h"

#include <QQuickItem>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace vantrel;
using vantrel::test::EditorWindow;
namespace fs = std::filesystem;

namespace {

struct BumperCase {
    const char* name;
    // Where the intro is said to be, made by the case; the episode folder given.
    std::function<fs::path(test::EditorEpisode&)> place;
    bool plays;
    const char* note; // "" when none shows
};

fs::path copiedTo(const fs::path& file) {
    fs::create_directories(file.parent_path());
    fs::copy_file(test::media("video-30.mp4"), file);
    return file;
}

} // namespace

TEST(EditorBrandBumpers, AnIntroTheEditorPassesOverIsSaidToBeWhereItShows) {
    const BumperCase cases[] = {
        {"in the episode folder", [](test::EditorEpisode& e) { return copiedTo(e.path / "intro.mp4"); }, true, ""},
        {"outside the folders",
         [](test::EditorEpisode& e) { return copiedTo(e.place.folder / "Elsewhere" / "Channel intro.mp4"); }, false,
         "The intro lies outside this episode's folder and Vantrel's Brand folder, so clips play and render without "
         "it. Remove it, then add it again to use a copy."},
        {"gone", [](test::EditorEpisode& e) { return e.path / "intro.mp4"; }, false,
         "The intro's file is gone, so clips play and render without it. Remove it, then add an intro again."},
    };
    for (const BumperCase& row : cases) {
        SCOPED_TRACE(row.name);
        test::EditorEpisode episode;
        Style style;
        const fs::path intro = row.place(episode);
        style.introOutro.intro = intro.string();
        VantrelJSON::write(style, episode.path / "style.json");
        EditorWindow window(episode);

        // The user opens the Brand tool on the rail.
        QQuickItem* brand = nullptr;
        for (QQuickItem* button : test::shownItems(window.root(), "railButton"))
            if (button->property("label").toString() == "Brand") brand = button;
        ASSERT_NE(brand, nullptr);
        test::hands::click(window.view.get(), brand);
        ASSERT_NE(window.shown("slot_intro"), nullptr);
        window.settle(100);

        // The slot names the file all the same, and the line plays it or not.
        EXPECT_EQ(test::shownTexts(window.root(), "bumperName"),
                  std::vector<QString>{QString::fromStdString(intro.stem().string())});
        EXPECT_EQ(window.screen->line()->introPlayer() != nullptr, row.plays);
        const std::vector<QString> notes = test::shownTexts(window.root(), "bumperNote");
        if (*row.note) {
            ASSERT_EQ(notes.size(), 1u) << "no note says why the intro is passed over";
            EXPECT_EQ(notes.front().toStdString(), row.note);
        } else {
            EXPECT_TRUE(notes.empty()) << notes.front().toStdString();
        }
    }
}
