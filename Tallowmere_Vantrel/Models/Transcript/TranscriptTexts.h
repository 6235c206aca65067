#pragma once
// What the transcript column says and offers: the header hint, the hint row,
// tooltips, the word menu's rows, the selection and offer bars' texts, the
// speaker colours. Plain functions of the column's state.

#include "Model/TimeSpan.h"
#include "Model/Transcript.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace vantrel::TranscriptTexts {

struct Hint {
    QString text;
    bool pending = false; // drawn in the accent text colour
    bool operator==(const Hint&) const = default;
};
Hint headerHint(bool anchorSet, bool rangeSet, bool editMode);
// The row under the header; empty when it is hidden.
QString hintRow(bool spellingOpen, bool editMode);
QString editSwitchHelp(bool editMode);

QString wordHelp(bool inClip, bool skipped, const std::optional<std::string>& heard, bool dotted, bool editMode);
QString pauseHelp(bool cut, bool editMode);
// "pause 0.8 s": the length cut (not rounded) to one decimal.
QString pauseLabel(const TimeSpan& pause);

struct MenuRow {
    enum class Action { divider, fixSpelling, fixSelected, changeBack, skip, bringBack, startHere, endHere };
    Action action = Action::divider;
    QString title;
    bool operator==(const MenuRow&) const = default;
};
// `selectedCount` is the number of selected words when the word lies in the
// selection, else 0.
std::vector<MenuRow> wordMenu(bool inside, bool skipped, const std::optional<std::string>& heard, int selectedCount,
                              bool story);

struct SelectionBar {
    enum class Action { skip, bringBack, trim, none };
    QString count;
    bool spellingButton = false;
    Action action = Action::none;
    QString actionTitle;
    bool operator==(const SelectionBar&) const = default;
};
SelectionBar selectionBar(int words, double start, double end, bool allSkipped, bool editMode, bool story);

QString offerText(int count, const QString& old);

// One of the four speaker colours, by the speaker's place in the list (the first for unknown speakers).
int speakerColorIndex(const Transcript* transcript, const std::optional<std::string>& speaker);
QString speakerColor(int index);

// Spaces and tabs off both ends (line breaks stay).
std::string trimBlanks(const std::string& text);
// Words split at any whitespace, joined by single blanks.
std::string collapseWhitespace(const std::string& text);
// Punctuation off both ends, case kept.
std::string trimPunctuation(const std::string& text);

} // namespace vantrel::TranscriptTexts
