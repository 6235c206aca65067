#pragma once
// What a clip card draws over its picture and says: the story or own-style
// chip, the layout and length chips, the render state in the middle, the
// title and the spoken label. Pure.

#include "Model/Clip.h"
#include "Model/LayoutMode.h"

#include <QString>

#include <optional>
#include <set>

namespace vantrel::ClipCardTexts {

struct Facts {
    std::optional<std::set<LayoutMode>> posterLayouts; // none: no poster yet
    std::optional<double> posterDuration;
    std::optional<double> renderProgress;  // a render of the clip is running
    std::optional<QString> renderFailure;
    bool rendered = false;
};

struct Chip {
    QString symbol;
    QString text;
    bool operator==(const Chip&) const = default;
};

struct Card {
    std::optional<Chip> topChip; // the story or own-style mark
    Chip layout;
    QString duration;
    // "rendering", "failed" or "" (the play mark shows while hovering then).
    QString centre;
    QString centreText;
    QString title;
    bool rendered = false;
    QString spokenLabel;
    bool operator==(const Card&) const = default;
};

Card card(const Clip& clip, int number, const Facts& facts);
// "Rendering 42%": the progress cut to a whole percentage.
QString renderingText(double progress);

} // namespace vantrel::ClipCardTexts
