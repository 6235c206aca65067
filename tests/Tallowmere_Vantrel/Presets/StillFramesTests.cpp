// Style stills drawn from kept pictures: a change of style alone composes the
// kept picture again (and gives exactly what a cold draw gives), a moved
// moment or a changed source file reads again, and posters of one sample
// share their picture.

#include "StyleEpisode.h"

#include "Model/Preset.h"
#include "StyleForm/StillFrames.h"
#include "StyleForm/StyleStill.h"

#include <gtest/gtest.h>

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

Style withTemplate(CaptionStyle::Template kind) {
    Style style = Preset::bold().style;
    style.captions.templateKind = kind;
    return style;
}

struct StillPlace {
    test::TemporaryFolder root;
    fs::path folder = test::writeStyleEpisode(root.path(), "Talk", "2026-03-01T10:00:00Z", {{"c01", 60}});
    Clip clip = ProjectFolder(folder).loadClips().clips.front();
};

} // namespace

TEST(StillFrames, AStyleChangeComposesTheKeptPictureAsAColdDrawWould) {
    StillPlace place;
    StillFrames kept;
    const QImage bold = drawPreviewStill(place.folder, place.clip, withTemplate(CaptionStyle::Template::bold), kept);
    ASSERT_FALSE(bold.isNull());
    EXPECT_EQ(kept.reads(), 1);

    const Style karaoke = withTemplate(CaptionStyle::Template::karaoke);
    const QImage again = drawPreviewStill(place.folder, place.clip, karaoke, kept);
    EXPECT_EQ(kept.reads(), 1);
    EXPECT_GT(test::differingPixels(bold, again), 200);

    StillFrames fresh;
    const QImage cold = drawPreviewStill(place.folder, place.clip, karaoke, fresh);
    EXPECT_EQ(again.convertToFormat(QImage::Format_ARGB32), cold.convertToFormat(QImage::Format_ARGB32));
}

TEST(StillFrames, AMovedMomentOrAChangedSourceReadsAgain) {
    StillPlace place;
    StillFrames kept;
    const Style style = withTemplate(CaptionStyle::Template::clean);
    ASSERT_FALSE(drawPreviewStill(place.folder, place.clip, style, kept).isNull());

    // A later start moves the still's moment: read on from the open reader,
    // and the picture is the one a cold draw shows.
    Clip later = place.clip;
    later.start += 2;
    const QImage moved = drawPreviewStill(place.folder, later, style, kept);
    EXPECT_EQ(kept.reads(), 2);
    StillFrames fresh;
    EXPECT_EQ(test::differingPixels(moved, drawPreviewStill(place.folder, later, style, fresh)), 0);
    // Going back finds the first moment still kept.
    ASSERT_FALSE(drawPreviewStill(place.folder, place.clip, style, kept).isNull());
    EXPECT_EQ(kept.reads(), 2);

    // A source written again is read again, never served from the old pictures.
    const fs::path source = place.folder / "source.avi";
    fs::last_write_time(source, fs::last_write_time(source) + std::chrono::seconds(5));
    ASSERT_FALSE(drawPreviewStill(place.folder, place.clip, style, kept).isNull());
    EXPECT_EQ(kept.reads(), 3);
}

TEST(StillFrames, PostersOfOneSampleShareTheirPicture) {
    StillPlace place;
    const ProjectFolder project(place.folder);
    const Transcript transcript = project.loadTranscript();
    const ProjectInfo info = project.loadInfo();
    StillFrames shared;
    for (const Preset& preset : Preset::starters())
        EXPECT_FALSE(drawPosterStill(place.folder, place.clip, transcript, info, preset.style, shared).isNull())
            << preset.id;
    EXPECT_EQ(shared.reads(), 1);
}

TEST(StillFrames, AMissingSourceGivesNoStillAndTheNextDrawStillWorks) {
    StillPlace place;
    StillFrames kept;
    const Style style = withTemplate(CaptionStyle::Template::bold);
    const fs::path source = place.folder / "source.avi";
    fs::rename(source, place.folder / "moved.avi");
    EXPECT_TRUE(drawPreviewStill(place.folder, place.clip, style, kept).isNull());
    fs::rename(place.folder / "moved.avi", source);
    EXPECT_FALSE(drawPreviewStill(place.folder, place.clip, style, kept).isNull());
}
