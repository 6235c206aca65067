// The clips tab's processing steps as drawn in the main window while an
// episode with clips is transcribed again: each step's mark shows what its
// words say, a check for a finished step and a spinner for a running one,
// never both and never neither.

#include "JourneyWindow.h"
#include "../OneClipEpisode.h"

#include "Pipeline/EpisodeController.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;
namespace fs = std::filesystem;

namespace {

const QColor checkColour("#2DD4BF");  // the finished step's check
const QColor spinnerColour("#FF6A3D"); // the running step's arc

bool near(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) < 90;
}

struct Mark {
    QString title;
    QString state; // the mark's own state
    int checkPixels = 0;
    int spinnerPixels = 0;
    bool insideRow = false; // the mark sits within its own row
};

// Each step's title, its mark's state, and what the mark's middle shows on screen.
std::vector<Mark> marks(const JourneyWindow& journey) {
    std::vector<Mark> found;
    const QImage picture = journey.grab();
    const qreal ratio = picture.devicePixelRatio();
    for (QQuickItem* row : journey.shownAll("processingRow")) {
        Mark mark;
        QQuickItem* stepMark = nullptr;
        for (QQuickItem* child : row->childItems()) {
            if (child->objectName() == "stepMark") stepMark = child;
            for (QQuickItem* inner : child->childItems())
                if (inner->objectName() == "stepTitle") mark.title = inner->property("text").toString();
        }
        if (!stepMark) continue;
        mark.state = stepMark->property("stepState").toString();
        // The middle of the disc: the check or the spinner, clear of the disc's rim.
        const QPointF centre = stepMark->mapToScene({stepMark->width() / 2, stepMark->height() / 2});
        const QRectF rowRect = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        mark.insideRow = rowRect.contains(stepMark->mapRectToScene(QRectF(0, 0, stepMark->width(), stepMark->height())));
        for (int dy = -7; dy <= 7; ++dy)
            for (int dx = -7; dx <= 7; ++dx) {
                const QPoint at((centre.x() + dx) * ratio, (centre.y() + dy) * ratio);
                if (!picture.rect().contains(at)) continue;
                const QRgb pixel = picture.pixel(at);
                mark.checkPixels += near(pixel, checkColour);
                mark.spinnerPixels += near(pixel, spinnerColour);
            }
        found.push_back(mark);
    }
    return found;
}

// The state a step's words stand for.
QString stateOfTitle(const QString& title) {
    if (title.startsWith("Transcribing") || title.startsWith("Making previews") || title.startsWith("Finding clips"))
        return "active";
    return "done";
}

// Every mark agrees with its step's words, and draws only its own sign.
void expectMarksMatchTheirSteps(const JourneyWindow& journey) {
    const auto found = marks(journey);
    ASSERT_EQ(found.size(), 4u);
    for (const Mark& mark : found) {
        SCOPED_TRACE(mark.title.toStdString());
        EXPECT_EQ(mark.state, stateOfTitle(mark.title));
        EXPECT_TRUE(mark.insideRow) << "the mark is drawn outside its step";
        if (mark.state == "done") {
            EXPECT_GT(mark.checkPixels, 0) << "no check";
            EXPECT_EQ(mark.spinnerPixels, 0) << "a spinner over the check";
        } else {
            EXPECT_GT(mark.spinnerPixels, 0) << "no spinner";
            EXPECT_EQ(mark.checkPixels, 0) << "a check under the spinner";
        }
    }
}

} // namespace

// Opened while its transcript is made again: the clips found before stay
// found, their previews wait for the transcript. Watched while the
// transcription runs and the rows come and go.
TEST(ProcessingMarks, EachStepsMarkShowsItsOwnStateWhileTheEpisodeIsTranscribedAgain) {
    fs::path path;
    JourneyWindow journey({.size = {1100, 700}, .prepare = [&](FreshHome& home) {
                               path = home.episodes() / "Talk";
                               writeOneClipEpisode(path, {.source = frameIndexVideo,
                                                          .steps = {{"transcribe", "running"}, {"plan", "done"}},
                                                          .transcript = std::nullopt,
                                                          .clipStart = 0.5,
                                                          .clipEnd = 3.5,
                                                          .hook = "Hook",
                                                          .analysed = true});
                               ClipPlan plan = VantrelJSON::read<ClipPlan>(path / "clips.json");
                               for (int i = 0; i < 3; ++i) {
                                   Clip more = plan.clips.front();
                                   more.id = plan.nextClipID();
                                   plan.clips.push_back(more);
                               }
                               VantrelJSON::write(plan, path / "clips.json");
                           }, .wire = {}});
    ASSERT_NE(journey.window, nullptr);
    journey.model->setSelection(SidebarItem::episode(qpath(path)));
    ASSERT_NE(journey.waitShown("processingFace"), nullptr);
    for (int i = 0; i < 20; ++i) {
        hands::settle(100);
        if (i > 0 && !journey.shown("processingFace")) break; // the transcript is back
        SCOPED_TRACE(i);
        expectMarksMatchTheirSteps(journey);
        if (HasFailure()) break;
    }
}
