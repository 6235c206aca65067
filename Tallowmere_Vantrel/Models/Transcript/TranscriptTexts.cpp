/*
 * Turns the column's mode flags and counts into the text and small view descriptions it shows:
 * header and hint rows, tooltips for words and pauses, context-menu rows, the selection bar, the
 * speaker colours, and helpers that trim text. Every function is pure, so callers pass the current
 * edit mode, story flag and selection state on each call.
 */
#include "TranscriptTexts.h"

#include <QStringList>

#include <cmath>

namespace vantrel::TranscriptTexts {

Hint headerHint(bool anchorSet, bool rangeSet, bool editMode) {
    // A pending anchor without a range takes precedence over edit mode, and only this hint carries
    // true in its second member.
    if (anchorSet && !rangeSet) return {QStringLiteral("Shift-click the last"), true};
    if (editMode) return {QStringLiteral("Click to skip"), false};
    return {QStringLiteral("Shift-click to select"), false};
}

QString hintRow(bool spellingOpen, bool editMode) {
    if (spellingOpen) return QStringLiteral("Return saves, Esc cancels, Tab moves to the next word");
    // Outside edit mode with no spelling editor open, there is no hint row.
    if (editMode) return QStringLiteral("Double-click a word to fix its spelling. Dotted words may be misheard.");
    return {};
}

QString editSwitchHelp(bool editMode) {
    return editMode ? QStringLiteral("Back to jumping around: click a word to play from it")
                    : QStringLiteral("Click words to skip them or bring them back, and see the words the "
                                     "transcript isn't sure of");
}

QString wordHelp(bool inClip, bool skipped, const std::optional<std::string>& heard, bool dotted, bool editMode) {
    // Words outside the clip get no help. The skipped message replaces everything else.
    if (!inClip) return {};
    if (skipped)
        return editMode ? QStringLiteral("Skipped. Click to bring it back.")
                        : QStringLiteral("Skipped. Turn on Edit and click it to bring it back.");
    QStringList parts;
    // A heard spelling takes precedence over the dotted note, so at most one of the two appears.
    if (heard) parts << QStringLiteral("Heard as \u201c%1\u201d.").arg(QString::fromStdString(*heard));
    else if (dotted) parts << QStringLiteral("The transcript isn't sure of this word.");
    parts << (editMode ? QStringLiteral("Click to skip it, double-click to fix the spelling.")
                       : QStringLiteral("Double-click to fix the spelling."));
    return parts.join(QLatin1Char(' '));
}

QString pauseHelp(bool cut, bool editMode) {
    if (cut) return QStringLiteral("Pause cut. Click to keep it in this clip.");
    return editMode ? QStringLiteral("Click to cut this pause") : QStringLiteral("Pause kept in this clip");
}

QString pauseLabel(const TimeSpan& pause) {
    const double length = std::max(pause.end - pause.start, 0.0);
    // Negative lengths show as 0.0, and one decimal is kept: a pause of 1.26 s shows as "pause 1.3
    // s".
    return QStringLiteral("pause %1 s").arg(length, 0, 'f', 1);
}

std::vector<MenuRow> wordMenu(bool inside, bool skipped, const std::optional<std::string>& heard, int selectedCount,
                              bool story) {
    using A = MenuRow::Action;
    std::vector<MenuRow> rows;
    // Spelling and skip rows appear only for a word inside the clip. For a word outside a story
    // clip, the menu is empty.
    if (inside) {
        rows.push_back({A::fixSpelling, QStringLiteral("Fix spelling\u2026")});
        if (selectedCount >= 2)
            rows.push_back({A::fixSelected, QStringLiteral("Fix the %1 selected words\u2026").arg(selectedCount)});
        if (heard) {
            QString shown = QString::fromStdString(*heard);
            // Text longer than 32 characters is cut to 30 plus an ellipsis; exactly 32 characters
            // are shown whole.
            if (shown.size() > 32) shown = shown.left(30) + QStringLiteral("\u2026");
            rows.push_back({A::changeBack, QStringLiteral("Change back to \u201c%1\u201d").arg(shown)});
        }
        rows.push_back({A::divider, {}});
        rows.push_back(skipped ? MenuRow{A::bringBack, QStringLiteral("Bring this word back")}
                               : MenuRow{A::skip, QStringLiteral("Skip this word")});
        // The second divider appears only when the start and end rows follow it.
        if (!story) rows.push_back({A::divider, {}});
    }
    if (!story) {
        rows.push_back({A::startHere, QStringLiteral("Start the clip here")});
        rows.push_back({A::endHere, QStringLiteral("End the clip here")});
    }
    return rows;
}

SelectionBar selectionBar(int words, double start, double end, bool allSkipped, bool editMode, bool story) {
    SelectionBar bar;
    // A reversed or empty range shows 0.0 s. One word from 2.0 to 3.4 s reads "1 word · 1.4 s".
    const double length = end > start ? end - start : 0.0;
    bar.count = QStringLiteral("%1 %2 \u00b7 %3 s")
                    .arg(words)
                    .arg(words == 1 ? QStringLiteral("word") : QStringLiteral("words"))
                    .arg(length, 0, 'f', 1);
    bar.spellingButton = words >= 1;
    // Edit mode wins over the story check. A story outside edit mode keeps the bar's default
    // action and title.
    if (editMode) {
        bar.action = allSkipped ? SelectionBar::Action::bringBack : SelectionBar::Action::skip;
        bar.actionTitle = allSkipped ? QStringLiteral("Bring back") : QStringLiteral("Skip");
    } else if (!story) {
        bar.action = SelectionBar::Action::trim;
        bar.actionTitle = QStringLiteral("Trim to this");
    }
    return bar;
}

QString offerText(int count, const QString& old) {
    return QStringLiteral("%1 more \u201c%2\u201d in this clip").arg(count).arg(old);
}

int speakerColorIndex(const Transcript* transcript, const std::optional<std::string>& speaker) {
    // Colours cycle through four by the speaker's position in the transcript's list. An unknown or
    // missing speaker gets 0, the same colour as the first speaker.
    if (!transcript || !speaker) return 0;
    for (std::size_t i = 0; i < transcript->speakers.size(); ++i)
        if (transcript->speakers[i].id == *speaker) return int(i % 4);
    return 0;
}

QString speakerColor(int index) {
    static const char* const colours[] = {"#FF6A3D", "#7CB2FF", "#2DD4BF", "#F5B544"};
    // The double modulo also wraps negative indexes: −1 gives the fourth colour.
    return QString::fromLatin1(colours[((index % 4) + 4) % 4]);
}

std::string trimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // Only spaces and tabs are trimmed, and text made only of them becomes empty.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string collapseWhitespace(const std::string& text) {
    // `simplified` trims both ends and turns every inner run of whitespace into one space.
    return QString::fromStdString(text).simplified().toStdString();
}

std::string trimPunctuation(const std::string& text) {
    const QString s = QString::fromStdString(text);
    qsizetype from = 0, to = s.size();
    while (from < to && s.at(from).isPunct()) ++from;
    while (to > from && s.at(to - 1).isPunct()) --to;
    return s.mid(from, to - from).toStdString();
}

} // namespace vantrel::TranscriptTexts
