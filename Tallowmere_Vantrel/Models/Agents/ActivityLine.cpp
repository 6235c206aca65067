/*
 * Builds feed lines with a fresh random id from QUuid::createUuid, and turns a line into the
 * variant map the views read. In that map each kind becomes its lower-case name and a missing
 * detail becomes an empty text.
 */
#include "Agents/ActivityLine.h"

namespace vantrel {

ActivityLine ActivityLine::make(Kind kind, QString text, std::optional<QString> detail) {
    return {QUuid::createUuid(), kind, std::move(text), std::move(detail)};
}

QString kindName(ActivityLine::Kind kind) {
    switch (kind) {
    case ActivityLine::Kind::doing: return QStringLiteral("doing");
    case ActivityLine::Kind::done: return QStringLiteral("done");
    case ActivityLine::Kind::note: return QStringLiteral("note");
    case ActivityLine::Kind::problem: return QStringLiteral("problem");
    }
    // Reached only when kind holds a value outside the four enumerators, such as one cast from an
    // integer; such a value then reads as "doing".
    return QStringLiteral("doing");
}

QVariantMap ActivityLine::toVariant() const {
    return {{QStringLiteral("id"), id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("kind"), kindName(kind)},
            {QStringLiteral("text"), text},
            {QStringLiteral("detail"), detail.value_or(QString())}};
}

} // namespace vantrel
