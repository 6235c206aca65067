/*
 * Builds the texts a clip card shows from the clip and the facts gathered about its poster and
 * render. There is a top chip only for a story or a non-empty own style. The layout chip names the
 * layout the grid counts the clip under, and the centre shows a running render in preference to a
 * failure.
 */
#include "Clips/ClipCardTexts.h"

#include "Clips/ClipGridRules.h"
#include "Kit/TimeLabels.h"

#include <algorithm>
#include <cmath>

namespace vantrel::ClipCardTexts {

QString renderingText(double progress) {
    // A non-finite progress reads as 0, and any other value is clamped to 0..1 and truncated, so
    // 0.427 gives 42 and 1.3 gives 100.
    const double shown = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    return QStringLiteral("Rendering ") + QString::number(static_cast<int>(shown * 100)) + QStringLiteral("%");
}

Card card(const Clip& clip, int number, const Facts& facts) {
    Card card;
    if (clip.isStory())
        card.topChip = Chip{QStringLiteral("rectangle.stack"),
                            QStringLiteral("Story \u00B7 ") + QString::number(clip.story.size()) + QStringLiteral(" parts")};
    else if (clip.style && !clip.style->isEmpty())
        card.topChip = Chip{QStringLiteral("paintbrush"), QStringLiteral("Own style")};

    const LayoutMode shown = ClipGrid::shownLayout(facts.posterLayouts, clip.layout);
    card.layout = {ClipGrid::layoutSymbol(shown), ClipGrid::layoutName(shown)};
    // The poster's duration, when known, wins over the clip's own length.
    card.duration = durationLabel(facts.posterDuration.value_or(clip.duration()));

    if (facts.renderProgress) {
        card.centre = QStringLiteral("rendering");
        card.centreText = renderingText(*facts.renderProgress);
    } else if (facts.renderFailure) {
        card.centre = QStringLiteral("failed");
        card.centreText = QStringLiteral("Render failed");
    }

    card.title = QString::fromStdString(clip.displayTitle());
    card.rendered = facts.rendered;
    card.spokenLabel = QStringLiteral("Clip ") + QString::number(number) + QStringLiteral(": ") + card.title;
    if (clip.hookScore) card.spokenLabel += QStringLiteral(", hook score ") + QString::number(*clip.hookScore);
    return card;
}

} // namespace vantrel::ClipCardTexts
