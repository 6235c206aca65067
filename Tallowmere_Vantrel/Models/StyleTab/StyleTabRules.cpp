/*
 * Plain functions that build the Style tab's lines and sample steps from counts, labels and clip
 * lists. None of them keeps state, so the tab's state object can call them in any order.
 */
#include "StyleTab/StyleTabRules.h"

#include <QDir>

#include <algorithm>
#include <QFileInfo>
#include <QLocale>

namespace vantrel::StyleTabRules {

namespace {

// Spaces and tabs only: a name may keep other white space the user typed.
QString trimmedSpacesAndTabs(const QString& text) {
    // Walks in from both ends; a text made only of blanks ends with start equal to end and gives
    // an empty string.
    qsizetype start = 0, end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start))) ++start;
    while (end > start && blank(text.at(end - 1))) --end;
    return text.mid(start, end - start);
}

// Returns a clip's 1-based place in the list, so the third clip gives 3 and an id that is not
// found gives 1.
int numberIn(const std::vector<Clip>& ordered, const std::string& id) {
    for (size_t i = 0; i < ordered.size(); ++i)
        if (ordered[i].id == id) return static_cast<int>(i) + 1;
    return 1;
}

} // namespace

QString changeLine(const std::vector<std::string>& labels, const QLocale& locale) {
    if (labels.empty()) return QStringLiteral("No changes since you imported");
    QStringList items;
    for (const std::string& label : labels) items << QString::fromStdString(label);
    // For example, two labels give "2 changes since: " followed by the list joined in the locale's
    // form.
    const auto count = labels.size();
    return QString::number(count) + (count == 1 ? QStringLiteral(" change") : QStringLiteral(" changes")) +
           QStringLiteral(" since: ") + locale.createSeparatedList(items);
}

QString clipsNote(int count) {
    return QStringLiteral("Changes here apply to all ") + QString::number(count) +
           QStringLiteral(" clips. To change one clip only, open it and choose This clip.");
}

QString ownStyleNote(const std::vector<Clip>& planClips, const std::vector<Clip>& ordered) {
    QStringList names;
    // Names keep the order of planClips, while their numbers come from each clip's place in
    // ordered.
    for (const Clip& clip : planClips)
        if (clip.style && !clip.style->isEmpty())
            names << QStringLiteral("Clip ") + QString::number(numberIn(ordered, clip.id));
    if (names.isEmpty()) return {};
    return names.join(QStringLiteral(", ")) + (names.size() == 1 ? QStringLiteral(" has its") : QStringLiteral(" have their")) +
           QStringLiteral(" own style, which stays as it is.");
}

std::optional<int> shownSample(int stored, int count) {
    if (count <= 0) return std::nullopt;
    // For example, a stored 7 with 3 clips shows index 2, and a negative index shows 0.
    return std::clamp(stored, 0, count - 1);
}

int previousSample(int stored, int count) {
    if (count <= 0) return stored;
    // Adding count before the first modulo, and again after it, keeps the result within 0 to
    // count-1 for negative input. For example, a stored 0 with 3 clips gives 2.
    return ((stored + count - 1) % count + count) % count;
}

int nextSample(int stored, int count) {
    if (count <= 0) return stored;
    // C++ keeps the sign in %, hence the second step: a stored -3 with 3 clips gives -2 and then
    // 1.
    return ((stored + 1) % count + count) % count;
}

QString presetName(const QString& typed, const std::optional<QString>& title, const QString& folder) {
    const QString name = trimmedSpacesAndTabs(typed);
    if (!name.isEmpty()) return name;
    // A title that is present is returned even when it is empty.
    if (title) return *title;
    // cleanPath drops a trailing separator, so "/shows/Ep1/" gives "Ep1".
    return QFileInfo(QDir::cleanPath(folder)).fileName();
}

} // namespace vantrel::StyleTabRules
