/*
 * Forwards each counter query from QML to the shared text and writing rules, converting the
 * QString to std::string for counting and using the default QLocale for the grouped label.
 */
#include "Writing/CopyCounts.h"

#include "Model/TextRules.h"
#include "Writing/WritingRules.h"

#include <QLocale>

namespace vantrel {

int CopyCounts::characters(const QString& text) const { return int(characterCount(text.toStdString())); }

QString CopyCounts::label(int count, int limit) const { return WritingRules::countLabel(count, limit, QLocale()); }

QString CopyCounts::tone(int count, int limit) const {
    return WritingRules::countToneName(WritingRules::countTone(count, limit));
}

QString CopyCounts::accessibleText(int count, int limit) const {
    return WritingRules::countAccessibleText(count, limit);
}

} // namespace vantrel
