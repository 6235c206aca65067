#pragma once
// One line of what an agent run is doing, as the activity feed shows it.
// Held in memory only; the id just tells lines apart in lists.

#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <optional>

namespace vantrel {

struct ActivityLine {
    enum class Kind { doing, done, note, problem };

    QUuid id;
    Kind kind = Kind::doing;
    QString text;
    std::optional<QString> detail;

    // A line with a fresh id.
    static ActivityLine make(Kind kind, QString text, std::optional<QString> detail = std::nullopt);

    // Equal when the id, kind, text and detail are.
    bool operator==(const ActivityLine&) const = default;
    // The same words, whatever the id.
    bool sameContent(const ActivityLine& other) const {
        return kind == other.kind && text == other.text && detail == other.detail;
    }

    // For the views: id, kind ("doing", "done", "note", "problem"), text and
    // detail ("" when none).
    QVariantMap toVariant() const;
};

QString kindName(ActivityLine::Kind kind);

} // namespace vantrel
